#include "link/capture.h"

#include "formats/records.h"
#include "link/flashair.h"
#include "model/pose_check.h"
#include "platform/card_io.h"
#include "platform/file_io.h"
#include "platform/simulator_channel.h"
#include "platform/sleep.h"

namespace kz {
namespace {

LinkResult ReadRecordFile(const RecordTarget& target, std::string& record) {
  const LinkFailure unreadable = Failed(LinkFault::kCaptureUnreadable);
  if (target.kind == RecordTarget::Kind::kFlashAir) {
    // One byte more than a record, so that a longer file shows as the wrong
    // length instead of being cut to look right.
    const LinkResult read =
        FlashAirFetch(target.card, std::string(kAddonFolderName) + "/" + kCaptureFileName, record,
                      kCaptureRecordSize + 1);
    // A missing file, or one of another length, is as unreadable as on the
    // card drive; any other failure says what it was.
    if (read.missing()) {
      LinkFailure missing = unreadable;
      missing.status = read.failure().status;
      return missing;
    }
    if (!read) return read;
    if (record.size() != kCaptureRecordSize) return unreadable;
    return {};
  }
  const std::string path = target.folder + kCaptureFileName;
  std::optional<std::string> read;
  if (!target.folder.empty() && FileExists(path)) read = ReadCardSector(path);
  if (!read || read->size() != kCaptureRecordSize) return unreadable;
  record = std::move(*read);
  return {};
}

}  // namespace

CaptureRequest PrepareCapture(const MotionDocument& document, const LinkSession& link) {
  CaptureRequest request;
  request.target = ChooseRecordTarget(document, link);
  if (link.simulator.found && link.simulator.process) {
    request.simulatorProcess = link.simulator.process;
    request.simulatorWaitMs = document.settings().ReadInt(setting::kWaitCapture);
  }
  return request;
}

LinkResult ReadCapture(const CaptureRequest& request, std::string& record) {
  record.clear();
  if (request.simulatorProcess) {
    PostToSimulator(*request.simulatorProcess, kSimCaptureRequest);
    // The simulator answers only by writing the file; give it the agreed time.
    SleepMilliseconds(request.simulatorWaitMs);
  }
  if (LinkResult read = ReadRecordFile(request.target, record); !read) return read;
  if (CaptureIsEmpty(record)) return Failed(LinkFault::kNothingCaptured);
  return {};
}

void FollowCapture(MotionDocument& document, const CaptureRequest& request,
                   const LinkResult& read) {
  if (request.target.kind != RecordTarget::Kind::kFlashAir) return;
  if (!read && read.failure().fault == LinkFault::kCancelled) return;
  document.linkFailed = !read && IsCardFault(read.failure().fault);
}

LinkResult TakeCapture(MotionDocument& document, const LinkSession& link, std::string& record) {
  const CaptureRequest request = PrepareCapture(document, link);
  LinkResult read = ReadCapture(request, record);
  FollowCapture(document, request, read);
  return read;
}

void ApplyCapturedServos(std::string_view record, Pose& pose) {
  const auto servos = RecordServos(record);
  if (!servos) return;
  for (int k = 0; k < kServoCount; ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (ServoValueFits((*servos)[at])) pose.servo[at] = (*servos)[at];
  }
}

}  // namespace kz
