#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kz {

// How a path is taken on the way to the root of its file system.
enum class RootLookup {
  // The path must exist and its links are resolved: the root is that of
  // the file system the path really lies on. Empty for a missing path.
  kResolved,
  // The path as written (made absolute and lexically normal, links left
  // alone), from its nearest existing folder: missing trailing parts are
  // skipped, and the root is a leading part of the path, so that what
  // follows it names the file from the root.
  kAsWritten,
};

// The root of the file system that holds `path`: the
// highest folder above it on the same device, with its final separator.
// Empty when the path cannot be examined.
std::string FileSystemRootOf(std::string_view path, RootLookup lookup = RootLookup::kResolved);

// How the card drive's root is found; tests put the card anywhere.
using MountPointFinder = std::function<std::string(std::string_view path)>;

}  // namespace kz
