/*
 * A single visitor walks a pose's servos in index order, then its travel and hold times, and
 * reports each value the robot must not get. FindPoseFault stops at the first such value and
 * CountPoseFaults counts them all. ClampPose pulls the same values back within the same limits.
 */
#include "model/pose_check.h"

#include <algorithm>

namespace kz {
namespace {

// Calls `found` for every fault of `pose`, in the order FindPoseFault names
// them, until it returns false.
template <typename Found>
void ForEachFault(const Pose& pose, Found found) {
  for (int k = 0; k < kServoCount; ++k) {
    const int value = pose.servo[static_cast<std::size_t>(k)];
    if (!ServoValueFits(value) && !found(PoseFault{PoseValue::kServo, k, value})) return;
  }
  if (pose.travelTime < 0 && !found(PoseFault{PoseValue::kTravelTime, 0, pose.travelTime})) return;
  // This is the last check, so the callback's answer is not needed.
  if (pose.holdTime < 0) found(PoseFault{PoseValue::kHoldTime, 0, pose.holdTime});
}

}  // namespace

bool ServoValueFits(int value) { return value >= -kServoLimit && value <= kServoLimit; }

std::optional<PoseFault> FindPoseFault(const Pose& pose) {
  std::optional<PoseFault> first;
  ForEachFault(pose, [&first](const PoseFault& fault) {
    first = fault;
    // Returning false stops the walk after the first fault.
    return false;
  });
  return first;
}

std::optional<PosesFault> FindPosesFault(std::span<const Pose> poses) {
  for (std::size_t i = 0; i < poses.size(); ++i)
    if (const auto fault = FindPoseFault(poses[i])) return PosesFault{static_cast<int>(i), *fault};
  return std::nullopt;
}

int CountPoseFaults(std::span<const Pose> poses) {
  int count = 0;
  for (const Pose& pose : poses)
    ForEachFault(pose, [&count](const PoseFault&) {
      ++count;
      return true;
    });
  return count;
}

void ClampPose(Pose& pose) {
  // Example: 1600 becomes 1500 and -2000 becomes -1500; clamping as int gives the int16 value and
  // the int bounds one type.
  for (std::int16_t& value : pose.servo)
    value = static_cast<std::int16_t>(std::clamp<int>(value, -kServoLimit, kServoLimit));
  // Negative times become 0.
  pose.travelTime = std::max(pose.travelTime, 0);
  pose.holdTime = std::max(pose.holdTime, 0);
}

}  // namespace kz
