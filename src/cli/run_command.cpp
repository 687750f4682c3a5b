/*
 * Adds the run command, which dry-runs a motion program or binary image without the robot and
 * prints either a timeline or JSON. The parsed words are shared between the option callbacks, the
 * validation callback and the run lambda. Problem validates the words as a whole after parsing,
 * and RunDryRunCommand then reads the file, picks where the program starts, runs it and prints.
 */
#include "cli/run_command.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "cli/motion_findings.h"
#include "commands/program_file.h"
#include "dialogs/dry_run_timeline.h"
#include "figure/findings_json.h"
#include "formats/binary_program.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "robot/binary_program_run.h"
#include "robot/dry_run_report.h"
#include "robot/program_to_run.h"

namespace kz {
namespace {

struct RunWords {
  std::string input;
  std::optional<int> posture;
  std::optional<int> word;
  bool json = false;
};

// The timeline's lines are turned into UTF-8 in pieces of about this size.
constexpr std::size_t kPrintedPiece = 64 * 1024;

void Print(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Timeline lines in UTF-8. A line whose names are no CP932 shows U+FFFD
// instead, as the JSON does, and the others stay.
void PrintUtf8(std::string_view lines) {
  // If the whole text converts, it is printed at once. Otherwise each line is converted on its
  // own, so one bad line costs only that line.
  if (const auto utf8 = Cp932ToUtf8(lines)) return Print(*utf8);
  while (!lines.empty()) {
    // Takes through the next newline, or the whole rest when none is left. For "ab\ncd", the first
    // piece is "ab\n" (end 3), then "cd" (npos clamps to size-1=1, so end is 2). A failed piece
    // becomes U+FFFD plus a newline, even if it had none.
    const std::size_t end = std::min(lines.find('\n'), lines.size() - 1) + 1;
    Print(Cp932ToUtf8(lines.substr(0, end)).value_or("\xEF\xBF\xBD\n"));
    lines.remove_prefix(end);
  }
}

int RunDryRunCommand(const std::string& settingsPath,
                     const std::shared_ptr<const RunWords>& words) {
  const bool binary = HasExtension(words->input, ".BIN");
  const auto path = CommandLinePath(words->input);
  if (!path) return kBadCommandLine;
  auto bytes = ReadProgramFile(*path);
  if (!bytes) {
    std::fprintf(stderr, "kzmotion-cli run: cannot read %s\n", words->input.c_str());
    return kFailed;
  }

  // By default the program starts at the direct-execution base. With --word on an image, base is 0
  // and the start is the offset the image's dispatch entry gives.
  ProgramToRun program{std::move(*bytes), binary, kDirectExecBase, kDirectExecBase};
  if (binary && words->word) {
    const auto start = DispatchStart(program.bytes, *words->word);
    if (!start) {
      std::fprintf(stderr, "kzmotion-cli run: %s has no motion for recognition number %d\n",
                   words->input.c_str(), *words->word);
      return kFailed;
    }
    program.base = 0;
    program.start = *start;
  }
  // Without --posture the program reads posture 0, standing.
  const DryRun run = RunProgram(program, static_cast<Posture>(words->posture.value_or(0)));

  // Printed as it is made: a run of many events is never held as one text.
  if (words->json) {
    // The JSON also carries findings from checking the run's servo timeline against the figure
    // that CheckFigure reads from the settings path.
    const std::string findings =
        FindingsJson(CheckRun(CheckFigure(settingsPath, "run"), ServoTimeline(run)));
    WriteDryRunJson(
        run, [](std::string_view piece) { Print(piece); }, findings);
  } else {
    std::string lines;
    const auto printLines = [&] {
      PrintUtf8(lines);
      lines.clear();
    };
    WriteDryRunTimeline(run, [&](std::string_view line) {
      lines += line;
      // Lines are buffered and flushed once about 64 KiB has gathered; each piece is appended
      // whole, so a flush never splits one.
      if (lines.size() >= kPrintedPiece) printLines();
    });
    // Flushes whatever is left below the threshold after the last line.
    printLines();
    if (run.error)
      std::fprintf(stderr, "kzmotion-cli run: at offset %u (0x%08x): %s\n", run.error->offset,
                   run.error->offset, DryRunErrorText(*run.error).c_str());
  }
  // A failed run still prints all it did before failing, but it exits with kFailed.
  return run.error ? kFailed : kDone;
}

// What is wrong with the words as a whole; empty when nothing.
std::string Problem(const RunWords& words) {
  const bool binary = HasExtension(words.input, ".BIN");
  // A .KZI given --word is refused with this message before the edit-data check is reached.
  if ((binary && words.posture) || (!binary && words.word))
    return "--posture is for program text, --word for .BIN images";
  // Run as a program, its poses would read as statements the robot does not
  // know.
  if (HasExtension(words.input, ".KZI")) {
    // Swaps the four-character extension, so "walk.KZI" suggests "walk.KM4".
    const std::string program = words.input.substr(0, words.input.size() - 4) + ".KM4";
    return words.input + " is edit data, not a program: write its program first " +
           "(kzmotion-cli write " + words.input + " -o " + program + "), then run that";
  }
  return "";
}

}  // namespace

void AddRunCommand(CommandLine& line) {
  const auto words = std::make_shared<RunWords>();
  CLI::App& command =
      line.Add("run",
               {{"PROGRAM.KM4 [--posture 0|1|2] [--json]", ""},
                {"IMAGE.BIN [--word N] [--json]",
                 "what the robot will do with a program, without the robot: a\n"
                 "timeline, or JSON; posture 0 standing, 1 ground, 2 chair;\n"
                 "an image runs as a new one, or from recognition number N's entry"}},
               "Runs a motion program (.KM4) or a binary image (.BIN) the way the robot\n"
               "would, without the robot, and prints what the robot does: a timeline, or\n"
               "JSON. Exit code 1 when the program fails on the robot.",
               [words](Settings settings, const GlobalOptions&) {
                 // Only the settings path is used; the global options are ignored.
                 return RunDryRunCommand(settings.path(), words);
               });
  AddFileArgument(command, "PROGRAM", words->input, "the motion program or binary image");
  AddNumberOption(command, "--posture", words->posture, 0, 2,
                  "the posture the program reads: 0 standing (the default),\n"
                  "1 seated on the ground, 2 on the charging chair");
  AddNumberOption(command, "--word", words->word, 0, 65535,
                  "start from the motion the image's entry for recognition\n"
                  "number N starts");
  command.add_flag("--json", words->json, "JSON instead of the timeline");
  // Runs after parsing, so the options are checked together; a problem is thrown as a validation
  // error.
  command.callback([words] {
    if (const std::string problem = Problem(*words); !problem.empty())
      throw CLI::ValidationError(problem);
  });
}

}  // namespace kz
