#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/local_text.h"

namespace kz {

// Ids of the string table entries the code shows by name.
enum MessageId : int {
  kMsgAboutMenuItem = 101,
  kMsgSetupReadFailed = 103,
  kMsgSaveChanges = 116,
  kMsgProgramReadFailed = 125,
  kMsgProgramWritten = 127,
  kMsgNoServoLogs = 129,
  kMsgProgramWriteFailed = 130,
  kMsgEditDataReadFailed = 131,
  kMsgEditDataWriteFailed = 132,
  kMsgEditDataWrong = 133,
  kMsgSetupNotLoaded = 134,
  kMsgTravelTimeTooShort = 135,
  kMsgPoseListFull = 136,
  kMsgProgramWrong = 138,
  kMsgNoJumpAddress = 139,
  kMsgJumpsRewritten = 140,
  kMsgTextReadFailed = 141,
  kMsgTooManyJumps = 142,
  kMsgDuplicateBlockName = 143,
  kMsgBlockNameNotFound = 144,
  kMsgJumpsAndBlocksWrong = 145,
  kMsgJumpStillHexadecimal = 146,
  kMsgProgramExists = 147,
  kMsgRemoteFileWriteFailed = 148,
  kMsgStartRemoteConnection = 150,
  kMsgDirectExecCopyFailed = 151,
  kMsgCaptureReadFailed = 153,
  kMsgAddCapturedPose = 154,
  kMsgAddCapturedPoseOrReplace = 155,
  kMsgOriginalMainProgram = 157,
  kMsgRemoteFolderMissing = 164,
  kMsgFlashAirFailed = 166,
  kMsgFlashAirUnreachable = 167,
  kMsgFlashAirProgramFailed = 170,
  kMsgNothingCaptured = 171,
  kMsgAddOriginPose = 172,
  kMsgReplaceWithOriginPose = 173,
  kMsgNoBinaryJump = 175,
  kMsgJumpTargetWrong = 177,
  kMsgTextExists = 179,
  kMsgTextWriteFailed = 180,
  kMsgJumpBlockNotFound = 182,
  kMsgLedNeedsPose = 183,
  kMsgEyesAlreadyPattern = 184,
  kMsgNoPoseBlock = 185,
  kMsgLedsRewritten = 186,
  kMsgPatternNoLimit = 187,
  kMsgSimulatorFailed = 189,
  kMsgLoopPerPosture = 190,
  kMsgSynchronisedPerPosture = 191,
  kMsgUseAsStartSound = 192,
  kMsgUseAsEndSound = 193,
  kMsgAlreadyPerPosture = 194,
  kMsgModelTwoIgnoresPerPosture = 195,
  kMsgNoDispatchEntry = 196,
  kMsgBinaryReadFailed = 197,
  kMsgBinaryWritten = 198,
  kMsgWordsReadFailed = 199,
  kMsgEndSoundNeedsWait = 200,
  // Messages of our own, for failures the robot's tools let pass silently.
  kMsgSoundNameTooLong = 201,
  kMsgPosesBeyondLimitNotRead = 202,
  kMsgValueOutOfRange = 203,
  kMsgSoundNameUnfit = 204,
  kMsgPoseLabelUnfit = 205,
  kMsgNotAMotionProgram = 220,
  kMsgJumpsAlreadyRight = 221,
  kMsgNotAProgramText = 222,
  kMsgFlashAirHostInvalid = 240,
  // The kind of a FlashAir failure, for "%1" of message 166.
  kMsgHttpTimedOut = 241,
  kMsgHttpHostNotFound = 242,
  kMsgHttpCannotConnect = 243,
  kMsgHttpCutShort = 244,
  kMsgHttpAborted = 245,
  kMsgHttpOther = 246,
  kMsgHttpStatus = 247,
  kMsgCardRefusedUpload = 248,
  kMsgServoLogDownloadFailed = 249,
  kMsgCardFileNotRegular = 260,
  kMsgDryRunFailed = 261,
  // The tip of a main window field whose text cannot be taken: its name and
  // range.
  kMsgRefusedFieldTip = 280,
  // A value the robot must never get (a servo outside -1500..1500, a time
  // below 0): 300 to 302 name it, with the pose, for "%1" of 303 to 306.
  kMsgPoseServoOutOfRange = 300,
  kMsgPoseTravelTimeNegative = 301,
  kMsgPoseHoldTimeNegative = 302,
  kMsgPoseNotTaken = 303,
  kMsgCapturedServosKept = 304,
  kMsgFileValuesOutOfRange = 305,
  kMsgValuesNotSent = 306,
  // Servo logs name the log, the servo and its value.
  kMsgServoLogValueSkipped = 307,
  kMsgFixServoLogValue = 308,
  // A motion an editor that ended without closing left cannot be restored;
  // "%2" is one of the reasons after it.
  kMsgLeftoverNotRestored = 320,
  kMsgLeftoverUnreadable = 321,
  kMsgLeftoverNotOwn = 322,
  kMsgLeftoverTooLarge = 323,
  kMsgLeftoverTooManyPoses = 324,
  kMsgLeftoverNotEditData = 325,
  // Beneath the recovery question's list, when it does not show them all.
  kMsgMoreLeftovers = 326,
  kMsgDiscardAllLeftovers = 327,
  // A program that begins as this editor's programs do but is not what it
  // writes (edited by hand): only its poses and sounds are read.
  kMsgProgramChangedSinceWritten = 340,
  // The Wi-Fi card could not give its setup file; the user picks one of this
  // computer instead. The card's failure goes into the details.
  kMsgCardSetupUnreadable = 350,
  // Under message 199 in the recognition-word dialog: the file looked for,
  // and that the number can be typed all the same.
  kMsgWordsFileNote = 360,
  // Before a program is written or the robot moves: the motion's first
  // findings, one a line, then whether to go on; the box under it stops
  // the question for good. Beneath the lines when there are more.
  kMsgMayFall = 380,
  kMsgDoNotAskAgain = 381,
  kMsgMoreFindings = 382,
  // A sound file chosen on this computer whose name, as the robot would read
  // it, has characters Shift_JIS cannot hold: it is not taken.
  kMsgSoundNameNotShiftJis = 410,
};

// One message of the string table (res/string_table.inc), in both languages.
struct MessageEntry {
  int id;
  LocalText text;
};

std::span<const MessageEntry> StringTable();

// The UTF-8 text of string `id` in the language in use; empty for an id the
// table does not hold.
std::string_view MessageText(int id);

// The text of `id` with "%1", "%2" ... replaced by `args` (UTF-8).
std::string FormatMessage(int id, const std::vector<std::string>& args);

}  // namespace kz
