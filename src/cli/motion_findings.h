#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/cli_session.h"
#include "figure/figure_data.h"
#include "figure/physical_check.h"
#include "robot/dry_run.h"

namespace kz {

// The figure a command checks a motion on: the user's copy beside the
// settings, else the standard one (standard error says why a copy was left
// aside).
FigureData CheckFigure(const std::string& settingsPath, const char* command);

// The standard values a motion's program is written against, loaded when
// a setup file is at hand (--setup, or the one the settings remember);
// without one, standard error says that the servo values are taken as they
// stand.
void LoadCheckStandardValues(CliSession& session, const char* command);

// The dry run of the program the editor writes for the session's motion:
// in `posture` the per-posture program, else the plain one standing.
// nullopt, after saying why, when no program can be written.
std::optional<DryRun> MotionRun(CliSession& session, std::optional<Posture> posture,
                                const char* command);

// The dry run of a program text or binary image file as the robot runs it
// (an image as a new one); nullopt when it cannot be read.
std::optional<DryRun> ProgramFileRun(const std::string& path, bool binary, Posture posture);

// The findings of the session's motion as its program runs standing; none
// when no setup file is at hand to write that program against.
std::vector<PhysicalFinding> MotionFindings(CliSession& session, const char* command);

// The first few findings on standard error as warnings, after one line
// saying what they mean; nothing when there are none.
void WarnAboutFindings(const char* command, const std::vector<PhysicalFinding>& findings);

}  // namespace kz
