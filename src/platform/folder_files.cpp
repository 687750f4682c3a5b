/*
 * Lists a folder's regular files and removes single files; a file that is already missing counts
 * as removed.
 */
#include "platform/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/file_io.h"

namespace kz {

std::vector<std::string> RegularFileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  const auto native = NativePath(folder);
  if (!native) return names;
  DIR* listing = ::opendir(native->c_str());
  if (!listing) return names;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    struct stat info {};
    // Checked against the open listing without following links, so a link to a regular file is
    // left out, as is an entry that vanishes before the check.
    if (::fstatat(::dirfd(listing), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode))
      continue;
    names.push_back(name);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

bool RemoveFile(const std::string& path) {
  const auto native = NativePath(path);
  if (!native) return false;
  // ENOENT counts as success, since the file is gone either way.
  return ::unlink(native->c_str()) == 0 || errno == ENOENT;
}

}  // namespace kz
