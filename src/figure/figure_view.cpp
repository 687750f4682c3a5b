/*
 * Maps the names of views to viewing angles and builds the orthographic projection from the
 * robot's millimetres to the unit cube. FigureProjection first shifts the figure's middle to the
 * origin, then turns it by ViewRotation, then scales it to fit the picture.
 */
#include "figure/figure_view.h"

#include <algorithm>

namespace kz {

// Only these four lower-case names are known; any other gives nullopt.
std::optional<FigureView> FigureViewNamed(std::string_view name) {
  if (name == "front") return FigureView::kFront;
  if (name == "side") return FigureView::kSide;
  if (name == "top") return FigureView::kTop;
  if (name == "3d") return FigureView::kTurned;
  return std::nullopt;
}

ViewAngles AnglesOf(FigureView view) {
  switch (view) {
    case FigureView::kFront:
      return {0, 0};
    case FigureView::kSide:
      return {90, 0};
    case FigureView::kTop:
      return {0, 90};
    case FigureView::kTurned:
      return {35, 20};
  }
  return {};
}

Mat3 ViewRotation(const ViewAngles& angles) {
  // The yaw turn acts on a point first, then the pitch turn.
  return Mat3::Rotation({1, 0, 0}, Radians(angles.pitch)) *
         Mat3::Rotation({0, 1, 0}, Radians(-angles.yaw));
}

Mat4 FigureProjection(const ViewAngles& angles, int width, int height, double figureHeight) {
  // Room for arms raised above the head and a figure leaning over.
  const double frame = figureHeight * 1.35;
  // Holding both sides at 1 or more keeps the division away from zero.
  const double aspect = static_cast<double>(std::max(width, 1)) / std::max(height, 1);
  // The shorter side spans `frame` millimetres. For an 800 x 600 picture with frame 400, aspect is
  // 1.333, so x spans 533 mm and y spans 400 mm.
  const double sx = 2 / (aspect >= 1 ? frame * aspect : frame);
  const double sy = 2 / (aspect >= 1 ? frame : frame / aspect);
  const double sz = 1 / frame;
  const Mat4 scale{{sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1}};
  const Mat4 toCentre = Mat4::Placed(Mat3{}, Vec3{0, -figureHeight / 2, 0});
  return scale * Mat4::Placed(ViewRotation(angles), Vec3{}) * toCentre;
}

}  // namespace kz
