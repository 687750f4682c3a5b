#pragma once

#include "cli/command_line.h"

namespace kz {

// import-logs (FOLDER | --flashair HOST) -o MOTION.KZI
// Reads the servo logs サーボ01.LOG ... of a card folder (its ADDON, or any
// folder holding them) or of a FlashAir card into an edit-data file. Exits
// with 0 done, 1 failed or no pose read, 2 bad command line.
void AddImportLogsCommand(CommandLine& line);

}  // namespace kz
