/*
 * Reduces one servo's curve to few points per pixel column. It visits tick 0, each move's start
 * and arrival, and the end, in that order. Consecutive points that share a column are folded into
 * one Column, which is written out when the next column begins.
 */
#include "gui/servo_curve_points.h"

#include <algorithm>
#include <optional>

namespace kz {
namespace {

// The points that fell into one column, as it keeps them.
struct Column {
  int index = 0;
  CurvePoint first, lowest, highest, last;

  void AppendTo(std::vector<CurvePoint>& points) const {
    points.push_back(first);
    // The lowest and highest are written in time order, and one that shares a tick with the first
    // or last is dropped. For example, first at tick 10, highest at 12, lowest at 14 and last at
    // 18 give 10, 12, 14, 18.
    const bool lowFirst = lowest.tick <= highest.tick;
    for (const CurvePoint* point : {lowFirst ? &lowest : &highest, lowFirst ? &highest : &lowest})
      if (point->tick != first.tick && point->tick != last.tick) points.push_back(*point);
    if (last.tick != first.tick) points.push_back(last);
  }
};

}  // namespace

std::vector<CurvePoint> CurvePoints(const ServoTimeline& timeline, int servo, int columns) {
  const auto k = static_cast<std::size_t>(servo);
  // Keeping the end at least 1 avoids a division by zero for an empty timeline.
  const double end = std::max<double>(static_cast<double>(timeline.end()), 1);
  std::vector<CurvePoint> points;
  std::optional<Column> column;
  const auto add = [&](double tick) {
    const CurvePoint point{tick, timeline.AnglesAt(tick)[k]};
    // The tick at the very end maps to index `columns`, a column of its own.
    const int index = std::clamp(static_cast<int>(tick / end * columns), 0, columns);
    if (!column || column->index != index) {
      if (column) column->AppendTo(points);
      column = Column{index, point, point, point, point};
      return;
    }
    if (point.value < column->lowest.value) column->lowest = point;
    if (point.value > column->highest.value) column->highest = point;
    column->last = point;
  };
  add(0);
  for (const TimelineMove& move : timeline.moves()) {
    const auto start = static_cast<double>(move.start);
    add(start);
    add(start + move.travel);
  }
  add(static_cast<double>(timeline.end()));
  // add(0) always ran, so a column is set here.
  column->AppendTo(points);
  return points;
}

}  // namespace kz
