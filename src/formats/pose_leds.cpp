/*
 * Converts a pose's eye and mouth colours to the seven words the robot is given, and back again.
 * PoseLedWords dims each byte with LimitedWord when the brightness limit flag is set.
 * SetPoseLedsFromWords judges whether the words were dimmed; if they were, UnlimitedByte picks for
 * each word a byte that dims back to it.
 */
#include "formats/pose_leds.h"

#include <cstdlib>

namespace kz {
namespace {

// Under the limit a byte keeps its six high bits and is divided by 5.
std::uint16_t LimitedWord(std::uint32_t byte) {
  // Example: 255 keeps 252 and gives 50; bytes 0 to 7 all give 0, so a word cannot name its byte
  // exactly.
  return static_cast<std::uint16_t>((byte & 0xFCu) / 5);
}

constexpr std::uint16_t kLargestLimitedWord = 0xFC / 5;

std::uint16_t LedWord(std::uint32_t value, int byte, bool limited) {
  const std::uint32_t b = (value >> (8 * byte)) & 0xFFu;
  return limited ? LimitedWord(b) : static_cast<std::uint16_t>(b);
}

// Of the bytes the limit writes as `word`, the one nearest to word * 255 /
// 50, so that 0 stays off and 50 is full brightness again.
std::uint32_t UnlimitedByte(std::uint16_t word) {
  std::uint32_t nearest = 0;
  long bestDistance = -1;
  for (std::uint32_t byte = 0; byte <= 0xFF; ++byte) {
    if (LimitedWord(byte) != word) continue;
    // Compared as 50 * byte against 255 * word to stay in integers. For word 50 only bytes 252 to
    // 255 qualify, and 255 is exact; on a tie the lower byte is kept.
    const long distance = std::labs(50L * byte - 255L * word);
    if (bestDistance < 0 || distance < bestDistance) {
      nearest = byte;
      bestDistance = distance;
    }
  }
  return nearest;
}

}  // namespace

PoseLedWordArray PoseLedWords(const Pose& pose) {
  const bool limited = (pose.flags & kBrightnessLimit) != 0;
  return {LedWord(pose.leftEye, 0, limited),
          LedWord(pose.leftEye, 1, limited),
          LedWord(pose.leftEye, 2, limited),
          LedWord(pose.rightEye, 0, limited),
          LedWord(pose.rightEye, 1, limited),
          LedWord(pose.rightEye, 2, limited),
          LedWord(static_cast<std::uint32_t>(pose.mouth), 0, limited)};
}

bool SetPoseLedsFromWords(const PoseLedWordArray& words, Pose& pose) {
  bool anyAboveLimit = false;
  for (const std::uint16_t word : words) {
    if (word > 0xFF) return false;
    anyAboveLimit = anyAboveLimit || word > kLargestLimitedWord;
  }
  const bool eyesArePatterns = words[0] == 0 && words[1] == 0 && words[3] == 0 && words[4] == 0 &&
                               (words[2] | words[5]) != 0;
  const bool limited = !anyAboveLimit && !eyesArePatterns;
  std::array<std::uint32_t, 7> bytes{};
  for (std::size_t i = 0; i < words.size(); ++i)
    bytes[i] = limited ? UnlimitedByte(words[i]) : words[i];
  // Words 0, 1 and 2 go to bits 0, 8 and 16, the byte order LedWord reads them in.
  pose.leftEye = bytes[0] | bytes[1] << 8 | bytes[2] << 16;
  pose.rightEye = bytes[3] | bytes[4] << 8 | bytes[5] << 16;
  pose.mouth = static_cast<std::int32_t>(bytes[6]);
  pose.flags = limited ? pose.flags | kBrightnessLimit : pose.flags & ~kBrightnessLimit;
  return true;
}

}  // namespace kz
