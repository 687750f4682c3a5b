#pragma once

#include <optional>
#include <string>

namespace kz {

// The bytes of a program file, program text or binary image, read whole;
// nullopt when it cannot be read or is far bigger than any program or card
// image (16 MiB), which is then not loaded into memory whole.
std::optional<std::string> ReadProgramFile(const std::string& path);

}  // namespace kz
