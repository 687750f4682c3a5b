#pragma once

#include "formats/program_writer.h"
#include "model/motion.h"
#include "robot/servo_timeline.h"

namespace kz {

// The motion as the robot would make it standing: its program text written
// as for the card (start and end processing, loops, back-and-forth and
// synchronised starts included; one program for every posture), run dry,
// its moves in time. What the
// preview shows is therefore what the program tells the robot. Empty when
// the program cannot be written.
ServoTimeline MotionTimeline(const Motion& motion, const ProgramOptions& options);

// The dry run that timeline is made from, its error included when the
// program fails on the robot.
DryRun MotionDryRun(const Motion& motion, const ProgramOptions& options);

}  // namespace kz
