#pragma once

#include <string>

#include "model/motion_document.h"
#include "model/motion_history.h"
#include "ui/editor_ui.h"
#include "ui/local_text.h"

namespace kz {

// Undo and redo of the motion as the window sees them: the session records
// every edit as a step; the window's fields are taken into it first and
// show what undoing gives back.

// The name of the step that takes typed values into the motion.
inline constexpr LocalText kFieldEditStepName{"値の変更", "Value change"};

// What a step keeps: the motion as taken (text in the window's fields that
// was not taken is not in it), the pose shown and the motion's file.
EditState SessionState(const MotionDocument& document);

// Starts the history afresh from the session, as saved.
void ResetHistory(MotionDocument& document);

// Takes the typed values that can be taken, each field on its own, as one
// step of their own when they change the motion: when a field is left, and
// before any command. Text that cannot be taken stays in its field and
// makes no step.
void TakeFieldEdits(MotionDocument& document, const Controls& controls);

// Take back the last step or do again the one last taken back, and show the
// result. False when there was no such step.
bool UndoStep(MotionDocument& document, Controls& controls);
bool RedoStep(MotionDocument& document, Controls& controls);

// Shows the session as it stands: the loop settings, the pose tabs, the
// pose shown, or an empty editor.
void ShowSession(MotionDocument& document, Controls& controls);

}  // namespace kz
