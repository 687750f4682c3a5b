#pragma once

#include <array>
#include <cstddef>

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
// pelvis out.
FigurePose PoseFigure(const FigureData& data, const ServoAngles& angles);

// How tall the figure stands with every servo at its standard value: the
// height a view frames.
double StandingHeight(const FigureData& data);

}  // namespace kz
