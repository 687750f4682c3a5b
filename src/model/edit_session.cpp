/*
 * Carries out EditSession's edits on its motion and current pose: each is checked first, then
 * recorded as one undo step through Record, which leaves recording to an open StepScope. Pose
 * numbers share one PoseNumber path for reading, ranging and storing, so travel, hold and start
 * times and each servo are checked alike. Undo and Redo restore a recorded EditState through Show,
 * which clamps the pose index to the restored motion. The file name and the saved mark go with the
 * history, so renames and saves are told to it beside the motion itself.
 */
#include "model/edit_session.h"

#include <algorithm>
#include <utility>

#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

// The mouth's red when it is lit.
constexpr std::int32_t kMouthLit = 255;

// Only kServo falls through to the servo array; callers have already checked that its index lies
// in 0..kServoCount-1.
int HeldNumber(const Pose& pose, PoseNumber number) {
  switch (number.kind) {
    case PoseNumber::kTravelTime:
      return pose.travelTime;
    case PoseNumber::kHoldTime:
      return pose.holdTime;
    case PoseNumber::kStartTime:
      return pose.startTime;
    case PoseNumber::kServo:
      break;
  }
  return pose.servo[static_cast<std::size_t>(number.servo)];
}

// `value` is within the number's range, so a servo's fits 16 bits.
void StoreNumber(Pose& pose, PoseNumber number, int value) {
  switch (number.kind) {
    case PoseNumber::kTravelTime:
      pose.travelTime = value;
      return;
    case PoseNumber::kHoldTime:
      pose.holdTime = value;
      return;
    case PoseNumber::kStartTime:
      pose.startTime = value;
      return;
    case PoseNumber::kServo:
      break;
  }
  pose.servo[static_cast<std::size_t>(number.servo)] = static_cast<std::int16_t>(value);
}

// Both bounds are inclusive: with {0, 3000}, 3000 is taken and 3001 refused.
bool Within(int value, NumberRange range) { return value >= range.lower && value <= range.upper; }

Refusal OutOfRange(NumberRange range) {
  // The window names the field; its name is the first argument.
  return Refusal{kMsgValueOutOfRange,
                 {std::string(), std::to_string(range.lower), std::to_string(range.upper)}};
}

}  // namespace

// With the speed check on, a travel time of 19 is below kMinimumCheckedTravelTime (20) and is
// refused; with it off, 1 is the least taken.
NumberRange PoseNumberRange(PoseNumber number, bool speedCheck) {
  switch (number.kind) {
    case PoseNumber::kTravelTime:
      return {speedCheck ? kMinimumCheckedTravelTime : 1, 1000};
    case PoseNumber::kHoldTime:
      return {0, 3000};
    case PoseNumber::kStartTime:
      return {0, 32767};
    case PoseNumber::kServo:
      break;
  }
  return {-kServoLimit, kServoLimit};
}

EditResult EditSession::SetPoseNumber(PoseNumber number, int value, bool speedCheck) {
  if (!hasCurrentPose()) return std::nullopt;
  if (number.kind == PoseNumber::kServo && (number.servo < 0 || number.servo >= kServoCount))
    return std::nullopt;
  const int held = HeldNumber(current(), number);
  // The held value is compared before the range, so a value read from a file outside today's range
  // survives being typed again; an unchanged value also makes no undo step.
  if (value == held) return std::nullopt;
  const NumberRange range = PoseNumberRange(number, speedCheck);
  // A refusal returns before StoreNumber, so the pose keeps its value.
  if (!Within(value, range)) return OutOfRange(range);
  StoreNumber(motion_.poses[static_cast<std::size_t>(currentPose_)], number, value);
  Record("値の変更", "Value change");
  return std::nullopt;
}

EditResult EditSession::SetLoopCount(int count) {
  if (count == motion_.loopCount) return std::nullopt;
  if (!Within(count, kLoopCountRange)) return OutOfRange(kLoopCountRange);
  motion_.loopCount = count;
  Record("値の変更", "Value change");
  return std::nullopt;
}

void EditSession::SetBackAndForth(bool on) {
  motion_.backAndForth = on;
  Record("反復動作", "To and fro");
}

void EditSession::SetServos(const ServoValues& values) {
  if (!hasCurrentPose()) return;
  Pose& pose = motion_.poses[static_cast<std::size_t>(currentPose_)];
  // A value outside the servo's range is refused, and the servo keeps
  // what it holds.
  for (std::size_t k = 0; k < pose.servo.size(); ++k)
    if (values[k] >= -kServoLimit && values[k] <= kServoLimit)
      pose.servo[k] = static_cast<std::int16_t>(values[k]);
  Record("値の変更", "Value change");
}

void EditSession::SetStartSynchronised(bool on) {
  if (!hasCurrentPose()) return;
  Pose& pose = motion_.poses[static_cast<std::size_t>(currentPose_)];
  // Only the kStartSynchronised bit is set or cleared; every other flag bit keeps its value.
  pose.flags = on ? pose.flags | kStartSynchronised : pose.flags & ~kStartSynchronised;
  Record("開始時間の同期", "Synchronise start time");
}

void EditSession::SetMouthLit(bool on) {
  if (!hasCurrentPose()) return;
  motion_.poses[static_cast<std::size_t>(currentPose_)].mouth = on ? kMouthLit : 0;
  Record("口点灯", "Mouth on");
}

void EditSession::ReplaceCurrentPose(Pose pose) {
  if (!hasCurrentPose()) return;
  motion_.poses[static_cast<std::size_t>(currentPose_)] = std::move(pose);
  Record("ポーズの変更", "Pose change");
}

bool EditSession::SelectPose(int index) {
  if (index < 0 || index >= poseCount()) return false;
  currentPose_ = index;
  Record("値の変更", "Value change");  // records nothing: the motion is unchanged
  return true;
}

EditResult EditSession::AddPose(std::string label, int maxPose) {
  if (!hasCurrentPose()) return std::nullopt;
  // With maxPose 100 and 100 poses held, the copy is refused and nothing changes.
  if (poseCount() >= maxPose) return Refusal{kMsgPoseListFull, {}};
  motion_.InsertCopyAfter(currentPose_, std::move(label));
  // The copy sits right after the current pose, so the index moves onto it: current 2 puts the
  // copy at 3 and shows it.
  ++currentPose_;
  Record("ポーズ追加", "Add pose");
  return std::nullopt;
}

void EditSession::DeletePose() {
  if (!hasCurrentPose()) return;
  motion_.Remove(currentPose_);
  // Deleting the last of five poses (index 4) leaves four, so the index steps back to 3; deleting
  // elsewhere keeps the index, now on the pose that moved up into the gap.
  if (poseCount() == 0) {
    // An empty editor has no back-and-forth.
    motion_.backAndForth = false;
    motion_.poses.shrink_to_fit();
    currentPose_ = -1;
  } else if (currentPose_ >= poseCount()) {
    currentPose_ = poseCount() - 1;
  }
  Record("ポーズ削除", "Delete pose");
  // An empty motion has nothing to save (it cannot be saved): asking to
  // save it when the editor closes would only end in a refusal.
  if (poseCount() == 0) history_.MarkSaved(motion_);
}

void EditSession::SwapWithPrevious() {
  if (!hasCurrentPose() || currentPose_ == 0) return;
  motion_.SwapWithPrevious(currentPose_);
  --currentPose_;
  Record("ポーズ入替", "Swap poses");
}

EditResult EditSession::InsertPoses(std::vector<Pose> poses, int maxPose) {
  if (poses.empty()) return std::nullopt;
  // The batch is all or nothing: with 98 of 100 held, pasting three poses is refused whole.
  if (poseCount() + static_cast<int>(poses.size()) > maxPose) return Refusal{kMsgPoseListFull, {}};
  int at = hasCurrentPose() ? currentPose_ + 1 : 0;
  const int first = at;
  // Each pose goes after the one at at - 1: with current 2 the first lands at 3, the next at 4;
  // without a pose the first goes at the start, as the header says.
  for (Pose& pose : poses) motion_.InsertAfter(at++ - 1, std::move(pose));
  currentPose_ = first;
  Record("ポーズ貼り付け", "Paste pose");
  return std::nullopt;
}

void EditSession::SetProcessing(std::string startSound, std::string endSound, int startWait,
                                int endWait, int startTorqueOn, int endTorqueOff) {
  motion_.startSound = std::move(startSound);
  motion_.endSound = std::move(endSound);
  motion_.startWait = startWait;
  motion_.endWait = endWait;
  motion_.startTorqueOn = startTorqueOn;
  motion_.endTorqueOff = endTorqueOff;
  Record("前後処理", "Start/end processing");
}

void EditSession::PutMotion(Motion motion, int shown, std::string file, FileMark mark) {
  // Cleared before storing, so an empty motion never carries back-and-forth, whatever the caller
  // passed.
  if (motion.poses.empty()) motion.backAndForth = false;
  const std::string fileBefore = file_;
  motion_ = std::move(motion);
  // Clamping example: shown 7 with five poses gives 4; shown -1 with poses gives 0; an empty
  // motion gives -1.
  currentPose_ = poseCount() == 0 ? -1 : std::clamp(shown, 0, poseCount() - 1);
  file_ = std::move(file);
  // Another reading of the same motion under a new name: undoing must not
  // bring the old name back.
  if (file_ != fileBefore && motion_ == history_.present().motion)
    history_.RenameFile(fileBefore, file_);
  Record("モーションの変更", "Motion change");
  // The marks follow Record so they apply to the state just recorded; kKept changes neither mark.
  if (mark == FileMark::kSaved) history_.MarkSaved(motion_);
  if (mark == FileMark::kUnsaved) history_.ForgetSaved();
}

void EditSession::MarkSaved(const std::string& path) {
  // Only a new name makes an undo step; saving under the same name just marks the motion saved.
  if (path != file_) {
    const std::string before = file_;
    file_ = path;
    if (motion_ == history_.present().motion) history_.RenameFile(before, path);
    Record("名前を付けて保存", "Save as");
  }
  history_.MarkSaved(motion_);
}

void EditSession::ResetHistory() { history_.Reset(State()); }

bool EditSession::Undo() {
  const EditState* state = history_.Undo();
  if (!state) return false;
  Show(*state);
  return true;
}

bool EditSession::Redo() {
  const EditState* state = history_.Redo();
  if (!state) return false;
  Show(*state);
  return true;
}

EditSession::StepScope::StepScope(EditSession& session, std::string name) : session_(session) {
  // The count is read before it rises, so only the outermost scope stores its name; inner scopes
  // only raise the count.
  if (session_.scopes_++ == 0) {
    session_.scopeName_ = std::move(name);
  }
}

EditSession::StepScope::~StepScope() { Close(); }

bool EditSession::StepScope::Close() {
  // open_ makes Close idempotent, so the destructor after an explicit Close does not lower the
  // count a second time.
  if (!open_) return false;
  open_ = false;
  // Only the scope that brings the count to zero records, with the state as it stands then.
  if (--session_.scopes_ > 0) return false;
  return session_.history_.Record(session_.scopeName_, session_.State());
}

void EditSession::Record(const char* ja, const char* en) {
  if (scopes_ > 0) return;  // the scope records once it closes
  history_.Record(Localized(LocalText{ja, en}), State());
}

EditState EditSession::State() const { return EditState{motion_, currentPose_, file_}; }

void EditSession::Show(const EditState& state) {
  // Show records nothing: undo and redo move within the history rather than adding to it.
  motion_ = state.motion;
  currentPose_ = poseCount() == 0 ? -1 : std::clamp(state.currentPose, 0, poseCount() - 1);
  file_ = state.file;
}

}  // namespace kz
