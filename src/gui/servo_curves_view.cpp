/*
 * Paints every shown servo's angle over the timeline inside the plot. The plot also shows the
 * forbidden bands, the findings' shading and marks, dotted lines at each pose's start and a cursor
 * at the current tick. A list of servo names on the left switches lines on and off. The setters
 * store the timeline, findings or tick and call update, and paintEvent draws from that state
 * alone. XOf, YOf and TickAt convert between ticks or tenths of a degree and pixels of PlotRect. A
 * click in the plot reports its tick through timeClicked_, and tooltips list the findings under
 * the pointer.
 */
#include "gui/servo_curves_view.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "dialogs/finding_text.h"
#include "gui/gui_text.h"
#include "gui/servo_curve_points.h"

namespace kz {
namespace {

// The plot shows a little beyond the servo range, where a pose from
// elsewhere may go.
constexpr int kShownRange = 1700;
// The width of the name column left of the plot, in pixels.
constexpr int kNameWidth = 64;
constexpr int kRowHeight = 13;

struct Limb {
  LocalText name;
  int first, count;
  QColor colour;
};
// The limbs cover servo indices 0 to 19 in order, each one starting where the one before ends.
const Limb kLimbs[] = {
    {{"右足", "R leg"}, 0, 5, QColor(0x1f, 0x77, 0xb4)},
    {{"左足", "L leg"}, 5, 5, QColor(0x2c, 0xa0, 0x2c)},
    {{"腰", "Waist"}, 10, 1, QColor(0x8c, 0x56, 0x4b)},
    {{"頭", "Head"}, 11, 3, QColor(0x94, 0x67, 0xbd)},
    {{"右手", "R arm"}, 14, 3, QColor(0xd6, 0x27, 0x28)},
    {{"左手", "L arm"}, 17, 3, QColor(0xff, 0x7f, 0x0e)},
};

// Row of each servo's name in the list, under its limb's heading.
int RowOf(int servo) {
  // Each limb takes one heading row before its servos. For servo 11, the first servo of the head,
  // the count goes 1, then 6, 7, 12, 13 and 14, and the result is 15. The head's heading is at row
  // 14.
  int row = 0;
  for (const Limb& limb : kLimbs) {
    ++row;
    if (servo < limb.first + limb.count) return row + servo - limb.first;
    row += limb.count;
  }
  return row;
}

const Limb& LimbOf(int servo) {
  for (const Limb& limb : kLimbs)
    if (servo < limb.first + limb.count) return limb;
  // Reached only for an index past the last limb.
  return kLimbs[0];
}

// The findings' rows along the top of the plot, in the order of FindingKind.
constexpr int kMarkRowHeight = 5;
QColor ColourOf(FindingKind kind) {
  switch (kind) {
    case FindingKind::kBalance:
      return QColor(230, 85, 13);
    case FindingKind::kCollision:
      return QColor(117, 80, 180);
    case FindingKind::kLimit:
      return QColor(200, 20, 60);
    case FindingKind::kSpeed:
      return QColor(30, 120, 190);
  }
  // Reached only for a value outside the enumerators.
  return Qt::red;
}

// The servos of a limb in lighter and darker shades of its colour.
QColor ShadeOf(int servo) {
  const Limb& limb = LimbOf(servo);
  // A factor below 100 darkens: the first servo of a limb is drawn at 80, darker than the limb's
  // colour, the second at 110 and the third at 140.
  return limb.colour.lighter(80 + 30 * (servo - limb.first));
}

}  // namespace

ServoCurvesView::ServoCurvesView(QWidget* parent) : QWidget(parent) {
  // All lines start shown.
  shown_.fill(true);
  // 27 rows fit the 26 rows of headings and names, from 0 to 25, with some margin.
  setMinimumSize(240, 27 * kRowHeight);
}

void ServoCurvesView::SetTimeline(const ServoTimeline& timeline, const StandardValues& standard) {
  timeline_ = timeline;
  standard_ = standard;
  // Counts moves, not servos: the break makes a move count once, however many of its targets are
  // out of range.
  outOfRange_ = 0;
  for (const TimelineMove& move : timeline_.moves()) {
    for (std::size_t k = 0; k < move.to.size(); ++k)
      if (std::abs(move.to[k] + standard_[k]) > kServoLimit) {
        ++outOfRange_;
        break;
      }
  }
  update();
}

void ServoCurvesView::SetTime(double tick) {
  tick_ = tick;
  update();
}

void ServoCurvesView::SetFindings(const std::vector<PhysicalFinding>& findings) {
  findings_ = findings;
  update();
}

// Finding times are in seconds and are turned into ticks. The extra tick covers the last moment.
// Each FindingKind gets its own 5 px row at the top of the plot, in enum order.
QRect ServoCurvesView::FindingMarkRect(std::size_t index) const {
  const PhysicalFinding& finding = findings_[index];
  const QRect plot = PlotRect();
  // From the first moment to the end of the last, two pixels at least.
  const int left = XOf(finding.start * kTicksPerSecond);
  const int right = std::max(XOf(finding.end * kTicksPerSecond + 1), left + 2);
  const int row = static_cast<int>(finding.kind);
  return QRect(QPoint(left, plot.top() + 1 + row * kMarkRowHeight),
               QPoint(right - 1, plot.top() + (row + 1) * kMarkRowHeight));
}

bool ServoCurvesView::event(QEvent* event) {
  // Only tooltip events are handled here; everything else goes to QWidget.
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const QPoint at = static_cast<QHelpEvent*>(event)->pos();
  QString tip;
  for (std::size_t i = 0; i < findings_.size(); ++i) {
    // The pointer may be up to one pixel outside a mark; overlapping marks each add a line to the
    // tip.
    if (!FindingMarkRect(i).adjusted(-1, -1, 1, 1).contains(at)) continue;
    if (!tip.isEmpty()) tip += QLatin1Char('\n');
    tip += QString::fromStdString(FindingLine(findings_[i]));
  }
  if (tip.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
  // The event counts as handled even when there is no tip, so no default tooltip appears.
  return true;
}

void ServoCurvesView::ToggleServo(int servo) {
  shown_[static_cast<std::size_t>(servo)] = !shown_[static_cast<std::size_t>(servo)];
  update();
}

QRect ServoCurvesView::NameRect(int servo) const {
  return {4, 4 + RowOf(servo) * kRowHeight, kNameWidth - 8, kRowHeight};
}

QRect ServoCurvesView::PlotRect() const {
  // Leaves the name column on the left, 8 px on the right and at the top, and room below the plot
  // for the pose names.
  return QRect(kNameWidth, 8, width() - kNameWidth - 8, height() - 28);
}

int ServoCurvesView::XOf(double tick) const {
  const QRect plot = PlotRect();
  // A tick past the end maps to the right of the plot; an end of 0 is treated as 1.
  const double end = std::max<double>(timeline_.end(), 1);
  return plot.left() + static_cast<int>(std::lround(tick / end * plot.width()));
}

double ServoCurvesView::TickAt(int x) const {
  const QRect plot = PlotRect();
  // A click outside the plot clamps to the start or the end, and the width is kept at least 1 for
  // the division.
  const double share =
      std::clamp(static_cast<double>(x - plot.left()) / std::max(plot.width(), 1), 0.0, 1.0);
  return share * static_cast<double>(timeline_.end());
}

int ServoCurvesView::YOf(double tenths) const {
  const QRect plot = PlotRect();
  // Zero lies on the centre line and up is positive; kShownRange reaches the plot's edge. With a
  // plot height of 200, a value of 850 lands 50 px above the centre.
  return plot.center().y() -
         static_cast<int>(std::lround(tenths / kShownRange * plot.height() / 2));
}

void ServoCurvesView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  const QRect plot = PlotRect();

  // Beyond the allowed range, and the standard values' line.
  const QColor forbidden(255, 220, 220);
  // These two bands run from the top down to +kServoLimit and from -kServoLimit to the bottom.
  painter.fillRect(QRect(QPoint(plot.left(), plot.top()), QPoint(plot.right(), YOf(kServoLimit))),
                   forbidden);
  painter.fillRect(
      QRect(QPoint(plot.left(), YOf(-kServoLimit)), QPoint(plot.right(), plot.bottom())),
      forbidden);
  painter.setPen(QColor(200, 200, 200));
  painter.drawLine(plot.left(), YOf(0), plot.right(), YOf(0));
  painter.drawRect(plot);

  // The findings' time shaded down the plot, under the lines.
  for (std::size_t i = 0; i < findings_.size(); ++i) {
    const QRect mark = FindingMarkRect(i);
    QColor shade = ColourOf(findings_[i].kind);
    shade.setAlpha(28);
    painter.fillRect(
        QRect(QPoint(mark.left(), plot.top() + 1), QPoint(mark.right(), plot.bottom())), shade);
  }

  // Each pose's start, named; one line a pixel at most.
  QFont small = font();
  // The font shrinks by a fifth, but never below 6 points.
  small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.8));
  painter.setFont(small);
  int lastLabelRight = -1;
  int lastLine = -1;
  for (const TimelineMove& move : timeline_.moves()) {
    if (move.block.empty()) continue;
    const int x = XOf(static_cast<double>(move.start));
    // Moves that start in the same pixel get one dotted line and at most one name.
    if (x == lastLine) continue;
    lastLine = x;
    painter.setPen(QPen(QColor(170, 170, 190), 1, Qt::DotLine));
    painter.drawLine(x, plot.top(), x, plot.bottom());
    // A name is only drawn where it will not overlap the previous one; lastLabelRight holds a 4 px
    // gap.
    if (x > lastLabelRight) {
      const QString name = FromSystemText(move.block);
      painter.setPen(palette().text().color());
      painter.drawText(x + 2, plot.bottom() + 14, name);
      lastLabelRight = x + painter.fontMetrics().horizontalAdvance(name) + 4;
    }
  }

  // The lines: straight from each move's start to its arrival.
  painter.setRenderHint(QPainter::Antialiasing);
  for (int k = 0; k < kServoCount; ++k) {
    // CurvePoints always returns at least the point at tick 0, so points[0] below exists.
    if (!shown_[static_cast<std::size_t>(k)] || timeline_.moves().empty()) continue;
    const double standard = standard_[static_cast<std::size_t>(k)];
    // One column per plot pixel, so each pixel gets four points at most.
    const std::vector<CurvePoint> points = CurvePoints(timeline_, k, plot.width());
    // Curve values are relative to the standard value; adding the standard value plots them in
    // absolute terms, like the bands.
    QPainterPath path(QPointF(XOf(points[0].tick), YOf(points[0].value + standard)));
    for (const CurvePoint& point : points)
      path.lineTo(XOf(point.tick), YOf(point.value + standard));
    // One pixel wide: Qt draws such a line many times faster than a wider one.
    QPen pen(ShadeOf(k), 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawPath(path);
    // A target the editor would not allow, once a place.
    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    QPoint lastDot(-1, -1);
    for (const TimelineMove& move : timeline_.moves()) {
      const double target = move.to[static_cast<std::size_t>(k)] + standard;
      const QPoint dot(XOf(static_cast<double>(move.start + move.travel)), YOf(target));
      // The dot sits at the move's arrival. Targets within the limit are skipped, and so is a dot
      // on the same pixel as the last one drawn.
      if (std::abs(target) <= kServoLimit || dot == lastDot) continue;
      painter.drawEllipse(QPointF(dot), 3.5, 3.5);
      lastDot = dot;
    }
    painter.setBrush(Qt::NoBrush);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);

  // The findings' marks, over the lines.
  for (std::size_t i = 0; i < findings_.size(); ++i)
    painter.fillRect(FindingMarkRect(i), ColourOf(findings_[i].kind));

  painter.setPen(QPen(QColor(220, 0, 0), 2));
  // The current tick's cursor is drawn above everything in the plot.
  painter.drawLine(XOf(tick_), plot.top(), XOf(tick_), plot.bottom());

  // The names: limb headings, then each servo in its line's colour (grey
  // while its line is hidden).
  painter.setFont(font());
  for (const Limb& limb : kLimbs) {
    painter.setPen(palette().text().color());
    // The heading sits one row above the limb's first servo.
    painter.drawText(QRect(4, 4 + (RowOf(limb.first) - 1) * kRowHeight, kNameWidth, kRowHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, UiText(limb.name));
    for (int k = limb.first; k < limb.first + limb.count; ++k) {
      const QRect name = NameRect(k);
      const bool shown = shown_[static_cast<std::size_t>(k)];
      painter.fillRect(QRect(name.left() + 6, name.center().y() - 1, 10, 3),
                       shown ? ShadeOf(k) : QColor(210, 210, 210));
      painter.setPen(shown ? palette().text().color() : QColor(160, 160, 160));
      painter.drawText(name.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("ID%1").arg(k + 2));
    }
  }
}

void ServoCurvesView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  for (int k = 0; k < kServoCount; ++k) {
    // The name list is checked before the plot, and a hit only toggles that servo's line.
    if (NameRect(k).contains(at)) {
      ToggleServo(k);
      return;
    }
  }
  // Nothing happens when no callback is set.
  if (PlotRect().contains(at) && timeClicked_) timeClicked_(TickAt(at.x()));
}

}  // namespace kz
