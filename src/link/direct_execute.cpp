#include "link/direct_execute.h"

#include "formats/records.h"
#include "link/flashair.h"
#include "platform/card_io.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace kz {

LinkResult UploadProgram(MotionDocument& document, const std::string& localPath,
                         const std::string& cardName) {
  std::string data;
  if (!ReadWholeFile(localPath, data)) return Failed(LinkFault::kProgramUnreadable);
  LinkResult uploaded = FlashAirUpload(FlashAirCardOf(document), cardName, data);
  document.linkFailed = !uploaded.ok();
  return uploaded;
}

LinkResult CopyProgramToCard(const MotionDocument& document, const std::string& localPath,
                             const std::string& cardName) {
  const std::string target = JoinPath(JoinPath(document.cardFolder, kAddonFolderName), cardName);
  std::string program;
  const CardWriteResult copied = ReadWholeFile(localPath, program)
                                     ? WriteCardFile(target, program, CardWrite::kCreate)
                                     : CardWriteResult::kFailed;
  if (copied == CardWriteResult::kRefused) return Failed(LinkFault::kCardFileNotRegular, target);
  if (copied != CardWriteResult::kWritten) return Failed(LinkFault::kProgramNotCopied);
  return {};
}

}  // namespace kz
