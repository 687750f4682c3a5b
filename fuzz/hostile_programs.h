#pragma once

#include <string>
#include <vector>

namespace kz::fuzz {

// Program texts and binary images made to run long or to keep much, small
// enough for a fuzz input: a loop inside one calculation, jumps all over
// the program, blank lines and lines the robot does not know, stores above
// its first 64 KiB, moves with long names, a negative wait. The dry run
// must stop each within its bounds.
std::vector<std::string> HostileProgramTexts();
std::vector<std::string> HostileImages();  // new images at kDirectExecBase

}  // namespace kz::fuzz
