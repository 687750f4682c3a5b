// The one check of the values a pose may hold before it goes into a motion
// or out to the robot.
#include "model/pose_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace kz {
namespace {

// A pose every value of which the robot may get.
Pose FittingPose() {
  Pose pose;
  pose.travelTime = 60;
  pose.holdTime = 30;
  return pose;
}

TEST(PoseCheck, FindsEachValueTheRobotMustNotGetAndClampsItToTheNearestOneItMay) {
  struct Case {
    const char* what;
    int servo;  // index, or -1 for the times below
    int value;
    std::int32_t travel;
    std::int32_t hold;
    std::optional<PoseFault> fault;
    int clamped;  // the value, or the time, once clamped
  };
  const Case cases[] = {
      {"32767", 0, 32767, 60, 30, PoseFault{PoseValue::kServo, 0, 32767}, 1500},
      {"-32768", 19, -32768, 60, 30, PoseFault{PoseValue::kServo, 19, -32768}, -1500},
      {"1501", 7, 1501, 60, 30, PoseFault{PoseValue::kServo, 7, 1501}, 1500},
      {"-1501", 7, -1501, 60, 30, PoseFault{PoseValue::kServo, 7, -1501}, -1500},
      {"1500", 7, 1500, 60, 30, std::nullopt, 1500},
      {"-1500", 7, -1500, 60, 30, std::nullopt, -1500},
      {"travel -5", -1, 0, -5, 30, PoseFault{PoseValue::kTravelTime, 0, -5}, 0},
      {"hold -7", -1, 0, 60, -7, PoseFault{PoseValue::kHoldTime, 0, -7}, 0},
      {"times 0", -1, 0, 0, 0, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pose pose = FittingPose();
    if (c.servo >= 0)
      pose.servo[static_cast<std::size_t>(c.servo)] = static_cast<std::int16_t>(c.value);
    pose.travelTime = c.travel;
    pose.holdTime = c.hold;
    EXPECT_EQ(FindPoseFault(pose), c.fault);

    Pose clamped = pose;
    ClampPose(clamped);
    EXPECT_FALSE(FindPoseFault(clamped));
    if (c.servo >= 0) {
      EXPECT_EQ(clamped.servo[static_cast<std::size_t>(c.servo)], c.clamped);
    } else {
      EXPECT_EQ(std::min(clamped.travelTime, clamped.holdTime), c.clamped);
    }
    if (!c.fault) {
      EXPECT_EQ(clamped, pose) << "a pose that fits is left as it is";
    }
  }
}

TEST(PoseCheck, NamesTheFirstFaultOfTheFirstPoseHoldingOneAndCountsThemAll) {
  std::vector<Pose> poses(3, FittingPose());
  EXPECT_FALSE(FindPosesFault(poses));
  EXPECT_EQ(CountPoseFaults(poses), 0);

  poses[1].holdTime = -1;
  poses[1].servo[3] = 2000;  // the servos are named before the times
  poses[2].servo[0] = -2000;
  const auto found = FindPosesFault(poses);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->pose, 1);
  EXPECT_EQ(found->fault, (PoseFault{PoseValue::kServo, 3, 2000}));
  EXPECT_EQ(CountPoseFaults(poses), 3);
}

}  // namespace
}  // namespace kz
