// A pose as a line of clipboard text: every field comes back, anything
// else is refused.
#include "formats/pose_text.h"

#include <gtest/gtest.h>

namespace kz::testing {
namespace {

Pose FullPose() {
  Pose pose;
  pose.travelTime = 45;
  pose.holdTime = 3000;
  pose.leftEye = 0x00123456;
  pose.rightEye = 7u << 16;
  pose.mouth = 255;
  pose.flags = kBrightnessLimit | kStartSynchronised;
  pose.startTime = 32767;
  pose.reserved = {1, -2, 3, -4, 5};
  for (int k = 0; k < kServoCount; ++k) pose.servo[k] = static_cast<std::int16_t>(k * 75 - 1500);
  pose.label = "not carried";
  return pose;
}

TEST(PoseText, EveryFieldButTheLabelComesBack) {
  const Pose pose = FullPose();
  const std::string text = EncodePoseText(pose);
  EXPECT_EQ(text.rfind("KZMOTION-POSE 1 45 3000 1193046 458752 255 17 32767 1 -2 3 -4 5 -1500 ", 0),
            0u)
      << text;
  Pose expected = pose;
  expected.label.clear();
  EXPECT_EQ(DecodePoseText(text), expected);
  EXPECT_EQ(DecodePoseText("  " + text + "\r\n"), expected) << "as another program may paste it";
}

TEST(PoseText, AnythingElseIsRefused) {
  const std::string good = EncodePoseText(FullPose());
  const std::string cases[] = {
      "",
      "hello",
      "KZMOTION-POSE 2" + good.substr(15),            // another version
      good.substr(0, good.rfind(' ')),                // a value short
      good + " 0",                                    // a value too many
      good.substr(0, good.rfind(' ') + 1) + "99999",  // a servo beyond 16 bits
      good.substr(0, good.rfind(' ') + 1) + "12x4",   // not a number
  };
  for (const std::string& text : cases) EXPECT_FALSE(DecodePoseText(text)) << text;
}

}  // namespace
}  // namespace kz::testing
