#pragma once

#include <optional>
#include <string>

#include "link/link_session.h"
#include "model/motion_document.h"
#include "platform/sleep.h"
#include "ui/dialogs.h"
#include "ui/prompts.h"

namespace kz {

// The robot link's operations as the commands use them: each runs on the
// calling thread and shows its failure in the one box that says why
// (ShowLinkFailure); true when it was done.

// Writes the record of `index` to the robot (SendRecord): the pose at that
// index, or the command with that code. Message 148 when the card cannot be
// written (the card folder is then forgotten), 306 for a pose the robot
// must never get; over Wi-Fi the box that says why the upload failed. An
// index naming no pose sends nothing and shows nothing.
bool SendToRobot(MotionDocument& document, const LinkSession& link, Prompts& prompts, int index,
                 const SleepFunction& sleep = SleepMilliseconds);

// Whether the card folder is known and holds ADDON; message 164 when not.
bool CheckCardFolder(const MotionDocument& document, Prompts& prompts);

// Makes sure `cardFolder` is known and holds ADDON: from the settings, else
// from the REMOTE.LOG the user picks (TakeRemoteFile). False when the dialog
// is cancelled or ADDON is missing (message 164).
bool LocateCardFolder(MotionDocument& document, Prompts& prompts, Dialogs& dialogs);

// The card check of the parameters (ProbeFlashAirCard): the card's silence
// (166), the stock program (157), no ADDON (170, the card's answer in its
// details).
bool CheckFlashAirCard(MotionDocument& document, Prompts& prompts);

// Opens the link to a card already located (ConnectRemote).
bool OpenRemoteConnection(MotionDocument& document, const LinkSession& link, Prompts& prompts,
                          const SleepFunction& sleep = SleepMilliseconds);

// A capture that holds servo values (TakeCapture); nullopt after 153, the
// card's failure, or 171 when the robot has captured nothing yet.
std::optional<std::string> TakeCapture(MotionDocument& document, const LinkSession& link,
                                       Prompts& prompts);

}  // namespace kz
