#pragma once

#include <string>
#include <vector>

#include "figure/physical_check.h"

namespace kz {

// The findings as a JSON array, as the command line's check and the dry
// run's JSON give them:
// [{"kind": "balance", "start": 1.98, "end": 4.00, "pose": "LEAN",
//   "detail": "...", "margin_mm": 24.3}, ...]
// with "servo" for limit and speed, "solids": [A, B] for a collision and
// "margin_mm" for balance.
std::string FindingsJson(const std::vector<PhysicalFinding>& findings);

// One finding on a line for people: "balance 1.98-4.00 s in LEAN: ...".
std::string FindingLine(const PhysicalFinding& finding);

}  // namespace kz
