#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/pose.h"
#include "model/pose_check.h"
#include "ui/prompts.h"

namespace kz {

// The messages of the pose check (model/pose_check.h): what the user is
// told when a value the robot must never get is kept out of a motion or
// away from the robot.

// `fault` of the pose numbered `number` (from 1) labelled `label` (CP932),
// as messages 300 to 302 name it, for a message's argument.
std::string PoseFaultText(int number, const std::string& label, const PoseFault& fault);

// A pose about to be taken into the motion as pose `number`, labelled
// `label`: false, after message 303 naming its first fault, when it has one.
bool PoseTakeable(const Pose& pose, int number, const std::string& label, Prompts& prompts);

// Poses about to be written or sent to the robot: false, after message 306
// naming the first fault, when one of them has one. Nothing may have been
// written or sent before.
bool PosesFitRobot(std::span<const Pose> poses, Prompts& prompts);

// One pose of the motion, pose `index` (from 0), about to be sent.
bool PoseFitsRobot(const Pose& pose, int index, Prompts& prompts);

// What became of the poses of a file made elsewhere.
enum class FilePoses { kFit, kCorrected, kRefused };

// The poses read from the file `path`, before they replace the motion: when
// some hold values the robot must never get, message 305 counts them, names
// the first fault of each such pose (the first few poses), and asks. Yes
// brings each into range (kCorrected), No refuses the file (kRefused).
FilePoses AcceptFilePoses(std::span<Pose> poses, const std::string& path, Prompts& prompts);

// Servo values measured by the robot for pose `number`, labelled `label`,
// of which those out of range are not taken: message 304 names the first
// and counts them. Nothing is shown when every value fits.
void TellServosKept(std::span<const std::int16_t> values, int number, const std::string& label,
                    Prompts& prompts);

}  // namespace kz
