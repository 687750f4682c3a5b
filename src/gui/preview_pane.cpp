/*
 * Previews a motion beside the pose editor: the figure in one tab and the servo curves in another,
 * with the play button, slider and time text below them. Play, Seek and the frame timer all set
 * tick_ and go through ShowMoment and ShowTime. ShowMoment walks a FigurePlacement forward to the
 * moment, and ShowFigure builds the mesh, paints the red solids and works out the balance.
 * ShowPose shows the edited pose through ShowAngles, but only while paused. SetMotion starts the
 * physical check on a thread of its own, and that thread posts its findings back to TakeFindings
 * on the pane's thread.
 */
#include "gui/preview_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "figure/kinematics.h"
#include "gui/figure_display.h"
#include "gui/gui_text.h"
#include "gui/servo_curves_view.h"
#include "robot/dry_run_report.h"

namespace kz {
namespace {

constexpr int kFrameMs = 16;  // about 60 frames a second

// The tick is cut to a whole tick before it is formatted, so 2.9 ticks reads as tick 2.
QString Seconds(double tick) {
  return QString::fromStdString(SecondsText(static_cast<std::int64_t>(tick)));
}

}  // namespace

PreviewPane::PreviewPane(const FigureData& figure, QWidget* parent)
    : QWidget(parent), figureData_(figure) {
  // The display is made first because the first tab holds its widget.
  figureView_ = CreateFigureDisplay(StandingHeight(figure));
  curves_ = new ServoCurvesView;
  // A click on the plot seeks the same way the slider does, so a playing motion goes on from the
  // tick clicked.
  curves_->OnTimeClicked([this](double tick) { Seek(tick); });
  tabs_ = new QTabWidget;
  tabs_->addTab(&figureView_->widget(), UiText({"フィギュア", "Figure"}));
  tabs_->addTab(curves_, UiText({"サーボ曲線", "Servo curves"}));

  auto* views = new QHBoxLayout;
  views->setSpacing(2);
  const std::pair<LocalText, FigureView> kViews[] = {{{"正面", "Front"}, FigureView::kFront},
                                                     {{"側面", "Side"}, FigureView::kSide},
                                                     {{"上面", "Top"}, FigureView::kTop},
                                                     {{"3D"}, FigureView::kTurned}};
  for (const auto& [name, view] : kViews) {
    auto* button = new QPushButton(UiText(name));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);  // Enter and the keys stay with the fields
    // `view = view` copies the structured binding by name, because structured bindings cannot be
    // captured directly before C++20.
    connect(button, &QPushButton::clicked, this, [this, view = view] { ShowView(view); });
    views->addWidget(button);
  }
  views->addStretch();

  play_ = new QToolButton;
  play_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  play_->setToolTip(UiText({"再生", "Play"}));
  play_->setFocusPolicy(Qt::NoFocus);
  // One button both plays and pauses; Play and Pause swap its icon and tooltip.
  connect(play_, &QToolButton::clicked, this, [this] { playing() ? Pause() : Play(); });
  slider_ = new QSlider(Qt::Horizontal);
  slider_->setFocusPolicy(Qt::NoFocus);
  // The pane's own updates to the slider block its signals, so only a move by the user reaches
  // Seek.
  connect(slider_, &QSlider::valueChanged, this, [this](int tick) { Seek(tick); });
  timeText_ = new QLabel;
  auto* transport = new QHBoxLayout;
  transport->addWidget(play_);
  transport->addWidget(slider_, 1);
  transport->addWidget(timeText_);

  notice_ = new QLabel;
  notice_->setWordWrap(true);
  notice_->hide();

  shownPart_ = new QLabel;
  shownPart_->setWordWrap(true);
  shownPart_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(notice_);
  layout->addWidget(tabs_, 1);
  layout->addWidget(shownPart_);
  layout->addLayout(views);
  layout->addLayout(transport);

  // The timer only paces the frames; the time comes from clock_, so a late frame does not slow the
  // playback.
  frames_ = new QTimer(this);
  frames_->setInterval(kFrameMs);
  connect(frames_, &QTimer::timeout, this, [this] { Advance(); });
  // shown_ starts value-initialised and there are no LEDs, so the pane has a figure to show before
  // any pose arrives.
  ShowAngles(shown_, {});
  ShowTime();
}

PreviewPane::~PreviewPane() {
  if (!checking_) return;
  // A QThread deleted while it still runs aborts the program, so the destructor waits for the
  // check to end first.
  checking_->wait();
  delete checking_;
}

void PreviewPane::SetMotion(const ServoTimeline& timeline, const StandardValues& standard) {
  timeline_ = timeline;
  // The placement was walked over the old timeline, so ShowMoment must start its walk again from
  // moment 0.
  placement_.reset();
  CheckTimeline();
  curves_->SetTimeline(timeline_, standard);
  // The label text is only set when just the first loops are shown; otherwise the next line hides
  // the label.
  if (const auto& loops = timeline_.firstLoopsOnly()) {
    shownPart_->setText(UiText({"繰り返し %1 回のうち最初の %2 回を表示しています。",
                                "Showing the first %2 of %1 loops."})
                            .arg(loops->of)
                            .arg(loops->shown));
  }
  shownPart_->setVisible(timeline_.firstLoopsOnly().has_value());
  {
    // setRange may pull the value into the new range; without the blocker, that would emit
    // valueChanged and seek.
    const QSignalBlocker quiet(slider_);
    slider_->setRange(0, static_cast<int>(timeline_.end()));
  }
  // Keeps tick_ inside the new motion: with an end of 300, a tick_ of 450 becomes 300.
  if (tick_ > static_cast<double>(timeline_.end())) tick_ = static_cast<double>(timeline_.end());
  if (playing()) ShowMoment(tick_);
  ShowTime();
}

void PreviewPane::ShowPose(const ServoAngles& angles, const LedWords& leds) {
  // The window hands the pose over after every event; only a change of it
  // takes the figure away from a moment the slider picked.
  if (edited_ && edited_->first == angles && edited_->second == leds) return;
  edited_.emplace(angles, leds);
  // While playing, the pose is only recorded, because the next frame would draw over it.
  if (!playing()) ShowAngles(angles, leds);
}

// Playing means exactly that the frame timer runs; no other flag is kept.
bool PreviewPane::playing() const { return frames_->isActive(); }

void PreviewPane::Play() {
  // A motion with no length cannot play.
  if (timeline_.end() <= 0) return;
  // From the start again once the end was reached.
  if (tick_ >= static_cast<double>(timeline_.end())) tick_ = 0;
  // Advance computes each frame's tick from playedFrom_ and the time elapsed on clock_.
  playedFrom_ = tick_;
  clock_.start();
  frames_->start();
  play_->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
  play_->setToolTip(UiText({"一時停止", "Pause"}));
  // Draws the first frame at once instead of a frame interval later.
  Advance();
}

void PreviewPane::Pause() {
  // tick_ stays where it is, so the next Play goes on from there.
  frames_->stop();
  play_->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
  play_->setToolTip(UiText({"再生", "Play"}));
}

void PreviewPane::Seek(double tick) {
  // With an end of 600, Seek(-5) shows tick 0 and Seek(700) shows tick 600. While playing, the
  // clock restarts, so playback goes on from the new tick.
  tick_ = std::clamp(tick, 0.0, static_cast<double>(timeline_.end()));
  if (playing()) {
    playedFrom_ = tick_;
    clock_.restart();
  }
  ShowMoment(tick_);
  ShowTime();
}

void PreviewPane::ShowNotice(const QString& text) {
  notice_->setText(text);
  notice_->setVisible(!text.isEmpty());
}

// Returns an empty string while the label is hidden, which ShowNotice does exactly for an empty
// text.
QString PreviewPane::notice() const { return notice_->isHidden() ? QString() : notice_->text(); }

QString PreviewPane::shownPart() const {
  return shownPart_->isHidden() ? QString() : shownPart_->text();
}

void PreviewPane::ShowView(FigureView view) {
  figureView_->SetAngles(AnglesOf(view));
  // Switches to the figure tab so that a view button pressed while the curves tab is open still
  // shows its effect.
  tabs_->setCurrentWidget(&figureView_->widget());
}

void PreviewPane::Advance() {
  // For example, playback started at tick 120 with 500 ms elapsed gives tick 120 plus half of
  // kTicksPerSecond. At the end, the tick is held there and playback pauses, so the next Play
  // starts again from 0.
  tick_ = playedFrom_ + static_cast<double>(clock_.elapsed()) * kTicksPerSecond / 1000.0;
  if (tick_ >= static_cast<double>(timeline_.end())) {
    tick_ = static_cast<double>(timeline_.end());
    Pause();
  }
  ShowMoment(tick_);
  ShowTime();
}

void PreviewPane::ShowBalance(bool shown) {
  balanceShown_ = shown;
  // A hidden balance passes nullopt; a shown one draws the overlay computed for the figure already
  // on screen.
  figureView_->SetBalance(shown ? std::optional(balance_) : std::nullopt);
}

void PreviewPane::ShowAngles(const ServoAngles& angles, const LedWords& leds) {
  shown_ = angles;
  // With showingMoment_ false, TakeFindings leaves this pose alone. Its red solids come from the
  // servo limits only.
  showingMoment_ = false;
  red_ = OutOfLimitSolids(figureData_, angles);
  ShowFigure(PoseFigure(figureData_, angles), leds);
}

void PreviewPane::ShowMoment(double tick) {
  // Placement works in whole moments: a tick of 41.7 places moment 41.
  const auto moment = static_cast<std::int64_t>(tick);
  // Walked on from the moment shown before; a moment behind it walks anew.
  if (!placement_ || moment < placedMoment_) {
    // A fresh placement with placedMoment_ at -1 makes the loop below start at moment 0. Seeking
    // backwards therefore walks the run again from its start.
    placement_.emplace(figureData_);
    placedMoment_ = -1;
  }
  // A moment held as the one before is the same figure, as the check has it.
  while (placedMoment_ < moment) {
    const ServoAngles angles = timeline_.AnglesAt(static_cast<double>(++placedMoment_));
    // Moment 0 is always placed, even when its angles match those left from an earlier walk.
    if (placedMoment_ > 0 && angles == placedAngles_) continue;
    placedAngles_ = angles;
    placed_ = placement_->Next(angles);
  }
  // The angles use the fractional tick, while the placement stands at the whole moment.
  shown_ = timeline_.AnglesAt(tick);
  showingMoment_ = true;
  // Until the check has finished for this timeline, no solid is red. The tick is turned into
  // seconds for the findings.
  red_ = checkedTimeline_ ? RedSolidsAt(findings_, tick / kTicksPerSecond) : RedSolids{};
  ShowFigure(placed_, timeline_.LedsAt(tick));
}

void PreviewPane::ShowFigure(const FigurePose& pose, const LedWords& leds) {
  std::vector<FigureTriangle> mesh = FigureMesh(pose, leds);
  // Red is painted into the mesh before the display gets it.
  PaintSolidsRed(mesh, red_);
  figureView_->SetMesh(mesh);
  // The balance is computed every time, even when hidden, so turning it on later shows the current
  // figure's balance.
  balance_ = BalanceOverlay{CentreOfMass(figureData_, pose), SupportPolygon(pose)};
  if (balanceShown_) figureView_->SetBalance(balance_);
}

void PreviewPane::CheckTimeline() {
  // Cleared at once, so findingsCurrent reads false and ShowMoment colours nothing until the new
  // findings arrive.
  checkedTimeline_ = false;
  if (checking_) {
    // Only one check thread exists at a time; a newer motion is checked once this one reports.
    checkAgain_ = true;
    return;
  }
  // The thread gets copies: the window may change both while it runs.
  checking_ = QThread::create([this, figure = figureData_, timeline = timeline_] {
    std::vector<PhysicalFinding> findings = CheckRun(figure, timeline);
    // A queued call runs TakeFindings on the pane's thread through its event loop, not on the
    // check thread.
    QMetaObject::invokeMethod(
        this,
        [this, findings = std::move(findings)]() mutable { TakeFindings(std::move(findings)); },
        Qt::QueuedConnection);
  });
  checking_->start();
}

void PreviewPane::TakeFindings(std::vector<PhysicalFinding> findings) {
  // The thread has posted its findings and is finishing; waiting ensures it has ended before it is
  // deleted.
  checking_->wait();
  delete checking_;
  checking_ = nullptr;
  // These findings belong to an older timeline, so they are dropped and the current one is
  // checked.
  if (checkAgain_) {
    checkAgain_ = false;
    CheckTimeline();
    return;
  }
  findings_ = std::move(findings);
  checkedTimeline_ = true;
  curves_->SetFindings(findings_);
  // A moment shown gets its red solids; the pose edited has its own.
  if (showingMoment_) ShowMoment(tick_);
}

void PreviewPane::ShowTime() {
  {
    const QSignalBlocker quiet(slider_);
    // The slider holds whole ticks; with its signals blocked, setting it does not call Seek and
    // restart the clock.
    slider_->setValue(static_cast<int>(tick_));
  }
  curves_->SetTime(tick_);
  // The text reads as the current time, a slash, the end, then the unit.
  timeText_->setText(Seconds(tick_) + QStringLiteral(" / ") +
                     Seconds(static_cast<double>(timeline_.end())) + UiText({" 秒", " s"}));
}

}  // namespace kz
