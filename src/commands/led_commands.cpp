/*
 * Carries out the main window's LED commands on the current pose: the eye colour dialog, the mouth
 * box and the detail dialog. Each does nothing without a current pose. The detail dialog first
 * offers to create one, then refreshes the window from the document, since the dialog and its live
 * sends may have changed the pose or the link.
 */
#include "commands/led_commands.h"

#include "commands/eye_commands.h"
#include "commands/pose_editing.h"
#include "commands/remote_connection_commands.h"
#include "commands/robot_link.h"
#include "dialogs/led_dlg.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz {
namespace {}  // namespace

void ChooseEyeColor(MotionDocument& document, EditorUi& ui) {
  if (!document.hasCurrentPose()) return;
  Pose pose = document.current();
  const auto color = ui.dialogs.AskColor(pose.leftEye);
  if (!color) return;
  // Both eyes take the one chosen colour, and the whole pose is handed back to the session.
  pose.leftEye = pose.rightEye = *color;
  document.session.ReplaceCurrentPose(std::move(pose));
  ui.controls.Redraw(ctl::kEyeSwatch);
}

void ToggleMouth(MotionDocument& document, Controls& controls) {
  if (!document.hasCurrentPose()) return;
  document.session.SetMouthLit(controls.IsChecked(ctl::kMouth));
}

void LedDetails(MotionDocument& document, EditorUi& ui, const LinkSession& link) {
  if (!document.hasCurrentPose()) {
    if (ui.prompts.ShowMessage(kMsgLedNeedsPose, BoxKind::kYesNoQuestion) == Button::kYes)
      OriginPose(document, ui, false);
    // Checked again, as the user may answer No, or OriginPose may stop without creating a pose.
    if (!document.hasCurrentPose()) return;
  }
  CLedDlg dialog(
      document, ui, [&] { ConvertEyePatterns(document, ui.prompts, ui.dialogs); },
      [&] { return SendToRobot(document, link, ui.prompts, document.session.currentPose()); });
  ui.dialogs.RunModal(dialog);
  // Its live sends may have found the card gone.
  FollowLinkFailure(document, ui.controls);
  // Checked again before the pose is read for the swatch and the mouth box.
  if (!document.hasCurrentPose()) return;
  ui.controls.Redraw(ctl::kEyeSwatch);
  ui.controls.SetChecked(ctl::kMouth, document.current().mouth != 0);
}

}  // namespace kz
