#include "link/send_to_robot.h"

#include "formats/records.h"
#include "link/pose_record_options.h"
#include "link/simulator.h"
#include "model/pose_check.h"
#include "platform/card_io.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/simulator_channel.h"

namespace kz {
namespace {

constexpr int kWriteAttempts = 8;
constexpr int kRetryWaitMs = 100;

}  // namespace

RecordTarget ChooseRecordTarget(const MotionDocument& document, const LinkSession& link) {
  // A known simulator takes the records in place of the robot.
  if (link.simulator.found) return {RecordTarget::Kind::kFolder, link.simulator.exchangeFolder, {}};
  if (document.useFlashAir) return {RecordTarget::Kind::kFlashAir, {}, FlashAirCardOf(document)};
  if (document.cardFolder.empty()) return {RecordTarget::Kind::kFolder, {}, {}};
  // The card folder is kept with its final separator; one typed without it
  // still names the same folder.
  return {RecordTarget::Kind::kFolder,
          JoinPath(document.cardFolder, kAddonFolderName) + kPathSeparator,
          {}};
}

LinkResult PrepareRecord(const MotionDocument& document, const LinkSession& link, int index,
                         RecordSend& send) {
  const bool isPose = index <= kLastPoseIndex;
  if (isPose && (index < 0 || index >= document.poseCount())) return Failed(LinkFault::kNoSuchPose);
  if (isPose) {
    // The last guard before the card: whatever sends a pose comes through here.
    const Pose& pose = document.session.motion().poses[static_cast<std::size_t>(index)];
    if (const auto fault = FindPoseFault(pose)) {
      LinkFailure failure = Failed(LinkFault::kPoseUnsafe);
      failure.pose = index;
      failure.poseLabel = pose.label;
      failure.poseFault = *fault;
      return failure;
    }
    send.record = PoseRecord(pose, PoseRecordOptionsOf(document));
    send.name = kPoseFileName;
  } else {
    send.record = CommandRecord(index);
    send.name = kCommandFileName;
  }
  send.target = ChooseRecordTarget(document, link);
  send.simulatorProcess = link.simulator.found ? link.simulator.process : std::nullopt;
  return {};
}

LinkResult WriteRecord(const RecordSend& send, const SleepFunction& sleep) {
  if (send.target.kind == RecordTarget::Kind::kFlashAir)
    return FlashAirUpload(send.target.card, send.name, send.record);

  // Without a card folder the path would be relative to wherever the editor
  // was started: no attempt is worth making.
  if (send.target.folder.empty()) return Failed(LinkFault::kRecordNotWritten);
  const std::string path = send.target.folder + send.name;
  for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
    const CardWriteResult result = WriteCardFile(path, send.record, CardWrite::kCreateExclusive);
    if (result == CardWriteResult::kWritten) {
      if (send.simulatorProcess) PostToSimulator(*send.simulatorProcess, kSimDataWritten);
      return {};
    }
    // A link or a special file stays what it is: waiting cannot help, and
    // the card folder itself is the right one.
    if (result == CardWriteResult::kRefused) return Failed(LinkFault::kCardFileNotRegular, path);
    sleep(kRetryWaitMs);
  }
  return Failed(LinkFault::kRecordNotWritten);
}

void FollowRecordWrite(MotionDocument& document, const LinkResult& written) {
  // Nothing was sent, or the user ended it: the link is as it was.
  if (!written.ok() && (written.failure().fault == LinkFault::kPoseUnsafe ||
                        written.failure().fault == LinkFault::kNoSuchPose ||
                        written.failure().fault == LinkFault::kCancelled))
    return;
  document.linkFailed = !written.ok();
  if (!written.ok() && written.failure().fault == LinkFault::kRecordNotWritten) {
    document.cardFolder.clear();
    document.settings().WriteText(setting::kCardFolder, "");
  }
}

LinkResult SendRecord(MotionDocument& document, const LinkSession& link, int index,
                      const SleepFunction& sleep) {
  RecordSend send;
  if (LinkResult prepared = PrepareRecord(document, link, index, send); !prepared) return prepared;
  LinkResult written = WriteRecord(send, sleep);
  FollowRecordWrite(document, written);
  return written;
}

bool ClearPoseFile(const MotionDocument& document, const LinkSession& link) {
  return ClearPoseFile(ChooseRecordTarget(document, link));
}

bool ClearPoseFile(const RecordTarget& target) {
  const std::string zeros(kPoseRecordSize, '\0');
  if (target.kind == RecordTarget::Kind::kFlashAir) {
    // Tidying up as the link ends: a card that has gone has said so before.
    (void)FlashAirUpload(target.card, kPoseFileName, zeros);
    return false;
  }
  if (target.folder.empty()) return false;
  // No length limit: a long card path is cleared like any other.
  const std::string path = target.folder + kPoseFileName;
  return FileExists(path) &&
         WriteCardFile(path, zeros, CardWrite::kExistingOnly) == CardWriteResult::kWritten;
}

}  // namespace kz
