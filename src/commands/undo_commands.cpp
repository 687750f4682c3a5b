/*
 * Connects the window's fields to the session's step history. Undo and redo first take any typed
 * values in as a step of their own. The session then moves one step, and the window is rebuilt
 * from what the session now holds. ShowSession clears the editor when no pose is current, and
 * enables editing only when one is.
 */
#include "commands/undo_commands.h"

#include "model/editor.h"
#include "model/pose_fields.h"

namespace kz {

EditState SessionState(const MotionDocument& document) {
  const EditSession& session = document.session;
  return EditState{session.motion(), session.currentPose(), session.file()};
}

void ResetHistory(MotionDocument& document) { document.session.ResetHistory(); }

void TakeFieldEdits(MotionDocument& document, const Controls& controls) {
  // The scope groups every change TakeTypedValues makes under one step named after the field edit.
  EditSession::StepScope step(document.session, Localized(kFieldEditStepName));
  TakeTypedValues(document, controls);
}

void ShowSession(MotionDocument& document, Controls& controls) {
  // With no current pose nothing below refills the editor, so it is cleared here first.
  if (!document.hasCurrentPose()) ClearEditor(controls);
  ShowLoopSettings(document, controls);
  RebuildPoseTabs(document, controls);
  if (document.hasCurrentPose()) ShowPose(document, controls);
  EnableEditing(document, controls, document.hasCurrentPose());
}

bool UndoStep(MotionDocument& document, Controls& controls) {
  // Typed text is taken first so that Undo sees it as the latest step and the session holds the
  // window's values.
  TakeFieldEdits(document, controls);
  if (!document.session.Undo()) return false;
  ShowSession(document, controls);
  return true;
}

bool RedoStep(MotionDocument& document, Controls& controls) {
  TakeFieldEdits(document, controls);
  if (!document.session.Redo()) return false;
  ShowSession(document, controls);
  return true;
}

}  // namespace kz
