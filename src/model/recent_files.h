#pragma once

#include <string>
#include <vector>

#include "model/settings.h"

namespace kz {

// The motions opened or saved last (paths), newest first, as the
// settings file keeps them; empty entries are left out.
std::vector<std::string> ReadRecentFiles(const Settings& settings);

// Puts `path` first, once, keeping at most as many as the settings hold;
// the file is rewritten once for all of them.
void RememberRecentFile(Settings& settings, const std::string& path);

}  // namespace kz
