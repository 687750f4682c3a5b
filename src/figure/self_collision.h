#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "figure/geometry.h"
#include "figure/kinematics.h"

namespace kz {

// Which of the figure's solids run into each other. Solids that meet at a
// joint (neighbours in the chain) always touch there and are never tested.
// Most pairs are far apart, and most pairs keep their place towards each
// other from one moment to the next: a pair is handed to the exact box test
// only when their axis-aligned bounds meet and they moved towards each
// other since they were last tested.
class SelfCollision {
 public:
  using Pair = std::pair<FigurePart, FigurePart>;

  SelfCollision();

  // The pairs that overlap in `pose`, the lower part first, in part order.
  const std::vector<Pair>& Overlapping(const FigurePose& pose);

  // How many exact box tests have been made.
  std::int64_t exactTests() const { return exactTests_; }

  // Whether two solids meet at a joint.
  static bool Neighbours(FigurePart a, FigurePart b);

 private:
  struct Tested {
    Pair pair;
    Mat3 rotation;  // b's rotation seen from a
    Vec3 offset;    // b's centre seen from a
    bool valid = false;
    bool overlapping = false;
  };

  std::vector<Tested> pairs_;
  std::vector<Pair> overlapping_;
  std::int64_t exactTests_ = 0;
};

}  // namespace kz
