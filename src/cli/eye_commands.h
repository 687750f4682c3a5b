#pragma once

#include "cli/command_line.h"

namespace kz {

// convert-eyes PROGRAM.KM4 --left N --right N: every pose of the program
// shows expression pattern N (0 to 255) on each eye; the file is patched in
// place. Exits with 0 done, 1 failed, 2 bad command line.
void AddEyeCommands(CommandLine& line);

}  // namespace kz
