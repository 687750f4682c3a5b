#pragma once

#include <string>

#include "cli/command_line.h"

namespace kz {

// The options that name the robot's card: --card FOLDER, the folder that
// holds ADDON, and --flashair HOST, a FlashAir card over Wi-Fi; one of them
// is needed. They take the command's callback.
void AddCardOptions(CLI::App& command, std::string& folder, std::string& host);

// Whether `host` from the command line can name a FlashAir card (an empty
// one names none); says why not on standard error, in the editor's
// language, as `kzmotion-cli COMMAND: ...`.
bool CommandLineHost(const char* command, const std::string& host);

}  // namespace kz
