#pragma once

#include <string>

#include "ui/dialogs.h"

namespace kz {

// The file dialog that picks the card's REMOTE.LOG, starting at `initialName`.
FileDialogRequest RemoteFileRequest(const std::string& initialName);

}  // namespace kz
