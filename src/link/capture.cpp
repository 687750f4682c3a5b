#include "link/capture.h"

#include "formats/records.h"
#include "link/flashair.h"
#include "link/send_to_robot.h"
#include "link/simulator.h"
#include "model/editor.h"
#include "model/pose_check.h"
#include "model/pose_guard.h"
#include "model/pose_label.h"
#include "platform/card_io.h"
#include "platform/file_io.h"
#include "platform/simulator_channel.h"
#include "platform/sleep.h"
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

std::optional<std::string> ReadCaptureRecord(MotionDocument& document, Prompts& prompts) {
  const RecordTarget target = ChooseRecordTarget(document);
  if (target.kind == RecordTarget::Kind::kFlashAir) {
    std::string record;
    // One byte more than a record, so that a longer file shows as the wrong
    // length instead of being cut to look right.
    const LinkResult read = FlashAirFetch(FlashAirCardOf(document),
                                          std::string(kAddonFolderName) + "/" + kCaptureFileName,
                                          record, kCaptureRecordSize + 1);
    // A file the card does not have is no failure of the link.
    document.linkFailed = !read && !read.missing();
    if (read && record.size() == kCaptureRecordSize) return record;
    // A missing file, or one of another length, is as unreadable as on the
    // card drive; any other failure says what it was.
    if (read || read.missing())
      prompts.ShowMessage(kMsgCaptureReadFailed);
    else
      ShowLinkFailure(prompts, read.failure());
    return std::nullopt;
  }
  const std::string path = target.folder + kCaptureFileName;
  std::optional<std::string> record;
  if (!target.folder.empty() && FileExists(path)) record = ReadCardSector(path);
  if (!record || record->size() != kCaptureRecordSize) {
    prompts.ShowMessage(kMsgCaptureReadFailed);
    return std::nullopt;
  }
  return record;
}

std::optional<std::string> TakeCapture(MotionDocument& document, Prompts& prompts) {
  if (document.simulatorFound) {
    NotifySimulator(document, kSimCaptureRequest);
    // The simulator answers only by writing the file; give it the agreed time.
    SleepMilliseconds(document.settings().ReadInt(setting::kWaitCapture));
  }
  auto record = ReadCaptureRecord(document, prompts);
  if (!record) return std::nullopt;
  if (CaptureIsEmpty(*record)) {
    prompts.ShowMessage(kMsgNothingCaptured);
    return std::nullopt;
  }
  return record;
}

void ApplyCapturedServos(std::string_view record, Pose& pose) {
  const auto servos = RecordServos(record);
  if (!servos) return;
  for (int k = 0; k < kServoCount; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (ServoValueFits((*servos)[at])) pose.servo[at] = (*servos)[at];
  }
}

bool AppendCapturedPose(MotionDocument& document, Prompts& prompts) {
  const auto record = TakeCapture(document, prompts);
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
