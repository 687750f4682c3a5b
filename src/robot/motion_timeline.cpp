/*
 * Builds the preview of a motion. It writes the motion's program text with the loop count capped
 * by ShownLoops, runs that text dry in the standing posture and turns the run into a
 * ServoTimeline, which records when loops were cut.
 */
#include "robot/motion_timeline.h"

#include <algorithm>

#include "robot/text_program_run.h"

namespace kz {
namespace {

// The loops of `motion` whose poses stay within kPreviewMoveLimit moves.
std::int32_t ShownLoops(const Motion& motion) {
  const int poses = motion.poseCount();
  // Back and forth plays the poses out and back, sharing the turning pose. For example, 180 poses
  // make 359 moves a loop, so 4000 / 359 = 11 loops fit and a 10-loop motion is shown whole.
  const int perLoop = motion.backAndForth && poses > 1 ? 2 * poses - 1 : poses;
  if (perLoop == 0) return motion.loopCount;
  return std::clamp(kPreviewMoveLimit / perLoop, 1, std::max(motion.loopCount, 1));
}

// As many loops as the preview shows.
std::int32_t ShownLoopCount(const Motion& motion) {
  return std::min(motion.loopCount, ShownLoops(motion));
}

}  // namespace

DryRun MotionDryRun(const Motion& motion, const ProgramOptions& standing) {
  ProgramOptions options = standing;
  options.perPosture = false;
  Motion shown = motion;
  shown.loopCount = ShownLoopCount(motion);
  const auto text = BuildProgramText(shown, options);
  if (!text) return {};
  return RunProgramText(*text, Posture::kStanding);
}

ServoTimeline MotionTimeline(const Motion& motion, const ProgramOptions& options) {
  ServoTimeline timeline(MotionDryRun(motion, options));
  const std::int32_t shownLoops = ShownLoopCount(motion);
  // Only a cut run is flagged; with 100 poses and 50 loops it records 40 shown of 50.
  if (shownLoops < motion.loopCount) timeline.ShowFirstLoopsOnly({shownLoops, motion.loopCount});
  return timeline;
}

}  // namespace kz
