#include "commands/playback_commands.h"

#include "commands/remote_connection_commands.h"
#include "commands/stand_check_question.h"
#include "link/playback.h"
#include "link/send_to_robot.h"
#include "model/editor.h"
#include "model/pose_guard.h"
#include "ui/control_ids.h"

namespace kz {
namespace {

constexpr int kPlaybackTimer = 0;

}  // namespace

bool RemoteSendCurrentPose(MotionDocument& document, EditorUi& ui) {
  if (!CommitEditor(document, ui) || !MotionMayGoOn(document, ui)) return false;
  const bool sent = SendToRobot(document, ui.prompts, document.session.currentPose());
  FollowLinkFailure(document, ui.controls);
  return sent;
}

void TogglePlayback(MotionDocument& document, EditorUi& ui) {
  const bool start = ui.controls.IsChecked(ctl::kReplay) && document.poseCount() > 0;
  // The whole motion is checked before its first pose goes out, so that it
  // never stops half way for a value the robot must not get; No to the fall
  // question leaves playback off too, as it was before the click.
  const bool refused =
      start && (!PosesFitRobot(document.session.motion().poses, ui.prompts) || !MotionMayGoOn(document, ui));
  if (start && !refused) {
    BeginPlayback(document);
    document.sentPose = -1;
    PlaybackStep(document, ui);
    return;
  }
  if (refused) ui.controls.SetChecked(ctl::kReplay, false);
  document.playing = false;
  ui.controls.StopTimer(kPlaybackTimer);
}

void PlaybackStep(MotionDocument& document, EditorUi& ui) {
  // A tick that was already due when playback stopped does nothing.
  if (!document.playing) return;
  // Read at every step, as the user may change them while it plays; a loop
  // count being typed that cannot be taken leaves the motion's.
  TakeLoopSettings(document, ui.controls);
  const PlaybackSent sent = StepPlayback(document, ui.prompts);
  if (sent.pose >= 0) document.sentPose = sent.pose;
  if (sent.waitMs >= 0)
    ui.controls.StartTimer(kPlaybackTimer, sent.waitMs);
  else
    ui.controls.SetChecked(ctl::kReplay, false);
  FollowLinkFailure(document, ui.controls);
}

}  // namespace kz
