#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/pose.h"
#include "platform/text_encoding.h"

// Pose `i` (from 0) of the benchmarks' motions: 30 to move, 15 to hold,
// orange eyes, the mouth lit, servo values that differ pose by pose.
inline kz::Pose BenchPose(int i) {
  kz::Pose pose;
  pose.travelTime = 30;
  pose.holdTime = 15;
  pose.leftEye = pose.rightEye = 0x0080FF;
  pose.mouth = 255;
  pose.label = kz::SystemText("ポーズ" + std::to_string(i + 1));
  for (int k = 0; k < kz::kServoCount; ++k)
    pose.servo[static_cast<std::size_t>(k)] = static_cast<std::int16_t>((i * 37 + k * 11) % 900);
  return pose;
}
