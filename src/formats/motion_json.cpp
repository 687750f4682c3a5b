/*
 * Writes a motion as indented JSON text: the motion-wide settings first, then one object per pose
 * in pose order. Labels and sound names go through JsonString, so CP932 text comes out as UTF-8.
 * Eye colours are written as quoted hexadecimal strings and all other numbers in decimal.
 */
#include "formats/motion_json.h"

#include <cstdio>

#include "formats/json_string.h"

namespace kz {
namespace {

std::string Hex(std::uint32_t value) {
  char text[16];
  // At least six digits, so 0x00ff00 keeps its leading zeros; the quotes make it a JSON string,
  // since JSON numbers have no hexadecimal form.
  std::snprintf(text, sizeof text, "\"0x%06x\"", value);
  return text;
}

std::string PoseJson(const Pose& pose) {
  std::string servo;
  for (int k = 0; k < kServoCount; ++k)
    servo += (k ? ", " : "") + std::to_string(pose.servo[static_cast<std::size_t>(k)]);
  return "    {\"label\": " + JsonString(pose.label) +
         ", \"travelTime\": " + std::to_string(pose.travelTime) +
         ", \"holdTime\": " + std::to_string(pose.holdTime) +
         ", \"leftEye\": " + Hex(pose.leftEye) + ", \"rightEye\": " + Hex(pose.rightEye) +
         ", \"mouth\": " + std::to_string(pose.mouth) +
         ", \"flags\": " + std::to_string(pose.flags) +
         ", \"startTime\": " + std::to_string(pose.startTime) + ",\n     \"servo\": [" + servo +
         "]}";
}

}  // namespace

std::string MotionJson(const Motion& motion) {
  std::string json = "{\n";
  json += "  \"loopCount\": " + std::to_string(motion.loopCount) + ",\n";
  json += std::string("  \"backAndForth\": ") + (motion.backAndForth ? "true" : "false") + ",\n";
  json += "  \"startSound\": " + JsonString(motion.startSound) + ",\n";
  json += "  \"endSound\": " + JsonString(motion.endSound) + ",\n";
  json += "  \"startWait\": " + std::to_string(motion.startWait) + ",\n";
  json += "  \"endWait\": " + std::to_string(motion.endWait) + ",\n";
  json += std::string("  \"startTorqueOn\": ") + (motion.startTorqueOn ? "true" : "false") + ",\n";
  json += std::string("  \"endTorqueOff\": ") + (motion.endTorqueOff ? "true" : "false") + ",\n";
  json += "  \"poses\": [";
  for (int i = 0; i < motion.poseCount(); ++i)
    json += (i ? ",\n" : "\n") + PoseJson(motion.poses[static_cast<std::size_t>(i)]);
  // An empty pose list closes on the same line, giving "poses": []; otherwise the closing bracket
  // gets its own line after the last pose.
  json += motion.poseCount() ? "\n  ]\n}\n" : "]\n}\n";
  return json;
}

}  // namespace kz
