#pragma once

#include <string>

namespace kz {

// The system's temporary folder: $TMPDIR when it is set and not empty,
// else /tmp, with its final separator. The file system's own bytes, as the
// environment gives them: the simulator and the editor name the socket by
// them alike.
std::string TemporaryFolder();

}  // namespace kz
