#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "figure/physical_check.h"
#include "model/pose.h"
#include "robot/servo_timeline.h"

namespace kz {

// The 20 servos' targets over the motion's time, one line per servo in its
// limb's colour, the poses' starts marked, the current time shown. The
// servos' names stand on the left: clicking one hides or shows its line.
// The band is the range the editor allows a servo (its spin range about the
// standard value); a pose that leaves it is marked red. The physical check's
// findings are marked along the top of the plot, a row for each kind, from
// their first moment to their last, their time shaded down the plot; a mark
// names its finding in its tip. Clicking the plot asks for that time.
class ServoCurvesView : public QWidget {
 public:
  explicit ServoCurvesView(QWidget* parent = nullptr);

  void SetTimeline(const ServoTimeline& timeline, const StandardValues& standard);
  void SetTime(double tick);
  void SetFindings(const std::vector<PhysicalFinding>& findings);
  // Called with the tick clicked in the plot.
  void OnTimeClicked(std::function<void(double)> handler) { timeClicked_ = std::move(handler); }

  bool IsShown(int servo) const { return shown_[static_cast<std::size_t>(servo)]; }
  void ToggleServo(int servo);
  // Where servo k's name is drawn, for a click to find.
  QRect NameRect(int servo) const;
  // How many moves reach past the allowed range.
  int MovesOutOfRange() const { return outOfRange_; }
  // How many moves it draws.
  std::size_t MovesDrawn() const { return timeline_.moves().size(); }
  // Where finding `index` is marked: its kind's row, its stretch of time.
  QRect FindingMarkRect(std::size_t index) const;

  QSize sizeHint() const override { return {420, 360}; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QRect PlotRect() const;
  double TickAt(int x) const;
  int XOf(double tick) const;
  int YOf(double tenths) const;

  ServoTimeline timeline_;
  StandardValues standard_{};
  double tick_ = 0;
  int outOfRange_ = 0;
  std::array<bool, kServoCount> shown_{};
  std::vector<PhysicalFinding> findings_;
  std::function<void(double)> timeClicked_;
};

}  // namespace kz
