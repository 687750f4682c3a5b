/*
 * Adds convert-eyes, which rewrites every pose of a motion program in place to show the chosen
 * left and right expression patterns. The parser fills an EyeWords shared with the run lambda. The
 * run passes the path and both numbers, with the terminal prompts, to ConvertEyePatternsInFile and
 * maps its result to exit code 0 or 1.
 */
#include "cli/eye_commands.h"

#include <memory>
#include <optional>

#include "cli/exit_codes.h"
#include "commands/eye_commands.h"

namespace kz {
namespace {

constexpr int kLastPattern = 255;  // a pattern number is one byte of the eye value

struct EyeWords {
  std::string input;
  std::optional<int> left, right;
};

int RunConvertEyes(Settings settings, const GlobalOptions& options,
                   const std::shared_ptr<const EyeWords>& words) {
  const auto path = CommandLinePath(words->input);
  if (!path) return kBadCommandLine;
  CliSession session(std::move(settings), options);
  // Both numbers are required options checked to 0 to 255, so a successful parse has set them
  // before they are dereferenced here.
  return ConvertEyePatternsInFile(*path, *words->left, *words->right, session.prompts) ? kDone
                                                                                       : kFailed;
}

}  // namespace

void AddEyeCommands(CommandLine& line) {
  const auto words = std::make_shared<EyeWords>();
  CLI::App& command =
      line.Add("convert-eyes",
               {{"PROGRAM.KM4 --left N --right N",
                 "show expression patterns N (0-255) on every pose's eyes (in place)"}},
               "Has every pose of a motion program show an expression pattern on each eye,\n"
               "in place.",
               [words](Settings settings, const GlobalOptions& options) {
                 return RunConvertEyes(std::move(settings), options, words);
               });
  AddFileArgument(command, "PROGRAM.KM4", words->input, "the motion program");
  // Anything outside the range is refused at parse time; --left 256, for example, exits with 2
  // before any file is opened.
  AddNumberOption(command, "--left", words->left, 0, kLastPattern,
                  "the left eye's pattern, 0 to 255")
      ->required();
  AddNumberOption(command, "--right", words->right, 0, kLastPattern,
                  "the right eye's pattern, 0 to 255")
      ->required();
}

}  // namespace kz
