#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "figure/figure_data.h"
#include "figure/geometry.h"
#include "robot/servo_timeline.h"

namespace kz {

// The figure's solids, each a box. Right and left are the robot's own.
enum class FigurePart : std::size_t {
  kPelvis, kTorso, kHead,
  kRightThigh, kRightShin, kRightFoot,
  kLeftThigh, kLeftShin, kLeftFoot,
  kRightUpperArm, kRightForearm,
  kLeftUpperArm, kLeftForearm,
  kCount
};
inline constexpr std::size_t kFigurePartCount = static_cast<std::size_t>(FigurePart::kCount);

// The solid's name, as the figure file's box with its side:
// "pelvis", "right_thigh", "left_forearm", ...
std::string_view FigurePartName(FigurePart part);

enum class FigureJoint : std::size_t {
  kRightHip, kRightKnee, kRightAnkle,
  kLeftHip, kLeftKnee, kLeftAnkle,
  kWaist, kNeck,
  kRightShoulder, kRightElbow, kRightHand,
  kLeftShoulder, kLeftElbow, kLeftHand,
  kCount
};
inline constexpr std::size_t kFigureJointCount = static_cast<std::size_t>(FigureJoint::kCount);

struct FigureSolid {
  Mat3 rotation;
  Vec3 centre;
  Vec3 size;
};

// The figure in one pose, in millimetres in the robot's frame (x to its
// left, y up, z forward), standing on the ground y = 0 with its lower sole.
struct FigurePose {
  std::array<FigureSolid, kFigurePartCount> solids{};
  std::array<Vec3, kFigureJointCount> joints{};

  const FigureSolid& solid(FigurePart part) const {
    return solids[static_cast<std::size_t>(part)];
  }
  const Vec3& joint(FigureJoint which) const { return joints[static_cast<std::size_t>(which)]; }
};

// Forward kinematics: the figure with each servo turned (angle / 10) degrees
// from its standard position about its axis, joint after joint from the
// pelvis out, standing on the floor as a robot set down in that pose would:
// on the foot that keeps its body most upright (the lower one when both are
// as level), flat on the floor, the pelvis above the origin.
FigurePose PoseFigure(const FigureData& data, const ServoAngles& angles);

// How close to the floor a sole corner bears weight, above it or pressed
// into it: the servos' backlash and the soles' give let a foot that near
// the floor take its share, so a slight roll of one leg does not stand the
// robot on the other foot alone.
inline constexpr double kFootTouchingMm = 2;

// The figure standing on the floor moment after moment of a run. The foot
// bearing the weight rests flat on the floor and stays where it is while it
// bears it; the body moves above it. When the other foot comes down to the
// floor it takes its share (both bear the weight while both touch), and
// once it would go down through the floor it is the lower one: the figure
// pivots onto it where it came down, and it stays put in turn.
class FigurePlacement {
 public:
  explicit FigurePlacement(const FigureData& data) : data_(data) {}

  // The figure at the next moment of the run; the first one stands as
  // PoseFigure does.
  FigurePose Next(const ServoAngles& angles);

 private:
  enum class Foot { kRight, kLeft };
  // Where the standing foot rests: its centre on the floor and its heading.
  struct Footing {
    Foot foot = Foot::kRight;
    double x = 0, z = 0, heading = 0;
  };

  const FigureData& data_;
  std::optional<Footing> footing_;
};

// The figure as placed at moment `moment` (sixtieths of a second) of the
// run, walked from its start one moment at a time.
FigurePose PlacedAt(const FigureData& data, const ServoTimeline& timeline, std::int64_t moment);

// How tall the figure stands with every servo at its standard value: the
// height a view frames.
double StandingHeight(const FigureData& data);

}  // namespace kz
