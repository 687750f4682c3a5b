#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/motion.h"
#include "platform/file_lock.h"

namespace kz {

class OwnFolder;

// The recovery files of the editor: while a motion is modified, the window
// writes it every few seconds as edit data under the user's state folder,
// never over the user's own file. A small text beside it (the note) names
// the motion's own file and when it was written. Each editor holds a lock
// on its own recovery file, so that a running editor's file is never taken
// for one left behind by an editor that crashed or was killed.
//
// Unsaved motions are private: the folder is the user's alone (mode 0700),
// its files are made 0600 and written by name, never through a link found
// there. The editor touches only what it made: files named as it names
// them that are regular files of the user's own, beside a note of its form.

// $XDG_STATE_HOME/KZMotion (else ~/.local/state/KZMotion); nullopt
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

  // Replaces the recovery file with `motion` atomically, then its note
  // naming `originalPath` (empty for a motion without a file; left
  // out when it holds a line break, which the note's lines cannot keep, or
  // is longer than any path).
  bool Write(const Motion& motion, const std::string& originalPath);
  // Removes the recovery file and its note, when there are any.
  void Discard();
  // Whether a recovery file of this editor stands.
  bool written() const { return written_; }
  // The recovery file's path; empty before the first write.
  std::string path() const;

 private:
  bool TakeFreeName(OwnFolder& folder);
  void LetGoOfName();

  std::string folder_;
  std::string base_;  // the name without extension, "recovery-N"
  std::unique_ptr<FileLock> lock_;
  bool written_ = false;
  // What the file holds: an unchanged motion is not written again.
  Motion writtenMotion_;
  std::string writtenOriginal_;
};

// A motion an editor that ended without closing left behind: its recovery
// file and the note beside it. Nothing of it is held open.
struct Leftover {
  std::string base;          // the name in the folder without extension
  std::string originalPath;  // empty when the motion had no file
  std::string savedAt;       // local time, as written
};

// Held while one editor asks about the leftovers, so that two editors
// starting at once do not both offer them. Null when there is nothing to
// ask about now: no folder yet, or another editor is asking.
std::unique_ptr<FileLock> LockLeftovers(const std::string& folder);

// The leftovers in `folder` that no running editor holds, newest first.
// Only what the editor made counts: a note named as the editor names it, a
// regular file of the user's own of the note's form and size, beside a
// recovery file.
std::vector<Leftover> FindLeftovers(const std::string& folder);

// Why a leftover's motion cannot be restored.
enum class LeftoverFault {
  kUnreadable,    // missing, a link, a special file, or unreadable
  kNotOwn,        // another user's file
  kTooLarge,      // longer than any edit data
  kTooManyPoses,  // more poses than the settings allow
  kNotEditData,
};

// The path of a leftover's recovery file, for the user.
std::string LeftoverMotionPath(const std::string& folder, const Leftover& leftover);

// The motion a leftover holds, or why it cannot be had; its files stay.
std::variant<Motion, LeftoverFault> ReadLeftover(const std::string& folder,
                                                 const Leftover& leftover, int maxPose);

// Removes the leftover's files that the editor made; true when its note is
// gone, so that it is not offered again.
bool DiscardLeftover(const std::string& folder, const Leftover& leftover);

}  // namespace kz
