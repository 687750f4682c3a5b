#include "commands/undo_commands.h"

#include <algorithm>

#include "model/editor.h"
#include "model/pose_fields.h"
#include "ui/control_ids.h"

namespace kz {
namespace {

// The history moved: the motion is modified exactly when it is not the saved one.
void FollowSavedMark(MotionDocument& document) { document.modified = !document.history.IsSaved(); }

}  // namespace

EditState ShownState(const MotionDocument& document, const Controls& controls) {
  EditState state{document.motion, document.currentPose, document.editDataPath};
  // A typed loop count reaches the motion only when a command takes it, so
  // it is read from its field; the back-and-forth box's own command sets
  // the motion at once.
  state.motion.loopCount = controls.ReadNumber(ctl::kLoopCount);
  // A value that the next commit would refuse is not taken yet: the commit
  // says why, and the history never holds what the editor would not store.
  if (!document.hasCurrentPose() || FirstRefusedPoseField(document, controls)) return state;
  if (document.speedCheck && controls.ReadNumber(ctl::kTravelTime) < kMinimumCheckedTravelTime)
    return state;
  StorePoseFields(controls, state.motion.poses[static_cast<std::size_t>(document.currentPose)]);
  return state;
}

void ResetHistory(MotionDocument& document, const Controls& controls) {
  document.history.Reset(ShownState(document, controls));
}

void TakeFieldEdits(MotionDocument& document, const Controls& controls) {
  if (document.history.Record(Localized(kFieldEditStepName), ShownState(document, controls)))
    FollowSavedMark(document);
  else if (document.history.IsSaved())
    document.modified = false;  // typed back to what was saved
}

bool RecordCommandStep(MotionDocument& document, const Controls& controls,
                       const std::string& stepName, const std::string& fileBefore) {
  MotionHistory& history = document.history;
  EditState after = ShownState(document, controls);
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
