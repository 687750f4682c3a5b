#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "model/pose.h"

namespace kz::testing {

// Setup files made in code: STARTUP.XML's value offsets and STARTUP.BIN's
// layout, as the robot's own files have them.

inline constexpr std::size_t kTextOffsets[kServoCount] = {1227, 1566, 1905, 2244, 2583, 2922, 3261,
                                                          3600, 3941, 4284, 4627, 4970, 5313, 5656,
                                                          5999, 6342, 6685, 7028, 7371, 7714};

// A setup text with `digits[k]` after "0x" at value k's offset; the rest filler.
inline std::string SetupText(const std::array<std::string, kServoCount>& digits) {
  std::string text(7720, '.');
  for (std::size_t k = 0; k < kServoCount; ++k) text.replace(kTextOffsets[k], 6, "0x" + digits[k]);
  return text;
}

inline std::string SetupText(const std::string& allDigits) {
  std::array<std::string, kServoCount> digits;
  digits.fill(allDigits);
  return SetupText(digits);
}

// A binary image with value k at offset 276 + 70k, little-endian.
inline std::string SetupImage(const StandardValues& values, std::size_t size = 1608) {
  std::string image(size, '\xEE');
  for (std::size_t k = 0; k < kServoCount; ++k) {
    image[276 + 70 * k] = static_cast<char>(values[k] & 0xFF);
    image[277 + 70 * k] = static_cast<char>((values[k] >> 8) & 0xFF);
  }
  return image;
}

inline StandardValues Ramp() {
  StandardValues values{};
  for (std::size_t k = 0; k < kServoCount; ++k) values[k] = static_cast<int>(k) * 100 - 1000;
  return values;
}

}  // namespace kz::testing
