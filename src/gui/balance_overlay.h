#pragma once

#include <QSize>
#include <vector>

#include "figure/figure_view.h"
#include "figure/geometry.h"

class QPainter;

namespace kz {

// What the preview draws over the figure to show how it stands: its centre
// of mass, the point of the floor beneath it, and the support polygon of the
// feet that touch the floor (empty when none does). Millimetres in the
// floor's frame.
struct BalanceOverlay {
  Vec3 centreOfMass;
  std::vector<Vec3> supportPolygon;

  Vec3 pointOnFloor() const { return {centreOfMass.x, 0, centreOfMass.z}; }
  // Whether the point on the floor lies inside the convex polygon (on its
  // edge counts as inside): where it does not, the robot tips over.
  bool Supported() const;
};

// Draws `overlay` on a `size` picture of the figure seen at `angles`, the
// figure `figureHeight` tall, through the projection the figure is drawn
// with: the polygon shaded green, or red when the centre of mass is not
// over it, a plumb line from the centre of mass to its point on the floor,
// and both points marked. Drawn over the figure, so that the body never
// hides them.
void PaintBalanceOverlay(QPainter& painter, const BalanceOverlay& overlay, const ViewAngles& angles,
                         QSize size, double figureHeight);

}  // namespace kz
