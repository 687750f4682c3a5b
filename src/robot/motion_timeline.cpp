#include "robot/motion_timeline.h"

#include "robot/text_program_run.h"

namespace kz {

DryRun MotionDryRun(const Motion& motion, const ProgramOptions& standing) {
  ProgramOptions options = standing;
  options.perPosture = false;
  const auto text = BuildProgramText(motion, options);
  if (!text) return {};
  return RunProgramText(*text, Posture::kStanding);
}

ServoTimeline MotionTimeline(const Motion& motion, const ProgramOptions& options) {
  return ServoTimeline(MotionDryRun(motion, options));
}

}  // namespace kz
