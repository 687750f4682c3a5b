#pragma once

#include <string>
#include <vector>

#include "model/motion.h"
#include "platform/text_encoding.h"
#include "robot/dry_run.h"

namespace kz::testing {

// Standard values that differ per servo, so that a target word shows which
// value it was taken from.
inline StandardValues DryRunStandards() {
  StandardValues values{};
  for (int k = 0; k < kServoCount; ++k) values[static_cast<std::size_t>(k)] = 10 * k - 50;
  return values;
}

// A motion with nothing around its poses: no sounds, waits or torque. Pose
// i (from 0) moves in 30 + 10i and holds 6i, its servos and eyes its own.
inline Motion BarePoses(int count) {
  Motion motion;
  motion.startWait = 0;
  motion.endWait = 0;
  for (int i = 0; i < count; ++i) {
    Pose pose;
    pose.travelTime = 30 + 10 * i;
    pose.holdTime = 6 * i;
    pose.leftEye = 0x00102030u + static_cast<std::uint32_t>(i);
    pose.rightEye = 0x00405060;
    pose.mouth = 255;
    for (int k = 0; k < kServoCount; ++k)
      pose.servo[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(100 * i - 7 * k);
    pose.label = SystemText("ポーズ" + std::to_string(i + 1));
    motion.poses.push_back(pose);
  }
  return motion;
}

inline std::vector<RobotEvent> MovesOf(const DryRun& run) {
  std::vector<RobotEvent> moves;
  for (const RobotEvent& event : run.events)
    if (event.kind == RobotEvent::Kind::kMove) moves.push_back(event);
  return moves;
}

// What the robot is told for `pose`: its targets against the standard values.
inline std::array<std::int16_t, kServoCount> TargetsOf(const Pose& pose,
                                                       const StandardValues& standards) {
  std::array<std::int16_t, kServoCount> targets{};
  for (std::size_t k = 0; k < targets.size(); ++k)
    targets[k] = static_cast<std::int16_t>(pose.servo[k] - standards[k]);
  return targets;
}

// A readable event list for failure messages.
inline std::string Described(const DryRun& run) {
  std::string text;
  for (const RobotEvent& event : run.events)
    text += std::to_string(event.time) + ":" + std::to_string(static_cast<int>(event.kind)) + " ";
  return text + "end " + std::to_string(run.endTime);
}

}  // namespace kz::testing
