/*
 * Ties the window's typed number fields to the editing session. Each field maps to the loop count
 * or to a value of the current pose. Its text is accepted when it parses strictly and either lies
 * within the field's range or equals the value already held. The functions built on that test
 * store accepted values, mark or reset refused text, build a motion as typed without storing it,
 * or stop at the first refused field with a message.
 */
#include "model/pose_fields.h"

#include <cstdint>

#include "model/editor.h"
#include "ui/control_ids.h"
#include "ui/dialog_template.h"
#include "ui/messages.h"

namespace kz {
namespace {

// The template read for the caption shown before each field.
constexpr int kMainWindowTemplate = 102;

std::size_t ServoIndex(int field) {
  // Servo field IDs step by two per servo from kFirstServoField: kFirstServoField + 4 gives index
  // 2.
  return static_cast<std::size_t>((field - ctl::kFirstServoField) / 2);
}

int PoseValue(const Pose& pose, int field) {
  if (field == ctl::kTravelTime) return pose.travelTime;
  if (field == ctl::kHoldTime) return pose.holdTime;
  if (field == ctl::kStartTime) return pose.startTime;
  // Any other field is taken as a servo field.
  return pose.servo[ServoIndex(field)];
}

// `value` is the one held or within the field's range, so a servo's fits.
void SetPoseValue(Pose& pose, int field, int value) {
  if (field == ctl::kTravelTime)
    pose.travelTime = value;
  else if (field == ctl::kHoldTime)
    pose.holdTime = value;
  else if (field == ctl::kStartTime)
    pose.startTime = value;
  else
    pose.servo[ServoIndex(field)] = static_cast<std::int16_t>(value);
}

// What the motion holds for a typed field.
int HeldValue(const MotionDocument& document, int field) {
  // Every field but the loop count reads the current pose, so callers need one.
  if (field == ctl::kLoopCount) return document.session.motion().loopCount;
  return PoseValue(
      document.session.motion().poses[static_cast<std::size_t>(document.session.currentPose())],
      field);
}

PoseNumber NumberOfField(int field) {
  if (field == ctl::kTravelTime) return {PoseNumber::kTravelTime};
  if (field == ctl::kHoldTime) return {PoseNumber::kHoldTime};
  if (field == ctl::kStartTime) return {PoseNumber::kStartTime};
  return {PoseNumber::kServo, static_cast<int>(ServoIndex(field))};
}

// `value` was accepted by the field's range or is the one held: the
// session takes it.
void StoreValue(MotionDocument& document, int field, int value) {
  // The same speedCheck that shaped the field's range is passed to the session.
  if (field == ctl::kLoopCount)
    document.session.SetLoopCount(value);
  else
    document.session.SetPoseNumber(NumberOfField(field), value, document.speedCheck);
}

std::optional<int> FieldValue(const MotionDocument& document, const Controls& controls,
                              const FieldRange& range) {
  // Passing the held value lets text equal to it through, even outside the current range.
  return AcceptedValue(controls.Text(range.field), range, HeldValue(document, range.field));
}

// The caption beside the field (UTF-8).
std::string FieldName(int field) {
  const DialogTemplate* window = FindDialogTemplate(kMainWindowTemplate);
  return window ? CaptionBefore(*window, field) : "";
}

}  // namespace

std::vector<FieldRange> PoseFieldRanges(const MotionDocument& document) {
  // Bounds come from PoseNumberRange under the current speedCheck, so changing it changes what is
  // accepted.
  const auto range = [&](int field, int spin) {
    const NumberRange numbers = PoseNumberRange(NumberOfField(field), document.speedCheck);
    return FieldRange{field, spin, numbers.lower, numbers.upper};
  };
  std::vector<FieldRange> ranges = {range(ctl::kTravelTime, ctl::kTravelTimeSpin),
                                    range(ctl::kHoldTime, ctl::kHoldTimeSpin),
                                    range(ctl::kStartTime, ctl::kStartTimeSpin)};
  for (int k = 0; k < ctl::kServoCount; ++k)
    ranges.push_back(range(ctl::ServoField(k), ctl::ServoSpin(k)));
  return ranges;
}

FieldRange LoopCountRange() {
  return {ctl::kLoopCount, ctl::kLoopCountSpin, kLoopCountRange.lower, kLoopCountRange.upper};
}

std::vector<FieldRange> TypedFieldRanges(const MotionDocument& document) {
  std::vector<FieldRange> ranges = {LoopCountRange()};
  // Without a current pose only the loop count is typed.
  if (!document.hasCurrentPose()) return ranges;
  for (const FieldRange& range : PoseFieldRanges(document)) ranges.push_back(range);
  return ranges;
}

std::optional<int> AcceptedValue(const std::string& text, const FieldRange& range, int held) {
  const auto value = ParseStrictFieldNumber(text);
  // Example: with range 0..100 and held 150, "150" and "50" pass, "200" is refused, and text that
  // does not parse is refused.
  if (value && (*value == held || (*value >= range.lower && *value <= range.upper))) return value;
  return std::nullopt;
}

bool TakeTypedValues(MotionDocument& document, const Controls& controls) {
  bool changed = false;
  for (const FieldRange& range : TypedFieldRanges(document)) {
    const auto value = FieldValue(document, controls, range);
    // Refused and unchanged fields are skipped, so the result is true only when something was
    // stored.
    if (!value || *value == HeldValue(document, range.field)) continue;
    StoreValue(document, range.field, *value);
    changed = true;
  }
  return changed;
}

std::vector<FieldRange> RefusedFields(const MotionDocument& document, const Controls& controls) {
  std::vector<FieldRange> refused;
  for (const FieldRange& range : TypedFieldRanges(document))
    if (!FieldValue(document, controls, range)) refused.push_back(range);
  return refused;
}

bool FieldsDifferFromMotion(const MotionDocument& document, const Controls& controls) {
  // Text that does not parse gives nullopt, which differs from any held value, so both unparsable
  // and out-of-range text count as a difference.
  for (const FieldRange& range : TypedFieldRanges(document))
    if (ParseStrictFieldNumber(controls.Text(range.field)) != HeldValue(document, range.field))
      return true;
  return false;
}

void MarkRefusedFields(const MotionDocument& document, Controls& controls) {
  // Without a pose the pose fields are empty and hold nothing to refuse.
  for (const FieldRange& range : PoseFieldRanges(document)) controls.ClearRefused(range.field);
  // Every mark is cleared first, so fields corrected since the last pass lose their tip.
  controls.ClearRefused(ctl::kLoopCount);
  for (const FieldRange& range : RefusedFields(document, controls)) {
    const std::string tip = FormatMessage(
        kMsgRefusedFieldTip,
        {FieldName(range.field), std::to_string(range.lower), std::to_string(range.upper)});
    controls.MarkRefused(range.field, tip);
  }
}

bool DropRefusedText(const MotionDocument& document, Controls& controls) {
  const std::vector<FieldRange> refused = RefusedFields(document, controls);
  // Refused text is replaced by the held value; the motion is not touched.
  for (const FieldRange& range : refused)
    controls.WriteNumber(range.field, HeldValue(document, range.field));
  return !refused.empty();
}

Motion MotionAsTyped(const MotionDocument& document, const Controls& controls) {
  // Works on a copy, so the session is unchanged; refused fields keep the values the motion holds.
  Motion motion = document.session.motion();
  if (const auto count = FieldValue(document, controls, LoopCountRange()))
    motion.loopCount = *count;
  if (!document.hasCurrentPose()) return motion;
  Pose& pose = motion.poses[static_cast<std::size_t>(document.session.currentPose())];
  for (const FieldRange& range : PoseFieldRanges(document))
    if (const auto value = FieldValue(document, controls, range))
      SetPoseValue(pose, range.field, *value);
  return motion;
}

bool CheckTypedFields(const MotionDocument& document, EditorUi& ui,
                      const std::vector<FieldRange>& ranges) {
  for (const FieldRange& range : ranges) {
    // The first refused field, in the order given, is reported and focused; later ones are not
    // checked.
    if (FieldValue(document, ui.controls, range)) continue;
    ui.prompts.ShowMessage(
        kMsgValueOutOfRange, BoxKind::kExclamation,
        {FieldName(range.field), std::to_string(range.lower), std::to_string(range.upper)});
    ui.controls.Focus(range.field);
    return false;
  }
  return true;
}

bool CheckTypedPoseValues(const MotionDocument& document, EditorUi& ui) {
  // With no pose there are no pose fields to refuse, so the check passes.
  return !document.hasCurrentPose() || CheckTypedFields(document, ui, PoseFieldRanges(document));
}

}  // namespace kz
