/*
 * Builds the open-file request for the card's REMOTE.LOG, with a localized filter that matches
 * only that name.
 */
#include "dialogs/remote_file_request.h"

#include "platform/text_encoding.h"
#include "ui/local_text.h"

namespace kz {

FileDialogRequest RemoteFileRequest(const std::string& initialName) {
  FileDialogRequest request;
  request.open = true;
  request.defaultExtension = "LOG";
  request.initialName = initialName;
  request.filter =
      SystemText(Localized({"ﾘﾓｰﾄ接続ﾌｧｲﾙ|REMOTE.LOG||", "Remote link file|REMOTE.LOG||"}));
  return request;
}

}  // namespace kz
