#pragma once

#include <string>

#include "model/color_setting.h"
#include "model/motion.h"
#include "model/setting_keys.h"
#include "platform/text_encoding.h"

namespace kz::testing {

// The motion a new window holds on an empty settings file, with `count`
// poses labelled ポーズ1.., servo k of pose i holding 100 * i + k: what a
// scripted window makes, as a value.
inline Motion NumberedMotion(int count) {
  Motion motion;
  motion.startSound = std::string(setting::kStartSound.defaultValue);
  motion.endSound = std::string(setting::kEndSound.defaultValue);
  motion.startWait = setting::kStartWait.defaultValue;
  motion.endWait = setting::kEndWait.defaultValue;
  motion.loopCount = setting::kLoopCount.defaultValue;
  motion.backAndForth = setting::kReverseCheck.defaultValue != 0;
  for (int i = 0; i < count; ++i) {
    Pose pose;
    pose.travelTime = setting::kPoseTime.defaultValue;
    pose.holdTime = setting::kPoseWait.defaultValue;
    pose.leftEye = pose.rightEye = *ParseColorSetting(setting::kLedColor.defaultValue);
    pose.flags = kBrightnessLimit;
    for (int k = 0; k < kServoCount; ++k) pose.servo[k] = static_cast<std::int16_t>(100 * i + k);
    pose.label = SystemText("ポーズ" + std::to_string(i + 1));
    motion.poses.push_back(pose);
  }
  return motion;
}

}  // namespace kz::testing
