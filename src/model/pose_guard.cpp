/*
 * Turns the faults the pose check finds into message text and shows it through Prompts. This
 * happens when a pose is about to enter the motion, when poses go to the robot, when a file's
 * poses are read, and when measured servo values are left out. PoseFaultText builds every message
 * argument, so each message numbers and labels a pose the same way. AcceptFilePoses is the only
 * function here that asks a question and can change poses.
 */
#include "model/pose_guard.h"

#include <algorithm>

#include "platform/text_encoding.h"
#include "ui/messages.h"

namespace kz {
namespace {

// The offending poses a question about a file names; the rest it counts.
constexpr int kPosesNamedAtMost = 5;

// Picks the message that describes the fault's kind; the return after the switch is reached only
// by a value outside the three enumerators.
int MessageOf(PoseValue what) {
  switch (what) {
    case PoseValue::kServo:
      return kMsgPoseServoOutOfRange;
    case PoseValue::kTravelTime:
      return kMsgPoseTravelTimeNegative;
    case PoseValue::kHoldTime:
      return kMsgPoseHoldTimeNegative;
  }
  return kMsgPoseServoOutOfRange;
}

}  // namespace

std::string PoseFaultText(int number, const std::string& label, const PoseFault& fault) {
  std::vector<std::string> args{std::to_string(number), ShownFromCp932(label)};
  // Only a servo fault adds the servo argument, so servo messages take one argument more than the
  // time messages.
  if (fault.what == PoseValue::kServo) args.push_back(std::to_string(fault.servo + 2));
  args.push_back(std::to_string(fault.value));
  return FormatMessage(MessageOf(fault.what), args);
}

bool PoseTakeable(const Pose& pose, int number, const std::string& label, Prompts& prompts) {
  const auto fault = FindPoseFault(pose);
  if (!fault) return true;
  prompts.ShowMessage(kMsgPoseNotTaken, BoxKind::kExclamation,
                      {PoseFaultText(number, label, *fault)});
  return false;
}

bool PosesFitRobot(std::span<const Pose> poses, Prompts& prompts) {
  const auto found = FindPosesFault(poses);
  // The first offending pose found is checked again by PoseFitsRobot, which numbers it from its
  // index plus one and uses the pose's own label.
  return !found ||
         PoseFitsRobot(poses[static_cast<std::size_t>(found->pose)], found->pose, prompts);
}

bool PoseFitsRobot(const Pose& pose, int index, Prompts& prompts) {
  const auto fault = FindPoseFault(pose);
  if (!fault) return true;
  prompts.ShowMessage(kMsgValuesNotSent, BoxKind::kExclamation,
                      {PoseFaultText(index + 1, pose.label, *fault)});
  return false;
}

FilePoses AcceptFilePoses(std::span<Pose> poses, const std::string& path, Prompts& prompts) {
  // Each offending pose on a line of its own, by its first fault; a long
  // list is cut, the count says how many values there are in all.
  std::string named;
  int posesNamed = 0;
  for (std::size_t i = 0; i < poses.size(); ++i) {
    const auto fault = FindPoseFault(poses[i]);
    if (!fault) continue;
    // On finding a sixth offending pose after five are named, an ellipsis ends the list and the
    // loop stops.
    if (posesNamed == kPosesNamedAtMost) {
      named += "\n...";
      break;
    }
    if (posesNamed++ > 0) named += '\n';
    named += PoseFaultText(static_cast<int>(i) + 1, poses[i].label, *fault);
  }
  if (posesNamed == 0) return FilePoses::kFit;
  const Button answer = prompts.ShowMessage(kMsgFileValuesOutOfRange, BoxKind::kYesNoQuestion,
                                            {path, std::to_string(CountPoseFaults(poses)), named});
  if (answer != Button::kYes) return FilePoses::kRefused;
  // Yes clamps every pose, not only the named ones.
  for (Pose& each : poses) ClampPose(each);
  return FilePoses::kCorrected;
}

void TellServosKept(std::span<const std::int16_t> values, int number, const std::string& label,
                    Prompts& prompts) {
  const auto first =
      std::find_if(values.begin(), values.end(), [](int value) { return !ServoValueFits(value); });
  if (first == values.end()) return;
  const auto count =
      std::count_if(values.begin(), values.end(), [](int value) { return !ServoValueFits(value); });
  const PoseFault fault{PoseValue::kServo, static_cast<int>(first - values.begin()), *first};
  prompts.ShowMessage(kMsgCapturedServosKept, BoxKind::kExclamation,
                      {PoseFaultText(number, label, fault), std::to_string(count)});
}

}  // namespace kz
