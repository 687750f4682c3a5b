/*
 * Decides whether a command that writes or runs a motion may go on. It runs the physical check on
 * a servo timeline against the figure file at the document's iniPath and asks the user once when
 * anything is found. The setting read by Asks gates everything: when it is off, no check runs at
 * all. AskAboutFindings is the shared question, and the other two functions only build the
 * findings it receives.
 */
#include "commands/stand_check_question.h"

#include "commands/figure_file.h"
#include "commands/program_options.h"
#include "commands/standard_values.h"
#include "dialogs/finding_text.h"
#include "model/setting_keys.h"
#include "robot/motion_timeline.h"
#include "ui/messages.h"

namespace kz {
namespace {

bool Asks(const MotionDocument& document) {
  return document.settings().ReadBool(setting::kAskBeforeFall);
}

std::vector<PhysicalFinding> FindingsOf(const MotionDocument& document,
                                        const ServoTimeline& timeline) {
  return CheckRun(LoadFigureFile(document.iniPath).data, timeline);
}

}  // namespace

bool AskAboutFindings(MotionDocument& document, CommandUi ui,
                      const std::vector<PhysicalFinding>& findings) {
  // No findings means no box, and the setting is left as it is.
  if (findings.empty()) return true;
  std::string lines;
  // At most kFindingsAsked findings are listed, one per line. With 7 findings and a limit of 5,
  // five lines are shown and the extra line reports the 2 left.
  for (std::size_t i = 0; i < findings.size() && i < kFindingsAsked; ++i) {
    if (i > 0) lines += '\n';
    lines += FindingLine(findings[i]);
  }
  if (findings.size() > kFindingsAsked) {
    lines += '\n';
    lines += FormatMessage(kMsgMoreFindings, {std::to_string(findings.size() - kFindingsAsked)});
  }
  bool stopAsking = false;
  const Button answer = ui.prompts.ShowMessageWithCheckBox(kMsgMayFall, BoxKind::kYesNoQuestion,
                                                           {lines}, kMsgDoNotAskAgain, stopAsking);
  // Only Yes goes on; after No the check box is ignored, so turning the question off takes a Yes.
  if (answer != Button::kYes) return false;
  if (stopAsking) document.settings().WriteBool(setting::kAskBeforeFall, false);
  return true;
}

bool MotionMayGoOn(MotionDocument& document, CommandUi ui) {
  if (!Asks(document) || document.session.motion().poses.empty()) return true;
  // Loaded values come first; otherwise the setup file is peeked without a dialog. With neither,
  // the angles are unknown and the motion goes on unchecked.
  const std::optional<StandardValues> standard =
      document.standardValues ? document.standardValues : PeekStandardValues(document);
  if (!standard) return true;
  ProgramOptions options = DocumentProgramOptions(document);
  options.standardValues = *standard;
  return AskAboutFindings(document, ui,
                          FindingsOf(document, MotionTimeline(document.session.motion(), options)));
}

bool ProgramMayGoOn(MotionDocument& document, CommandUi ui, const ProgramToRun& program) {
  if (!Asks(document)) return true;
  // Postures are tried in this order, and the first with findings is the one asked about. A binary
  // program, or a text that reads no posture, is run in standing only.
  for (const Posture posture : {Posture::kStanding, Posture::kGround, Posture::kChair}) {
    const DryRun run = RunProgram(program, posture);
    std::vector<PhysicalFinding> findings = FindingsOf(document, ServoTimeline(run));
    if (!findings.empty()) return AskAboutFindings(document, ui, findings);
    if (program.binary || !run.readPosture) break;
  }
  return true;
}

}  // namespace kz
