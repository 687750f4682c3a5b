#pragma once

#include "formats/program_writer.h"
#include "model/motion.h"
#include "robot/servo_timeline.h"

namespace kz {

// A preview shows at most this many moves of poses: every motion the
// editor's fields make (180 poses, 10 loops, back and forth) and no more
// than it draws at once.
inline constexpr int kPreviewMoveLimit = 4000;

// The motion as the robot would make it standing: its program text written
// as for the card (start and end processing, loops, back-and-forth and
// synchronised starts included; one program for every posture), run dry,
// its moves in time. What the preview shows is therefore what the program
// tells the robot. A motion looped so often that its poses would pass
// kPreviewMoveLimit runs as many loops as stay within it (one at least),
// and the timeline says so. Empty when the program cannot be written.
ServoTimeline MotionTimeline(const Motion& motion, const ProgramOptions& options);

// The dry run that timeline is made from (the same first loops), its error
// included when the
// program fails on the robot.
DryRun MotionDryRun(const Motion& motion, const ProgramOptions& options);

}  // namespace kz
