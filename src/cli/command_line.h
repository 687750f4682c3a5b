#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_session.h"

namespace kz {

// One way to call a command, as the help lists it: the words after the
// command's name, and what it does (empty when the next form's line says it;
// '\n' breaks a long one).
struct CommandForm {
  std::string synopsis;
  std::string summary;
};

// Runs a command on the settings read at start; returns the exit code.
using CommandRun = std::function<int(Settings settings, const GlobalOptions&)>;

// kzmotion-cli's command line: the general options, then one command with
// its own arguments and options. An unknown command or option, a missing
// argument and a value out of range are named on standard error with the
// command's usage; `--help` works after any command.
class CommandLine {
 public:
  CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // A new command; its arguments and options go on the returned app. Checks
  // of its words as a whole go in the app's callback, which throws
  // CLI::ValidationError saying what is wrong.
  CLI::App& Add(const std::string& name, std::vector<CommandForm> forms,
                const std::string& description, CommandRun run);

  // What the command line asks for: the command to run, or (run empty) the
  // exit code after --help, --version or a refused command line.
  struct Parsed {
    CommandRun run;
    GlobalOptions options;
    int exitCode = 0;
  };
  Parsed Parse(int argc, const char* const* argv);

 private:
  friend class CommandHelp;

  struct Command {
    const CLI::App* app;
    std::vector<CommandForm> forms;
    CommandRun run;
  };

  const Command* Chosen() const;
  int Refuse(const CLI::ParseError& error) const;

  CLI::App tool_;
  std::vector<Command> commands_;
  std::string settingsPath_, setupPath_;
  CLI::Option* settingsOption_;
  CLI::Option* setupOption_;
  bool yes_ = false;
};

// A file the command takes, named `name` in the help.
CLI::Option* AddFileArgument(CLI::App& command, const std::string& name, std::string& path,
                             const std::string& description);

// An option with a value, kept as typed.
CLI::Option* AddTextOption(CLI::App& command, const std::string& name, std::string& value,
                           const std::string& valueName, const std::string& description);

// An option whose value `take` checks and keeps: false refuses the command
// line with `refusal`, which says what the option takes.
CLI::Option* AddCheckedOption(CLI::App& command, const std::string& name,
                              const std::string& valueName, const std::string& description,
                              std::function<bool(const std::string&)> take,
                              const std::string& refusal);

// A whole decimal number from `lowest` to `highest`; another value is refused
// naming the range.
CLI::Option* AddNumberOption(CLI::App& command, const std::string& name, std::optional<int>& value,
                             int lowest, int highest, const std::string& description);

}  // namespace kz
