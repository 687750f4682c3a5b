#include "formats/pose_leds.h"

namespace kz {
namespace {

std::uint16_t LedWord(std::uint32_t value, int byte, bool limited) {
  const std::uint32_t b = (value >> (8 * byte)) & 0xFFu;
  return static_cast<std::uint16_t>(limited ? (b & 0xFCu) / 5 : b);
}

}  // namespace

std::array<std::uint16_t, 7> PoseLedWords(const Pose& pose) {
  const bool limited = (pose.flags & kBrightnessLimit) != 0;
  return {LedWord(pose.leftEye, 0, limited),  LedWord(pose.leftEye, 1, limited),
          LedWord(pose.leftEye, 2, limited),  LedWord(pose.rightEye, 0, limited),
          LedWord(pose.rightEye, 1, limited), LedWord(pose.rightEye, 2, limited),
          LedWord(static_cast<std::uint32_t>(pose.mouth), 0, limited)};
}

}  // namespace kz
