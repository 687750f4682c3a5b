#pragma once

#include "cli/command_line.h"

namespace kz {

// run PROGRAM.KM4 [--posture 0|1|2] [--json]
// run IMAGE.BIN [--word N] [--json]
// What the robot would do with the program: a timeline, or JSON. Exit code
// 0 when the program runs to its end, 1 when it fails or cannot be read, 2
// for a bad command line (an edit-data file among them: it holds no program).
void AddRunCommand(CommandLine& line);

}  // namespace kz
