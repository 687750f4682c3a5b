#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "figure/kinematics.h"
#include "robot/servo_timeline.h"

namespace kz {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
};

struct FigureTriangle {
  std::array<Vec3, 3> corners;  // counter-clockwise seen from outside
  Vec3 normal;
  Rgb colour;
};

// The figure as triangles, the one shape both the window's OpenGL view and
// the picture renderer draw: its solids, the eyes and mouth lit as the LED
// words say, and the ground it stands on.
std::vector<FigureTriangle> FigureMesh(const FigurePose& pose, const LedWords& leds);

}  // namespace kz
