#pragma once

#include <string>

#include "link/link_failure.h"
#include "link/link_session.h"
#include "link/send_to_robot.h"
#include "model/motion_document.h"
#include "platform/sleep.h"

namespace kz {

// Setting up and tearing down the link to the robot's remote-connection
// program, which watches the files in the card's folder ADDON.

// The card's REMOTE.LOG under `cardFolder`: where the card is probed, and
// where the dialog that picks it starts.
std::string RemoteFilePath(const std::string& cardFolder);

// Takes the folder above the picked REMOTE.LOG's folder (its ADDON,
// unchecked) as the card folder, ending in a separator, and remembers it as
// REMOTE/FOLDER_DIRECTORY.
void TakeRemoteFile(MotionDocument& document, const std::string& remoteFile);

// A card folder not known yet is taken from the settings.
void RecallCardFolder(MotionDocument& document);

// Whether the card folder is known and holds ADDON (kCardFolderMissing
// when not).
LinkResult CardFolderUsable(const MotionDocument& document);

// Whether the FlashAir card answers (its failure marks the link failed),
// carries the remote-connection main program (model 1; kStockMainProgram
// when not) and a folder ADDON (kCardHasNoAddon, with why); on success
// `useFlashAir` is set and remembered.
LinkResult ProbeFlashAirCard(MotionDocument& document);

// What opening the link writes, taken from the document and the link
// beforehand, so that the writing may run on another thread.
struct ConnectRequest {
  bool prepareModelTwo = false;
  bool useFlashAir = false;
  FlashAirCard card;
  std::string cardFolder;
  bool powerCheck = false;
  RecordSend command;
};
LinkResult PrepareConnect(const MotionDocument& document, const LinkSession& link,
                          ConnectRequest& request);
// The writing; FollowRecordWrite then keeps its outcome.
LinkResult RunConnect(const ConnectRequest& request,
                      const SleepFunction& sleep = SleepMilliseconds);

// Opens the link to a card already located: on model 2, unless a simulator
// was started, an empty capture and a first pose go to the card, then the
// opening command (907 on model 1 with the power check, else 901). The link
// has no handshake: done once the command could be written. A card that
// does not answer the model-2 files is not asked for the command. `sleep`
// paces the card write retries. The three above in a row.
LinkResult ConnectRemote(MotionDocument& document, const LinkSession& link,
                         const SleepFunction& sleep = SleepMilliseconds);

// Closes it: playback stops and the card's pose file is cleared, so that
// the robot does not take the last pose up again. A link that had failed is
// no longer shown as failed: the user has ended it.
void CloseRemoteConnection(MotionDocument& document, const LinkSession& link);

}  // namespace kz
