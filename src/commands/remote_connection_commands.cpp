/*
 * Turns the remote connection on and off from its checkable control, connecting when it is checked
 * and disconnecting otherwise. Connecting may first have the user locate a card folder, prepares a
 * request, then runs the connect through the LinkSession and sets the controls in its completion
 * callback. ShowConnected and ShowIdle set which controls are enabled in each mode.
 * FollowLinkFailure returns the controls to idle when the document records a failed link while the
 * control still shows a connection. Playback lives in document.playing and a timer.
 */
#include "commands/remote_connection_commands.h"

#include <string>

#include "commands/robot_link.h"
#include "dialogs/link_failure_box.h"
#include "link/remote_connection.h"
#include "link/send_to_robot.h"
#include "ui/control_ids.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

// Id of the playback timer that StopPlayback stops.
constexpr int kPlaybackTimer = 0;

// While connected, the simulator and direct execution are off, and send and replay need at least
// one pose.
void ShowConnected(const MotionDocument& document, Controls& controls) {
  const bool hasPoses = document.poseCount() > 0;
  controls.Enable(ctl::kRemoteConnection, true);
  controls.SetChecked(ctl::kRemoteConnection, true);
  controls.Enable(ctl::kSimulator, false);
  controls.Enable(ctl::kRemoteSend, hasPoses);
  controls.Enable(ctl::kReplay, hasPoses);
  // Capture needs servos the robot can move by hand.
  controls.Enable(ctl::kCapture, !document.powerCheck);
  controls.Enable(ctl::kDirectExecute, false);
}

// The reverse of ShowConnected: only the connection toggle, simulator and direct execution stay
// usable.
void ShowIdle(Controls& controls) {
  controls.Enable(ctl::kRemoteConnection, true);
  controls.SetChecked(ctl::kRemoteConnection, false);
  controls.Enable(ctl::kSimulator, true);
  controls.Enable(ctl::kRemoteSend, false);
  controls.Enable(ctl::kReplay, false);
  controls.Enable(ctl::kCapture, false);
  controls.Enable(ctl::kDirectExecute, true);
}

void Connect(MotionDocument& document, EditorUi& ui, LinkSession& link,
             const SleepFunction& sleep) {
  // With no card folder and no FlashAir, the user must agree and locate a folder; a No or a failed
  // search unchecks the control.
  if (document.cardFolder.empty() && !document.useFlashAir) {
    const bool located = ui.prompts.ShowMessage(kMsgStartRemoteConnection,
                                                BoxKind::kYesNoQuestion) == Button::kYes &&
                         LocateCardFolder(document, ui.prompts, ui.dialogs);
    if (!located) {
      ui.controls.SetChecked(ctl::kRemoteConnection, false);
      return;
    }
  }
  ConnectRequest request;
  // A failed preparation is reported and unchecks the control before anything runs on the link.
  if (LinkResult prepared = PrepareConnect(document, link, request); !prepared) {
    ShowLinkFailure(ui.prompts, prepared.failure());
    ui.controls.SetChecked(ctl::kRemoteConnection, false);
    return;
  }
  Controls& controls = ui.controls;
  Prompts& prompts = ui.prompts;
  // The work lambda copies the request and falls back to the link's own sleep when none is given;
  // the completion callback holds document, controls and prompts by reference.
  link.Run(
      Localized({"リモート接続中", "Opening the remote link"}),
      [request, sleep = sleep ? sleep : link.Sleep()] { return RunConnect(request, sleep); },
      [&document, &controls, &prompts](const LinkResult& connected) {
        // Called on failure as well as success.
        FollowRecordWrite(document, connected);
        if (!connected) {
          ShowLinkFailure(prompts, connected.failure());
          controls.SetChecked(ctl::kRemoteConnection, false);
          return false;
        }
        ShowConnected(document, controls);
        return true;
      });
}

void StopPlayback(MotionDocument& document, Controls& controls) {
  // Returns at once when not playing, so a second call changes nothing.
  if (!document.playing) return;
  document.playing = false;
  controls.SetChecked(ctl::kReplay, false);
  controls.StopTimer(kPlaybackTimer);
}

void Disconnect(MotionDocument& document, EditorUi& ui, LinkSession& link) {
  // Playback is stopped first, so its timer is gone before the controls turn idle.
  StopPlayback(document, ui.controls);
  ShowIdle(ui.controls);
  // As CloseRemoteConnection, the card's pose file cleared on the worker.
  document.playing = false;
  document.linkFailed = false;
  link.Run(
      Localized({"ポーズファイルを消去中", "Clearing the pose file"}),
      [target = ChooseRecordTarget(document, link)] {
        ClearPoseFile(target);
        return LinkResult();
      },
      [](const LinkResult&) { return true; });
}

}  // namespace

void FollowLinkFailure(MotionDocument& document, Controls& controls) {
  // Acts only when a failure is recorded and the control still shows a connection.
  if (!document.linkFailed || !controls.IsChecked(ctl::kRemoteConnection)) return;
  // The card is not written to again: it has just failed.
  StopPlayback(document, controls);
  ShowIdle(controls);
}

void ToggleRemoteConnection(MotionDocument& document, EditorUi& ui, LinkSession& link,
                            const SleepFunction& sleep) {
  // A checked control means the user asked to connect.
  if (ui.controls.IsChecked(ctl::kRemoteConnection))
    Connect(document, ui, link, sleep);
  else
    Disconnect(document, ui, link);
}

}  // namespace kz
