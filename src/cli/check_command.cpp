/*
 * Adds the check command, which turns the file on the command line into a dry run of the robot's
 * program and checks that run's servo timeline against the figure. The findings are printed as
 * lines or as JSON. RunOf picks how the file is run from its extension. RunCheck makes a session
 * whose messages go to standard error, so standard output holds only the result, and maps the
 * outcome to an exit code. The typed words sit in a CheckWords that the parser fills and the run
 * reads once parsing is over.
 */
#include "cli/check_command.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_session.h"
#include "cli/exit_codes.h"
#include "cli/motion_findings.h"
#include "commands/motion_file_commands.h"
#include "commands/program_file.h"
#include "figure/findings_json.h"
#include "platform/paths.h"

namespace kz {
namespace {

// Shared through a pointer held by both lambdas: the parser writes it during Parse, and RunCheck
// reads it after the parse has finished.
struct CheckWords {
  std::string input;
  std::optional<int> posture;
  bool json = false;
};

// The dry run of the file: a program or image as the robot runs it, an
// edit-data file as the program the editor writes for it.
std::optional<DryRun> RunOf(CliSession& session, const CheckWords& words, const std::string& path) {
  // AddNumberOption keeps --posture within 0 to 2, so the cast yields one of the three postures.
  // Without the option the value stays nullopt and the choice is left to the callee.
  const std::optional<Posture> posture =
      words.posture ? std::optional(static_cast<Posture>(*words.posture)) : std::nullopt;
  if (HasExtension(words.input, ".KZI")) {
    // Pictures and checks are made from local files, never over Wi-Fi.
    session.document.useFlashAir = false;
    // Loading comes first: the next two calls take the session whose document this load fills.
    if (!LoadMotionFile(session.document, session.ui, path)) return std::nullopt;
    LoadCheckStandardValues(session, "check");
    return MotionRun(session, posture, "check");
  }
  // A .BIN file is read as an image and any other file as program text. Without --posture the
  // program reads the standing posture.
  auto run =
      ProgramFileRun(path, HasExtension(words.input, ".BIN"), posture.value_or(Posture::kStanding));
  if (!run) std::fprintf(stderr, "kzmotion-cli check: cannot read %s\n", words.input.c_str());
  return run;
}

int RunCheck(Settings settings, const GlobalOptions& options,
             const std::shared_ptr<const CheckWords>& words) {
  const auto path = CommandLinePath(words->input);
  // A path with a NUL character is a bad command line, so the exit code is 2.
  if (!path) return kBadCommandLine;
  // Messages would spoil the JSON on standard output.
  CliSession session(std::move(settings), options, stderr);
  const auto run = RunOf(session, *words, *path);
  // Exit code 1; the load or read has already said why on standard error.
  if (!run) return kFailed;
  // What ran before a failure is still checked.
  if (run->error)
    std::fprintf(stderr,
                 "kzmotion-cli check: the program fails its dry run at offset %u (0x%08x): %s\n",
                 run->error->offset, run->error->offset, DryRunErrorText(*run->error).c_str());
  const auto findings =
      CheckRun(CheckFigure(session.document.settings().path(), "check"), ServoTimeline(*run));
  if (words->json) {
    // The findings array is wrapped in one object ending in a newline and written as built, with
    // nothing else on standard output.
    const std::string json = "{\"findings\": " + FindingsJson(findings) + "}\n";
    std::fwrite(json.data(), 1, json.size(), stdout);
  } else if (findings.empty()) {
    std::puts("no findings: the robot should stand");
  } else {
    for (const PhysicalFinding& finding : findings) std::puts(FindingLine(finding).c_str());
  }
  // A failed dry run alone still fails the command. For example, no findings and an error at
  // offset 0x10 give exit code 1.
  return findings.empty() && !run->error ? kDone : kFailed;
}

}  // namespace

void AddCheckCommand(CommandLine& line) {
  const auto words = std::make_shared<CheckWords>();
  CLI::App& command =
      line.Add("check",
               {{"MOTION.KZI|PROGRAM.KM4|IMAGE.BIN [--posture 0|1|2] [--json]",
                 "whether the robot will stand through the motion: balance,\n"
                 "solids run into each other, servo limits and speeds"}},
               "Runs the motion the way the robot would, 60 moments a second, and says\n"
               "where the robot may fall (its centre of mass or zero-moment point outside\n"
               "its feet), run a limb into itself, turn a servo past its range or ask it\n"
               "to turn faster than it can. The figure is kazo_figure.txt beside the\n"
               "settings when there is one. Exit code 0 when nothing is found, 1 when\n"
               "something is (or the file cannot be checked), 2 for a bad command line.",
               [words](Settings settings, const GlobalOptions& options) {
                 return RunCheck(std::move(settings), options, words);
               });
  AddFileArgument(command, "FILE", words->input, "the edit-data file, motion program or image");
  // 0 to 2 is also the range that the cast in RunOf relies on.
  AddNumberOption(command, "--posture", words->posture, 0, 2,
                  "the posture the program reads: 0 standing (the default),\n"
                  "1 seated on the ground, 2 on the charging chair; an\n"
                  "edit-data file is then checked as its per-posture program");
  command.add_flag("--json", words->json, "the findings as JSON");
  // The callback runs once every word is parsed, so it sees both the file and --posture. Its
  // ValidationError is a parse error, which Refuse turns into exit code 2.
  command.callback([words] {
    if (HasExtension(words->input, ".BIN") && words->posture)
      throw CLI::ValidationError("--posture is for program text and edit-data files");
  });
}

}  // namespace kz
