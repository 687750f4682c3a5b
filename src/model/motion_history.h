#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "model/motion.h"

namespace kz {

// What one undo step gives back: the motion, the pose that was shown, and
// the file the motion belongs to (opening a file changes it; undoing the
// opening must not leave the old motion under the new file's name).
struct EditState {
  Motion motion;
  int currentPose = -1;
  std::string file;  // path of the motion's own file; empty when none
};

// The undo history of one editing session: a bounded line of whole-motion
// snapshots. Snapshots rather than commands: every step, from a typed value
// to reading a program, is then recorded the same way after the command has
// run, no command needs an inverse, and undoing gives back an equal Motion
// by construction. A motion of the default 180 poses is about 20 KB, so the
// step bound is what applies in practice; the byte bound only bites for
// motions with thousands of poses (MAX_POSE raised by hand).
class MotionHistory {
 public:
  static constexpr std::size_t kMaxSteps = 1000;
  static constexpr std::size_t kMaxBytes = std::size_t{96} << 20;

  // Forgets every step; `base` is where the history starts and what is saved.
  void Reset(EditState base);

  const EditState& present() const { return entries_[present_].state; }

  // Adds a step named `name` (UTF-8: names are shown in the window only, and
  // some, such as "右足↔左足", have no CP932 form) leading to `after`, dropping the steps that
  // could have been redone. Nothing is recorded when the motion and its
  // file are unchanged; a new shown pose alone replaces the present's.
  // True when a step was added.
  bool Record(std::string name, EditState after);

  bool CanUndo() const { return present_ > 0; }
  bool CanRedo() const { return present_ + 1 < entries_.size(); }
  // The name of the step Undo or Redo would take back or do again; empty
  // when there is none.
  std::string UndoName() const;
  std::string RedoName() const;
  // Moves one step back or on and returns the state to show; null when
  // there is no such step.
  const EditState* Undo();
  const EditState* Redo();

  // The motion that lived in file `from` now lives in `to` (saved under
  // another name): undoing must not bring the old name back.
  void RenameFile(const std::string& from, const std::string& to);

  // The present motion is what its file now holds.
  void MarkSaved() { saved_ = present().motion; }
  // `motion` is what the file holds; none when the file holds no motion
  // the session has (a restored motion, values corrected on reading).
  void MarkSaved(const Motion& motion) { saved_ = motion; }
  void ForgetSaved() { saved_.reset(); }
  // Whether the present motion is the one last saved (or the base).
  bool IsSaved() const { return saved_ && *saved_ == present().motion; }
  // Whether `motion` is the one last saved.
  bool IsSavedMotion(const Motion& motion) const { return saved_ && *saved_ == motion; }

  std::size_t stepCount() const { return entries_.size() - 1; }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Entry {
    std::string name;  // of the step that led here; empty for the base
    EditState state;
    std::size_t bytes = 0;
  };
  void DropOldest();

  std::deque<Entry> entries_{Entry{}};
  std::size_t present_ = 0;
  std::size_t bytes_ = 0;
  std::optional<Motion> saved_ = Motion{};
};

// About how much memory a snapshot of `state` holds.
std::size_t SnapshotBytes(const EditState& state);

}  // namespace kz
