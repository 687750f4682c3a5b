#pragma once

#include <string>
#include <vector>

namespace kz {

// The names of the regular files in `folder`, sorted, as the file system
// has them. Empty when the folder cannot be read.
std::vector<std::string> RegularFileNamesIn(const std::string& folder);

// Removes the file at `path`; true when it is gone, also when it
// was never there.
bool RemoveFile(const std::string& path);

}  // namespace kz
