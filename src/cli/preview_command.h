#pragma once

#include "cli/command_line.h"

namespace kz {

// preview MOTION.KZI -o OUT.png [--at SECONDS] [--view V] [--size WxH]
// preview MOTION.KZI --frames DIR --fps N [--view V] [--size WxH]
// The figure as the motion moves it: one picture at a moment, or every
// frame of the whole motion. Exit code 0 when written, 1 when the motion
// cannot be read or a picture cannot be written, 2 for a bad command line.
void AddPreviewCommand(CommandLine& line);

}  // namespace kz
