#pragma once

#include <string>

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// The open and save commands of the editor's own file (.KZI).

// The open command: an edit-data file, or a motion program when the name ends
// in ".KM4" in any case. True when the file was read or the dialog cancelled;
// false when the chosen file was not read (the window then clears the editor).
bool OpenEditData(MotionDocument& document, EditorUi& ui);

// Replaces the motion by the file at `path`, its loop settings
// included. On failure (message 131 unreadable, 133 not a valid file, No to
// message 305 about values the robot must never get) the document is left
// exactly as it was. Afterwards the motion counts as modified exactly when
// Yes to 305 corrected such values.
bool ReadEditData(MotionDocument& document, CommandUi ui, const std::string& path);

// Only kSaved lets closing or opening another motion go on after "save"
// was chosen: a cancelled dialog and a failed write both keep the edits.
enum class SaveResult { kSaved, kCancelled, kFailed };

// The save command: takes over the editor (refused, asking nothing, when a
// value cannot be taken), asks for the file, then SaveEditDataTo.
SaveResult SaveEditData(MotionDocument& document, EditorUi& ui);

// Ctrl+S: saves to the motion's own edit-data file without asking; asks as
// SaveEditData while it has none, or when its file is a motion program
// (edit data written over a program would destroy it).
SaveResult SaveEditDataInPlace(MotionDocument& document, EditorUi& ui);

// Saves the document's motion as it stands to `path`, which becomes
// its file once written: refuses a sound name longer than a header field
// holds (message 201), replaces the file atomically (a failed save, message
// 132, leaves the previous file as it was), remembers it as DATA/PATH, and
// leaves the document not modified. kSaved or kFailed; the motion keeps its
// file when it fails.
SaveResult SaveEditDataTo(MotionDocument& document, Prompts& prompts, const std::string& path);

}  // namespace kz
