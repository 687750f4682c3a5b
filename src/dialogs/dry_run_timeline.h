#pragma once

#include <string>

#include "robot/dry_run.h"

namespace kz {

// A dry run for people, in the language in use: one line per event (time in
// seconds, what happened; a move lists only the targets and LEDs that
// changed since the move before), then where it ended. System text (CP932).
std::string DryRunTimeline(const DryRun& run);

}  // namespace kz
