/*
 * Byte-level helpers that split slash-separated paths at kPathSeparator, join them, and test a
 * path's tail for an extension without regard to case. They never touch the file system.
 */
#include "platform/paths.h"

#include <algorithm>
#include <cctype>

namespace kz {

std::string FolderOf(std::string_view path) {
  const auto cut = path.rfind(kPathSeparator);
  // The cut keeps the separator: "a/b.txt" gives "a/", and "b.txt" gives "".
  return cut == std::string_view::npos ? std::string() : std::string(path.substr(0, cut + 1));
}

std::string FileNameOf(std::string_view path) {
  const auto cut = path.rfind(kPathSeparator);
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

bool HasExtension(std::string_view path, std::string_view extension) {
  if (path.size() < extension.size()) return false;
  return std::equal(
      extension.begin(), extension.end(), path.end() - extension.size(),
      [](char upper, char c) { return upper == std::toupper(static_cast<unsigned char>(c)); });
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  // An empty folder yields the name alone, and an empty name yields the folder with a trailing
  // separator.
  if (!joined.empty() && joined.back() != kPathSeparator) joined += kPathSeparator;
  joined += name;
  return joined;
}

}  // namespace kz
