// What the servo curves draw of a timeline: every point where it holds few
// moves, four points a pixel column at most where it holds many, with the
// same lowest and highest value in each column.
#include "gui/servo_curve_points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "fakes/dry_run_pieces.h"
#include "robot/motion_timeline.h"

namespace kz::testing {
namespace {

// The points of servo `servo` before any are joined: the start, each move's
// start and arrival, the end.
std::vector<CurvePoint> AllPoints(const ServoTimeline& timeline, int servo) {
  std::vector<CurvePoint> points;
  const auto add = [&](double tick) {
    points.push_back({tick, timeline.AnglesAt(tick)[static_cast<std::size_t>(servo)]});
  };
  add(0);
  for (const TimelineMove& move : timeline.moves()) {
    add(static_cast<double>(move.start));
    add(static_cast<double>(move.start + move.travel));
  }
  add(static_cast<double>(timeline.end()));
  return points;
}

// Each column's lowest and highest value.
std::map<int, std::pair<double, double>> Extremes(const std::vector<CurvePoint>& points, double end,
                                                  int columns) {
  std::map<int, std::pair<double, double>> extremes;
  for (const CurvePoint& point : points) {
    const int column = std::clamp(static_cast<int>(point.tick / end * columns), 0, columns);
    auto [it, added] = extremes.try_emplace(column, point.value, point.value);
    it->second.first = std::min(it->second.first, point.value);
    it->second.second = std::max(it->second.second, point.value);
  }
  return extremes;
}

TEST(ServoCurvePoints, ALineKeepsEachColumnsExtremesInFourPointsAtMost) {
  constexpr int kColumns = 300;
  Motion few = BarePoses(3);
  Motion many = BarePoses(3);
  many.loopCount = 0x7FFFFFFF;  // as many loops as the preview shows
  for (const Motion& motion : {few, many}) {
    const ServoTimeline timeline = MotionTimeline(motion, ProgramOptions{});
    const double end = static_cast<double>(timeline.end());
    for (const int servo : {0, 9, 19}) {
      const std::vector<CurvePoint> all = AllPoints(timeline, servo);
      const std::vector<CurvePoint> drawn = CurvePoints(timeline, servo, kColumns);
      EXPECT_LE(drawn.size(), 4u * (kColumns + 1)) << timeline.moves().size() << " moves";
      EXPECT_EQ(Extremes(drawn, end, kColumns), Extremes(all, end, kColumns))
          << timeline.moves().size() << " moves, servo " << servo;
      EXPECT_EQ(drawn.front().tick, 0);
      EXPECT_EQ(drawn.back().tick, end);
      if (timeline.moves().size() > 10) continue;
      // Few moves: every point, once where two fall at one tick.
      std::set<double> ticks;
      for (const CurvePoint& point : all) ticks.insert(point.tick);
      std::vector<double> drawnTicks;
      for (const CurvePoint& point : drawn) drawnTicks.push_back(point.tick);
      EXPECT_EQ(drawnTicks, std::vector<double>(ticks.begin(), ticks.end()));
    }
  }
}

}  // namespace
}  // namespace kz::testing
