#pragma once

#include <optional>
#include <string_view>

#include "formats/program_writer.h"
#include "model/motion.h"

namespace kz {

// Reading back, whole, a program this editor wrote and nobody changed since.
//
// Such a program is told apart by writing it again: the motion and the
// options it was written with are read from its groups, written with this
// editor's own writer, and the result must be the very bytes read. Anything
// else (a program written elsewhere, or ours edited by hand, one byte
// changed) is left to the tolerant scan of ParseProgramText.
//
// What a program does not hold comes back as a motion of this editor has
// it when it makes no difference to the program: the start time of a pose
// without a synchronised start, the reserved words, flag bits other than
// the brightness limit and the synchronised start, a loop count below 2 (as
// 1), a wait of 0 or less (as 0), back and forth of a single pose (as off).
// Where the bytes of two motions are the same, one reading is taken: the
// LEDs and their brightness limit as SetPoseLedsFromWords judges them;
// poses that mirror themselves (1 2 3 2 1, labels included) as back and
// forth; and a wait after the last pose with nothing between (no loop, no
// end sound) as that pose's hold time rather than the end wait.

// True when `bytes` begin as every program this editor writes begins: with
// its creator block.
bool CarriesCreatorBlock(std::string_view bytes);

// A program read back whole: its motion, and the options it was written
// with (the standard values given, per posture or not, the synchronised
// start's register and wait as far as the program shows them).
struct OwnProgram {
  Motion motion;
  ProgramOptions options;
};

// The motion of `bytes` when they are a program this editor writes, read
// against `standardValues`; nullopt when they are not. A per-posture program
// gives the motion of its standing section, the other sections being the
// same poses with the fixed values of the seated postures.
std::optional<OwnProgram> ReadOwnProgram(std::string_view bytes,
                                         const StandardValues& standardValues);

}  // namespace kz
