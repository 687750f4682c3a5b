// kzmotion-cli: the editor's operations without a window.
#include <cstdio>

#include "cli/check_command.h"
#include "cli/command_line.h"
#include "cli/exec_commands.h"
#include "cli/exit_codes.h"
#include "cli/eye_commands.h"
#include "cli/jump_commands.h"
#include "cli/link_commands.h"
#include "cli/log_commands.h"
#include "cli/motion_commands.h"
#include "cli/preview_command.h"
#include "cli/run_command.h"
#include "model/language_setting.h"
#include "model/settings_location.h"

int main(int argc, char** argv) {
  // In the order --help lists them.
  kz::CommandLine line;
  kz::AddMotionCommands(line);
  kz::AddLinkCommands(line);
  kz::AddJumpCommands(line);
  kz::AddEyeCommands(line);
  kz::AddExecCommand(line);
  kz::AddImportLogsCommand(line);
  kz::AddRunCommand(line);
  kz::AddPreviewCommand(line);
  kz::AddCheckCommand(line);
  // When the parse leaves nothing to run, its exit code is returned before any settings file is
  // looked for.
  const kz::CommandLine::Parsed parsed = line.Parse(argc, argv);
  if (!parsed.run) return parsed.exitCode;

  // A settings path from the global options is passed on; no place found ends the run with exit 1.
  const auto settingsPath = kz::LocateSettingsFile(parsed.options.settingsPath);
  if (!settingsPath) {
    std::fputs("kzmotion-cli: no place for the settings file KZMotion.ini was found\n", stderr);
    return kz::kFailed;
  }
  if (!kz::IsUsableSettingsFile(*settingsPath)) {
    std::fprintf(stderr, "kzmotion-cli: %s\n", kz::UnusableSettingsFileText(*settingsPath).c_str());
    return kz::kFailed;
  }
  // Read once, here, and only read: the tool never changes the settings.
  kz::Settings settings(*settingsPath, true);
  // Set before the command runs, so the messages it prints are in the language the settings name.
  kz::SetLanguage(kz::SettingsLanguage(settings));
  // The command takes over the settings, and its result is the process's exit code.
  return parsed.run(std::move(settings), parsed.options);
}
