#include "robot/motion_timeline.h"

#include <algorithm>

#include "robot/text_program_run.h"

namespace kz {
namespace {

// The loops of `motion` whose poses stay within kPreviewMoveLimit moves.
std::int32_t ShownLoops(const Motion& motion) {
  const int poses = motion.poseCount();
  const int perLoop = motion.backAndForth && poses > 1 ? 2 * poses - 1 : poses;
  if (perLoop == 0) return motion.loopCount;
  return std::clamp(kPreviewMoveLimit / perLoop, 1, std::max(motion.loopCount, 1));
}

}  // namespace

ServoTimeline MotionTimeline(const Motion& motion, const ProgramOptions& standing) {
  ProgramOptions options = standing;
  options.perPosture = false;
  Motion shown = motion;
  shown.loopCount = std::min(motion.loopCount, ShownLoops(motion));
  const auto text = BuildProgramText(shown, options);
  if (!text) return {};
  ServoTimeline timeline(RunProgramText(*text, Posture::kStanding));
  if (shown.loopCount < motion.loopCount)
    timeline.ShowFirstLoopsOnly({shown.loopCount, motion.loopCount});
  return timeline;
}

}  // namespace kz
