#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "robot/dry_run.h"

namespace kz {

// Sixtieths of a second as seconds with two decimals: "1.67".
std::string SecondsText(std::int64_t ticks);

// A dry run for programs, UTF-8:
// {"ticks_per_second": 60, "events": [...], "end": {"t": N}, "error": {...},
//  "findings": [...]}
// with "error" only when the run failed, and "findings" (a JSON array of what
// the physical check found) only when `findings` is given.
std::string DryRunJson(const DryRun& run, std::string_view findings = {});
// The same in pieces, so that a long run is never held as one text.
void WriteDryRunJson(const DryRun& run, const std::function<void(std::string_view)>& write,
                     std::string_view findings = {});

}  // namespace kz
