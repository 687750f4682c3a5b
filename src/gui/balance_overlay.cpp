/*
 * Decides whether a figure's centre of mass lies over its support polygon, and draws the result
 * over the figure's preview. Supported tests the centre's point on the floor against each edge.
 * PaintBalanceOverlay maps the overlay's points to the widget through the figure's projection, and
 * colours the polygon and the floor mark by Supported's answer.
 */
#include "gui/balance_overlay.h"

#include <QPainter>
#include <QPolygonF>

namespace kz {

bool BalanceOverlay::Supported() const {
  // Fewer than three corners enclose no area, so having no feet on the floor counts as
  // unsupported.
  if (supportPolygon.size() < 3) return false;
  const Vec3 point = pointOnFloor();
  // Inside a convex polygon the point lies on the same side of every edge
  // (in the floor's x-z plane), whichever way round the polygon goes.
  bool left = false, right = false;
  for (std::size_t i = 0; i < supportPolygon.size(); ++i) {
    const Vec3& a = supportPolygon[i];
    const Vec3& b = supportPolygon[(i + 1) % supportPolygon.size()];
    // The cross product's sign tells which side of edge a→b the point lies on. For the square
    // (0,0),(10,0),(10,10),(0,10), the point (5,5) gives +50 on every edge. The point (15,5) gives
    // -50 on the edge from (10,0), so both sides are seen and the answer is false. The 1e-9 margin
    // lets a point on an edge count as neither side.
    const double turn = (b.x - a.x) * (point.z - a.z) - (b.z - a.z) * (point.x - a.x);
    left = left || turn > 1e-9;
    right = right || turn < -1e-9;
  }
  return !(left && right);
}

void PaintBalanceOverlay(QPainter& painter, const BalanceOverlay& overlay, const ViewAngles& angles,
                         QSize size, double figureHeight) {
  if (size.isEmpty()) return;
  const Mat4 projection = FigureProjection(angles, size.width(), size.height(), figureHeight);
  const auto onScreen = [&](const Vec3& point) {
    const Vec3 p = projection.Apply(point);
    // The projection yields -1..1 on both axes. x maps to 0..width, and y is flipped because
    // screen y grows downward.
    return QPointF((p.x + 1) / 2 * size.width(), (1 - p.y) / 2 * size.height());
  };
  // save and restore leave the caller's pen, brush and render hints as they were.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  const bool supported = overlay.Supported();
  const QColor edge = supported ? QColor(20, 140, 60) : QColor(210, 30, 30);
  if (!overlay.supportPolygon.empty()) {
    QPolygonF polygon;
    for (const Vec3& corner : overlay.supportPolygon) polygon << onScreen(corner);
    QColor fill = edge;
    fill.setAlpha(60);
    painter.setPen(QPen(edge, 1.5));
    painter.setBrush(fill);
    painter.drawPolygon(polygon);
  }

  const QPointF centre = onScreen(overlay.centreOfMass);
  const QPointF floor = onScreen(overlay.pointOnFloor());
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(40, 40, 40), 1, Qt::DashLine));
  painter.drawLine(centre, floor);
  // The centre of mass as a quartered circle, the usual mark for it.
  constexpr double kRadius = 6;
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.drawEllipse(centre, kRadius, kRadius);
  painter.setBrush(Qt::black);
  // Qt's angles are in sixteenths of a degree, so the two black quarters span 0 to 90 and 180 to
  // 270 degrees, opposite each other.
  painter.drawPie(QRectF(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius), 0,
                  90 * 16);
  painter.drawPie(QRectF(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius),
                  180 * 16, 90 * 16);
  painter.setPen(QPen(edge, 1));
  painter.setBrush(edge);
  painter.drawEllipse(floor, 3.5, 3.5);
  painter.restore();
}

}  // namespace kz
