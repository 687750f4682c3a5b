/*
 * Adds the card options to a CLI11 command, and checks a FlashAir host given on the command line.
 */
#include "cli/card_options.h"

#include <cstdio>

#include "link/card_host.h"
#include "ui/messages.h"

namespace kz {

void AddCardOptions(CLI::App& command, std::string& folder, std::string& host) {
  AddTextOption(command, "--card", folder, "FOLDER", "the card's folder, which holds ADDON");
  AddTextOption(command, "--flashair", host, "HOST", "the FlashAir card's name or host:port");
  command.callback([&folder, &host] {
    // Equal emptiness means both options or neither were given; exactly one is required.
    if (folder.empty() == host.empty())
      throw CLI::ValidationError("needs either --card FOLDER or --flashair HOST");
  });
}

bool CommandLineHost(const char* command, const std::string& host) {
  // An empty host means --card was used, so there is nothing to check.
  if (host.empty() || IsCardHost(host)) return true;
  std::fprintf(stderr, "kzmotion-cli %s: %s\n", command,
               FormatMessage(kMsgFlashAirHostInvalid, {host}).c_str());
  return false;
}

}  // namespace kz
