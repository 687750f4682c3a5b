#pragma once

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// Moving values between the document and the main window's editor fields.

// What an editing session starts with, without a window: the pose, loop and
// link settings read into the document, an empty motion (back and forth
// off) as saved, no pose current, no undo step.
void LoadEditorSettings(MotionDocument& document);

// Once, when the main window is initialised: LoadEditorSettings, then an
// empty editor, the spin ranges and the model-2 restrictions.
void InitEditor(MotionDocument& document, EditorUi& ui);

// The pose defaults and the program torque, from the settings file.
void LoadPoseSettings(MotionDocument& document);
// An empty motion with the start and end processing and the loop settings
// of the settings file.
Motion MotionFromSettings(const MotionDocument& document);
void ApplySpinRanges(const MotionDocument& document, Controls& controls);
void LoadLinkSettings(MotionDocument& document);

// A fresh pose for the creators (origin pose, log import, capture); they fill
// in `servo` and `label`.
Pose NewPose(const MotionDocument& document);

// Takes the editor into the current pose, then makes the selected tab's pose
// current and shows it. False, with nothing taken, when the travel time is
// refused.
bool CommitEditor(MotionDocument& document, EditorUi& ui);

void ShowPose(const MotionDocument& document, Controls& controls);
void RebuildPoseTabs(const MotionDocument& document, Controls& controls);
// Empties the editor's fields: there is no pose to show.
void ClearEditor(Controls& controls);
void EnableEditing(const MotionDocument& document, Controls& controls, bool on);

// The loop count (field 1052) and the back-and-forth box (1054) belong to
// the motion; the window holds them while the user edits them, so a command
// that uses them takes them from there first.
void ShowLoopSettings(const MotionDocument& document, Controls& controls);
// Takes the box, and the loop count when its text can be taken (within the
// spin's range, or what the motion holds); false, with the loop count left
// as the motion holds it, when it cannot.
bool TakeLoopSettings(MotionDocument& document, const Controls& controls);
// TakeLoopSettings for a command that writes, saves or runs the motion: a
// loop count that cannot be taken is refused with message 203 naming the
// field and its range, the focus on it.
bool TakeLoopSettingsForCommand(MotionDocument& document, EditorUi& ui);

}  // namespace kz
