#pragma once

#include <string>

#include "figure/physical_check.h"

namespace kz {

// A finding of the physical check for people, in the language in use, as
// one line: when, in which pose, what.
// "1.50～2.00 秒  ポーズ3  転倒: 支持多角形の外 12 mm"
std::string FindingLine(const PhysicalFinding& finding);

}  // namespace kz
