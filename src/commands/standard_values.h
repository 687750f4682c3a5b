#pragma once

#include <optional>

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// Makes `document.standardValues` available, from the card's STARTUP.XML over
// Wi-Fi or from the setup file in SETUP/PATH (asking for it when it is not
// there): STARTUP.BIN's layout for a name ending in "N" in any case, else
// STARTUP.XML's. False, after the user was told why, when the values cannot
// be had; false without a message when the user cancels the file dialog.
bool LoadStandardValues(MotionDocument& document, CommandUi ui);

// The values as they are, or else as the local setup file named for this
// run or in the settings gives them, without asking, telling or keeping
// anything: what a preview may show before a command loads them for real
// (from the card, over Wi-Fi). nullopt when there is no such file.
std::optional<StandardValues> PeekStandardValues(const MotionDocument& document);

// The values, loading them first when they are not there yet.
const StandardValues* RequireStandardValues(MotionDocument& document, CommandUi ui);

}  // namespace kz
