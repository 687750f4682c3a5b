#pragma once

#include <memory>
#include <string>

namespace kz {

// An advisory lock (flock) on a file, held while the object lives and let go
// by the system when the process ends however it ends: it tells the files
// of a running editor from those a crashed or killed one left behind.
class FileLock {
 public:
  // Locks the file at `path`, creating it when missing; null when
  // another holder (another process, or another lock in this one) has it or
  // the file cannot be opened.
  static std::unique_ptr<FileLock> TryLock(const std::string& path);
  ~FileLock();

  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  explicit FileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace kz
