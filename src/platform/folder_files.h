#pragma once

#include <string>
#include <vector>

namespace kz {

// The names (CP932) of the regular files in `folder` (CP932), sorted; names
// that have no CP932 form are left out. Empty when the folder cannot be read.
std::vector<std::string> RegularFileNamesIn(const std::string& folder);

// Removes the file at `path` (CP932); true when it is gone, also when it
// was never there.
bool RemoveFile(const std::string& path);

}  // namespace kz
