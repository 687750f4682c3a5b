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

// Half the extent of the box `solid` along each of the floor's axes.
Vec3 HalfExtent(const FigureSolid& solid) {
  const auto& m = solid.rotation.m;
  const Vec3 half = solid.size * 0.5;
  return {std::abs(m[0]) * half.x + std::abs(m[1]) * half.y + std::abs(m[2]) * half.z,
          std::abs(m[3]) * half.x + std::abs(m[4]) * half.y + std::abs(m[5]) * half.z,
          std::abs(m[6]) * half.x + std::abs(m[7]) * half.y + std::abs(m[8]) * half.z};
}

// Whether two boxes, `between` apart with these half extents, have
// overlapping axis-aligned bounds: most near pairs of a figure standing
// straight are told apart by them alone.
bool BoundsMeet(const Vec3& between, const Vec3& a, const Vec3& b) {
  return std::abs(between.x) <= a.x + b.x && std::abs(between.y) <= a.y + b.y &&
         std::abs(between.z) <= a.z + b.z;
}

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

// The boxes enclose rounded shells, brackets and servo horns: two of them
// grazing by a few millimetres is plastic flexing, not a limb driven into
// another. Without this an arm hanging 2 mm beside the torso "collides" as
// soon as its shoulder rolls in 1.5 degrees.
constexpr double kGrazeMm = 3.0;

fcl::Boxd CollisionBox(const Vec3& size) {
  const auto inner = [](double extent) { return std::max(extent - 2 * kGrazeMm, 1.0); };
  return fcl::Boxd(inner(size.x), inner(size.y), inner(size.z));
}

bool BoxesOverlap(const FigureSolid& a, const FigureSolid& b) {
  const fcl::Boxd boxA = CollisionBox(a.size), boxB = CollisionBox(b.size);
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
  std::array<Vec3, kFigurePartCount> halfExtents;
  for (std::size_t part = 0; part < kFigurePartCount; ++part)
    halfExtents[part] = HalfExtent(pose.solids[part]);
  for (Tested& tested : pairs_) {
    const auto indexA = static_cast<std::size_t>(tested.pair.first);
    const auto indexB = static_cast<std::size_t>(tested.pair.second);
    const FigureSolid& a = pose.solids[indexA];
    const FigureSolid& b = pose.solids[indexB];
    const Vec3 between = b.centre - a.centre;
    if (!BoundsMeet(between, halfExtents[indexA], halfExtents[indexB])) {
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
