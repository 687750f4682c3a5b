#include "commands/capture_commands.h"

#include "commands/pose_editing.h"
#include "commands/remote_connection_commands.h"
#include "formats/records.h"
#include "link/capture.h"
#include "model/editor.h"
#include "model/pose_check.h"
#include "model/pose_guard.h"
#include "model/pose_label.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz {

bool CapturePose(MotionDocument& document, EditorUi& ui) {
  const auto record = TakeCapture(document, ui.prompts);
  FollowLinkFailure(document, ui.controls);
  if (!record) return false;
  const auto servos = *RecordServos(*record);

  if (document.poseCount() > 0) {
    if (document.session.currentPose() + 1 == document.poseCount() &&
        ui.prompts.ShowMessage(kMsgAddCapturedPoseOrReplace, BoxKind::kYesNoQuestion) ==
            Button::kYes) {
      // When the motion is full it says so, and the capture goes into the
      // pose still shown.
      AddPose(document, ui);
    }
    ApplyCapturedServos(*record, document, ui.controls);
    TellServosKept(servos, document.session.currentPose() + 1, document.current().label,
                   ui.prompts);
    return true;
  }

  Pose pose = NewPose(document);
  // The first pose has no values of its own to keep: it takes all of the
  // capture, or nothing, and a refused one is not offered.
  pose.servo = servos;
  pose.label = NumberedPoseLabel(1);
  if (!PoseTakeable(pose, 1, pose.label, ui.prompts)) return false;
  if (ui.prompts.ShowMessage(kMsgAddCapturedPose, BoxKind::kYesNoQuestion) != Button::kYes)
    return false;
  if (document.maxPose < 1) {
    ui.prompts.ShowMessage(kMsgPoseListFull);
    return false;
  }
  std::vector<Pose> first;
  first.push_back(std::move(pose));
  document.session.InsertPoses(std::move(first), document.maxPose);
  RebuildPoseTabs(document, ui.controls);
  ShowPose(document, ui.controls);
  EnableEditing(document, ui.controls, true);
  return true;
}

void ApplyCapturedServos(std::string_view record, MotionDocument& document, Controls& controls) {
  const auto servos = RecordServos(record);
  if (!servos || !document.hasCurrentPose()) return;
  // The servos the robot reports within range go into the pose and their
  // fields; the others keep theirs.
  ServoValues values;
  for (std::size_t k = 0; k < values.size(); ++k) values[k] = document.current().servo[k];
  for (int k = 0; k < kServoCount; ++k) {
    const int value = (*servos)[static_cast<std::size_t>(k)];
    if (!ServoValueFits(value)) continue;
    values[static_cast<std::size_t>(k)] = value;
    controls.WriteNumber(ctl::ServoField(k), value);
  }
  document.session.SetServos(values);
}

}  // namespace kz
