/*
 * Moves values between the MotionDocument and the main window's editor controls. Settings are read
 * into the document first (pose defaults, an empty motion built from the loop and processing
 * settings, link options); then the window is cleared and its spin ranges set. CommitEditor takes
 * typed values into the current pose only after all pass their checks, then makes the picked tab's
 * pose current and shows it. The loop count and back-and-forth box are held by the window while
 * edited, so commands take them through TakeLoopSettings before using the motion.
 */
#include "model/editor.h"

#include "model/color_setting.h"
#include "model/pose_fields.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz {
namespace {

// One editor field per servo of a pose.
static_assert(ctl::kServoCount == kServoCount);

}  // namespace

void LoadPoseSettings(MotionDocument& document) {
  const Settings& file = document.settings();
  document.defaultTravelTime = file.ReadInt(setting::kPoseTime);
  document.defaultHoldTime = file.ReadInt(setting::kPoseWait);
  document.defaultLedColor = ReadColorSetting(file);
  document.programTorque = file.ReadInt(setting::kProgramTorque);
}

Motion MotionFromSettings(const MotionDocument& document) {
  const Settings& file = document.settings();
  Motion motion;
  // Sound names go into the motion's files as Shift_JIS; one that has no
  // such form is not taken.
  motion.startSound = Utf8ToCp932(file.ReadText(setting::kStartSound))
                          .value_or(std::string(setting::kStartSound.defaultValue));
  motion.endSound = Utf8ToCp932(file.ReadText(setting::kEndSound))
                        .value_or(std::string(setting::kEndSound.defaultValue));
  motion.startWait = file.ReadInt(setting::kStartWait);
  motion.endWait = file.ReadInt(setting::kEndWait);
  motion.loopCount = file.ReadInt(setting::kLoopCount);
  // Any nonzero setting turns back-and-forth on; PutMotion still clears it while the motion is
  // empty.
  motion.backAndForth = file.ReadInt(setting::kReverseCheck) != 0;
  motion.startTorqueOn = 0;
  motion.endTorqueOff = 0;
  return motion;
}

void ApplySpinRanges(const MotionDocument& document, Controls& controls) {
  // The pose fields' ranges come from PoseFieldRanges; the loop count's spin is set separately
  // from LoopCountRange.
  for (const FieldRange& range : PoseFieldRanges(document))
    controls.SetRange(range.spin, range.lower, range.upper);
  const FieldRange loops = LoopCountRange();
  controls.SetRange(loops.spin, loops.lower, loops.upper);
}

void LoadLinkSettings(MotionDocument& document) {
  const Settings& file = document.settings();
  document.powerCheck = file.ReadBool(setting::kPowerCheck);
  document.slowCheck = file.ReadBool(setting::kSlowCheck);
  document.slowRatio = file.ReadInt(setting::kSlowRatio);
  document.useFlashAir = file.ReadBool(setting::kFlashAir);
  document.flashAirHost = file.ReadText(setting::kFlashAirHost);
  document.cardFolder = file.ReadText(setting::kCardFolder);
}

void LoadEditorSettings(MotionDocument& document) {
  LoadPoseSettings(document);
  // An empty motion has no back-and-forth, whatever the settings say.
  document.session.PutMotion(MotionFromSettings(document), -1, std::string(), FileMark::kSaved);
  // Reset after PutMotion, so the step PutMotion recorded is dropped and the session starts with
  // nothing to undo.
  document.session.ResetHistory();
  document.speedCheck = document.settings().ReadBool(setting::kSpeedCheck);
  LoadLinkSettings(document);
}

void InitEditor(MotionDocument& document, EditorUi& ui) {
  LoadEditorSettings(document);
  ShowLoopSettings(document, ui.controls);
  ClearEditor(ui.controls);
  ApplySpinRanges(document, ui.controls);
  // Model 2 gets neither log reading nor start synchronisation.
  if (document.kazoModel == 2) {
    ui.controls.Enable(ctl::kReadLogs, false);
    ui.controls.Enable(ctl::kStartSync, false);
  }
}

Pose NewPose(const MotionDocument& document) {
  Pose pose;
  pose.travelTime = document.defaultTravelTime;
  pose.holdTime = document.defaultHoldTime;
  pose.leftEye = pose.rightEye = document.defaultLedColor;
  pose.mouth = 0;
  // Only kBrightnessLimit is set, so a new pose starts unsynchronised, with start time 0 and the
  // mouth dark.
  pose.flags = kBrightnessLimit;
  pose.startTime = 0;
  return pose;
}

bool CommitEditor(MotionDocument& document, EditorUi& ui) {
  Controls& controls = ui.controls;
  const int travelTime = controls.ReadNumber(ctl::kTravelTime);
  // A typed number below the least travel time keeps its own message; text
  // that is no number is left to the field check.
  const bool travelIsNumber = ParseStrictFieldNumber(controls.Text(ctl::kTravelTime)).has_value();
  // With the speed check on, a typed 10 is too short; text that is not a number counts as too
  // short only when there is no current pose.
  const bool tooShort = travelTime < kMinimumCheckedTravelTime && document.speedCheck &&
                        (travelIsNumber || !document.hasCurrentPose());
  // When tooShort holds, the short-circuit skips CheckTypedPoseValues, so only the travel-time
  // message shows.
  if (tooShort || !CheckTypedPoseValues(document, ui)) {
    if (tooShort) {
      ui.prompts.ShowMessage(kMsgTravelTimeTooShort);
      controls.Focus(ctl::kTravelTime);
    }
    // The tab goes back to the current pose, so a tab the user clicked is not followed while its
    // values are refused.
    controls.SelectTab(ctl::kPoseTabs, document.session.currentPose());
    return false;
  }
  // Every field holds the pose's own value or a checked one: each is taken.
  TakeTypedValues(document, controls);
  // Values are taken before SelectPose, so they land in the pose that was shown, not the newly
  // picked one.
  document.session.SelectPose(controls.SelectedTab(ctl::kPoseTabs));
  ShowPose(document, controls);
  return true;
}

void ShowPose(const MotionDocument& document, Controls& controls) {
  if (!document.hasCurrentPose()) return;
  const Pose& pose =
      document.session.motion().poses[static_cast<std::size_t>(document.session.currentPose())];
  // Field k shows servo k; the static_assert above keeps the two counts equal.
  for (int k = 0; k < ctl::kServoCount; ++k)
    controls.WriteNumber(ctl::ServoField(k), pose.servo[k]);
  controls.WriteNumber(ctl::kTravelTime, pose.travelTime);
  controls.WriteNumber(ctl::kHoldTime, pose.holdTime);
  controls.Redraw(ctl::kEyeSwatch);
  controls.SetChecked(ctl::kMouth, pose.mouth != 0);
  const bool synchronised = (pose.flags & kStartSynchronised) != 0;
  controls.SetChecked(ctl::kStartSync, synchronised);
  controls.WriteNumber(ctl::kStartTime, pose.startTime);
  // The start time can be edited only while the pose is synchronised.
  controls.Enable(ctl::kStartTime, synchronised);
  controls.Enable(ctl::kStartTimeSpin, synchronised);
  controls.Enable(ctl::kSwapPose, document.session.currentPose() > 0);
}

void RebuildPoseTabs(const MotionDocument& document, Controls& controls) {
  controls.RemoveAllTabs(ctl::kPoseTabs);
  for (int i = 0; i < document.poseCount(); ++i)
    controls.InsertTab(
        ctl::kPoseTabs, i,
        ShownFromCp932(document.session.motion().poses[static_cast<std::size_t>(i)].label));
  controls.SelectTab(ctl::kPoseTabs, document.session.currentPose());
}

void ClearEditor(Controls& controls) {
  controls.ClearField(ctl::kTravelTime);
  controls.ClearField(ctl::kHoldTime);
  controls.SetChecked(ctl::kBackAndForth, false);
  for (int k = 0; k < ctl::kServoCount; ++k) controls.ClearField(ctl::ServoField(k));
  // Without a pose, writing, saving, sending and replaying are switched off.
  for (int id : {ctl::kWriteProgram, ctl::kSaveEditData, ctl::kRemoteSend, ctl::kReplay})
    controls.Enable(id, false);
  controls.Redraw(ctl::kEyeSwatch);  // grey now: there is no pose
}

void EnableEditing(const MotionDocument& document, Controls& controls, bool on) {
  for (int id : {ctl::kWriteProgram, ctl::kSaveEditData, ctl::kAddPose, ctl::kDeletePose,
                 ctl::kMirrorLegs, ctl::kMirrorArms, ctl::kMirrorHead, ctl::kMirrorWaist})
    controls.Enable(id, on);
  // The first pose has nothing to swap with.
  controls.Enable(ctl::kSwapPose, on && document.session.currentPose() > 0);
  // Send and replay follow `on` only with a remote connection or the simulator checked; otherwise
  // they keep their state.
  if (controls.IsChecked(ctl::kRemoteConnection) || controls.IsChecked(ctl::kSimulator)) {
    controls.Enable(ctl::kRemoteSend, on);
    controls.Enable(ctl::kReplay, on);
  }
}

void ShowLoopSettings(const MotionDocument& document, Controls& controls) {
  controls.WriteNumber(ctl::kLoopCount, document.session.motion().loopCount);
  controls.SetChecked(ctl::kBackAndForth, document.session.motion().backAndForth);
}

bool TakeLoopSettings(MotionDocument& document, const Controls& controls) {
  EditSession& session = document.session;
  const bool backAndForth = controls.IsChecked(ctl::kBackAndForth);
  // Compared first because SetBackAndForth records a step each time it is called.
  if (backAndForth != session.motion().backAndForth) session.SetBackAndForth(backAndForth);
  const auto count =
      AcceptedValue(controls.Text(ctl::kLoopCount), LoopCountRange(), session.motion().loopCount);
  // Within the range or the count held: taken.
  if (count) session.SetLoopCount(*count);
  return count.has_value();
}

bool TakeLoopSettingsForCommand(MotionDocument& document, EditorUi& ui) {
  // The field check runs only when the count could not be taken, to show message 203 and focus the
  // field.
  return TakeLoopSettings(document, ui.controls) ||
         CheckTypedFields(document, ui, {LoopCountRange()});
}

}  // namespace kz
