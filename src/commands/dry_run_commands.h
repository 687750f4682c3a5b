#pragma once

#include <string>

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// After a program was written or rewritten: runs it as the robot would,
// warns when the run fails, and shows the dry run then, or after every
// write while the settings ask for it. A file that cannot be read again is
// passed over: the write has already been reported.
void ReviewProgramText(MotionDocument& document, CommandUi ui, const std::string& path);
// The motion that a binary image starts for recognition number `word`.
void ReviewBinaryProgram(MotionDocument& document, CommandUi ui, const std::string& imagePath,
                         int word);
// A new image of its own, from its first byte at the direct execution
// address.
void ReviewNewBinaryImage(MotionDocument& document, CommandUi ui, const std::string& imagePath);

}  // namespace kz
