#pragma once

#include <vector>

#include "robot/servo_timeline.h"

namespace kz {

// A point of a servo's curve: its value, relative to the standard value, at
// a tick.
struct CurvePoint {
  double tick = 0;
  double value = 0;
};

// The line one servo draws over a timeline `columns` pixels wide: from the
// start, straight from each move's start to its arrival as the servo goes,
// to the end. Where several of its points fall into one column, the column
// keeps the first, the lowest, the highest and the last of them: however
// many moves a motion holds, its line has four points a column at most and
// looks the same.
std::vector<CurvePoint> CurvePoints(const ServoTimeline& timeline, int servo, int columns);

}  // namespace kz
