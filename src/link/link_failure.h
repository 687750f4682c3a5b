#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "model/pose_check.h"

namespace kz {

// What went wrong in an exchange with the robot, its card or the simulator.
// The link only describes a failure; the command that gives up on the
// exchange shows it, once, so that a failure never stacks box on box.
enum class LinkFault {
  // The Wi-Fi card: no answer, or not the answer of a card.
  kCardTimedOut,
  kCardHostNotFound,
  kCardCannotConnect,
  kCardCutShort,
  kCardAborted,  // the user cancelled the request
  kCardTransport,
  kCardStatus,         // an HTTP status other than 200
  kCardRefusedUpload,  // the card did not confirm a stored file
  kCardNotACard,       // an upload could not be prepared
  kCardHostInvalid,    // `subject` is the host text: no request was made
  kCardHasNoAddon,     // the card's folder ADDON could not be listed; see `cause`
  kStockMainProgram,   // the card holds the robot's stock main program
  // The card drive and the files on it.
  kRecordNotWritten,    // a record file could not be written
  kCardFileNotRegular,  // `subject` is a link or special file on the card
  kCardFolderMissing,   // no card folder holding ADDON
  kCaptureUnreadable,   // no whole capture record
  kNothingCaptured,     // the robot has captured nothing yet
  kProgramUnreadable,   // a local program file could not be read
  kProgramNotCopied,    // a program could not be copied onto the card
  // The motion and the simulator.
  kNoSuchPose,  // nothing to send: no box, the caller knows why
  kCancelled,   // the user ended the request: no box
  kPoseUnsafe,  // pose `pose` holds `poseFault`
  kSimulatorNotStarted,
};

struct LinkFailure {
  LinkFault fault = LinkFault::kCardTransport;
  long status = 0;      // the HTTP status the card answered with; 0 without an answer
  std::string details;  // the HTTP client's own words, or the card's answer
  std::string subject;  // a path or the host text (UTF-8), for the faults that name one
  int pose = -1;        // kPoseUnsafe: the pose's index
  std::string poseLabel;
  std::optional<PoseFault> poseFault;
  // kCardHasNoAddon: why the listing failed.
  std::shared_ptr<const LinkFailure> cause;
};

// A failure that is only its fault, naming `subject` where the fault has one.
LinkFailure Failed(LinkFault fault, std::string subject = {});

// Whether the failure is the Wi-Fi card's, which a remote connection
// follows by ending.
bool IsCardFault(LinkFault fault);

// What an exchange with the robot came to: done, or the failure that
// stopped it.
class [[nodiscard]] LinkResult {
 public:
  LinkResult() = default;
  // Implicit, so that an operation that gives up can `return failure;`.
  LinkResult(LinkFailure failure) : failure_(std::move(failure)) {}

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  const LinkFailure& failure() const { return *failure_; }
  // The card answered, saying that it has no such file.
  bool missing() const { return failure_ && failure_->status == 404; }
  // The card did not answer at all: the link itself is down.
  bool unanswered() const {
    return failure_ && failure_->status == 0 && IsCardFault(failure_->fault);
  }

 private:
  std::optional<LinkFailure> failure_;
};

}  // namespace kz
