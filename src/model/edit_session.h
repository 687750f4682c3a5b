#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/mirror.h"
#include "model/motion.h"
#include "model/motion_history.h"
#include "model/pose.h"

namespace kz {

// Why an edit was refused: the message that says so and its arguments.
// A refused edit changes nothing.
struct Refusal {
  int messageId;
  std::vector<std::string> args;
  bool operator==(const Refusal&) const = default;
};
using EditResult = std::optional<Refusal>;  // nullopt when the edit was taken

// A number of the current pose that the user types.
struct PoseNumber {
  enum Kind { kTravelTime, kHoldTime, kStartTime, kServo };
  Kind kind;
  int servo = 0;  // for kServo: 0..19
};

// The least travel time the editor stores while the speed check is on.
inline constexpr int kMinimumCheckedTravelTime = 20;

// The values a typed number may take.
struct NumberRange {
  int lower;
  int upper;
};
// The travel time's least value follows the speed check.
NumberRange PoseNumberRange(PoseNumber number, bool speedCheck);
inline constexpr NumberRange kLoopCountRange{1, 10};

// What the motion's file holds once a motion is put in whole.
enum class FileMark {
  kSaved,    // the file holds exactly this motion
  kUnsaved,  // it holds something else (values corrected on reading, a restored motion)
  kKept,     // as it was: the motion is another reading of the same file
};

// The one motion being edited, and everything that belongs to editing it:
// the pose shown, the undo history, the motion's file and what that file
// holds. The motion changes only through the edits below ("intents"); each
// is checked once, and each that changes the motion is one undo step.
// Whether there are unsaved edits is derived, never set: the motion differs
// from what its file holds.
class EditSession {
 public:
  const Motion& motion() const { return motion_; }
  int poseCount() const { return motion_.poseCount(); }
  int currentPose() const { return currentPose_; }
  bool hasCurrentPose() const { return currentPose_ >= 0 && currentPose_ < poseCount(); }
  // The pose shown; only while there is one.
  const Pose& current() const { return motion_.poses[static_cast<std::size_t>(currentPose_)]; }
  const Pose& pose(int index) const { return motion_.poses[static_cast<std::size_t>(index)]; }
  // The motion's own file (CP932 path); empty when it has none.
  const std::string& file() const { return file_; }
  const MotionHistory& history() const { return history_; }
  bool IsModified() const { return !history_.IsSavedMotion(motion_); }

  // Edits of the current pose and of the loop. A value outside its range
  // is refused with message 203, unless it is the one held (a value read
  // from a file stays until it is retyped). Without a pose nothing changes.
  EditResult SetPoseNumber(PoseNumber number, int value, bool speedCheck);
  EditResult SetLoopCount(int count);
  void SetBackAndForth(bool on);
  // All 20 servos of the current pose; a value outside -1500..1500 is
  // refused alone: that servo keeps its own.
  void SetServos(const ServoValues& values);
  void SetStartSynchronised(bool on);
  void SetMouthLit(bool on);
  // The current pose's LEDs, flags and any other of its values at once.
  void ReplaceCurrentPose(Pose pose);

  // Shows pose `index`; no undo step of its own. Refused when there is no
  // such pose.
  bool SelectPose(int index);

  // A copy of the current pose after it, labelled `label`, shown; refused
  // with message 136 once the motion holds `maxPose` poses.
  EditResult AddPose(std::string label, int maxPose);
  // Deletes the current pose; the motion may become empty, and then counts
  // as saved.
  void DeletePose();
  // The current pose trades places with the one before it and stays shown.
  void SwapWithPrevious();
  // `poses` after the current pose (at the start without one), the first
  // of them shown; refused with message 136 when they do not all fit.
  EditResult InsertPoses(std::vector<Pose> poses, int maxPose);

  // The start and end processing of the motion.
  void SetProcessing(std::string startSound, std::string endSound, int startWait, int endWait,
                     int startTorqueOn, int endTorqueOff);

  // A whole motion in place of this one (read from a file or the robot,
  // built by a command), `shown` the pose shown (clamped; none when empty;
  // an empty motion has no back-and-forth), under `file`, `mark` telling
  // what the file holds now. One undo step.
  void PutMotion(Motion motion, int shown, std::string file, FileMark mark);

  // The motion has been saved to `path`: that file holds it now, and
  // undoing never brings the old name back.
  void MarkSaved(const std::string& path);

  // Starts the history afresh from the motion as it stands, as saved.
  void ResetHistory();

  bool Undo();
  bool Redo();

  // The edits made while a scope lives make one undo step named `name`
  // (UTF-8), the one of the command that made them. Scopes nest; the
  // outermost names the step.
  class StepScope {
   public:
    StepScope(EditSession& session, std::string name);
    ~StepScope();
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;
    // Ends the scope now: true when it recorded a step.
    bool Close();

   private:
    EditSession& session_;
    bool open_ = true;
  };

 private:
  // Records the motion as it stands as a step named in both languages, or
  // leaves that to the open scope.
  void Record(const char* ja, const char* en);
  EditState State() const;
  void Show(const EditState& state);

  Motion motion_;
  int currentPose_ = -1;
  std::string file_;
  MotionHistory history_;
  int scopes_ = 0;
  std::string scopeName_;
};

}  // namespace kz
