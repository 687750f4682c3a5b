/*
 * Carries out the main window's pose list commands and servo transforms. Most commit the editor
 * into the current pose first, so that what the fields show is not lost. They then change the
 * motion through document.session, rebuild the pose tabs and show the resulting current pose.
 * Origin and mirror need the standard values and stop when RequireStandardValues gives none.
 */
#include "commands/pose_editing.h"

#include <utility>

#include "commands/standard_values.h"
#include "model/editor.h"
#include "model/pose_label.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz {
namespace {

// Turns a control loop counter into an array index; the loops start at 0, so the value is never
// negative.
std::size_t Index(int i) { return static_cast<std::size_t>(i); }

}  // namespace

void AddPose(MotionDocument& document, EditorUi& ui) {
  if (!document.hasCurrentPose()) return;
  if (document.poseCount() >= document.maxPose) {
    ui.prompts.ShowMessage(kMsgPoseListFull);
    return;
  }
  if (!CommitEditor(document, ui)) return;
  // A pose appended at the end gets the next number (four poses give NumberedPoseLabel(5)); one
  // inserted in the middle derives its label from the current one.
  const bool last = document.session.currentPose() + 1 == document.poseCount();
  document.session.AddPose(last ? NumberedPoseLabel(document.poseCount() + 1)
                                : InsertedPoseLabel(document.current().label),
                           document.maxPose);
  RebuildPoseTabs(document, ui.controls);
  ShowPose(document, ui.controls);
}

void DeletePose(MotionDocument& document, EditorUi& ui) {
  if (!document.hasCurrentPose()) return;
  Controls& controls = ui.controls;
  // The editor is not committed first, as its content belongs to the pose being removed.
  document.session.DeletePose();
  // An emptied motion has nothing to show: the fields are cleared, the eye swatch is redrawn and
  // editing is disabled.
  if (document.poseCount() == 0) {
    ClearEditor(controls);
    RebuildPoseTabs(document, controls);
    controls.Redraw(ctl::kEyeSwatch);
    EnableEditing(document, controls, false);
    return;
  }
  RebuildPoseTabs(document, controls);
  ShowPose(document, controls);
}

void SwapPose(MotionDocument& document, EditorUi& ui) {
  // There must be a pose before the current one to swap with, so a single pose or index 0 does
  // nothing.
  if (document.poseCount() <= 1 || document.session.currentPose() <= 0) return;
  if (!CommitEditor(document, ui)) return;
  document.session.SwapWithPrevious();
  // The pose now at index 0 has no predecessor, so the swap button is disabled.
  if (document.session.currentPose() == 0) ui.controls.Enable(ctl::kSwapPose, false);
  RebuildPoseTabs(document, ui.controls);
  ShowPose(document, ui.controls);
}

void ShowNeighbourPose(MotionDocument& document, EditorUi& ui, int step) {
  if (!document.hasCurrentPose()) return;
  const int target = document.session.currentPose() + step;
  if (target < 0 || target >= document.poseCount()) return;
  ui.controls.SelectTab(ctl::kPoseTabs, target);
  CommitEditor(document, ui);
}

void OriginPose(MotionDocument& document, EditorUi& ui, bool ask) {
  const bool hasPoses = document.poseCount() > 0;
  if (ask) {
    const int question = hasPoses ? kMsgReplaceWithOriginPose : kMsgAddOriginPose;
    if (ui.prompts.ShowMessage(question, BoxKind::kYesNoQuestion) != Button::kYes) return;
  }
  const StandardValues* standard = RequireStandardValues(document, ui);
  if (!standard) return;
  Controls& controls = ui.controls;
  // With poses present, only the current pose's servos and their fields take the standard values;
  // its other values stay.
  if (hasPoses) {
    ServoValues values;
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = (*standard)[k];
    document.session.SetServos(values);
    for (int k = 0; k < ctl::kServoCount; ++k)
      controls.WriteNumber(ctl::ServoField(k), (*standard)[Index(k)]);
    return;
  }
  // A motion that allows no poses cannot take the origin pose.
  if (document.maxPose < 1) {
    ui.prompts.ShowMessage(kMsgPoseListFull);
    return;
  }
  Pose pose = NewPose(document);
  for (int k = 0; k < ctl::kServoCount; ++k)
    pose.servo[Index(k)] = static_cast<std::int16_t>((*standard)[Index(k)]);
  pose.label = NumberedPoseLabel(1);
  std::vector<Pose> first;
  first.push_back(std::move(pose));
  document.session.InsertPoses(std::move(first), document.maxPose);
  RebuildPoseTabs(document, controls);
  ShowPose(document, controls);
  EnableEditing(document, controls, true);
}

void MirrorServos(MotionDocument& document, EditorUi& ui, MirrorGroup group) {
  const StandardValues* standard = RequireStandardValues(document, ui);
  if (!standard) return;
  Controls& controls = ui.controls;
  ServoValues values;
  // The values shown in the fields are read rather than the pose's, so unsaved edits are mirrored
  // too.
  for (int k = 0; k < ctl::kServoCount; ++k)
    values[Index(k)] = controls.ReadNumber(ctl::ServoField(k));
  // The pose takes the mirrored servos; the others keep what it holds, and
  // their fields what they show.
  const bool posed = document.hasCurrentPose();
  // Starts at zero; without a pose it only carries the mirrored values to the fields.
  ServoValues taken{};
  for (std::size_t k = 0; posed && k < taken.size(); ++k) taken[k] = document.current().servo[k];
  // Only the indices returned here are written into the pose copy and their fields.
  for (const int k : MirrorServoValues(values, *standard, group)) {
    taken[Index(k)] = values[Index(k)];
    controls.WriteNumber(ctl::ServoField(k), values[Index(k)]);
  }
  if (posed) document.session.SetServos(taken);
}

void ToggleStartSync(MotionDocument& document, Controls& controls) {
  const bool checked = controls.IsChecked(ctl::kStartSync);
  document.session.SetStartSynchronised(checked);
  // The start time and its spin box can be used only while synchronisation is on.
  controls.Enable(ctl::kStartTime, checked);
  controls.Enable(ctl::kStartTimeSpin, checked);
}

}  // namespace kz
