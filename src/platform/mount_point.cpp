#include "platform/mount_point.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>

#include "platform/file_io.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// The path to start from and its device; nullopt when there is none.
std::optional<fs::path> Resolved(const std::string& native, dev_t& device) {
  if (native.empty()) return std::nullopt;
  std::error_code error;
  const fs::path at = fs::canonical(native, error);
  struct stat info {};
  if (error || ::stat(at.c_str(), &info) != 0) return std::nullopt;
  device = info.st_dev;
  return at;
}

// The nearest existing folder of the path as written: the file itself
// need not exist.
std::optional<fs::path> AsWritten(const std::string& native, dev_t& device) {
  std::error_code error;
  fs::path at = fs::absolute(native, error).lexically_normal();
  if (error) return std::nullopt;
  struct stat info {};
  while (::stat(at.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    if (at.parent_path() == at) return std::nullopt;
    at = at.parent_path();
  }
  device = info.st_dev;
  return at;
}

}  // namespace

std::string FileSystemRootOf(std::string_view path, RootLookup lookup) {
  const auto native = NativePath(path);
  if (!native) return {};
  dev_t device = 0;
  auto start =
      lookup == RootLookup::kResolved ? Resolved(*native, device) : AsWritten(*native, device);
  if (!start) return {};
  fs::path current = std::move(*start);
  // Climb while the parent still lies on the same device; the first folder
  // whose parent does not (or the file system's root) is the mount point.
  while (current.has_parent_path() && current.parent_path() != current) {
    const fs::path parent = current.parent_path();
    struct stat parentInfo {};
    if (::stat(parent.c_str(), &parentInfo) != 0 || parentInfo.st_dev != device) break;
    current = parent;
  }
  const std::string text = current.string();
  return text.ends_with('/') ? text : text + '/';
}

}  // namespace kz
