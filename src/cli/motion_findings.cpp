/*
 * Checks a motion for physical findings by dry-running the program the editor would write for it.
 * MotionFindings loads the standard values only when a setup file is at hand and builds the plain
 * program through MotionRun. It runs that program standing and checks its servo timeline against
 * the figure from CheckFigure. A missing step gives no findings rather than wrong ones.
 * WarnAboutFindings prints at most kWarnedFindings of them on standard error, and ProgramFileRun
 * dry-runs a program file instead of a motion.
 */
#include "cli/motion_findings.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "commands/figure_file.h"
#include "commands/program_file.h"
#include "commands/program_options.h"
#include "commands/standard_values.h"
#include "figure/findings_json.h"
#include "formats/binary_program.h"
#include "formats/program_writer.h"
#include "model/setting_keys.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "robot/binary_program_run.h"
#include "robot/program_to_run.h"
#include "robot/text_program_run.h"

namespace kz {
namespace {

// A command that goes on regardless names this many findings; check lists
// them all.
constexpr std::size_t kWarnedFindings = 5;

// Falls back to the raw bytes when they cannot be converted to UTF-8.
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
  // Only a warning: the figure's data is returned whether or not it was left aside.
  if (figure.error)
    std::fprintf(stderr,
                 "kzmotion-cli %s: warning: %s cannot be used (%s); checking on the standard "
                 "figure\n",
                 command, Shown(figure.error->path).c_str(), WhyLeftAside(*figure.error).c_str());
  return figure.data;
}

namespace {

// Whether the standard values are loaded, from a setup file at hand.
bool LoadAtHand(CliSession& session) {
  MotionDocument& document = session.document;
  if (document.standardValues) return true;
  const std::string remembered = document.settings().ReadText(setting::kSetupPath);
  // A load is tried only with a setup override or a remembered path that exists on disk; an empty
  // remembered path is never tested.
  return (document.setupOverride || (!remembered.empty() && FileExists(remembered))) &&
         LoadStandardValues(document, session.ui);
}

}  // namespace

void LoadCheckStandardValues(CliSession& session, const char* command) {
  if (LoadAtHand(session)) return;
  std::fprintf(stderr,
               "kzmotion-cli %s: no setup file (--setup, or one the settings remember): the "
               "servo values are checked as they stand\n",
               command);
}

std::optional<DryRun> MotionRun(CliSession& session, std::optional<Posture> posture,
                                const char* command) {
  ProgramOptions options = DocumentProgramOptions(session.document);
  // The per-posture program is built only when a posture is named.
  options.perPosture = posture.has_value();
  const auto text = BuildProgramText(session.document.session.motion(), options);
  if (!text) {
    std::fprintf(stderr,
                 "kzmotion-cli %s: the motion has no per-posture program (a pose starts "
                 "synchronised)\n",
                 command);
    return std::nullopt;
  }
  // Without a posture the plain program runs as if the robot were standing.
  return RunProgramText(*text, posture.value_or(Posture::kStanding));
}

std::optional<DryRun> ProgramFileRun(const std::string& path, bool binary, Posture posture) {
  auto bytes = ReadProgramFile(path);
  // A file that cannot be read gives nullopt, not an empty run.
  if (!bytes) return std::nullopt;
  const ProgramToRun program{std::move(*bytes), binary, kDirectExecBase, kDirectExecBase};
  return RunProgram(program, posture);
}

std::vector<PhysicalFinding> MotionFindings(CliSession& session, const char* command) {
  // Without the standard values the program is not the robot's: better no
  // warnings than wrong ones.
  if (!LoadAtHand(session)) return {};
  const auto run = MotionRun(session, std::nullopt, command);
  if (!run) return {};
  return CheckRun(CheckFigure(session.document.settings().path(), command), ServoTimeline(*run));
}

void WarnAboutFindings(const char* command, const std::vector<PhysicalFinding>& findings) {
  if (findings.empty()) return;
  std::fprintf(stderr,
               "kzmotion-cli %s: warning: this motion may make the robot fall or strain a servo:\n",
               command);
  // Example: 8 findings show 5 lines, then "and 3 more".
  const std::size_t shown = std::min(findings.size(), kWarnedFindings);
  for (std::size_t i = 0; i < shown; ++i)
    std::fprintf(stderr, "kzmotion-cli %s: warning: %s\n", command,
                 FindingLine(findings[i]).c_str());
  if (findings.size() > shown)
    std::fprintf(stderr,
                 "kzmotion-cli %s: warning: and %zu more (kzmotion-cli check lists them all)\n",
                 command, findings.size() - shown);
}

}  // namespace kz
