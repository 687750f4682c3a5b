#pragma once

#include <string>
#include <vector>

namespace kz {

// run PROGRAM.KM4 [--posture 0|1|2] [--json]
// run IMAGE.BIN [--word N] [--json]
// What the robot would do with the program: a timeline, or JSON. Exit code
// 0 when the program runs to its end, 1 when it fails or cannot be read, 2
// for a bad command line.
int RunDryRunCommand(const std::vector<std::string>& args);

}  // namespace kz
