/*
 * Places a program for the robot, uploaded to the Wi-Fi card or copied into the card folder's
 * ADDON, then writes the command record that runs it, and lets the document follow the result.
 * ReadProgramInto fills program and readable before RunDirect uses them.
 */
#include "link/direct_execute.h"

#include "formats/records.h"
#include "platform/card_io.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace kz {

void ReadProgramInto(DirectRun& run, const std::string& localPath) {
  run.readable = ReadWholeFile(localPath, run.program);
}

LinkResult RunDirect(const DirectRun& run, const SleepFunction& sleep) {
  if (run.place == DirectRun::Place::kUpload) {
    if (!run.readable) return Failed(LinkFault::kProgramUnreadable);
    if (LinkResult uploaded = FlashAirUpload(run.card, run.cardName, run.program); !uploaded)
      return uploaded;
  } else if (run.place == DirectRun::Place::kCopy) {
    const std::string target = JoinPath(JoinPath(run.cardFolder, kAddonFolderName), run.cardName);
    // An unreadable file is treated as a failed copy, so it ends as kProgramNotCopied.
    const CardWriteResult copied = run.readable
                                       ? WriteCardFile(target, run.program, CardWrite::kCreate)
                                       : CardWriteResult::kFailed;
    if (copied == CardWriteResult::kRefused) return Failed(LinkFault::kCardFileNotRegular, target);
    if (copied != CardWriteResult::kWritten) return Failed(LinkFault::kProgramNotCopied);
  }
  // With kPlacedAlready and no command, there is nothing to do and the run succeeds.
  if (!run.command) return {};
  return WriteRecord(*run.command, sleep);
}

void FollowDirectRun(MotionDocument& document, const LinkResult& result) {
  if (!result.ok()) {
    const LinkFault fault = result.failure().fault;
    // These failures leave the link state as it was instead of passing through FollowRecordWrite.
    if (fault == LinkFault::kProgramUnreadable || fault == LinkFault::kProgramNotCopied ||
        fault == LinkFault::kCardFileNotRegular)
      return;
  }
  FollowRecordWrite(document, result);
}

}  // namespace kz
