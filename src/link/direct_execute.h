#pragma once

#include <optional>
#include <string>

#include "link/flashair.h"
#include "link/link_failure.h"
#include "link/send_to_robot.h"
#include "model/motion_document.h"
#include "platform/sleep.h"

namespace kz {

// Names of the program placed for the robot's direct-command program.
inline constexpr const char* kDirectProgramName = "TEMP.KM4";  // model 1
inline constexpr const char* kDirectBinaryName = "TEMP.BIN";   // model 2, Wi-Fi
inline constexpr const char* kStartupImageName = "STARTUP.BIN";

// A program placed for the robot, and the command that runs it: taken from
// the document beforehand, so that the placing may run on another thread.
struct DirectRun {
  enum class Place { kUpload, kCopy, kPlacedAlready } place = Place::kCopy;
  FlashAirCard card;       // kUpload
  std::string cardFolder;  // kCopy: into its ADDON
  std::string program;     // the program's bytes
  bool readable = true;    // the local file could be read
  std::string cardName;
  std::optional<RecordSend> command;  // written once the program is placed
};

// The local file `localPath` (CP932) read for `run`; kProgramUnreadable,
// when it cannot be, is told by RunDirect.
void ReadProgramInto(DirectRun& run, const std::string& localPath);

// Places the program (uploaded to the Wi-Fi card's ADDON, or copied into the
// card folder's ADDON, never through a link or onto a special file standing
// there: kCardFileNotRegular; kProgramNotCopied when it cannot be copied),
// then writes the command. A file that could not be read is
// kProgramUnreadable for the upload, kProgramNotCopied for the copy.
LinkResult RunDirect(const DirectRun& run, const SleepFunction& sleep = SleepMilliseconds);

// What the document keeps of it: as FollowRecordWrite, except that a
// program that could not be read or placed on the card drive leaves the
// link as it was.
void FollowDirectRun(MotionDocument& document, const LinkResult& result);

}  // namespace kz
