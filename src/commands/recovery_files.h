#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/motion.h"
#include "platform/file_lock.h"

namespace kz {

// The recovery files of the editor: while a motion is modified, the window
// writes it every few seconds as edit data under the user's state folder,
// never over the user's own file. A small text beside it (the sidecar)
// names the motion's own file and when it was written. Each editor holds a
// lock on its own recovery file, so that a running editor's file is never
// taken for one left behind by an editor that crashed or was killed.

// $XDG_STATE_HOME/KZMotion (else ~/.local/state/KZMotion), CP932; nullopt
// when there is no such place.
std::optional<std::string> RecoveryFolder();

// One editor's recovery file, in `folder`. Made at its first write; the
// object going away leaves a written one (as a crash would) to be offered
// at the next start; Discard removes it.
class RecoveryFile {
 public:
  explicit RecoveryFile(std::string folder) : folder_(std::move(folder)) {}
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  // Replaces the recovery file with `motion` atomically, then its sidecar
  // naming `originalPath` (CP932, empty for a motion without a file; left
  // out when it holds a line break, which the sidecar's lines cannot keep).
  bool Write(const Motion& motion, const std::string& originalPath);
  // Removes the recovery file and its sidecar, when there are any.
  void Discard();
  bool written() const { return written_; }
  // The recovery file's path (CP932); empty before the first write.
  std::string path() const;

 private:
  bool TakeFreeName();

  std::string folder_;
  std::string base_;  // folder and name without extension
  std::unique_ptr<FileLock> lock_;
  bool written_ = false;
  // What the file holds: an unchanged motion is not written again.
  Motion writtenMotion_;
  std::string writtenOriginal_;
};

// A recovery file that no running editor holds. Its finder holds its lock
// until it is restored or discarded, so that two editors starting at once
// do not both offer it.
struct AbandonedRecovery {
  std::string base;
  std::string originalPath;  // CP932; empty when the motion had no file
  std::string savedAt;       // local time, as written
  std::unique_ptr<FileLock> lock;

  // The motion it holds; nullopt when it cannot be read as edit data.
  std::optional<Motion> Read(int maxPose) const;
  // Removes its files and lets go of it.
  void Discard();
};

// The abandoned recovery files in `folder`, oldest name first.
std::vector<AbandonedRecovery> FindAbandonedRecoveries(const std::string& folder);

}  // namespace kz
