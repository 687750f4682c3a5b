#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kz {

// Starts the program at `path` with `arguments` (the first
// one is the program's own name), the editor's environment and current
// folder. nullopt when it could not be started.
std::optional<int> SpawnProcess(const std::string& path, const std::vector<std::string>& arguments);

// Waits for the child `pid` on a thread of its own and reaps it when it
// ends, whenever that is, so that it never lingers as a defunct process.
// Nothing else may wait for it afterwards.
void ReapWhenEnded(int pid);

}  // namespace kz
