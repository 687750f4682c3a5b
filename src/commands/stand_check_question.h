#pragma once

#include <string>
#include <vector>

#include "figure/physical_check.h"
#include "model/motion_document.h"
#include "robot/program_to_run.h"
#include "ui/editor_ui.h"

namespace kz {

// How many findings the question names; a line says how many more there are.
inline constexpr std::size_t kFindingsAsked = 5;

// Before the window writes the motion's program or moves the robot with it:
// when the physical check finds that the robot may fall or hurt itself,
// asks once (message 380), naming the first findings, with a box to stop
// asking for good (the setting EDITOR/ASK_BEFORE_FALL). True when the
// command may go on: nothing found, the question turned off, or Yes. No
// changes nothing, the setting included. The motion is checked as the
// preview plays it, against the standard values loaded or the setup file's
// own; without either its angles are unknown and nothing is asked.
bool MotionMayGoOn(MotionDocument& document, CommandUi ui);

// The same for a program the robot is to run as it is: a program text in
// each posture it reads (the first posture with findings is named).
bool ProgramMayGoOn(MotionDocument& document, CommandUi ui, const ProgramToRun& program);

// The question itself, for findings made already.
bool AskAboutFindings(MotionDocument& document, CommandUi ui,
                      const std::vector<PhysicalFinding>& findings);

}  // namespace kz
