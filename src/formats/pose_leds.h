#pragma once

#include <array>
#include <cstdint>

#include "model/pose.h"

namespace kz {

// A pose's LEDs as the robot is given them, in both program forms: the left
// eye's red, green and blue, the right eye's, then the mouth; each byte
// dimmed to 0..50 under the brightness limit.
std::array<std::uint16_t, 7> PoseLedWords(const Pose& pose);

}  // namespace kz
