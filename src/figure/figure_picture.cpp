#include "figure/figure_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "figure/figure_shading.h"

namespace kz {
namespace {

struct ScreenPoint {
  double x, y, z;  // pixels, and nearness (larger is nearer)
};

double Edge(const ScreenPoint& a, const ScreenPoint& b, double x, double y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

class Rasteriser {
 public:
  Rasteriser(int width, int height)
      : width_(width),
        height_(height),
        depth_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
               -std::numeric_limits<double>::max()) {
    image_.width = width;
    image_.height = height;
    image_.rgb.resize(depth_.size() * 3);
    for (std::size_t i = 0; i < depth_.size(); ++i) Put(i, kBackground);
  }

  // Every pixel whose centre lies inside the triangle or on its edge. A
  // triangle facing the eye turns clockwise here: pixel rows count downwards.
  void Fill(const std::array<ScreenPoint, 3>& p, Rgb colour) {
    const double area = Edge(p[0], p[1], p[2].x, p[2].y);
    // Its back is towards the eye, or it is edge-on; NaN corners fail this too.
    if (!(area < 0) || !std::isfinite(area)) return;
    // Clamped before the cast: a corner far outside the picture lies beyond
    // what an int holds.
    const auto column = [&](double x) {
      return static_cast<int>(std::clamp(x, 0.0, width_ - 1.0));
    };
    const auto row = [&](double y) { return static_cast<int>(std::clamp(y, 0.0, height_ - 1.0)); };
    const int x0 = column(std::floor(std::min({p[0].x, p[1].x, p[2].x})));
    const int x1 = column(std::ceil(std::max({p[0].x, p[1].x, p[2].x})));
    const int y0 = row(std::floor(std::min({p[0].y, p[1].y, p[2].y})));
    const int y1 = row(std::ceil(std::max({p[0].y, p[1].y, p[2].y})));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const double px = x + 0.5, py = y + 0.5;
        const double w0 = Edge(p[1], p[2], px, py) / area;
        const double w1 = Edge(p[2], p[0], px, py) / area;
        const double w2 = Edge(p[0], p[1], px, py) / area;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const double z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
        const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x);
        if (z <= depth_[at]) continue;
        depth_[at] = z;
        Put(at, colour);
      }
    }
  }

  RgbImage Take() { return std::move(image_); }

 private:
  void Put(std::size_t at, Rgb colour) {
    image_.rgb[at * 3] = colour.r;
    image_.rgb[at * 3 + 1] = colour.g;
    image_.rgb[at * 3 + 2] = colour.b;
  }

  int width_, height_;
  std::vector<double> depth_;
  RgbImage image_;
};

}  // namespace

RgbImage RenderFigure(const std::vector<FigureTriangle>& mesh, const ViewAngles& angles,
                      int width, int height, double figureHeight) {
  if (width <= 0 || height <= 0) return {};
  const Mat4 projection = FigureProjection(angles, width, height, figureHeight);
  const Mat3 turn = ViewRotation(angles);
  Rasteriser rasteriser(width, height);
  for (const FigureTriangle& triangle : mesh) {
    std::array<ScreenPoint, 3> points;
    for (std::size_t i = 0; i < 3; ++i) {
      const Vec3 p = projection.Apply(triangle.corners[i]);
      points[i] = {(p.x + 1) / 2 * width, (1 - p.y) / 2 * height, p.z};
    }
    rasteriser.Fill(points, Shaded(triangle.colour, Brightness(turn * triangle.normal)));
  }
  return rasteriser.Take();
}

}  // namespace kz
