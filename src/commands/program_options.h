#pragma once

#include "formats/program_writer.h"
#include "model/motion_document.h"

namespace kz {

// What the document's programs are written with: its standard values (all
// zero while none are loaded, so that the servo values stand as they are)
// and the settings' synchro register and wait time. The program file and
// the preview's dry run are built from the same.
ProgramOptions DocumentProgramOptions(const MotionDocument& document);

}  // namespace kz
