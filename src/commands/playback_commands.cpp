#include "commands/playback_commands.h"

#include "commands/remote_connection_commands.h"
#include "commands/robot_link.h"
#include "commands/stand_check_question.h"
#include "dialogs/link_failure_box.h"
#include "link/playback.h"
#include "link/send_to_robot.h"
#include "model/editor.h"
#include "model/pose_guard.h"
#include "ui/control_ids.h"
#include "ui/local_text.h"

namespace kz {
namespace {

constexpr int kPlaybackTimer = 0;
// A step that comes while another request is under way waits this long.
constexpr int kBusyRetryMs = 20;

// Shows a record that could not be prepared: nothing went out.
bool Refused(Prompts& prompts, const LinkResult& prepared) {
  ShowLinkFailure(prompts, prepared.failure());
  return false;
}

}  // namespace

bool RemoteSendCurrentPose(MotionDocument& document, EditorUi& ui, LinkSession& link) {
  if (!CommitEditor(document, ui) || !MotionMayGoOn(document, ui)) return false;
  RecordSend send;
  if (LinkResult prepared = PrepareRecord(document, link, document.session.currentPose(), send);
      !prepared)
    return Refused(ui.prompts, prepared);
  Prompts& prompts = ui.prompts;
  Controls& controls = ui.controls;
  return link.Run(
      Localized({"ポーズを送信中", "Sending the pose"}),
      [send, sleep = link.Sleep()] { return WriteRecord(send, sleep); },
      [&document, &prompts, &controls](const LinkResult& written) {
        FollowRecordWrite(document, written);
        if (!written) ShowLinkFailure(prompts, written.failure());
        FollowLinkFailure(document, controls);
        return written.ok();
      });
}

void TogglePlayback(MotionDocument& document, EditorUi& ui, LinkSession& link) {
  const bool start = ui.controls.IsChecked(ctl::kReplay) && document.poseCount() > 0;
  // The whole motion is checked before its first pose goes out, so that it
  // never stops half way for a value the robot must not get; No to the fall
  // question leaves playback off too, as it was before the click.
  const bool refused = start && (!PosesFitRobot(document.session.motion().poses, ui.prompts) ||
                                 !MotionMayGoOn(document, ui));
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

void PlaybackStep(MotionDocument& document, EditorUi& ui, LinkSession& link) {
  // A tick that was already due when playback stopped does nothing.
  if (!document.playing) return;
  // Another request first: this pose goes out right after it.
  if (link.Busy()) {
    ui.controls.StartTimer(kPlaybackTimer, kBusyRetryMs);
    return;
  }
  // Read at every step, as the user may change them while it plays; a loop
  // count being typed that cannot be taken leaves the motion's.
  TakeLoopSettings(document, ui.controls);
  Controls& controls = ui.controls;
  Prompts& prompts = ui.prompts;
  // After the send: the next step is due one period after this one was.
  const auto follow = [&document, &controls, &prompts](int pose, const LinkResult& written) {
    FollowRecordWrite(document, written);
    if (!written) ShowLinkFailure(prompts, written.failure());
    const PlaybackSent sent = FinishPlaybackStep(document, pose, written.ok());
    if (sent.pose >= 0) document.sentPose = sent.pose;
    if (sent.waitMs >= 0)
      controls.StartTimer(kPlaybackTimer, sent.waitMs);
    else
      controls.SetChecked(ctl::kReplay, false);
    FollowLinkFailure(document, controls);
    return written.ok();
  };
  const std::optional<int> pose = NextPlaybackPose(document);
  if (!pose) {
    controls.SetChecked(ctl::kReplay, false);
    return;
  }
  RecordSend send;
  if (LinkResult prepared = PrepareRecord(document, link, *pose, send); !prepared) {
    follow(*pose, prepared);
    return;
  }
  link.Run(
      Localized({"再生中: ポーズを送信中", "Playing: sending a pose"}),
      [send, sleep = link.Sleep()] { return WriteRecord(send, sleep); },
      [follow, pose = *pose](const LinkResult& written) { return follow(pose, written); });
}

PlaybackSent StepPlayback(MotionDocument& document, const LinkSession& link, Prompts& prompts,
                          const MonotonicClock& clock) {
  LinkResult sendResult;
  const PlaybackSent sent = StepPlayback(document, link, sendResult, clock);
  if (!sendResult) ShowLinkFailure(prompts, sendResult.failure());
  return sent;
}

}  // namespace kz
