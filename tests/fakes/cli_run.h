#pragma once

#include <string>

#include "fakes/process_run.h"

namespace kz::testing {

// The kzmotion-cli built with the tests.
extern const char* const kCliPath;

// What comes before the command on kzmotion-cli's command line. Paths go in
// as they are, unquoted, as the tests' folders need no quoting.
struct CliOptions {
  std::string settings{};  // --settings; left out when empty
  std::string setup{};     // --setup; left out when empty
  std::string prefix{};    // before the program, for the shell: "timeout 20", "TMPDIR=..."
};

// Runs kzmotion-cli with `options` and then `arguments` through the shell.
ProcessRun RunCli(const CliOptions& options, const std::string& arguments);

// `output` without the lines that warn of what the physical check found,
// for tests of what a command does regardless.
std::string WithoutFindingWarnings(const std::string& output);

}  // namespace kz::testing
