#pragma once

#include <string>

#include "model/motion_document.h"
#include "model/motion_history.h"
#include "ui/editor_ui.h"
#include "ui/local_text.h"

namespace kz {

// Undo and redo of the motion, and the recording of every change as one
// step of the document's history. The window records a step after each of
// its commands; the command-line tool can record around its own.

// The name of the step that takes typed values into the motion.
inline constexpr LocalText kFieldEditStepName{"値の変更", "Value change"};

// What a step keeps: the motion as taken (text in the window's fields that
// was not taken is not in it), the pose shown and the motion's file.
EditState SessionState(const MotionDocument& document);

// Starts the history afresh from the session, as saved.
void ResetHistory(MotionDocument& document);

// Takes the typed values that can be taken, each field on its own, as a
// step of their own when they change the motion: when a field is left, and
// before any command. Text that cannot be taken stays in its field and
// makes no step. When the motion is then what was saved, it is no longer
// modified.
void TakeFieldEdits(MotionDocument& document, const Controls& controls);

// After a command named `stepName` (UTF-8): takes what it wrote into the
// fields, and records what it changed as one step. A command that left the
// motion unmodified (an open, a save) makes what it left the saved motion; a
// save under a new name (`fileBefore` was the file before) moves the history
// to that file. True when a step was recorded.
bool RecordCommandStep(MotionDocument& document, const Controls& controls,
                       const std::string& stepName, const std::string& fileBefore);

// Take back the last step or do again the one last taken back, and show the
// result; the motion is modified exactly when it differs from the saved one.
// False when there was no such step.
bool UndoStep(MotionDocument& document, Controls& controls);
bool RedoStep(MotionDocument& document, Controls& controls);

// Puts `state` into the document and the window.
void ShowState(MotionDocument& document, Controls& controls, const EditState& state);

}  // namespace kz
