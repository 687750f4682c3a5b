/*
 * Wraps the robot link's operations for the commands. Each one calls the link-level function and
 * passes its LinkResult through Shown, which raises the failure box only when the result failed,
 * then returns whether the operation succeeded. LocateCardFolder alone may ask the user for a file
 * before it checks the folder.
 */
#include "commands/robot_link.h"

#include "dialogs/link_failure_box.h"
#include "dialogs/remote_file_request.h"
#include "link/capture.h"
#include "link/remote_connection.h"
#include "link/send_to_robot.h"
#include "platform/file_io.h"

namespace kz {
namespace {

// At most one box is shown, and only for a failed result, so a false return always comes with the
// user already told why.
bool Shown(Prompts& prompts, const LinkResult& result) {
  if (!result) ShowLinkFailure(prompts, result.failure());
  return result.ok();
}

}  // namespace

bool SendToRobot(MotionDocument& document, const LinkSession& link, Prompts& prompts, int index,
                 const SleepFunction& sleep) {
  return Shown(prompts, SendRecord(document, link, index, sleep));
}

bool CheckCardFolder(const MotionDocument& document, Prompts& prompts) {
  return Shown(prompts, CardFolderUsable(document));
}

bool LocateCardFolder(MotionDocument& document, Prompts& prompts, Dialogs& dialogs) {
  RecallCardFolder(document);
  const std::string probe = RemoteFilePath(document.cardFolder);
  // The dialog opens only when no folder was recalled or the probe file is missing there;
  // otherwise the folder goes straight to the ADDON check.
  if (document.cardFolder.empty() || !FileExists(probe)) {
    const auto answer = dialogs.AskFile(RemoteFileRequest(probe));
    if (!answer) return false;
    TakeRemoteFile(document, answer->path);
  }
  return CheckCardFolder(document, prompts);
}

bool CheckFlashAirCard(MotionDocument& document, Prompts& prompts) {
  return Shown(prompts, ProbeFlashAirCard(document));
}

bool OpenRemoteConnection(MotionDocument& document, const LinkSession& link, Prompts& prompts,
                          const SleepFunction& sleep) {
  return Shown(prompts, ConnectRemote(document, link, sleep));
}

std::optional<std::string> TakeCapture(MotionDocument& document, const LinkSession& link,
                                       Prompts& prompts) {
  std::string record;
  // The out-parameter overload fills `record`, and the text is returned only on success, so a
  // failed capture gives nullopt after its box.
  if (!Shown(prompts, TakeCapture(document, link, record))) return std::nullopt;
  return record;
}

}  // namespace kz
