/*
 * Copies the current pose to the clipboard control as a text line, and pastes such a line back as
 * a new pose. Paste decodes the text, checks for room, commits the editor, chooses a position and
 * a label, and checks the pose against the robot's limits before inserting it.
 */
#include "commands/pose_clipboard_commands.h"

#include <utility>

#include "formats/pose_text.h"
#include "model/editor.h"
#include "model/pose_guard.h"
#include "model/pose_label.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz {

bool CopyPose(MotionDocument& document, EditorUi& ui) {
  if (!document.hasCurrentPose() || !CommitEditor(document, ui)) return false;
  ui.controls.SetText(ctl::kClipboard, EncodePoseText(document.current()));
  return true;
}

bool PastePose(MotionDocument& document, EditorUi& ui) {
  std::optional<Pose> pose = DecodePoseText(ui.controls.Text(ctl::kClipboard));
  if (!pose) return false;
  if (document.poseCount() >= document.maxPose) {
    ui.prompts.ShowMessage(kMsgPoseListFull);
    return false;
  }
  const bool empty = !document.hasCurrentPose();
  if (!empty && !CommitEditor(document, ui)) return false;
  // With three poses and index 1 current, the paste goes to index 2 and gets an inserted label
  // derived from the current one. With index 2 current, at is 3, which equals poseCount, so it
  // gets NumberedPoseLabel(4).
  const int at = empty ? 0 : document.session.currentPose() + 1;
  pose->label = empty || at == document.poseCount() ? NumberedPoseLabel(document.poseCount() + 1)
                                                    : InsertedPoseLabel(document.current().label);
  // The line may come from anywhere, not only from an editor's copy.
  if (!PoseTakeable(*pose, at + 1, pose->label, ui.prompts)) return false;
  // As with an added pose: a copy must not wait for its original's moment.
  pose->flags &= ~kStartSynchronised;
  // The start time is cleared together with the synchronisation flag.
  pose->startTime = 0;
  std::vector<Pose> pasted;
  pasted.push_back(std::move(*pose));
  // The session may still refuse the insertion against maxPose; its message is then shown.
  if (const EditResult refused =
          document.session.InsertPoses(std::move(pasted), document.maxPose)) {
    ui.prompts.ShowMessage(refused->messageId);
    return false;
  }
  RebuildPoseTabs(document, ui.controls);
  ShowPose(document, ui.controls);
  EnableEditing(document, ui.controls, true);
  return true;
}

}  // namespace kz
