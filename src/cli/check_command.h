#pragma once

#include "cli/command_line.h"

namespace kz {

// check MOTION.KZI|PROGRAM.KM4|IMAGE.BIN [--posture 0|1|2] [--json]
// Whether the robot will stand through the motion: its balance, solids
// run into each other, servos past their range or asked too fast. Exit
// code 0 when nothing is found, 1 when something is (or the file cannot be
// checked), 2 for a bad command line.
void AddCheckCommand(CommandLine& line);

}  // namespace kz
