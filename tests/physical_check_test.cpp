// Will it stand: the figure's weight over its feet, solids run into each
// other, servos past their range or asked too fast, at every moment of a run.
#include "figure/physical_check.h"

#include <gmock/gmock.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "figure/figure_data.h"
#include "figure/kinematics.h"
#include "formats/setup_file.h"
#include "platform/file_io.h"
#include "robot/motion_timeline.h"

namespace kz::testing {
namespace {

using ::testing::IsEmpty;

// A move of the dry run: at `at` (sixtieths), over `travel`, servo IDs to
// angles in degrees from their standard values (the others at 0).
struct Move {
  std::int64_t at = 0;
  int travel = 0;
  std::vector<std::pair<int, double>> degrees;
  std::string block = "POSE";
};

ServoTimeline Timeline(std::initializer_list<Move> moves, std::int64_t end) {
  DryRun run;
  for (const Move& move : moves) {
    RobotEvent event;
    event.time = move.at;
    event.travel = move.travel;
    event.block = move.block;
    for (const auto& [id, degrees] : move.degrees)
      event.servos[static_cast<std::size_t>(id - 2)] =
          static_cast<std::int16_t>(std::lround(degrees * 10));
    run.events.push_back(event);
  }
  run.endTime = end;
  return ServoTimeline(run);
}

// Both ankles pitched so that the body leans forward over them by `degrees`.
std::vector<std::pair<int, double>> Lean(double degrees) { return {{5, degrees}, {10, -degrees}}; }

// The standard figure's measurements worked out by hand: 1500 g in all;
// with the pelvis at the origin, the solids' heights times their masses
// sum to 10290 g mm, and the feet (2 x 60 g at z = 12) are all that is off
// the body's middle. The feet's soles reach down 170 mm.
constexpr double kTotalGrams = 1500;
constexpr double kSoleDepth = 170;
// The weight the ankles carry, 1380 g, stands 160.63 mm (29850 / 1380 + 139)
// above them; the ankles stand over z = 0 and the toes reach z = 51.
constexpr double kBodyGrams = 1380;
constexpr double kBodyAboveAnkles = 29850.0 / 1380 + 139;
constexpr double kToes = 51;

TEST(PhysicalCheck, TheCentreOfMassOfTheStandingFigureComesFromItsMasses) {
  const FigurePose standing = PoseFigure(StandardFigure(), ServoAngles{});
  const Vec3 centre = CentreOfMass(StandardFigure(), standing);
  EXPECT_NEAR(centre.x, 0, 1e-9);
  EXPECT_NEAR(centre.y, kSoleDepth + 10290 / kTotalGrams, 1e-9);
  EXPECT_NEAR(centre.z, 2 * 60 * 12 / kTotalGrams, 1e-9);

  // Lighter legs and a heavier head lift it; the file's masses are what count.
  FigureData topHeavy = StandardFigure();
  topHeavy.masses.head += 300;
  EXPECT_NEAR(CentreOfMass(topHeavy, standing).y,
              kSoleDepth + (10290 + 300 * 143.0) / (kTotalGrams + 300), 1e-9);

  // The support polygon is the two soles side by side: x -46..46, z -27..51.
  const std::vector<Vec3> polygon = SupportPolygon(standing);
  ASSERT_EQ(polygon.size(), 4u);
  for (const Vec3& corner : polygon) {
    EXPECT_NEAR(std::abs(corner.x), 46, 1e-9);
    EXPECT_TRUE(std::abs(corner.z + 27) < 1e-9 || std::abs(corner.z - kToes) < 1e-9) << corner.z;
    EXPECT_EQ(corner.y, 0);
  }
}

TEST(PhysicalCheck, TheSampleSetupsOriginPoseHasNoFinding) {
  std::string text;
  ASSERT_TRUE(ReadWholeFile(KZ_SOURCE_DIR "/samples/STARTUP.XML", text, 1 << 20));
  const auto standard = ParseStandardValuesText(text);
  ASSERT_TRUE(standard);
  Motion motion;
  Pose origin;
  origin.travelTime = 60;
  origin.holdTime = 60;
  for (std::size_t k = 0; k < origin.servo.size(); ++k)
    origin.servo[k] = static_cast<std::int16_t>((*standard)[k]);
  motion.poses = {origin, origin};
  ProgramOptions options;
  options.standardValues = *standard;
  const ServoTimeline timeline = MotionTimeline(motion, options);
  ASSERT_FALSE(timeline.moves().empty());
  ASSERT_GT(timeline.end(), 120);
  EXPECT_THAT(CheckRun(StandardFigure(), timeline), IsEmpty());
}

TEST(PhysicalCheck, ASlowLeanPastTheToesIsABalanceFindingFromTheMomentTheCentreLeaves) {
  // 0 to 30 degrees over 3 s, held for a second. The centre of mass is
  // over the toes when 1380 g x 160.63 mm x sin(lean) + 1440 g mm reaches
  // 1500 g x 51 mm: at 19.79 degrees, 1.979 s in; the first moment past is
  // the 119th.
  const double leanAtToes =
      std::asin((kToes * kTotalGrams - 2 * 60 * 12) / (kBodyGrams * kBodyAboveAnkles)) * 180 / kPi;
  ASSERT_NEAR(leanAtToes, 19.79, 0.01);
  const ServoTimeline timeline = Timeline({{0, 0, {}, "STAND"}, {0, 180, Lean(30), "LEAN"}}, 240);
  const auto findings = CheckRun(StandardFigure(), timeline);
  ASSERT_EQ(findings.size(), 1u);
  const PhysicalFinding& fall = findings[0];
  EXPECT_EQ(fall.kind, FindingKind::kBalance);
  EXPECT_NEAR(fall.start, 119.0 / 60, 1e-9);
  EXPECT_NEAR(fall.end, 4.0, 1e-9) << "still outside as the run ends";
  EXPECT_EQ(fall.pose, "LEAN");
  EXPECT_THAT(fall.detail, ::testing::HasSubstr("centre of mass"));
  // At 30 degrees the centre is (1380 x 160.63 x 0.5 + 1440) / 1500 - 51 mm
  // past the toes; stopping there throws the zero-moment point farther.
  EXPECT_GT(fall.marginMm, (kBodyGrams * kBodyAboveAnkles * 0.5 + 1440) / kTotalGrams - kToes);

  const BalanceAtMoment before = BalanceAt(StandardFigure(), timeline, 1.9);
  EXPECT_LT(before.centreOfMass.z, kToes);
  const BalanceAtMoment after = BalanceAt(StandardFigure(), timeline, 3.5);
  EXPECT_NEAR(after.centreOfMass.z, (kBodyGrams * kBodyAboveAnkles * 0.5 + 1440) / kTotalGrams,
              1e-6);
  EXPECT_NEAR(after.zeroMomentPoint.z, after.centreOfMass.z, 1e-6) << "held still";
  EXPECT_EQ(after.zeroMomentPoint.y, 0);

  // Played forward, back and forward again, as a view plays the run, it
  // gives what walking afresh gives.
  RunBalance played(StandardFigure(), timeline);
  for (const double seconds : {0.0, 0.05, 1.0, 1.9, 3.95, 4.0, 0.1, 2.0, 2.01}) {
    const BalanceAtMoment at = played.At(seconds),
                          afresh = BalanceAt(StandardFigure(), timeline, seconds);
    EXPECT_EQ(at.zeroMomentPoint.z, afresh.zeroMomentPoint.z) << seconds;
    EXPECT_EQ(at.centreOfMass.z, afresh.centreOfMass.z) << seconds;
    EXPECT_EQ(at.supportPolygon.size(), afresh.supportPolygon.size()) << seconds;
  }
}

TEST(PhysicalCheck, AFastLeanThatStaysOverTheFeetFallsOnlyThroughItsZeroMomentPoint) {
  // 15 degrees leaves the centre of mass 11.8 mm inside the toes.
  ASSERT_LT((kBodyGrams * kBodyAboveAnkles * std::sin(15 * kPi / 180) + 1440) / kTotalGrams,
            kToes - 10);
  struct Case {
    int travel;
    bool falls;
  };
  for (const Case c : {Case{10, true}, Case{120, false}}) {
    const ServoTimeline timeline = Timeline({{0, 0, {}}, {30, c.travel, Lean(15)}}, 300);
    const auto findings = CheckRun(StandardFigure(), timeline);
    EXPECT_EQ(!findings.empty(), c.falls) << c.travel;
    for (const PhysicalFinding& finding : findings) {
      EXPECT_EQ(finding.kind, FindingKind::kBalance);
      EXPECT_THAT(finding.detail, ::testing::HasSubstr("zero-moment point"));
      EXPECT_GT(finding.marginMm, 0);
      // Only about the start and the stop, when the body is pushed and held.
      EXPECT_GE(finding.start, 0.4);
      EXPECT_LE(finding.end, 1.0);
    }
    if (!c.falls) continue;
    // Stopping a forward lean throws the point past the toes.
    const auto stop = std::find_if(findings.begin(), findings.end(), [](const PhysicalFinding& f) {
      return f.start <= 40.0 / 60 && f.end >= 40.0 / 60;
    });
    ASSERT_NE(stop, findings.end());
    const BalanceAtMoment atStop = BalanceAt(StandardFigure(), timeline, 40.0 / 60);
    EXPECT_LT(atStop.centreOfMass.z, kToes - 10);
    EXPECT_GT(atStop.zeroMomentPoint.z, kToes);
  }
}

TEST(PhysicalCheck, AnArmRolledIntoTheTorsoCollidesAndNamesThePair) {
  // ID17 rolls the right arm in: at 40 degrees the forearm crosses the torso.
  const ServoTimeline timeline =
      Timeline({{0, 0, {}}, {60, 60, {{17, 40}}, "HUG"}, {150, 60, {}, "BACK"}}, 240);
  const auto findings = CheckRun(StandardFigure(), timeline);
  const auto torso = std::find_if(findings.begin(), findings.end(), [](const PhysicalFinding& f) {
    return f.kind == FindingKind::kCollision && f.solidA == "torso" && f.solidB == "right_forearm";
  });
  ASSERT_NE(torso, findings.end());
  EXPECT_EQ(torso->pose, "HUG");
  EXPECT_GT(torso->start, 1.0);
  EXPECT_LT(torso->start, 2.0);
  EXPECT_GT(torso->end, 2.5) << "through the hold";
  EXPECT_LT(torso->end, 3.5) << "and out as the arm comes back";
  EXPECT_THAT(torso->detail, ::testing::HasSubstr("right_forearm"));
  for (const PhysicalFinding& finding : findings)
    EXPECT_EQ(finding.kind, FindingKind::kCollision) << finding.detail;

  const BalanceAtMoment held = BalanceAt(StandardFigure(), timeline, 2.2);
  EXPECT_THAT(held.collidingOrOutOfLimit,
              ::testing::IsSupersetOf({FigurePart::kTorso, FigurePart::kRightForearm}));
  EXPECT_THAT(BalanceAt(StandardFigure(), timeline, 0.5).collidingOrOutOfLimit, IsEmpty());
}

TEST(PhysicalCheck, AnArmThatOnlyGrazesTheTorsoIsNoCollision) {
  // The arm hangs 2 mm beside the torso: rolled in 3 degrees, the boxes meet
  // by a few millimetres, which the robot's rounded shells take.
  const ServoTimeline timeline = Timeline({{0, 0, {}}, {60, 60, {{17, 3}}, "CLOSE"}}, 180);
  EXPECT_THAT(CheckRun(StandardFigure(), timeline), IsEmpty());
}

TEST(PhysicalCheck, AServoPastItsRangeIsALimitFinding) {
  // ID13 turns the head about the vertical: nothing else comes of it.
  struct Case {
    double degrees;
    bool past;
  };
  for (const Case c : {Case{134.9, false}, Case{-135, false}, Case{140, true}, Case{-136, true}}) {
    const ServoTimeline timeline =
        Timeline({{0, 0, {}}, {60, 600, {{13, c.degrees}}, "LOOK"}}, 720);
    const auto findings = CheckRun(StandardFigure(), timeline);
    ASSERT_EQ(findings.size(), c.past ? 1u : 0u) << c.degrees;
    if (!c.past) continue;
    EXPECT_EQ(findings[0].kind, FindingKind::kLimit);
    EXPECT_EQ(findings[0].servoId, 13);
    EXPECT_EQ(findings[0].pose, "LOOK");
    EXPECT_NEAR(findings[0].end, 12.0, 1e-9);
    // The servo passes 135 degrees 135 / |degrees| of the way through the move.
    const double passes = 1 + 10 * 135 / std::abs(c.degrees);
    EXPECT_NEAR(findings[0].start, std::floor(passes * 60 + 1) / 60, 1e-9);
    EXPECT_THAT(findings[0].detail, ::testing::HasSubstr("servo 13"));
  }
  const ServoTimeline past = Timeline({{0, 0, {}}, {60, 60, {{13, 140}}}}, 180);
  EXPECT_THAT(BalanceAt(StandardFigure(), past, 2.5).collidingOrOutOfLimit,
              ::testing::ElementsAre(FigurePart::kHead));
}

TEST(PhysicalCheck, AMoveFasterThanTheServosRatingIsASpeedFinding) {
  struct Case {
    double from, to;
    int travel;
    bool tooFast;
  };
  // The rating is 429 degrees a second: 150 in 10/60 s is 900; 10 in a
  // second is 10; 60 in 0.14 s (8.4/60) just about makes it in 9/60.
  for (const Case c : {Case{-75, 75, 10, true}, Case{0, 10, 60, false}, Case{0, 60, 9, false},
                       Case{0, 60, 8, true}, Case{0, 5, 0, true}}) {
    const ServoTimeline timeline =
        Timeline({{0, 0, {{13, c.from}}}, {60, c.travel, {{13, c.to}}, "TURN"}}, 180);
    const auto findings = CheckRun(StandardFigure(), timeline);
    ASSERT_EQ(findings.size(), c.tooFast ? 1u : 0u) << c.to << " in " << c.travel;
    if (!c.tooFast) continue;
    EXPECT_EQ(findings[0].kind, FindingKind::kSpeed);
    EXPECT_EQ(findings[0].servoId, 13);
    EXPECT_EQ(findings[0].pose, "TURN");
    EXPECT_NEAR(findings[0].start, 1.0, 1e-9);
    EXPECT_NEAR(findings[0].end, (60.0 + std::max(c.travel, 1) - 1) / 60, 1e-9);
  }
}

}  // namespace
}  // namespace kz::testing
