#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "robot/dry_run.h"

namespace kz {

// A dry run for people, in the language in use: one line per event (time in
// seconds, what happened; a move lists only the targets and LEDs that
// changed since the move before), then where it ended. System text (CP932).
// Past `maxEvents` events one line says how many more there are.
void WriteDryRunTimeline(const DryRun& run, const std::function<void(std::string_view)>& write,
                         std::size_t maxEvents = SIZE_MAX);
// The same as one text.
std::string DryRunTimeline(const DryRun& run, std::size_t maxEvents = SIZE_MAX);

}  // namespace kz
