#pragma once

#include <string>

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// The "write program" command: refuses names no program can carry, asks for
// the target file, takes over the editor, and writes the program. For model
// 2 that is a binary program: patched into a card's image through the
// dispatch entry of a recognition word, or, for a .BIN that holds no image
// yet, a new image of its own. True when a program was written.
bool WriteMotionProgram(MotionDocument& document, EditorUi& ui);

// The motion program text of the document to `path`, once the names
// were checked and the edits taken into the motion: loads the standard
// values when they are not there yet, refuses a motion holding a value the
// robot must never get (message 306) and a per-posture program the motion
// cannot have (messages 190, 191, 194), writes the file atomically,
// remembers it as POSE/PATH and reports (message 127; 130 when the file
// cannot be written). True when written; every failure has been reported.
// It reads no control.
bool WriteMotionProgramTo(MotionDocument& document, CommandUi ui, const std::string& path,
                          bool perPosture);

// Replaces the document's motion by that of the program at `path`.
// A program this editor wrote and nobody changed since comes back whole:
// its poses with their hold times, LEDs and synchronised starts, its loop
// and back and forth, its start and end processing (see ReadOwnProgram).
// Any other program gives only its poses, read by the tolerant scan, and
// each of its sound statements is offered as the start or end sound; one
// that begins as ours does is said to have been changed (message 340).
// False when the standard values cannot be had (already reported), the
// file cannot be read (message 125), or it is no motion program: it holds a
// NUL byte or not one readable pose (message 220), or No was answered to
// message 305 about values the robot must never get. Nothing of the motion,
// its start and end processing or its loop settings changes then. Pose
// arrays beyond `maxPose` are skipped and the user is told (message 202).
// When the standard values were there before, the pose and loop settings
// are read anew from the settings file first. `loopSettingsRead`, when
// given, tells whether the loop count and back and forth are now the
// program's or the settings file's (else they are as they were).
// Afterwards the motion counts as modified exactly when Yes to 305
// corrected such values.
bool ReadMotionProgram(MotionDocument& document, CommandUi ui, const std::string& path,
                       bool* loopSettingsRead = nullptr);

}  // namespace kz
