#pragma once

#include <optional>
#include <string_view>

#include "figure/geometry.h"

namespace kz {

// Where the figure is seen from. The front looks at the robot's face (its
// left on the picture's right), the side at its left flank, the top down
// on its head; the turned view is the one a user starts turning from.
enum class FigureView { kFront, kSide, kTop, kTurned };

std::optional<FigureView> FigureViewNamed(std::string_view name);  // front, side, top, 3d

// Degrees: yaw turns the eye about the vertical, pitch raises it.
struct ViewAngles {
  double yaw = 0;
  double pitch = 0;
};

ViewAngles AnglesOf(FigureView view);

// The orthographic projection of a `width` x `height` picture: millimetres in
// the robot's frame to the unit cube (x right, y up, z towards the eye),
// centred on the standing figure's middle, so that a pose and its mirror
// image give mirror pictures. The frame holds a figure `height` millimetres
// tall with room around it, whatever it does.
Mat4 FigureProjection(const ViewAngles& angles, int width, int height, double figureHeight);

// The projection's rotation alone: it turns normals towards the eye.
Mat3 ViewRotation(const ViewAngles& angles);

}  // namespace kz
