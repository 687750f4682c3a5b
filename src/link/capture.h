#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "link/link_failure.h"
#include "link/link_session.h"
#include "link/send_to_robot.h"
#include "model/motion_document.h"
#include "model/pose.h"

namespace kz {

// Capture: the servo positions the robot measured, read back from its
// CAPTURE.LOG.

// Where a capture is read, taken from the document and the link beforehand,
// so that the reading may run on another thread.
struct CaptureRequest {
  RecordTarget target;
  // A known simulator is asked to write the record first, and given
  // REMOTE/WAIT_CAPTURE ms.
  std::optional<int> simulatorProcess;
  int simulatorWaitMs = 0;
};
CaptureRequest PrepareCapture(const MotionDocument& document, const LinkSession& link);

// A capture that holds servo values, in `record` (128 bytes). Fails as
// kCaptureUnreadable when no whole record could be read (a file the card
// does not have included), as the card's own failure when it failed
// otherwise, and as kNothingCaptured when the robot has captured nothing
// yet.
LinkResult ReadCapture(const CaptureRequest& request, std::string& record);

// A Wi-Fi card that failed (other than by not having the file) marks the
// link failed; one that answered marks it working.
void FollowCapture(MotionDocument& document, const CaptureRequest& request, const LinkResult& read);

// The three above in a row, on the calling thread.
LinkResult TakeCapture(MotionDocument& document, const LinkSession& link, std::string& record);

// Puts each captured value that fits (ServoValueFits) into `pose`; the
// others keep theirs.
void ApplyCapturedServos(std::string_view record, Pose& pose);

}  // namespace kz
