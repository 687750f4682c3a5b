#pragma once

#include <optional>
#include <string>

#include "link/flashair.h"
#include "link/link_failure.h"
#include "link/link_session.h"
#include "model/motion_document.h"
#include "platform/sleep.h"

namespace kz {

// Where the record files go and come from.
struct RecordTarget {
  enum class Kind { kFlashAir, kFolder } kind = Kind::kFolder;
  // For kFolder: the folder holding the record files, with its final
  // separator; empty while no card folder is known.
  std::string folder;
  FlashAirCard card;  // for kFlashAir
};

// A known simulator, else the Wi-Fi card when the settings ask for it, else
// the card drive's ADDON folder.
RecordTarget ChooseRecordTarget(const MotionDocument& document, const LinkSession& link);

// One record on its way to the robot: everything the write needs, taken
// from the document and the link beforehand, so that the write may run on
// another thread while the document is edited.
struct RecordSend {
  std::string name;  // the record file's name
  std::string record;
  RecordTarget target;
  std::optional<int> simulatorProcess;  // told of a record written for it
};

// The record of `index`: the pose at that index of the motion for an index
// up to 900, else the command with that code. An index naming no pose is
// refused as kNoSuchPose, a pose holding a value the robot must never get as
// kPoseUnsafe.
LinkResult PrepareRecord(const MotionDocument& document, const LinkSession& link, int index,
                         RecordSend& send);

// Writes the record. A card file that cannot be written is tried 8 times,
// `sleep` waiting 100 ms after each failure (kRecordNotWritten); a link or a
// special file standing there is never written through
// (kCardFileNotRegular). Over Wi-Fi the upload's failure says why.
LinkResult WriteRecord(const RecordSend& send, const SleepFunction& sleep = SleepMilliseconds);

// What the document keeps of a write's outcome: a failure marks the link
// failed, a record written marks it working, and a card folder that could
// not be written is forgotten (in the document and the settings) so that
// the next connection asks for it. A refused pose, and a request the user
// cancelled, leave the link as it was.
void FollowRecordWrite(MotionDocument& document, const LinkResult& written);

// The three above in a row, on the calling thread.
LinkResult SendRecord(MotionDocument& document, const LinkSession& link, int index,
                      const SleepFunction& sleep = SleepMilliseconds);

// Overwrites the card's SERVO.LOG with zeros, so that the robot does not take
// up a stale pose. On the card drive only an existing file is cleared (true
// when it was); over Wi-Fi the result is always false. Failures go
// unreported: it runs as the link ends, when a card that failed has said so
// already.
bool ClearPoseFile(const MotionDocument& document, const LinkSession& link);
// The same at `target`, on any thread.
bool ClearPoseFile(const RecordTarget& target);

}  // namespace kz
