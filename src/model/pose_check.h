#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "model/pose.h"

namespace kz {

// What of a pose the robot must never get: a servo value outside
// -kServoLimit..kServoLimit, or a travel or hold time below zero. Servo
// values are checked as the pose holds them, absolute: what a program
// writes is that value less the standard value, which the setup file keeps
// in range itself. Every road into a motion and every road out to the robot
// holds poses to this one check.

enum class PoseValue { kServo, kTravelTime, kHoldTime };

struct PoseFault {
  PoseValue what = PoseValue::kServo;
  int servo = 0;           // servo index k (servo ID k + 2), for kServo
  std::int32_t value = 0;  // as the pose holds it

  bool operator==(const PoseFault&) const = default;
};

// A fault of pose `pose` (counted from 0) of a list of poses.
struct PosesFault {
  int pose = 0;
  PoseFault fault;
};

bool ServoValueFits(int value);

// The first value of `pose` the robot must not get: the servos in ID order,
// then the travel time, then the hold time.
std::optional<PoseFault> FindPoseFault(const Pose& pose);

// The first such value of `poses`, and how many there are in all.
std::optional<PosesFault> FindPosesFault(std::span<const Pose> poses);
int CountPoseFaults(std::span<const Pose> poses);

// Each such value of `pose` brought to the nearest one the robot may get.
void ClampPose(Pose& pose);

}  // namespace kz
