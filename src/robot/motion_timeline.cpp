#include "robot/motion_timeline.h"

#include "robot/text_program_run.h"

namespace kz {

ServoTimeline MotionTimeline(const Motion& motion, const ProgramOptions& standing) {
  ProgramOptions options = standing;
  options.perPosture = false;
  const auto text = BuildProgramText(motion, options);
  if (!text) return {};
  return ServoTimeline(RunProgramText(*text, Posture::kStanding));
}

}  // namespace kz
