/*
 * Maps each link failure to the message box that reports it: a message id, box kind, arguments and
 * details text. ShowLinkFailure shows that box unless its message id is 0. LinkFailureText renders
 * the same box as text, with the details after a newline. Card transport and HTTP failures share
 * one message, whose single argument is a second message naming the failure kind.
 */
#include "dialogs/link_failure_box.h"

#include <vector>

#include "model/pose_guard.h"
#include "ui/messages.h"

namespace kz {
namespace {

// Message 166 naming the kind of transport failure in the user's language.
LinkFailureBox CardFailed(int kind, const std::vector<std::string>& kindArgs,
                          const LinkFailure& failure) {
  // The kind message is formatted first and passed as the outer message's only argument, with the
  // failure's details kept for the box.
  return LinkFailureBox{
      kMsgFlashAirFailed, BoxKind::kOk, {FormatMessage(kind, kindArgs)}, failure.details};
}

}  // namespace

LinkFailureBox BoxFor(const LinkFailure& failure) {
  switch (failure.fault) {
    case LinkFault::kCardTimedOut:
      return CardFailed(kMsgHttpTimedOut, {}, failure);
    case LinkFault::kCardHostNotFound:
      return CardFailed(kMsgHttpHostNotFound, {}, failure);
    case LinkFault::kCardCannotConnect:
      return CardFailed(kMsgHttpCannotConnect, {}, failure);
    case LinkFault::kCardCutShort:
      return CardFailed(kMsgHttpCutShort, {}, failure);
    case LinkFault::kCardAborted:
      return CardFailed(kMsgHttpAborted, {}, failure);
    case LinkFault::kCardTransport:
      return CardFailed(kMsgHttpOther, {}, failure);
    case LinkFault::kCardStatus:
      // The HTTP status becomes the argument, so a status of 404 is shown as "404".
      return CardFailed(kMsgHttpStatus, {std::to_string(failure.status)}, failure);
    case LinkFault::kCardRefusedUpload:
      return CardFailed(kMsgCardRefusedUpload, {}, failure);
    case LinkFault::kCardNotACard:
      return LinkFailureBox{kMsgFlashAirUnreachable, BoxKind::kOk, {}, failure.details};
    case LinkFault::kCardHostInvalid:
      return LinkFailureBox{kMsgFlashAirHostInvalid, BoxKind::kExclamation, {failure.subject}, {}};
    case LinkFault::kCardHasNoAddon:
      // The box says what to copy, its details what the card answered.
      return LinkFailureBox{kMsgFlashAirProgramFailed,
                            BoxKind::kOk,
                            {},
                            failure.cause ? LinkFailureText(*failure.cause) : failure.details};
    case LinkFault::kStockMainProgram:
      return LinkFailureBox{kMsgOriginalMainProgram, BoxKind::kExclamation, {}, {}};
    case LinkFault::kRecordNotWritten:
      return LinkFailureBox{kMsgRemoteFileWriteFailed, BoxKind::kOk, {}, {}};
    case LinkFault::kCardFileNotRegular:
      return LinkFailureBox{kMsgCardFileNotRegular, BoxKind::kExclamation, {failure.subject}, {}};
    case LinkFault::kCardFolderMissing:
      return LinkFailureBox{kMsgRemoteFolderMissing, BoxKind::kExclamation, {}, {}};
    case LinkFault::kCaptureUnreadable:
      return LinkFailureBox{kMsgCaptureReadFailed, BoxKind::kOk, {}, {}};
    case LinkFault::kNothingCaptured:
      return LinkFailureBox{kMsgNothingCaptured, BoxKind::kOk, {}, {}};
    case LinkFault::kProgramUnreadable:
      return LinkFailureBox{kMsgProgramReadFailed, BoxKind::kOk, {}, {}};
    case LinkFault::kProgramNotCopied:
      return LinkFailureBox{kMsgDirectExecCopyFailed, BoxKind::kOk, {}, {}};
    case LinkFault::kPoseUnsafe:
      return LinkFailureBox{kMsgValuesNotSent,
                            BoxKind::kExclamation,
                            {failure.poseFault ? PoseFaultText(failure.pose + 1, failure.poseLabel,
                                                               *failure.poseFault)
                                               : std::string()},
                            {}};
    case LinkFault::kNoSuchPose:
    // Both give a default box with no arguments or details.
    case LinkFault::kCancelled:
      return LinkFailureBox{};
    case LinkFault::kSimulatorNotStarted:
      return LinkFailureBox{kMsgSimulatorFailed, BoxKind::kOk, {}, {}};
  }
  // A fault value outside the cases falls back to the generic card message with the failure's
  // details.
  return LinkFailureBox{kMsgFlashAirFailed, BoxKind::kOk, {}, failure.details};
}

void ShowLinkFailure(Prompts& prompts, const LinkFailure& failure) {
  const LinkFailureBox box = BoxFor(failure);
  // A box with message id 0 shows nothing.
  if (box.messageId == 0) return;
  prompts.ShowMessage(box.messageId, box.kind, box.args, box.details);
}

std::string LinkFailureText(const LinkFailure& failure) {
  const LinkFailureBox box = BoxFor(failure);
  std::string text = FormatMessage(box.messageId, box.args);
  // Details go on their own line only when there are some.
  if (!box.details.empty()) text += "\n" + box.details;
  return text;
}

}  // namespace kz
