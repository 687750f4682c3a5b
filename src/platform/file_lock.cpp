/*
 * Opens or creates the file with mode 0600 and takes a non-blocking exclusive flock; the object
 * owns the descriptor, and closing it releases the lock.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/file_io.h"

namespace kz {

std::unique_ptr<FileLock> FileLock::TryLock(const std::string& path) {
  const auto native = NativePath(path);
  if (!native) return nullptr;
  // O_NOFOLLOW makes a symbolic link at the path fail to open.
  const int fd = ::open(native->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return nullptr;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() { ::close(fd_); }

}  // namespace kz
