#include "figure/self_collision.h"

#include <fcl/geometry/shape/box.h>
#include <fcl/narrowphase/collision.h>

#include <algorithm>
#include <cmath>

namespace kz {
namespace {

// Two placements within this of each other are the same: a hold, or a limb
// the moving ones do not carry.
constexpr double kSamePlacement = 1e-9;

Mat3 Transposed(const Mat3& r) {
  return Mat3{{r.m[0], r.m[3], r.m[6], r.m[1], r.m[4], r.m[7], r.m[2], r.m[5], r.m[8]}};
}

bool Same(const Mat3& a, const Mat3& b) {
  for (std::size_t i = 0; i < a.m.size(); ++i)
    if (std::abs(a.m[i] - b.m[i]) > kSamePlacement) return false;
  return true;
}

bool Same(const Vec3& a, const Vec3& b) { return (a - b).Length() <= kSamePlacement; }

double Radius(const FigureSolid& solid) { return solid.size.Length() / 2; }

fcl::Transform3d Placement(const FigureSolid& solid) {
  fcl::Transform3d transform = fcl::Transform3d::Identity();
  fcl::Matrix3d rotation;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      rotation(i, j) = solid.rotation.m[static_cast<std::size_t>(i * 3 + j)];
  transform.linear() = rotation;
  transform.translation() = fcl::Vector3d(solid.centre.x, solid.centre.y, solid.centre.z);
  return transform;
}

bool BoxesOverlap(const FigureSolid& a, const FigureSolid& b) {
  const fcl::Boxd boxA(a.size.x, a.size.y, a.size.z), boxB(b.size.x, b.size.y, b.size.z);
  fcl::CollisionRequestd request;
  fcl::CollisionResultd result;
  return fcl::collide(&boxA, Placement(a), &boxB, Placement(b), request, result) > 0;
}

}  // namespace

bool SelfCollision::Neighbours(FigurePart a, FigurePart b) {
  using P = FigurePart;
  static constexpr std::pair<P, P> kJoined[] = {
      {P::kPelvis, P::kTorso},        {P::kTorso, P::kHead},
      {P::kPelvis, P::kRightThigh},   {P::kRightThigh, P::kRightShin},
      {P::kRightShin, P::kRightFoot}, {P::kPelvis, P::kLeftThigh},
      {P::kLeftThigh, P::kLeftShin},  {P::kLeftShin, P::kLeftFoot},
      {P::kTorso, P::kRightUpperArm}, {P::kRightUpperArm, P::kRightForearm},
      {P::kTorso, P::kLeftUpperArm},  {P::kLeftUpperArm, P::kLeftForearm}};
  return std::any_of(std::begin(kJoined), std::end(kJoined), [&](const std::pair<P, P>& joined) {
    return (joined.first == a && joined.second == b) || (joined.first == b && joined.second == a);
  });
}

SelfCollision::SelfCollision() {
  for (std::size_t a = 0; a < kFigurePartCount; ++a)
    for (std::size_t b = a + 1; b < kFigurePartCount; ++b) {
      const auto partA = static_cast<FigurePart>(a), partB = static_cast<FigurePart>(b);
      if (!Neighbours(partA, partB)) pairs_.push_back(Tested{{partA, partB}, {}, {}, false, false});
    }
}

const std::vector<SelfCollision::Pair>& SelfCollision::Overlapping(const FigurePose& pose) {
  overlapping_.clear();
  for (Tested& tested : pairs_) {
    const FigureSolid& a = pose.solid(tested.pair.first);
    const FigureSolid& b = pose.solid(tested.pair.second);
    const Vec3 between = b.centre - a.centre;
    if (between.Length() > Radius(a) + Radius(b)) {
      tested.valid = false;
      continue;
    }
    const Mat3 towardsA = Transposed(a.rotation);
    const Mat3 rotation = towardsA * b.rotation;
    const Vec3 offset = towardsA * between;
    if (!tested.valid || !Same(rotation, tested.rotation) || !Same(offset, tested.offset)) {
      ++exactTests_;
      tested = Tested{tested.pair, rotation, offset, true, BoxesOverlap(a, b)};
    }
    if (tested.overlapping) overlapping_.push_back(tested.pair);
  }
  return overlapping_;
}

}  // namespace kz
