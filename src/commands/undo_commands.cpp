#include "commands/undo_commands.h"

#include <algorithm>

#include "model/editor.h"
#include "model/pose_fields.h"

namespace kz {
namespace {

// The history moved: the motion is modified exactly when it is not the saved one.
void FollowSavedMark(MotionDocument& document) { document.modified = !document.history.IsSaved(); }

}  // namespace

EditState SessionState(const MotionDocument& document) {
  return EditState{document.motion, document.currentPose, document.editDataPath};
}

void ResetHistory(MotionDocument& document) { document.history.Reset(SessionState(document)); }

void TakeFieldEdits(MotionDocument& document, const Controls& controls) {
  TakeTypedValues(document, controls);
  if (document.history.Record(Localized(kFieldEditStepName), SessionState(document)))
    FollowSavedMark(document);
  else if (document.history.IsSaved())
    document.modified = false;  // typed back to what was saved, or nothing taken
}

bool RecordCommandStep(MotionDocument& document, const Controls& controls,
                       const std::string& stepName, const std::string& fileBefore) {
  MotionHistory& history = document.history;
  // The mirrors and the origin pose write the fields: their values are the
  // command's change.
  if (TakeTypedValues(document, controls)) document.modified = true;
  EditState after = SessionState(document);
  if (after.file != fileBefore && after.motion == history.present().motion)
    history.RenameFile(fileBefore, after.file);
  const bool recorded = history.Record(stepName, std::move(after));
  if (!document.modified)
    history.MarkSaved();
  else if (recorded || history.IsSaved())
    FollowSavedMark(document);
  return recorded;
}

void ShowState(MotionDocument& document, Controls& controls, const EditState& state) {
  if (state.motion.poses.empty()) ClearEditor(document, controls);
  document.motion = state.motion;
  document.currentPose =
      document.poseCount() == 0 ? -1 : std::clamp(state.currentPose, 0, document.poseCount() - 1);
  document.editDataPath = state.file;
  ShowLoopSettings(document, controls);
  RebuildPoseTabs(document, controls);
  if (document.hasCurrentPose()) ShowPose(document, controls);
  EnableEditing(document, controls, document.hasCurrentPose());
}

bool UndoStep(MotionDocument& document, Controls& controls) {
  TakeFieldEdits(document, controls);
  const EditState* state = document.history.Undo();
  if (!state) return false;
  ShowState(document, controls, *state);
  FollowSavedMark(document);
  return true;
}

bool RedoStep(MotionDocument& document, Controls& controls) {
  TakeFieldEdits(document, controls);
  const EditState* state = document.history.Redo();
  if (!state) return false;
  ShowState(document, controls, *state);
  FollowSavedMark(document);
  return true;
}

}  // namespace kz
