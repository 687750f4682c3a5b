#include "commands/playback_commands.h"

#include "commands/remote_connection_commands.h"
#include "commands/robot_link.h"
#include "dialogs/link_failure_box.h"
#include "model/editor.h"
#include "model/pose_guard.h"
#include "ui/control_ids.h"

namespace kz {
namespace {

constexpr int kPlaybackTimer = 0;

}  // namespace

bool RemoteSendCurrentPose(MotionDocument& document, EditorUi& ui, const LinkSession& link) {
  if (!CommitEditor(document, ui)) return false;
  const bool sent = SendToRobot(document, link, ui.prompts, document.currentPose);
  FollowLinkFailure(document, ui.controls);
  return sent;
}

void TogglePlayback(MotionDocument& document, EditorUi& ui, const LinkSession& link) {
  const bool start = ui.controls.IsChecked(ctl::kReplay) && document.poseCount() > 0;
  // The whole motion is checked before its first pose goes out, so that it
  // never stops half way for a value the robot must not get.
  const bool refused = start && !PosesFitRobot(document.motion.poses, ui.prompts);
  if (start && !refused) {
    BeginPlayback(document);
    document.sentPose = -1;
    PlaybackStep(document, ui, link);
    return;
  }
  if (refused) ui.controls.SetChecked(ctl::kReplay, false);
  document.playing = false;
  ui.controls.StopTimer(kPlaybackTimer);
}

void PlaybackStep(MotionDocument& document, EditorUi& ui, const LinkSession& link) {
  // A tick that was already due when playback stopped does nothing.
  if (!document.playing) return;
  // Read at every step, as the user may change them while it plays; a loop
  // count being typed that cannot be taken leaves the motion's.
  TakeLoopSettings(document, ui.controls);
  const PlaybackSent sent = StepPlayback(document, link, ui.prompts);
  if (sent.pose >= 0) document.sentPose = sent.pose;
  if (sent.waitMs >= 0)
    ui.controls.StartTimer(kPlaybackTimer, sent.waitMs);
  else
    ui.controls.SetChecked(ctl::kReplay, false);
  FollowLinkFailure(document, ui.controls);
}

PlaybackSent StepPlayback(MotionDocument& document, const LinkSession& link, Prompts& prompts,
                          const MonotonicClock& clock) {
  LinkResult sendResult;
  const PlaybackSent sent = StepPlayback(document, link, sendResult, clock);
  if (!sendResult) ShowLinkFailure(prompts, sendResult.failure());
  return sent;
}

}  // namespace kz
