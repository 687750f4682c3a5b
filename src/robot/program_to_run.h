#pragma once

#include <cstdint>
#include <string>

#include "robot/dry_run.h"

namespace kz {

// A program as the robot finds it: a program text, or a binary image whose
// bytes lie at robot address `base` on, entered at `start`.
struct ProgramToRun {
  std::string bytes;
  bool binary = false;
  std::uint32_t base = 0;
  std::uint32_t start = 0;
};

// The dry run of `program`; the posture counts for program text only.
DryRun RunProgram(const ProgramToRun& program, Posture posture);

}  // namespace kz
