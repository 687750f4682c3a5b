#pragma once

#include "cli/command_line.h"

namespace kz {

// The live link from a terminal. The robot's card is a folder holding ADDON
// (--card FOLDER) or a FlashAir card (--flashair HOST). Poses are numbered
// from 1, as their tabs are. Each exits with 0 done, 1 failed, 2 bad command
// line, 130 play stopped with Ctrl+C.
//   send MOTION.KZI --pose N (--card FOLDER | --flashair HOST)
//   play MOTION.KZI (--card FOLDER | --flashair HOST)
//   capture (--card FOLDER | --flashair HOST) -o MOTION.KZI
//   record MOTION.KZI --pose N -o SERVO.LOG
void AddLinkCommands(CommandLine& line);

}  // namespace kz
