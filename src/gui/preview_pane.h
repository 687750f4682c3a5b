#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <optional>
#include <utility>

#include "figure/figure_data.h"
#include "figure/figure_view.h"
#include "robot/servo_timeline.h"

class QLabel;
class QSlider;
class QTabWidget;
class QTimer;
class QToolButton;

namespace kz {

class FigureDisplay;
class ServoCurvesView;

// The preview beside the pose editor: the figure and the servo curves, with
// a play button, a time slider and the time. Paused, it shows the pose being
// edited (or the pose the robot was last sent); playing, or after a move of
// the slider, the motion at that moment with the robot's timing.
class PreviewPane : public QWidget {
 public:
  PreviewPane(const FigureData& figure, QWidget* parent = nullptr);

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
  // A line above the figure, for what the user should know about it.
  void ShowNotice(const QString& text);
  QString notice() const;
  // What of the motion is shown, when not all of it: its first loops.
  QString shownPart() const;

  bool playing() const;
  double time() const { return tick_; }
  const ServoAngles& shownAngles() const { return shown_; }
  FigureDisplay& figure() { return *figureView_; }
  ServoCurvesView& curves() { return *curves_; }

 private:
  void Advance();
  void ShowAngles(const ServoAngles& angles, const LedWords& leds);
  void ShowTime();

  const FigureData& figureData_;
  ServoTimeline timeline_;
  ServoAngles shown_{};
  std::optional<std::pair<ServoAngles, LedWords>> edited_;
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
