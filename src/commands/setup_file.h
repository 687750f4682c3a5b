#pragma once

#include <string>

#include "model/motion_document.h"
#include "ui/dialogs.h"
#include "ui/editor_ui.h"

namespace kz {

// The robot's setup file, where the standard servo values come from: the
// dialog that asks for it, and the command that chooses it at any time.

// The open dialog for the setup file of the document's robot model:
// STARTUP.BIN for model 2, else STARTUP.XML, starting at `initialName`.
FileDialogRequest SetupFileRequest(const MotionDocument& document, std::string initialName);

// Robot → Open robot setup file: asks for the setup file, starting at the one
// in use or else at the sample, and takes its standard values at once; the
// file is remembered in SETUP/PATH and stands from then on, also for a file
// named for this run only. False when the user cancels, or after message 103
// when the file cannot be read or holds no standard values: the values in use
// then stay.
bool OpenSetupFile(MotionDocument& document, CommandUi ui);

}  // namespace kz
