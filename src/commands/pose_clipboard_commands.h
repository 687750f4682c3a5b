#pragma once

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// Ctrl+C and Ctrl+V of the main window: the current pose travels as a line
// of text on the clipboard (control ctl::kClipboard), so that it can go
// from one editor to another.

// Takes the editor into the current pose and puts that pose on the
// clipboard. False when there is no pose or the editor was refused.
bool CopyPose(MotionDocument& document, EditorUi& ui);

// Inserts the clipboard's pose after the current one (the first pose of an
// empty motion), labelled as an added pose is, and shows it. False when the
// clipboard holds no pose, the motion is full (message 136), the pose holds
// a value the robot must never get (message 303) or the editor was refused.
bool PastePose(MotionDocument& document, EditorUi& ui);

}  // namespace kz
