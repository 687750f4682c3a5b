// The preview beside the pose editor, headless: it follows what is typed and
// the tab shown, plays the motion in time, and its curves and menu item work.
#include "gui/preview_pane.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <algorithm>

#include "fakes/gui/editor_window_fixture.h"
#include "fakes/motion_pieces.h"
#include "figure/figure_data.h"
#include "formats/edit_data.h"
#include "formats/setup_file.h"
#include "gui/figure_display.h"
#include "gui/servo_curves_view.h"
#include "gui/tab_row.h"
#include "model/setting_keys.h"
#include "platform/file_io.h"
#include "robot/motion_timeline.h"

namespace kz::testing {
namespace {

class PreviewPaneGuiTest : public EditorWindowGuiTest {
 protected:
  PreviewPane& preview() { return window->preview(); }
  double Standard(int k) { return (*document()->standardValues)[static_cast<std::size_t>(k)]; }
  // As the user picks a pose: a click on its tab.
  void ShowTab(int index) {
    QTabBar& tabs = Get<TabRow>(ctl::kPoseTabs).bar();
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(index).center());
  }
};

TEST_F(PreviewPaneGuiTest, TheFigureFollowsTypedValuesAndTheTabShown) {
  StartWithPoses(1);
  ASSERT_TRUE(document()->standardValues);
  EXPECT_FALSE(preview().isHidden());
  EXPECT_EQ(preview().shownAngles(), ServoAngles{}) << "the origin pose stands straight";

  // Typed, not yet taken: the figure shows it at once.
  Field(ctl::ServoField(2)).setText(QString::number(Standard(2) + 300));
  EXPECT_DOUBLE_EQ(preview().shownAngles()[2], 300);
  Field(ctl::ServoField(19)).setText(QStringLiteral("-250"));
  EXPECT_DOUBLE_EQ(preview().shownAngles()[19], -250 - Standard(19));

  // The first pose is still the origin; the second keeps its edits.
  ShowTab(0);
  EXPECT_EQ(preview().shownAngles(), ServoAngles{});
  ShowTab(1);
  EXPECT_DOUBLE_EQ(preview().shownAngles()[2], 300);
}

TEST_F(PreviewPaneGuiTest, AFaultyFigureFileBesideTheSettingsIsNamedAndTheStandardFigureDrawn) {
  folder.Write("kazo_figure.txt", "# mine\nbox head 60 50\n");
  StartWithPoses(0);
  EXPECT_EQ(preview().notice(),
            QString::fromStdString(folder.Path("kazo_figure.txt")) +
                QStringLiteral(" の 2 行目が読めないため、標準のフィギュアを表示しています。"));
  EXPECT_EQ(preview().shownAngles(), ServoAngles{});

  window.reset();
  logic.reset();
  folder.Write("kazo_figure.txt", std::string(StandardFigureText()));
  StartWithPoses(0);
  EXPECT_EQ(preview().notice(), QString()) << "a sound file is drawn without a word";
}

// Opened from a file, before any command has loaded the standard values:
// the figure is drawn against the setup file's own.
TEST_F(PreviewPaneGuiTest, APoseAtTheSetupsStandardValuesStandsStraightBeforeTheyAreLoaded) {
  std::string setup;
  ASSERT_TRUE(ReadWholeFile(KZ_SOURCE_DIR "/samples/STARTUP.XML", setup, 1 << 16));
  const auto standard = ParseStandardValuesText(setup);
  ASSERT_TRUE(standard);
  Motion motion = NumberedMotion(1);
  for (std::size_t k = 0; k < standard->size(); ++k)
    motion.poses[0].servo[k] = static_cast<std::int16_t>((*standard)[k]);
  const std::string path = folder.Write("STANDING.KZI", EncodeEditData(motion));

  folder.Write("KZMotion.ini", "");
  logic = std::make_unique<CKZMotionDlg>(folder.Path("KZMotion.ini"), ui, ui);
  logic->document()->setupOverride = KZ_SOURCE_DIR "/samples/STARTUP.XML";
  logic->OpenOnStart(path);
  window = std::make_unique<EditorWindow>(*logic, ui);
  window->Initialise();
  ASSERT_EQ(document()->poseCount(), 1);
  EXPECT_FALSE(document()->standardValues) << "nothing has loaded them";
  EXPECT_EQ(preview().shownAngles(), ServoAngles{});
}

TEST_F(PreviewPaneGuiTest, PlayAdvancesTheTimeAndShowsTheMotionAsTheDryRunGivesIt) {
  StartWithPoses(1);
  Field(ctl::ServoField(4)).setText(QString::number(Standard(4) + 400));
  ShowTab(0);  // takes the edit into the motion
  const ServoTimeline timeline = MotionTimeline(document()->session.motion(), [&] {
    ProgramOptions options;
    options.standardValues = *document()->standardValues;
    return options;
  }());
  const auto second =
      std::find_if(timeline.moves().begin(), timeline.moves().end(), [&](const TimelineMove& move) {
        return move.block == document()->session.motion().poses[1].label;
      });
  ASSERT_NE(second, timeline.moves().end());

  preview().Play();
  EXPECT_TRUE(preview().playing());
  // Waited for rather than timed: a loaded machine runs the clock's ticks late.
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview().time() > 6; }, 10000));
  const double reached = preview().time();
  EXPECT_LT(reached, static_cast<double>(timeline.end()));
  EXPECT_EQ(preview().shownAngles(), timeline.AnglesAt(reached));

  // Paused, the time stands; the slider picks any moment.
  preview().Pause();
  const double paused = preview().time();
  QTest::qWait(50);
  EXPECT_EQ(preview().time(), paused);
  preview().Seek(static_cast<double>(second->start) + 10);
  EXPECT_DOUBLE_EQ(preview().shownAngles()[4], timeline.AnglesAt(second->start + 10)[4]);
  EXPECT_GT(preview().shownAngles()[4], 0);
  EXPECT_LT(preview().shownAngles()[4], 400) << "on its way to the second pose";

  // Played to its end, it stops there; played again, it starts over.
  preview().Seek(static_cast<double>(timeline.end()) - 1);
  preview().Play();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !preview().playing(); }, 10000));
  EXPECT_EQ(preview().time(), static_cast<double>(timeline.end()));
  preview().Play();
  EXPECT_LT(preview().time(), 10);
}

TEST_F(PreviewPaneGuiTest, ACurveIsHiddenByClickingItsNameAndThePlotSeeks) {
  StartWithPoses(1);
  ServoCurvesView& curves = preview().curves();
  curves.resize(400, 400);
  EXPECT_TRUE(curves.IsShown(7));
  QTest::mouseClick(&curves, Qt::LeftButton, {}, curves.NameRect(7).center());
  EXPECT_FALSE(curves.IsShown(7));
  EXPECT_TRUE(curves.IsShown(6));
  QTest::mouseClick(&curves, Qt::LeftButton, {}, curves.NameRect(7).center());
  EXPECT_TRUE(curves.IsShown(7));

  QTest::mouseClick(&curves, Qt::LeftButton, {}, QPoint(curves.width() - 9, 100));
  EXPECT_GT(preview().time(), 0) << "a click near the plot's right end seeks near the end";
  EXPECT_EQ(curves.MovesOutOfRange(), 0);
}

// Read from a file: the loop count no field would take.
TEST_F(PreviewPaneGuiTest, AMotionLoopedAlmostForeverShowsItsFirstLoopsAndSaysSo) {
  Motion motion = NumberedMotion(3);
  motion.backAndForth = false;
  motion.loopCount = 0x7FFFFFFF;
  const std::string path = folder.Write("FOREVER.KZI", EncodeEditData(motion));
  folder.Write("KZMotion.ini", "");
  logic = std::make_unique<CKZMotionDlg>(folder.Path("KZMotion.ini"), ui, ui);
  logic->document()->setupOverride = KZ_SOURCE_DIR "/samples/STARTUP.XML";
  logic->OpenOnStart(path);
  window = std::make_unique<EditorWindow>(*logic, ui);
  window->Initialise();
  ASSERT_EQ(document()->session.motion().loopCount, 0x7FFFFFFF);
  EXPECT_EQ(preview().shownPart(),
            QStringLiteral("繰り返し 2147483647 回のうち最初の 1333 回を表示しています。"));

  // The curves draw those loops (and the moves of the start and end
  // sounds), painted at once.
  ServoCurvesView& curves = preview().curves();
  EXPECT_EQ(curves.MovesDrawn(), 3u * 1333u + 2u);
  curves.resize(400, 400);
  EXPECT_FALSE(curves.grab().isNull());

  // A motion looped as the fields allow is shown whole, without a word.
  motion.loopCount = 10;
  preview().SetMotion(MotionTimeline(motion, ProgramOptions{}), StandardValues{});
  EXPECT_EQ(preview().shownPart(), QString());
  EXPECT_EQ(curves.MovesDrawn(), 3u * 10u + 2u);
}

TEST_F(PreviewPaneGuiTest, DraggingTheFigureTurnsTheViewAndTheViewButtonsSetIt) {
  StartWithPoses(0);
  FigureDisplay& figure = preview().figure();
  QWidget& widget = figure.widget();
  const ViewAngles start = figure.angles();
  QTest::mousePress(&widget, Qt::LeftButton, {}, QPoint(50, 50));
  QMouseEvent drag(QEvent::MouseMove, QPointF(70, 40), widget.mapToGlobal(QPointF(70, 40)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&widget, &drag);
  EXPECT_DOUBLE_EQ(figure.angles().yaw, start.yaw - 10) << "half a degree a pixel";
  EXPECT_DOUBLE_EQ(figure.angles().pitch, start.pitch - 5);

  for (const auto& [name, view] :
       {std::pair{"正面", FigureView::kFront}, std::pair{"上面", FigureView::kTop}}) {
    for (QPushButton* button : preview().findChildren<QPushButton*>())
      if (button->text() == QString::fromUtf8(name)) button->click();
    EXPECT_DOUBLE_EQ(figure.angles().yaw, AnglesOf(view).yaw) << name;
    EXPECT_DOUBLE_EQ(figure.angles().pitch, AnglesOf(view).pitch) << name;
  }
}

TEST_F(PreviewPaneGuiTest, TheMenuItemHidesThePaneAndTheSettingRemembersIt) {
  StartWithPoses(0);
  const int withPane = window->width();
  window->ShowPreview(false);
  EXPECT_TRUE(preview().isHidden());
  EXPECT_LT(window->width(), withPane);
  EXPECT_FALSE(document()->settings().ReadBool(setting::kShowPreview));

  window.reset();
  logic.reset();
  Start(folder.Read("KZMotion.ini"));
  EXPECT_TRUE(preview().isHidden()) << "a new window remembers";
  window->ShowPreview(true);
  EXPECT_FALSE(preview().isHidden());
}

}  // namespace
}  // namespace kz::testing
