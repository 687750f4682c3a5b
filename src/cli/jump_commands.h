#pragma once

#include "cli/command_line.h"

namespace kz {

// The jump address tools on one file each; each exits with 0 the file was
// written, 1 the operation failed or found nothing to do, 2 bad command
// line. Questions (overwrite an output, treat a hexadecimal jump as a name)
// are answered No unless --yes was given.
//   repair-jumps PROGRAM.KM4: the loop jumps, rewritten in place.
//   jumps-to-names PROGRAM.KM4: writes PROGRAM.TXT.
//   names-to-jumps TEXT.TXT: writes TEXT.KM4.
void AddJumpCommands(CommandLine& line);

}  // namespace kz
