/*
 * Makes a uniquely named folder under a parent with mkdtemp, and on destruction deletes the
 * entries in it and then the folder. native_ holds the made path for the system calls. path_ holds
 * the same path with a trailing separator and stays empty when nothing was made.
 */
#include "platform/private_folder.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace kz {

PrivateFolder::PrivateFolder(const std::string& parent) {
  const auto native = NativePath(JoinPath(parent, "KZMotion-XXXXXX"));
  if (!native) return;
  std::string made = *native;
  // mkdtemp rewrites the XXXXXX in place, so `made` then names the real folder.
  if (::mkdtemp(made.data()) == nullptr) return;
  native_ = made;
  path_ = JoinPath(made, "");
}

PrivateFolder::~PrivateFolder() {
  if (native_.empty()) return;
  // Only files are ever put here; nobody else can have added anything.
  if (DIR* folder = ::opendir(native_.c_str())) {
    while (const dirent* entry = ::readdir(folder)) {
      // readdir also lists these two entries, and they must not be unlinked.
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
  }
  ::rmdir(native_.c_str());
}

}  // namespace kz
