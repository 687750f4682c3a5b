/*
 * Reads a written program back from its file and tries it as the robot would. Each entry point
 * builds a ProgramToRun (a text, or a binary image with its load base and start address) for
 * Review. Review picks the run to show, warns on failure, and opens CDryRunDlg only then or when
 * the kShowDryRun setting asks. A changed dialog checkbox is saved back to that setting.
 */
#include "commands/dry_run_commands.h"

#include <optional>
#include <utility>

#include "commands/figure_file.h"
#include "commands/program_file.h"
#include "dialogs/dry_run_dlg.h"
#include "formats/binary_program.h"
#include "robot/binary_program_run.h"
#include "robot/text_program_run.h"
#include "ui/messages.h"

namespace kz {
namespace {

void Review(MotionDocument& document, CommandUi ui, ProgramToRun program) {
  Settings& settings = document.settings();
  const bool showAlways = settings.ReadBool(setting::kShowDryRun);
  // A program text is tried in every posture that it reads, read once: the
  // robot may stand or sit when it starts it. The dialog opens on the run
  // made here, of the posture that fails.
  Posture shown = Posture::kStanding;
  std::optional<DryRun> shownRun;
  {
    std::optional<TextProgram> text;
    // The text is parsed once here and run for each posture, while a binary goes through
    // RunProgram each time.
    if (!program.binary) text.emplace(program.bytes);
    // Standing is always tried, and a later posture only after a run that succeeded and read the
    // posture. The first failing run replaces the shown one. For example, if standing succeeds and
    // reads the posture but ground fails, ground is shown and the loop stops.
    for (const Posture posture : {Posture::kStanding, Posture::kGround, Posture::kChair}) {
      DryRun run = text ? text->Run(posture) : RunProgram(program, posture);
      const bool failed = run.error.has_value();
      if (failed || !shownRun) {
        shown = posture;
        shownRun = std::move(run);
      }
      if (failed || !shownRun->readPosture) break;
    }
  }
  // shownRun is always set here, because the first pass of the loop takes its run.
  const std::optional<DryRunError> failure = shownRun->error;
  if (failure)
    ui.prompts.ShowMessage(kMsgDryRunFailed, BoxKind::kExclamation,
                           {DescribeDryRunError(*failure)});
  else if (!showAlways)
    return;
  CDryRunDlg dialog(std::move(program), shown, showAlways, std::move(shownRun),
                    LoadFigureFile(document.iniPath).data);
  ui.dialogs.RunModal(dialog);
  if (dialog.showAfterWrite != showAlways)
    settings.WriteBool(setting::kShowDryRun, dialog.showAfterWrite);
}

}  // namespace

void ReviewProgramText(MotionDocument& document, CommandUi ui, const std::string& path) {
  auto bytes = ReadProgramFile(path);
  if (!bytes) return;
  Review(document, ui, ProgramToRun{std::move(*bytes), false, 0, 0});
}

void ReviewBinaryProgram(MotionDocument& document, CommandUi ui, const std::string& imagePath,
                         int word) {
  auto bytes = ReadProgramFile(imagePath);
  if (!bytes) return;
  // No start for `word` means there is nothing to run, and nothing is shown.
  const auto start = DispatchStart(*bytes, word);
  if (!start) return;
  Review(document, ui, ProgramToRun{std::move(*bytes), true, 0, *start});
}

void ReviewNewBinaryImage(MotionDocument& document, CommandUi ui, const std::string& imagePath) {
  auto bytes = ReadProgramFile(imagePath);
  if (!bytes) return;
  Review(document, ui, ProgramToRun{std::move(*bytes), true, kDirectExecBase, kDirectExecBase});
}

}  // namespace kz
