#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "figure/figure_data.h"
#include "figure/geometry.h"
#include "figure/kinematics.h"
#include "robot/servo_timeline.h"

namespace kz {

// Will the robot stand? The figure is placed on the floor at every moment of
// a run, and each moment is checked for what would topple the robot or hurt
// its servos: the balance of its weight over its feet, solids driven into
// each other, servos past their mechanical range, and moves asked faster
// than a servo turns.

// Moments looked at per second of a run, holds included.
inline constexpr int kCheckMomentsPerSecond = 60;

// Standard gravity in millimetres per second squared.
inline constexpr double kGravityMm = 9806.65;

enum class FindingKind { kBalance, kCollision, kLimit, kSpeed };

// "balance", "collision", "limit" or "speed": the command line and JSON name
// the kinds so.
std::string_view FindingKindName(FindingKind kind);

// One thing wrong over consecutive moments of a run.
struct PhysicalFinding {
  FindingKind kind = FindingKind::kBalance;
  double start = 0, end = 0;   // seconds from the run's start, its first and last moment
  std::string pose;            // the label of the pose it begins in (UTF-8), empty outside poses
  std::string detail;          // what is wrong, in a short English sentence (UTF-8)
  int servoId = 0;             // limit, speed: the servo's ID (2 to 21)
  std::string solidA, solidB;  // collision: the solids, named as in FigurePartName
  double marginMm = 0;         // balance: the farthest the point went outside the support polygon
};

// What the preview draws at one moment: the weight over the feet, and the
// solids to colour.
struct BalanceAtMoment {
  Vec3 centreOfMass;                 // millimetres, in the floor's frame
  Vec3 zeroMomentPoint;              // on the floor, y = 0
  std::vector<Vec3> supportPolygon;  // on the floor, y = 0, in order around it
  std::vector<FigurePart> collidingOrOutOfLimit;
};

// The centre of mass of the figure in `pose`, from the solids' masses.
Vec3 CentreOfMass(const FigureData& data, const FigurePose& pose);

// The convex hull of the points where the feet touch the floor (y = 0),
// in order around it; empty when no foot touches.
std::vector<Vec3> SupportPolygon(const FigurePose& pose);

// Every finding of the run in `timeline`, in time order of their starts.
// The pose labels are the timeline moves' block names, which the program
// text carries in CP932, given in UTF-8.
std::vector<PhysicalFinding> CheckRun(const FigureData& data, const ServoTimeline& timeline);

// The balance, collisions and limits at `seconds` into the run: the figure
// placed on the floor by walking the run up to that moment.
BalanceAtMoment BalanceAt(const FigureData& data, const ServoTimeline& timeline, double seconds);

// The same for a view that plays the run: a later moment walks on from the
// one asked before, an earlier one walks again from the start. `data` and
// `timeline` must outlive it.
class RunBalance {
 public:
  RunBalance(const FigureData& data, const ServoTimeline& timeline);
  ~RunBalance();
  RunBalance(const RunBalance&) = delete;
  RunBalance& operator=(const RunBalance&) = delete;

  BalanceAtMoment At(double seconds);

 private:
  struct Walk;
  const FigureData& data_;
  const ServoTimeline& timeline_;
  std::unique_ptr<Walk> walk_;
};

}  // namespace kz
