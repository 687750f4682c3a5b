#pragma once

#include <string_view>

#include "robot/dry_run.h"

namespace kz {

// Runs a motion program text (.KM4) as the robot would, in the posture
// given, from its first line to its last; see DryRun.
DryRun RunProgramText(std::string_view text, Posture posture);

}  // namespace kz
