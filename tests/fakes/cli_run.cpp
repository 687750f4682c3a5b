/*
 * Builds the kzmotion-cli command line in the order prefix, program, --settings, --setup, then the
 * arguments, and runs it through the shell; it also strips the physical-check warning lines from
 * output.
 */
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

std::string WithoutFindingWarnings(const std::string& output) {
  std::string kept;
  std::size_t at = 0;
  while (at < output.size()) {
    // Each line runs through its newline, or to the end of output when the last line has none, so
    // no trailing text is dropped.
    const std::size_t end = std::min(output.find('\n', at), output.size() - 1) + 1;
    const std::string line = output.substr(at, end - at);
    if (!(line.starts_with("kzmotion-cli ") && line.find(": warning: ") != std::string::npos))
      kept += line;
    at = end;
  }
  return kept;
}

}  // namespace kz::testing
