/*
 * Adds the exec command, which points the document at a card folder or FlashAir host and has the
 * robot run a program at once. The document's model picks the route: model 2 loads an edit-data
 * file and sends its motion, and any other model sends the program text file as it is. Either way
 * the motion is checked first and its findings are printed as warnings, without stopping the run.
 */
#include "cli/exec_commands.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "cli/card_options.h"
#include "cli/exit_codes.h"
#include "cli/motion_findings.h"
#include "commands/direct_execute_commands.h"
#include "commands/motion_file_commands.h"
#include "formats/records.h"
#include "link/direct_execute.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "ui/messages.h"

namespace kz {
namespace {

struct ExecWords {
  std::string input;
  std::string card;
  std::string host;
  std::optional<int> model;
};

int RunExec(Settings settings, const GlobalOptions& options,
            const std::shared_ptr<const ExecWords>& words) {
  // The host is checked before anything is read, so a bad host fails fast with exit code 2.
  if (!CommandLineHost("exec", words->host)) return kBadCommandLine;
  const auto input = CommandLinePath(words->input);
  if (!input) return kBadCommandLine;
  CliSession session(std::move(settings), options);
  MotionDocument& document = session.document;
  // --model replaces, for this run, the model the document took from the settings.
  if (words->model) document.kazoModel = *words->model;

  // A non-empty host is used and the card folder is then not looked at.
  if (!words->host.empty()) {
    document.useFlashAir = true;
    document.flashAirHost = words->host;
  } else {
    const auto card = CommandLinePath(words->card);
    if (!card) return kBadCommandLine;
    document.useFlashAir = false;
    document.cardFolder = JoinPath(*card, "");  // with its final separator
    // The robot's command file lives in ADDON; without it nothing would run.
    if (!FolderExists(document.cardFolder + kAddonFolderName)) {
      session.prompts.ShowMessage(kMsgRemoteFolderMissing, BoxKind::kExclamation);
      return kFailed;
    }
  }

  // The findings only warn: the robot runs the program as it is.
  if (document.kazoModel == 2) {
    if (!LoadMotionFile(document, session.ui, *input)) return kFailed;
    WarnAboutFindings("exec", MotionFindings(session, "exec"));
    if (!DirectExecuteMotion(document, session.ui, session.link)) return kFailed;
  } else {
    // If the program cannot be dry-run, no findings are printed and it is still sent.
    if (const auto run = ProgramFileRun(*input, false, Posture::kStanding))
      WarnAboutFindings("exec", CheckRun(CheckFigure(session.document.settings().path(), "exec"),
                                         ServoTimeline(*run)));
    if (!DirectExecuteProgram(document, session.ui, session.link, *input)) return kFailed;
  }
  // The typed file name is printed only once the program has been handed to the robot.
  std::printf("executing %s\n", words->input.c_str());
  return kDone;
}

}  // namespace

void AddExecCommand(CommandLine& line) {
  const auto words = std::make_shared<ExecWords>();
  CLI::App& command =
      line.Add("exec",
               {{"(PROGRAM.KM4 | MOTION.KZI --model 2) (--card FOLDER | --flashair HOST)",
                 "run a program on the robot at once"}},
               "Places a program on the robot's card and has the robot run it at once: a\n"
               "motion program for model 1, the motion of an edit-data file as a binary\n"
               "program for model 2 (the settings' model unless --model names one).",
               [words](Settings settings, const GlobalOptions& options) {
                 return RunExec(std::move(settings), options, words);
               });
  AddFileArgument(command, "FILE", words->input,
                  "the motion program (model 1) or edit-data file (model 2)");
  AddCardOptions(command, words->card, words->host);
  AddNumberOption(command, "--model", words->model, 1, 2, "the robot's model, 1 or 2");
}

}  // namespace kz
