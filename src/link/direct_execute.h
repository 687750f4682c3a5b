#pragma once

#include <string>

#include "link/link_failure.h"
#include "model/motion_document.h"

namespace kz {

// Names of the program placed for the robot's direct-command program.
inline constexpr const char* kDirectProgramName = "TEMP.KM4";  // model 1
inline constexpr const char* kDirectBinaryName = "TEMP.BIN";   // model 2, Wi-Fi
inline constexpr const char* kStartupImageName = "STARTUP.BIN";

// Uploads the local file `localPath` (CP932) to the FlashAir card's ADDON as
// `cardName`: kProgramUnreadable when it cannot be read, else the upload's
// failure, which marks the link failed.
LinkResult UploadProgram(MotionDocument& document, const std::string& localPath,
                         const std::string& cardName);

// Copies the local file `localPath` (CP932) into the card folder's ADDON as
// `cardName`, never through a link or onto a special file standing there
// (kCardFileNotRegular naming it); kProgramNotCopied when it cannot be
// copied.
LinkResult CopyProgramToCard(const MotionDocument& document, const std::string& localPath,
                             const std::string& cardName);

}  // namespace kz
