#pragma once

#include <optional>

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// Makes `document.standardValues` available, from the first source that
// has them: the setup file named for this run (--setup) or remembered in
// SETUP/PATH, then, over Wi-Fi, the card's STARTUP.XML, else the file the
// user picks (after message 134, or 350 with the card's failure in its
// details). A local file is read with STARTUP.BIN's layout for a name ending
// in "N" in any case, else with STARTUP.XML's. So a named setup file keeps
// offline work off the card, and a card that is down costs one box. False,
// after the user was told why, when the values cannot be had; false without
// a further message when the user cancels the file dialog.
bool LoadStandardValues(MotionDocument& document, CommandUi ui);

// The values as they are, or else as the local setup file named for this
// run or in the settings gives them, without asking, telling or keeping
// anything: what a preview may show before a command loads them for real
// (from the card, over Wi-Fi). nullopt when there is no such file.
std::optional<StandardValues> PeekStandardValues(const MotionDocument& document);

// The values, loading them first when they are not there yet.
const StandardValues* RequireStandardValues(MotionDocument& document, CommandUi ui);

}  // namespace kz
