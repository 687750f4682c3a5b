/*
 * Keeps the undo line as a deque of snapshots plus an index for the present. Record drops the redo
 * tail, appends the new snapshot, then drops the oldest steps while over the step or byte bound.
 * Undo and Redo only move the index. bytes_ always equals the sum of the entries' estimates.
 */
#include "model/motion_history.h"

#include <utility>

namespace kz {

std::size_t SnapshotBytes(const EditState& state) {
  // An estimate: fixed struct sizes plus string lengths, ignoring spare capacity and container
  // overhead.
  std::size_t bytes = sizeof(EditState) + state.file.size() + state.motion.startSound.size() +
                      state.motion.endSound.size();
  for (const Pose& pose : state.motion.poses) bytes += sizeof(Pose) + pose.label.size();
  return bytes;
}

void MotionHistory::Reset(EditState base) {
  entries_.clear();
  const std::size_t size = SnapshotBytes(base);
  entries_.push_back(Entry{std::string(), std::move(base), size});
  present_ = 0;
  bytes_ = size;
  MarkSaved();
}

bool MotionHistory::Record(std::string name, EditState after) {
  Entry& now = entries_[present_];
  // With the same motion and file only the shown pose is refreshed, so moving between poses adds
  // no step.
  if (after.motion == now.state.motion && after.file == now.state.file) {
    now.state.currentPose = after.currentPose;
    return false;
  }
  while (CanRedo()) {
    bytes_ -= entries_.back().bytes;
    entries_.pop_back();
  }
  const std::size_t size = SnapshotBytes(after);
  entries_.push_back(Entry{std::move(name), std::move(after), size});
  bytes_ += size;
  present_ = entries_.size() - 1;
  // The present state always stays, however large it is.
  while (present_ > 0 && (stepCount() > kMaxSteps || bytes_ > kMaxBytes)) DropOldest();
  return true;
}

void MotionHistory::DropOldest() {
  bytes_ -= entries_.front().bytes;
  entries_.pop_front();
  entries_.front().name.clear();  // the new base is reached by no step
  // Keeps present_ on the same entry after the front is removed.
  --present_;
}

void MotionHistory::RenameFile(const std::string& from, const std::string& to) {
  for (Entry& entry : entries_)
    if (entry.state.file == from) entry.state.file = to;
}

std::string MotionHistory::UndoName() const {
  return CanUndo() ? entries_[present_].name : std::string();
}

std::string MotionHistory::RedoName() const {
  return CanRedo() ? entries_[present_ + 1].name : std::string();
}

const EditState* MotionHistory::Undo() {
  if (!CanUndo()) return nullptr;
  --present_;
  return &present();
}

const EditState* MotionHistory::Redo() {
  if (!CanRedo()) return nullptr;
  ++present_;
  return &present();
}

}  // namespace kz
