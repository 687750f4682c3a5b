#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/console_ui.h"
#include "link/link_session.h"
#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// The options every command takes, before the command's name. Paths are
// UTF-8, as the command line gives them.
struct GlobalOptions {
  std::optional<std::string> settingsPath;
  std::optional<std::string> setupPath;
  bool yes = false;
};

// One command's editing session without a window: a document on the
// settings the tool read (read-only), and a user on the terminal. Messages
// go to `messages`.
class CliSession {
 public:
  CliSession(Settings settings, const GlobalOptions& options, std::FILE* messages = stdout);

  MotionDocument document;
  // The robot link of this run: a send leaves its pose on the card.
  LinkSession link;
  ConsolePrompts prompts;
  PresetDialogs dialogs;
  CommandUi ui{prompts, dialogs};
};

// A path from the command line, taken as it is; nullopt, after saying why on
// standard error, when it holds a NUL character no file name can hold.
std::optional<std::string> CommandLinePath(const std::string& path);

}  // namespace kz
