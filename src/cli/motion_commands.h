#pragma once

#include "cli/command_line.h"

namespace kz {

// The commands on motion files; each exits with 0 done, 1 failed, 2 bad
// command line.
//   write MOTION.KZI -o OUT.KM4 [--per-posture]
//   write MOTION.KZI --model 2 (-o NEW.BIN | --image IMAGE.BIN --word N)
//   read PROGRAM.KM4 -o OUT.KZI
//   dump FILE
void AddMotionCommands(CommandLine& line);

}  // namespace kz
