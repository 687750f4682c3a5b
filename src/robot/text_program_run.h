#pragma once

#include <string_view>

#include "robot/dry_run.h"
#include "robot/text_statements.h"

namespace kz {

// Runs a motion program text (.KM4) as the robot would, in the posture
// given, from its first line to its last; see DryRun.
DryRun RunProgramText(std::string_view text, Posture posture);

// A program text read once for runs in several postures. Each run finds
// its jumps faster for the runs before. The text must outlive it.
class TextProgram {
 public:
  explicit TextProgram(std::string_view text);
  DryRun Run(Posture posture);

 private:
  std::string_view text_;
  TextStatements statements_;
};

}  // namespace kz
