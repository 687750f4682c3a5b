#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <optional>
#include <utility>

#include "figure/figure_data.h"
#include "figure/figure_view.h"
#include "figure/kinematics.h"
#include "figure/physical_check.h"
#include "gui/balance_overlay.h"
#include "gui/red_solids.h"
#include "robot/servo_timeline.h"

class QLabel;
class QSlider;
class QTabWidget;
class QThread;
class QTimer;
class QToolButton;

namespace kz {

class FigureDisplay;
class ServoCurvesView;

// The preview beside the pose editor: the figure and the servo curves, with
// a play button, a time slider and the time. Paused, it shows the pose being
// edited (or the pose the robot was last sent); playing, or after a move of
// the slider, the motion at that moment with the robot's timing, the figure
// standing on the floor as the robot would. The physical check runs over the
// motion in the background: the curves mark its findings, and the figure
// colours red the solids that collide or whose servo is past its limit at
// the moment shown. On request it draws the centre of mass, its point on the
// floor and the support polygon.
class PreviewPane : public QWidget {
 public:
  PreviewPane(const FigureData& figure, QWidget* parent = nullptr);
  // Waits for a check under way: it reads nothing of the pane's.
  ~PreviewPane() override;

  // The motion to play: the dry run of its program, and the standard values
  // its servo words are relative to (for the curves' absolute values).
  void SetMotion(const ServoTimeline& timeline, const StandardValues& standard);
  // The pose being edited: shown at once when it changed, unless the motion
  // is playing.
  void ShowPose(const ServoAngles& angles, const LedWords& leds);

  void Play();
  void Pause();
  void Seek(double tick);
  void ShowView(FigureView view);
  void ShowBalance(bool shown);
  bool balanceShown() const { return balanceShown_; }
  // A line above the figure, for what the user should know about it.
  void ShowNotice(const QString& text);
  QString notice() const;
  // What of the motion is shown, when not all of it: its first loops.
  QString shownPart() const;

  bool playing() const;
  double time() const { return tick_; }
  const ServoAngles& shownAngles() const { return shown_; }
  // The physical check's findings of the motion; `findingsCurrent` tells
  // whether they are those of the motion set last (a check may be under way).
  const std::vector<PhysicalFinding>& findings() const { return findings_; }
  bool findingsCurrent() const { return !checking_ && checkedTimeline_; }
  // The solids coloured red and the balance drawn in the figure shown.
  const RedSolids& redSolids() const { return red_; }
  const BalanceOverlay& balance() const { return balance_; }
  FigureDisplay& figure() { return *figureView_; }
  ServoCurvesView& curves() { return *curves_; }

 private:
  void Advance();
  // The pose edited, standing on its own.
  void ShowAngles(const ServoAngles& angles, const LedWords& leds);
  // The motion at `tick`, placed on the floor by walking the run to it.
  void ShowMoment(double tick);
  void ShowFigure(const FigurePose& pose, const LedWords& leds);
  void ShowTime();
  // Checks the timeline on a thread of its own, one check at a time: a
  // motion changed meanwhile is checked once that one is done.
  void CheckTimeline();
  void TakeFindings(std::vector<PhysicalFinding> findings);

  const FigureData& figureData_;
  ServoTimeline timeline_;
  ServoAngles shown_{};
  std::optional<std::pair<ServoAngles, LedWords>> edited_;
  // Where the figure stands at placedMoment_, walked from the run's start.
  std::optional<FigurePlacement> placement_;
  std::int64_t placedMoment_ = -1;
  FigurePose placed_;
  ServoAngles placedAngles_{};
  std::vector<PhysicalFinding> findings_;
  QThread* checking_ = nullptr;
  bool checkedTimeline_ = false;  // findings_ are the timeline's
  bool checkAgain_ = false;
  bool showingMoment_ = false;  // else the pose edited
  RedSolids red_{};
  BalanceOverlay balance_;
  bool balanceShown_ = true;
  double tick_ = 0;
  double playedFrom_ = 0;
  QElapsedTimer clock_;

  QTabWidget* tabs_ = nullptr;
  FigureDisplay* figureView_ = nullptr;
  ServoCurvesView* curves_ = nullptr;
  QToolButton* play_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* timeText_ = nullptr;
  QLabel* notice_ = nullptr;
  QLabel* shownPart_ = nullptr;
  QTimer* frames_ = nullptr;
};

}  // namespace kz
