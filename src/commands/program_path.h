#pragma once

#include <string>
#include <string_view>

#include "model/motion_document.h"

namespace kz {

// The program path the program file dialogs start from: POSE/PATH, the
// program chosen last. The setting's built-in default is a name on the
// robot's side written with backslashes; here it would become a file named
// with backslashes in the current folder. While the setting still holds it,
// the motion's own name with ".KM4" beside its .KZI is offered instead, or
// the home folder (ending in a separator) for a motion never saved.
std::string LastProgramPath(const MotionDocument& document);

// The file the write command offers for a program of `extension` (".KM4" or
// ".BIN"): the program chosen last when it is of that kind, else the motion's
// own name with that extension beside its .KZI, or the home folder for a
// motion never saved. A program of the other model is never offered: its
// name under this model's filter would be written in the wrong form.
std::string ProgramPathToOffer(const MotionDocument& document, std::string_view extension);

}  // namespace kz
