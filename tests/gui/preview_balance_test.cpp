// The preview shows how the figure stands: the balance it draws, the menu
// item that hides it, and the solids it colours red at a finding's moment.
#include <gmock/gmock.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <regex>

#include "fakes/gui/editor_window_fixture.h"
#include "figure/figure_data.h"
#include "figure/figure_mesh.h"
#include "gui/balance_overlay.h"
#include "gui/editor_menu_bar.h"
#include "gui/preview_pane.h"
#include "gui/red_solids.h"
#include "gui/servo_curves_view.h"
#include "model/setting_keys.h"

namespace kz::testing {
namespace {

// Builds a RedSolids with exactly the given parts set, indexed by each FigurePart's numeric value;
// an empty list leaves every entry false.
RedSolids Red(std::initializer_list<FigurePart> parts) {
  RedSolids red{};
  for (const FigurePart part : parts) red[static_cast<std::size_t>(part)] = true;
  return red;
}

// Only the collision and the limit colour solids: the balance and speed findings span 0 to 10 s
// yet add nothing in any case, and the collision reddens both of its solids.
TEST(RedSolids, AreTheSolidsOfTheFindingsThatLastAtTheMoment) {
  PhysicalFinding collision;
  collision.kind = FindingKind::kCollision;
  collision.start = 1.0;
  collision.end = 1.5;
  collision.solidA = "right_forearm";
  collision.solidB = "torso";
  // Although start equals end, the limit stays red for one sixtieth of a second: it is red at 2.0
  // + 0.9/60 and clear at 2.0 + 1/60.
  PhysicalFinding limit;  // one moment long
  limit.kind = FindingKind::kLimit;
  limit.start = limit.end = 2.0;
  limit.servoId = 18;  // the right elbow
  PhysicalFinding balance;
  balance.kind = FindingKind::kBalance;
  balance.end = 10;
  PhysicalFinding speed;
  speed.kind = FindingKind::kSpeed;
  speed.end = 10;
  speed.servoId = 5;
  const std::vector<PhysicalFinding> findings = {balance, speed, collision, limit};

  const struct {
    double seconds;
    RedSolids red;
  } cases[] = {
      {0.5, Red({})},
      {59.0 / 60, Red({})},
      {1.0, Red({FigurePart::kRightForearm, FigurePart::kTorso})},
      {1.5 + 0.5 / 60, Red({FigurePart::kRightForearm, FigurePart::kTorso})},
      {1.5 + 1.0 / 60, Red({})},
      {2.0, Red({FigurePart::kRightForearm})},
      {2.0 + 0.9 / 60, Red({FigurePart::kRightForearm})},
      {2.0 + 1.0 / 60, Red({})},
  };
  for (const auto& c : cases) EXPECT_EQ(RedSolidsAt(findings, c.seconds), c.red) << c.seconds;
}

TEST(RedSolids, EachServoColoursTheSolidItTurnsAndThatSolidAlone) {
  // A servo past its limit in a pose of its own: the figure's limits.
  FigureData data = StandardFigure();
  // Limits build up over the loop, but each pass starts from a zero angle array, so only servo k
  // is outside -10..10.
  for (int k = 0; k < kServoCount; ++k) {
    data.limits[static_cast<std::size_t>(k)] = {-10, 10};
    ServoAngles angles{};
    // Angles are in tenths of a degree, so 101 is just past the limit of 10 and -100 sits exactly
    // on -10.
    angles[static_cast<std::size_t>(k)] = 101;  // 10.1 degrees
    const RedSolids red = OutOfLimitSolids(data, angles);
    // The message prints k + 2, so servo index 0 is reported as ID2, and index 16 as ID18.
    EXPECT_EQ(red, Red({SolidTurnedBy(k)})) << "ID" << k + 2;
    angles[static_cast<std::size_t>(k)] = -100;
    EXPECT_EQ(OutOfLimitSolids(data, angles), Red({})) << "on the limit is within it";
  }

  // Red in the mesh: the twelve triangles of that solid's box, no others.
  const FigurePose pose = PoseFigure(StandardFigure(), ServoAngles{});
  std::vector<FigureTriangle> mesh = FigureMesh(pose, LedWords{});
  const std::vector<FigureTriangle> before = mesh;
  PaintSolidsRed(mesh, Red({FigurePart::kRightForearm}));
  const FigureSolid& forearm = pose.solid(FigurePart::kRightForearm);
  int changed = 0;
  for (std::size_t i = 0; i < mesh.size(); ++i) {
    // A triangle counts as changed when its red or green component differs from its copy taken
    // before painting.
    if (mesh[i].colour.r == before[i].colour.r && mesh[i].colour.g == before[i].colour.g) continue;
    ++changed;
    for (const Vec3& corner : mesh[i].corners) {
      // Each corner of a changed triangle must lie in the forearm's box: its offset from the
      // centre, projected on each of the solid's axes, stays within half the size on that axis
      // plus 1e-6.
      const Vec3 offset = corner - forearm.centre;
      // Along the solid's own axes (the rotation's columns), within its half sizes.
      const Vec3 axes[3] = {{forearm.rotation.m[0], forearm.rotation.m[3], forearm.rotation.m[6]},
                            {forearm.rotation.m[1], forearm.rotation.m[4], forearm.rotation.m[7]},
                            {forearm.rotation.m[2], forearm.rotation.m[5], forearm.rotation.m[8]}};
      EXPECT_LE(std::abs(offset.Dot(axes[0])), forearm.size.x / 2 + 1e-6);
      EXPECT_LE(std::abs(offset.Dot(axes[1])), forearm.size.y / 2 + 1e-6);
      EXPECT_LE(std::abs(offset.Dot(axes[2])), forearm.size.z / 2 + 1e-6);
    }
  }
  // Exactly twelve triangles change, so no triangle of another solid is painted.
  EXPECT_EQ(changed, 12);
}

// The polygon lies in the plane y = 0 and the centre's height does not count; a point on an edge
// is supported, both winding orders must agree, and an empty polygon is never supported.
TEST(BalanceOverlay, IsSupportedWhileThePointOnTheFloorIsInsideThePolygon) {
  const std::vector<Vec3> square = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}};
  const std::vector<Vec3> otherWay(square.rbegin(), square.rend());
  const struct {
    Vec3 centre;
    bool supported;
  } cases[] = {
      {{5, 120, 5}, true},    {{10, 80, 5}, true},  // on an edge
      {{10.5, 80, 5}, false}, {{5, 80, -1}, false}, {{-3, 80, 12}, false},
  };
  for (const auto& polygon : {square, otherWay}) {
    for (const auto& c : cases) {
      EXPECT_EQ((BalanceOverlay{c.centre, polygon}.Supported()), c.supported)
          << c.centre.x << "," << c.centre.z;
    }
  }
  EXPECT_FALSE((BalanceOverlay{{0, 80, 0}, {}}.Supported())) << "no foot on the floor";
}

// The standard figure with the right elbow's range cut to five degrees
// either way.
std::string ElbowCutFigure() {
  // The pattern finds the "limit 18 a b" line at the start of the text or after a newline and
  // keeps that prefix through $1 while swapping in -5 and 5; if no such line is found, the text is
  // returned unchanged.
  static const std::regex kLimit(R"((^|\n)limit 18 [-0-9.]+ [-0-9.]+)");
  return std::regex_replace(std::string(StandardFigureText()), kLimit, "$1limit 18 -5 5");
}

class PreviewBalanceGuiTest : public EditorWindowGuiTest {
 protected:
  PreviewPane& preview() { return window->preview(); }
  // The item is found by its Japanese menu and item texts, so the lookup works only under those
  // texts and returns nullptr when either one is missing.
  QAction* BalanceItem() {
    for (QAction* menu : window->menus().actions())
      if (menu->menu() && menu->text() == QStringLiteral("表示(&V)"))
        for (QAction* item : menu->menu()->actions())
          if (item->text() == QStringLiteral("重心と支持多角形(&B)")) return item;
    return nullptr;
  }
};

TEST_F(PreviewBalanceGuiTest, TheViewMenuTogglesTheBalanceAndTheSettingRemembersIt) {
  StartWithPoses(0);
  QAction* item = BalanceItem();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isCheckable());
  EXPECT_TRUE(item->isChecked());
  EXPECT_TRUE(preview().balanceShown());
  // The origin pose stands over its feet.
  EXPECT_TRUE(preview().balance().Supported());
  EXPECT_GE(preview().balance().supportPolygon.size(), 3u);

  // Triggering the item hides the balance and writes kShowBalance as false to the settings.
  item->trigger();
  EXPECT_FALSE(preview().balanceShown());
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(document()->settings().ReadBool(setting::kShowBalance));

  window.reset();
  logic.reset();
  // Both objects are dropped and Start is given the ini as it was saved, so the new window must
  // read the stored setting back.
  Start(folder.Read("KZMotion.ini"));
  EXPECT_FALSE(preview().balanceShown()) << "a new window remembers";
  EXPECT_FALSE(BalanceItem()->isChecked());
}

TEST_F(PreviewBalanceGuiTest, ASolidIsRedAtTheMomentsOfItsFindingOnly) {
  // The cut figure is written before StartWithPoses, so the figure loads with the elbow limited to
  // -5..5.
  folder.Write("kazo_figure.txt", ElbowCutFigure());
  StartWithPoses(1);
  const int k = 16;  // ID18, the right elbow
  const int standard = (*document()->standardValues)[k];
  // The elbow is moved 300 from its standard value toward the opposite sign, which leaves the cut
  // range; the pose being edited turns the forearm red before any findings exist.
  Field(ctl::ServoField(k)).setText(QString::number(standard + (standard > 0 ? -300 : 300)));
  EXPECT_EQ(preview().redSolids(), Red({FigurePart::kRightForearm})) << "the pose edited";
  Click(ctl::kAddPose);  // takes it into the motion

  // Findings arrive later, so the test waits up to 30 s for them to match the motion.
  ASSERT_TRUE(QTest::qWaitFor([&] { return preview().findingsCurrent(); }, 30000));
  const auto& findings = preview().findings();
  const auto limit = std::find_if(findings.begin(), findings.end(), [](const PhysicalFinding& f) {
    return f.kind == FindingKind::kLimit && f.servoId == 18;
  });
  ASSERT_NE(limit, findings.end());
  ASSERT_GT(limit->start, 0) << "the motion starts at the origin";

  // Seek takes ticks: the finding's start in seconds times kTicksPerSecond gives its first tick,
  // and the tick before it shows no red.
  const double first = limit->start * kTicksPerSecond;
  preview().Seek(first - 1);
  EXPECT_EQ(preview().redSolids(), Red({}));
  preview().Seek(first);
  EXPECT_EQ(preview().redSolids(), Red({FigurePart::kRightForearm}));
  // The solid is still red at the finding's last tick.
  preview().Seek(limit->end * kTicksPerSecond);
  EXPECT_EQ(preview().redSolids(), Red({FigurePart::kRightForearm}));
}

// A two-second run 400 pixels wide: the plot begins 64 pixels in.
TEST(ServoCurvesFindings, AreMarkedInTheirKindsRowFromTheirFirstMomentToTheirLast) {
  DryRun run;
  RobotEvent move;
  move.travel = 2 * kTicksPerSecond;
  run.events = {move};
  run.endTime = move.travel;
  ServoCurvesView curves;
  // The width is 64 for the left margin, 400 for the plot and 8 at the right, so a two-second run
  // gives 200 pixels per second.
  curves.resize(64 + 400 + 8, 400);
  curves.SetTimeline(ServoTimeline(run), StandardValues{});
  PhysicalFinding limit;
  limit.kind = FindingKind::kLimit;
  limit.start = limit.end = 1.0;
  PhysicalFinding balance;
  balance.kind = FindingKind::kBalance;
  balance.start = 0.5;
  balance.end = 1.5;
  curves.SetFindings({limit, balance});

  const QRect one = curves.FindingMarkRect(0);
  // The limit at 1.0 s starts at 64 + 200; its single moment is three pixels wide, and QRect's
  // right() is left + width - 1.
  EXPECT_EQ(one.left(), 64 + 200);
  EXPECT_EQ(one.right(), 64 + 203 - 1) << "to the end of its one moment";
  const QRect stretch = curves.FindingMarkRect(1);
  // The balance from 0.5 to 1.5 s runs from 64 + 100 to 64 + 300, plus the three pixels of its
  // final moment.
  EXPECT_EQ(stretch.left(), 64 + 100);
  EXPECT_EQ(stretch.right(), 64 + 303 - 1);
  EXPECT_LT(stretch.bottom(), one.top()) << "a row each kind";
  // grab paints the whole view, so drawing with findings set is exercised as well.
  EXPECT_FALSE(curves.grab().isNull());
}

}  // namespace
}  // namespace kz::testing
