#include "cli/motion_findings.h"

#include <cstdio>

#include "commands/figure_file.h"
#include "commands/program_options.h"
#include "commands/standard_values.h"
#include "figure/findings_json.h"
#include "formats/program_writer.h"
#include "model/setting_keys.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "robot/text_program_run.h"

namespace kz {
namespace {

std::string Shown(const std::string& cp932) { return Cp932ToUtf8(cp932).value_or(cp932); }

std::string WhyLeftAside(const FigureFileError& error) {
  switch (error.fault) {
    case FigureFileFault::kUnreadable:
      return "it cannot be read";
    case FigureFileFault::kTooLarge:
      return "it is too large";
    case FigureFileFault::kNotUnderstood:
      break;
  }
  return error.line > 0 ? "line " + std::to_string(error.line) + " is not understood"
                        : "it lacks an entry";
}

}  // namespace

FigureData CheckFigure(const std::string& settingsPath, const char* command) {
  const FigureFile figure = LoadFigureFile(settingsPath);
  if (figure.error)
    std::fprintf(stderr,
                 "kzmotion-cli %s: warning: %s cannot be used (%s); checking on the standard "
                 "figure\n",
                 command, Shown(figure.error->path).c_str(), WhyLeftAside(*figure.error).c_str());
  return figure.data;
}

void LoadCheckStandardValues(CliSession& session, const char* command) {
  MotionDocument& document = session.document;
  if (document.standardValues) return;
  const std::string remembered = document.settings().ReadText(setting::kSetupPath);
  if (document.setupOverride || (!remembered.empty() && FileExists(remembered))) {
    if (LoadStandardValues(document, session.ui)) return;
  }
  std::fprintf(stderr,
               "kzmotion-cli %s: no setup file (--setup, or one the settings remember): the "
               "servo values are checked as they stand\n",
               command);
}

std::optional<DryRun> MotionRun(CliSession& session, std::optional<Posture> posture,
                                const char* command) {
  ProgramOptions options = DocumentProgramOptions(session.document);
  options.perPosture = posture.has_value();
  const auto text = BuildProgramText(session.document.motion, options);
  if (!text) {
    std::fprintf(stderr,
                 "kzmotion-cli %s: the motion has no per-posture program (a pose starts "
                 "synchronised)\n",
                 command);
    return std::nullopt;
  }
  return RunProgramText(*text, posture.value_or(Posture::kStanding));
}

std::vector<PhysicalFinding> MotionFindings(CliSession& session, const std::string& settingsPath,
                                            const char* command) {
  LoadCheckStandardValues(session, command);
  const auto run = MotionRun(session, std::nullopt, command);
  if (!run) return {};
  return CheckRun(CheckFigure(settingsPath, command), ServoTimeline(*run));
}

void WarnAboutFindings(const char* command, const std::vector<PhysicalFinding>& findings) {
  if (findings.empty()) return;
  std::fprintf(stderr,
               "kzmotion-cli %s: warning: this motion may make the robot fall or strain a servo:\n",
               command);
  for (const PhysicalFinding& finding : findings)
    std::fprintf(stderr, "kzmotion-cli %s: warning: %s\n", command, FindingLine(finding).c_str());
}

}  // namespace kz
