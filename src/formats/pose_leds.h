#pragma once

#include <array>
#include <cstdint>

#include "model/pose.h"

namespace kz {

// A pose's LEDs as the robot is given them, in both program forms: the left
// eye's red, green and blue, the right eye's, then the mouth; each byte
// dimmed to 0..50 under the brightness limit.
using PoseLedWordArray = std::array<std::uint16_t, 7>;
PoseLedWordArray PoseLedWords(const Pose& pose);

// The LEDs of a pose taken back from its seven words: the eyes, the mouth
// and the brightness limit (flag bit 0), so that PoseLedWords gives the same
// words again. The words do not say whether the limit was on, so it is
// judged from them: a word above 50 cannot be dimmed, and both eyes with
// red and green 0 and some blue are an expression pattern, which is never
// dimmed; any other pose is taken as dimmed, as new poses are. A dimmed word
// stands for the bytes the limit writes as it: of those, the byte nearest
// to 255/50 of the word is taken. False, with the pose unchanged, when a
// word is larger than a byte.
bool SetPoseLedsFromWords(const PoseLedWordArray& words, Pose& pose);

}  // namespace kz
