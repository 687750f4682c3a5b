#include "fakes/cli_run.h"

namespace kz::testing {

const char* const kCliPath = KZ_CLI_PATH;

ProcessRun RunCli(const CliOptions& options, const std::string& arguments) {
  std::string commandLine;
  if (!options.prefix.empty()) commandLine += options.prefix + " ";
  commandLine += kCliPath;
  if (!options.settings.empty()) commandLine += " --settings " + options.settings;
  if (!options.setup.empty()) commandLine += " --setup " + options.setup;
  return RunCommandLine(commandLine + " " + arguments);
}

}  // namespace kz::testing
