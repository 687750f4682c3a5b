#include "model/editor.h"

#include "model/color_setting.h"
#include "model/pose_fields.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz {
namespace {

// One editor field per servo of a pose.
static_assert(ctl::kServoCount == kServoCount);

}  // namespace

void LoadPoseSettings(MotionDocument& document) {
  const Settings file = document.settings();
  document.defaultTravelTime = file.ReadInt(setting::kPoseTime);
  document.defaultHoldTime = file.ReadInt(setting::kPoseWait);
  document.defaultLedColor = ReadColorSetting(file);
  document.motion.startSound = file.ReadText(setting::kStartSound);
  document.motion.endSound = file.ReadText(setting::kEndSound);
  document.motion.startWait = file.ReadInt(setting::kStartWait);
  document.motion.endWait = file.ReadInt(setting::kEndWait);
  document.motion.loopCount = file.ReadInt(setting::kLoopCount);
  document.motion.backAndForth = file.ReadInt(setting::kReverseCheck) != 0;
  document.motion.startTorqueOn = 0;
  document.motion.endTorqueOff = 0;
  document.programTorque = file.ReadInt(setting::kProgramTorque);
}

void LoadPoseSettings(MotionDocument& document, Controls& controls) {
  LoadPoseSettings(document);
  ShowLoopSettings(document, controls);
}

void ApplySpinRanges(const MotionDocument& document, Controls& controls) {
  for (const FieldRange& range : PoseFieldRanges(document))
    controls.SetRange(range.spin, range.lower, range.upper);
  const FieldRange loops = LoopCountRange();
  controls.SetRange(loops.spin, loops.lower, loops.upper);
}

void LoadLinkSettings(MotionDocument& document) {
  const Settings file = document.settings();
  document.powerCheck = file.ReadBool(setting::kPowerCheck);
  document.slowCheck = file.ReadBool(setting::kSlowCheck);
  document.slowRatio = file.ReadInt(setting::kSlowRatio);
  document.useFlashAir = file.ReadBool(setting::kFlashAir);
  document.flashAirHost = file.ReadText(setting::kFlashAirHost);
  document.cardFolder = file.ReadText(setting::kCardFolder);
}

void LoadEditorSettings(MotionDocument& document) {
  LoadPoseSettings(document);
  // Back and forth always starts off, whatever the settings say.
  document.motion.backAndForth = false;
  ReleasePoses(document);
  document.currentPose = -1;
  document.speedCheck = document.settings().ReadBool(setting::kSpeedCheck);
  LoadLinkSettings(document);
  document.modified = false;
}

void InitEditor(MotionDocument& document, EditorUi& ui) {
  LoadEditorSettings(document);
  ShowLoopSettings(document, ui.controls);
  ClearEditor(document, ui.controls);
  ApplySpinRanges(document, ui.controls);
  if (document.kazoModel == 2) {
    ui.controls.Enable(ctl::kReadLogs, false);
    ui.controls.Enable(ctl::kStartSync, false);
  }
  document.modified = false;
}

Pose NewPose(const MotionDocument& document) {
  Pose pose;
  pose.travelTime = document.defaultTravelTime;
  pose.holdTime = document.defaultHoldTime;
  pose.leftEye = pose.rightEye = document.defaultLedColor;
  pose.mouth = 0;
  pose.flags = kBrightnessLimit;
  pose.startTime = 0;
  return pose;
}

bool CommitEditor(MotionDocument& document, EditorUi& ui) {
  Controls& controls = ui.controls;
  const bool wasModified = document.modified;
  const int travelTime = controls.ReadNumber(ctl::kTravelTime);
  // A typed number below the least travel time keeps its own message; text
  // that is no number is left to the field check.
  const bool travelIsNumber = ParseStrictFieldNumber(controls.Text(ctl::kTravelTime)).has_value();
  const bool tooShort = travelTime < kMinimumCheckedTravelTime && document.speedCheck &&
                        (travelIsNumber || !document.hasCurrentPose());
  if (tooShort || !CheckTypedPoseValues(document, ui)) {
    if (tooShort) {
      ui.prompts.ShowMessage(kMsgTravelTimeTooShort);
      controls.Focus(ctl::kTravelTime);
    }
    controls.SelectTab(ctl::kPoseTabs, document.currentPose);
    return false;
  }
  if (document.hasCurrentPose()) {
    // Every field holds the pose's own value or a checked one, so each fits.
    StorePoseFields(controls, document.current());
  }
  const int selected = controls.SelectedTab(ctl::kPoseTabs);
  if (selected >= 0 && selected < document.poseCount()) document.currentPose = selected;
  ShowPose(document, controls);
  document.modified = wasModified;
  return true;
}

void StorePoseFields(const Controls& controls, Pose& pose) {
  pose.travelTime = controls.ReadNumber(ctl::kTravelTime);
  for (int k = 0; k < ctl::kServoCount; ++k)
    pose.servo[k] = static_cast<std::int16_t>(controls.ReadNumber(ctl::ServoField(k)));
  pose.holdTime = controls.ReadNumber(ctl::kHoldTime);
  pose.startTime = controls.ReadNumber(ctl::kStartTime);
}

void ShowPose(const MotionDocument& document, Controls& controls) {
  if (!document.hasCurrentPose()) return;
  const Pose& pose = document.motion.poses[static_cast<std::size_t>(document.currentPose)];
  for (int k = 0; k < ctl::kServoCount; ++k)
    controls.WriteNumber(ctl::ServoField(k), pose.servo[k]);
  controls.WriteNumber(ctl::kTravelTime, pose.travelTime);
  controls.WriteNumber(ctl::kHoldTime, pose.holdTime);
  controls.Redraw(ctl::kEyeSwatch);
  controls.SetChecked(ctl::kMouth, pose.mouth != 0);
  const bool synchronised = (pose.flags & kStartSynchronised) != 0;
  controls.SetChecked(ctl::kStartSync, synchronised);
  controls.WriteNumber(ctl::kStartTime, pose.startTime);
  controls.Enable(ctl::kStartTime, synchronised);
  controls.Enable(ctl::kStartTimeSpin, synchronised);
  controls.Enable(ctl::kSwapPose, document.currentPose > 0);
}

void RebuildPoseTabs(const MotionDocument& document, Controls& controls) {
  controls.RemoveAllTabs(ctl::kPoseTabs);
  for (int i = 0; i < document.poseCount(); ++i)
    controls.InsertTab(ctl::kPoseTabs, i, document.motion.poses[static_cast<std::size_t>(i)].label);
  controls.SelectTab(ctl::kPoseTabs, document.currentPose);
}

void ClearEditor(MotionDocument& document, Controls& controls) {
  controls.ClearField(ctl::kTravelTime);
  controls.ClearField(ctl::kHoldTime);
  document.motion.backAndForth = false;
  controls.SetChecked(ctl::kBackAndForth, false);
  for (int k = 0; k < ctl::kServoCount; ++k) controls.ClearField(ctl::ServoField(k));
  for (int id : {ctl::kWriteProgram, ctl::kSaveEditData, ctl::kRemoteSend, ctl::kReplay})
    controls.Enable(id, false);
  // Nothing refers to the poses any more: release them rather than keep them.
  ReleasePoses(document);
  document.currentPose = -1;
  controls.Redraw(ctl::kEyeSwatch);  // grey now: there is no pose
}

void EnableEditing(const MotionDocument& document, Controls& controls, bool on) {
  for (int id : {ctl::kWriteProgram, ctl::kSaveEditData, ctl::kAddPose, ctl::kDeletePose,
                 ctl::kMirrorLegs, ctl::kMirrorArms, ctl::kMirrorHead, ctl::kMirrorWaist})
    controls.Enable(id, on);
  // The first pose has nothing to swap with.
  controls.Enable(ctl::kSwapPose, on && document.currentPose > 0);
  if (controls.IsChecked(ctl::kRemoteConnection) || controls.IsChecked(ctl::kSimulator)) {
    controls.Enable(ctl::kRemoteSend, on);
    controls.Enable(ctl::kReplay, on);
  }
}

void ReleasePoses(MotionDocument& document) { document.motion.poses.clear(); }

void ShowLoopSettings(const MotionDocument& document, Controls& controls) {
  controls.WriteNumber(ctl::kLoopCount, document.motion.loopCount);
  controls.SetChecked(ctl::kBackAndForth, document.motion.backAndForth);
}

bool TakeLoopSettings(MotionDocument& document, const Controls& controls) {
  document.motion.backAndForth = controls.IsChecked(ctl::kBackAndForth);
  const auto count =
      AcceptedValue(controls.Text(ctl::kLoopCount), LoopCountRange(), document.motion.loopCount);
  if (count) document.motion.loopCount = *count;
  return count.has_value();
}

bool TakeLoopSettingsForCommand(MotionDocument& document, EditorUi& ui) {
  return TakeLoopSettings(document, ui.controls) ||
         CheckTypedFields(document, ui, {LoopCountRange()});
}

}  // namespace kz
