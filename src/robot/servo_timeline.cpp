/*
 * Turns the move events of a dry run into TimelineMoves and tells where the servos and LEDs stand
 * at any tick. The constructor gives each move its starting angles by evaluating the previous move
 * at its start time. AnglesAt and LedsAt find the move under way by a binary search on start
 * times.
 */
#include "robot/servo_timeline.h"

#include <algorithm>

namespace kz {
namespace {

ServoAngles Between(const TimelineMove& move, double tick) {
  // The fraction of the move done: with start 10, travel 20 and tick 15 it is 0.25, so a servo
  // going from 0 to 100 stands at 25. Zero or negative travel counts as arrived at once.
  const double done =
      move.travel <= 0 ? 1.0
                       : std::clamp((tick - static_cast<double>(move.start)) / move.travel, 0.0, 1.0);
  ServoAngles angles{};
  for (std::size_t k = 0; k < angles.size(); ++k)
    angles[k] = move.from[k] + (move.to[k] - move.from[k]) * done;
  return angles;
}

}  // namespace

ServoTimeline::ServoTimeline(const DryRun& run) : end_(run.endTime) {
  for (const RobotEvent& event : run.events) {
    if (event.kind != RobotEvent::Kind::kMove) continue;
    TimelineMove move;
    move.start = event.time;
    move.travel = event.travel;
    std::copy(event.servos.begin(), event.servos.end(), move.to.begin());
    move.leds = event.leds;
    move.block = event.block;
    // A move that starts before the last one arrived begins where that one had got to.
    move.from = moves_.empty() ? move.to : Between(moves_.back(), static_cast<double>(move.start));
    moves_.push_back(std::move(move));
  }
  // Negative travel adds nothing to the end.
  if (!moves_.empty())
    end_ = std::max(end_, moves_.back().start + std::max(moves_.back().travel, 0));
}

int ServoTimeline::MoveAt(double tick) const {
  // upper_bound needs the moves ordered by start, as the events are recorded. Of several moves
  // that start at the same tick, the last is taken.
  const auto after = std::upper_bound(
      moves_.begin(), moves_.end(), tick,
      [](double t, const TimelineMove& move) { return t < static_cast<double>(move.start); });
  return static_cast<int>(after - moves_.begin()) - 1;
}

ServoAngles ServoTimeline::AnglesAt(double tick) const {
  if (moves_.empty()) return {};
  const int index = MoveAt(tick);
  // Before the first move, the servos stand at that move's targets.
  if (index < 0) return moves_.front().to;
  return Between(moves_[static_cast<std::size_t>(index)], tick);
}

LedWords ServoTimeline::LedsAt(double tick) const {
  const int index = MoveAt(tick);
  if (index < 0) return {};
  return moves_[static_cast<std::size_t>(index)].leds;
}

}  // namespace kz
