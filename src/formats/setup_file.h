#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "model/pose.h"

namespace kz {

// The robot's twenty standard servo values, read from its setup file: the
// binary program STARTUP.BIN or the setup text STARTUP.XML.

// The values of a STARTUP.BIN image; nullopt when it is too short to hold them.
std::optional<StandardValues> ParseStandardValuesBinary(std::string_view image);

// The values of a STARTUP.XML text: "0x" and four lower-case hexadecimal
// digits at fixed offsets; nullopt when any is malformed or the text is short.
std::optional<StandardValues> ParseStandardValuesText(std::string_view text);

// Whether every value lies in the servo range -1500..1500: a file giving
// any other is no setup file, whatever it parsed to.
bool AreStandardValuesPlausible(const StandardValues& values);

// As much of a setup file as the editor reads.
inline constexpr std::size_t kSetupFileCapacity = 24000;

// The values of the setup file named `path` holding `contents`: STARTUP.BIN's
// layout for a name ending in "N" in any case, else STARTUP.XML's; nullopt
// when they are malformed or not plausible.
std::optional<StandardValues> ParseSetupFile(std::string_view path, std::string_view contents);

}  // namespace kz
