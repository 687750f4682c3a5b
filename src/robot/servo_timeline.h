#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "robot/dry_run.h"

namespace kz {

// Servo targets in tenths of a degree relative to the standard values, as
// fractions: a servo on its way between two targets stands between them.
using ServoAngles = std::array<double, kServoCount>;
using LedWords = std::array<std::uint16_t, kLedWords>;

// One move of a dry run as the servos make it: from where they stood when it
// began, straight to its targets over its motion time.
struct TimelineMove {
  std::int64_t start = 0;
  int travel = 0;
  ServoAngles from{};
  ServoAngles to{};
  LedWords leds{};
  std::string block;  // the pose's block name (CP932), empty for other moves
};

// Where every servo stands at any moment of a dry run: each move starts at
// its time from the position the servos had reached, and each servo goes
// linearly to its target, arriving when the motion time is over. A move that
// begins before the one before it is done starts from where that one got to.
// Before the first move the servos stand at its targets.
class ServoTimeline {
 public:
  ServoTimeline() = default;
  explicit ServoTimeline(const DryRun& run);

  ServoAngles AnglesAt(double tick) const;
  // The LEDs of the last move begun by `tick` (all off before the first).
  LedWords LedsAt(double tick) const;

  const std::vector<TimelineMove>& moves() const { return moves_; }
  // Where the program ended, or where its last move arrives when that is later.
  std::int64_t end() const { return end_; }

  // A motion looped more often than a preview shows runs its first loops
  // only (MotionTimeline): how many of how many.
  struct Loops {
    std::int32_t shown = 0;
    std::int32_t of = 0;
  };
  const std::optional<Loops>& firstLoopsOnly() const { return firstLoopsOnly_; }
  void ShowFirstLoopsOnly(Loops loops) { firstLoopsOnly_ = loops; }

 private:
  // The index of the last move begun by `tick`, or -1.
  int MoveAt(double tick) const;

  std::vector<TimelineMove> moves_;
  std::int64_t end_ = 0;
  std::optional<Loops> firstLoopsOnly_;
};

}  // namespace kz
