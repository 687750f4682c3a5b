#pragma once

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// Makes `document.standardValues` available, from the card's STARTUP.XML over
// Wi-Fi or from the setup file in SETUP/PATH (asking for it when it is not
// there): STARTUP.BIN's layout for a name ending in "N" in any case, else
// STARTUP.XML's. False, after the user was told why, when the values cannot
// be had; false without a message when the user cancels the file dialog.
bool LoadStandardValues(MotionDocument& document, CommandUi ui);

// The values, loading them first when they are not there yet.
const StandardValues* RequireStandardValues(MotionDocument& document, CommandUi ui);

}  // namespace kz
