#pragma once

#include <gtest/gtest.h>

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
    // Within the servo range however many poses there are.
    for (int k = 0; k < kServoCount; ++k)
      pose.servo[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(100 * (i % 16) - 7 * k);
    pose.label = SystemText("ポーズ" + std::to_string(i + 1));
    motion.poses.push_back(pose);
  }
  return motion;
}

// `motion` with all of the start and end processing: torque on, a start
// sound and a wait of 30; an end sound, a wait of 20 and torque off.
inline Motion WithStartAndEnd(Motion motion) {
  motion.startTorqueOn = 1;
  motion.startSound = "voice\\303.wav";
  motion.startWait = 30;
  motion.endSound = "END.wav";
  motion.endWait = 20;
  motion.endTorqueOff = 1;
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

// Where and how the run of a broken program must stop, with the moves it
// made before.
struct ExpectedStop {
  DryRunFault fault;
  std::uint32_t offset;
  std::int64_t detail;
  std::size_t moves;
};

inline void ExpectStop(const DryRun& run, const ExpectedStop& stop, const std::string& name) {
  ASSERT_TRUE(run.error) << name;
  EXPECT_EQ(run.error->fault, stop.fault) << name << ": " << DryRunErrorText(*run.error);
  EXPECT_EQ(run.error->offset, stop.offset) << name;
  EXPECT_EQ(run.error->detail, stop.detail) << name;
  EXPECT_EQ(MovesOf(run).size(), stop.moves) << name;
}

}  // namespace kz::testing
