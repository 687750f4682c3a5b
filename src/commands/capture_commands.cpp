#include "commands/capture_commands.h"

#include <memory>

#include "commands/pose_editing.h"
#include "commands/remote_connection_commands.h"
#include "commands/robot_link.h"
#include "dialogs/link_failure_box.h"
#include "formats/records.h"
#include "link/capture.h"
#include "model/editor.h"
#include "model/pose.h"
#include "model/pose_check.h"
#include "model/pose_guard.h"
#include "model/pose_label.h"
#include "ui/control_ids.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {

namespace {

// The check the editor makes before it stores a pose.
bool TravelTimeAccepted(const MotionDocument& document, Prompts& prompts, int travelTime) {
  if (!document.speedCheck || travelTime >= kMinimumCheckedTravelTime) return true;
  prompts.ShowMessage(kMsgTravelTimeTooShort);
  return false;
}

}  // namespace

bool CapturePose(MotionDocument& document, EditorUi& ui, LinkSession& link) {
  const CaptureRequest request = PrepareCapture(document, link);
  auto record = std::make_shared<std::string>();
  Controls& controls = ui.controls;
  Prompts& prompts = ui.prompts;
  Dialogs& dialogs = ui.dialogs;
  return link.Run(
      Localized({"キャプチャーを読込み中", "Reading the capture"}),
      [request, record] { return ReadCapture(request, *record); },
      [&document, &controls, &prompts, &dialogs, request, record](const LinkResult& read) {
        FollowCapture(document, request, read);
        if (!read) ShowLinkFailure(prompts, read.failure());
        FollowLinkFailure(document, controls);
        if (!read) return false;
        EditorUi window{controls, prompts, dialogs};
        return TakeCaptureIntoWindow(document, window, *record);
      });
}

bool TakeCaptureIntoWindow(MotionDocument& document, EditorUi& ui, const std::string& capture) {
  const auto servos = *RecordServos(capture);

  if (document.poseCount() > 0) {
    if (document.session.currentPose() + 1 == document.poseCount() &&
        ui.prompts.ShowMessage(kMsgAddCapturedPoseOrReplace, BoxKind::kYesNoQuestion) ==
            Button::kYes) {
      // When the motion is full it says so, and the capture goes into the
      // pose still shown.
      AddPose(document, ui);
    }
    ApplyCapturedServos(capture, document, ui.controls);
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

bool AppendCapturedPose(MotionDocument& document, const LinkSession& link, Prompts& prompts) {
  const auto record = TakeCapture(document, link, prompts);
  if (!record) return false;
  const int count = document.poseCount();
  if (count >= document.maxPose) {
    prompts.ShowMessage(kMsgPoseListFull);
    return false;
  }
  Motion motion = document.session.motion();
  if (count > 0) {
    if (!TravelTimeAccepted(document, prompts, motion.poses.back().travelTime)) return false;
    motion.InsertCopyAfter(count - 1, NumberedPoseLabel(count + 1));
    Pose& pose = motion.poses.back();
    ApplyCapturedServos(*record, pose);
    TellServosKept(*RecordServos(*record), count + 1, pose.label, prompts);
  } else {
    Pose pose = NewPose(document);
    if (!TravelTimeAccepted(document, prompts, pose.travelTime)) return false;
    // The first pose has no values of its own to keep: it takes all of the
    // capture, or nothing.
    pose.servo = *RecordServos(*record);
    pose.label = NumberedPoseLabel(1);
    if (!PoseTakeable(pose, 1, pose.label, prompts)) return false;
    motion.poses.assign(1, std::move(pose));
  }
  document.session.PutMotion(std::move(motion), count, document.session.file(), FileMark::kKept);
  return true;
}

}  // namespace kz
