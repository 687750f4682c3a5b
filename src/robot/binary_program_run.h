#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "robot/dry_run.h"

namespace kz {

// Runs a binary program as the robot would. `image` holds the bytes that
// lie at robot address `base` on; the run starts at robot address `start`.
// A new image of its own lies at kDirectExecBase and starts there; in a
// card's image a file offset is its address and a motion starts where its
// recognition number's dispatch entry points (DispatchStart).
DryRun RunBinaryProgram(std::string_view image, std::uint32_t base, std::uint32_t start);

// Where the image starts the motion of recognition `number`: the address its
// dispatch entry holds; nullopt when the image has no such entry.
std::optional<std::uint32_t> DispatchStart(std::string_view image, int number);

}  // namespace kz
