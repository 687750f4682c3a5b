#pragma once

#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/prompts.h"

namespace kz {

// What a command needs of its user where there may be no window: messages
// and dialogs. The command-line tool has these and no controls, so the
// commands it runs take this and values, never a window.
struct CommandUi {
  Prompts& prompts;
  Dialogs& dialogs;
};

// Everything an operation needs of the main editor window.
struct EditorUi {
  Controls& controls;
  Prompts& prompts;
  Dialogs& dialogs;

  // The window hands its user on to the commands that need no window.
  operator CommandUi() const { return CommandUi{prompts, dialogs}; }
};

}  // namespace kz
