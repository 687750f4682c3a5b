// The preview's timeline: where each servo stands at a moment of the motion,
// from the dry run of the motion's own program.
#include <gtest/gtest.h>

#include <optional>

#include "fakes/dry_run_pieces.h"
#include "robot/motion_timeline.h"

namespace kz::testing {
namespace {

ProgramOptions Options() {
  ProgramOptions options;
  options.standardValues = DryRunStandards();
  return options;
}

double Target(const Pose& pose, int k) {
  const auto i = static_cast<std::size_t>(k);
  return pose.servo[i] - DryRunStandards()[i];
}

// Pose i moves in 30 + 10i and holds 6i: pose 0 over [0, 30], pose 1 over
// [30, 70] then holds to 76, pose 2 over [76, 126] then holds to 138.
TEST(ServoTimeline, EachServoGoesStraightToItsTargetOverTheMotionTimeThenHolds) {
  const Motion motion = BarePoses(3);
  const ServoTimeline timeline = MotionTimeline(motion, Options());
  ASSERT_EQ(timeline.moves().size(), 3u);
  EXPECT_EQ(timeline.end(), 138);
  struct Case {
    double tick;
    double pose1Share;  // of the way from pose 1 to pose 2 (or 0 to 1 before 30)
    int from, to;
  };
  const Case cases[] = {
      {-5, 1, 0, 0},     {0, 1, 0, 0},   {30, 0, 0, 1},  {50, 0.5, 0, 1},
      {70, 1, 0, 1},     {74, 1, 0, 1},  {101, 0.5, 1, 2}, {126, 1, 1, 2},
      {1000, 1, 1, 2},
  };
  for (const Case& c : cases) {
    const ServoAngles angles = timeline.AnglesAt(c.tick);
    for (const int k : {0, 7, 19}) {
      const double from = Target(motion.poses[static_cast<std::size_t>(c.from)], k);
      const double to = Target(motion.poses[static_cast<std::size_t>(c.to)], k);
      EXPECT_NEAR(angles[static_cast<std::size_t>(k)], from + (to - from) * c.pose1Share, 1e-9)
          << "tick " << c.tick << " servo " << k;
    }
  }
  EXPECT_EQ(timeline.LedsAt(-1), LedWords{});
  EXPECT_EQ(timeline.LedsAt(31)[0], 0x31) << "pose 1's left-eye red, once its move began";
}

TEST(ServoTimeline, LoopsAndBackAndForthPlayThePosesAgainInTheirOrder) {
  Motion motion = BarePoses(2);
  motion.loopCount = 2;
  motion.backAndForth = true;
  const ServoTimeline timeline = MotionTimeline(motion, Options());
  std::vector<std::string> blocks;
  for (const TimelineMove& move : timeline.moves()) blocks.push_back(Cp932ToUtf8(move.block).value());
  EXPECT_EQ(blocks, (std::vector<std::string>{"ポーズ1", "ポーズ2", "ポーズ1", "ポーズ1", "ポーズ2",
                                              "ポーズ1"}));
  // The third move goes back to pose 0 from pose 1 at 76 (= 30 + 40 + 6).
  const TimelineMove& back = timeline.moves()[2];
  EXPECT_EQ(back.start, 76);
  EXPECT_DOUBLE_EQ(timeline.AnglesAt(76 + 15)[5], (Target(motion.poses[1], 5) + Target(motion.poses[0], 5)) / 2);
}

TEST(ServoTimeline, AMotionLoopedMoreThanAPreviewShowsRunsItsFirstLoopsAndSaysSo) {
  struct Case {
    int poses;
    bool backAndForth;
    std::int32_t loopCount;
    std::optional<std::int32_t> shown;  // nullopt: all of them
  };
  const Case cases[] = {
      {180, true, 10, std::nullopt},  // the most the editor's fields make
      {3, false, 0x7FFFFFFF, kPreviewMoveLimit / 3},
      {3, true, 0x7FFFFFFF, kPreviewMoveLimit / 5},
      {kPreviewMoveLimit + 1, false, 2, 1},  // one loop at least
  };
  for (const Case& c : cases) {
    Motion motion = BarePoses(c.poses);
    for (Pose& pose : motion.poses) {
      pose.travelTime = 1;  // within a day however many
      pose.holdTime = 0;
    }
    motion.backAndForth = c.backAndForth;
    motion.loopCount = c.loopCount;
    const ServoTimeline timeline = MotionTimeline(motion, Options());
    const int perLoop = c.backAndForth ? 2 * c.poses - 1 : c.poses;
    const std::int32_t loops = c.shown.value_or(c.loopCount);
    EXPECT_EQ(timeline.moves().size(), static_cast<std::size_t>(perLoop) * loops)
        << c.poses << " poses looped " << c.loopCount;
    ASSERT_EQ(timeline.firstLoopsOnly().has_value(), c.shown.has_value()) << c.poses;
    if (!c.shown) continue;
    EXPECT_EQ(timeline.firstLoopsOnly()->shown, *c.shown);
    EXPECT_EQ(timeline.firstLoopsOnly()->of, c.loopCount);
  }
}

TEST(ServoTimeline, ASynchronisedStartWaitsForItsTimeAndAnEarlyMoveStartsFromWhereTheServosAre) {
  Motion motion = BarePoses(2);
  motion.poses[1].flags |= kStartSynchronised;
  motion.poses[1].startTime = 100;
  const ServoTimeline timeline = MotionTimeline(motion, Options());
  ASSERT_EQ(timeline.moves().size(), 2u);
  // The start is checked every 15 ticks: the first check past 100 is 105.
  EXPECT_EQ(timeline.moves()[1].start, 105);
  EXPECT_DOUBLE_EQ(timeline.AnglesAt(104)[3], Target(motion.poses[0], 3)) << "pose 0 held";

  // A move written while the one before is still under way takes over
  // from the position reached: all at 0, then to 100 over 100 ticks, then
  // at 50 back to 0 over 10.
  RobotEvent rest;
  RobotEvent up;
  up.travel = 100;
  up.servos.fill(100);
  RobotEvent down;
  down.time = 50;
  down.travel = 10;
  DryRun run;
  run.events = {rest, up, down};
  run.endTime = 50;
  const ServoTimeline overtaken(run);
  EXPECT_DOUBLE_EQ(overtaken.AnglesAt(25)[0], 25);
  EXPECT_DOUBLE_EQ(overtaken.AnglesAt(50)[0], 50) << "where the second move begins";
  EXPECT_DOUBLE_EQ(overtaken.AnglesAt(55)[0], 25) << "half way from 50 to 0";
  EXPECT_EQ(overtaken.end(), 60) << "the last move's end; the overtaken one never ends";
}

}  // namespace
}  // namespace kz::testing
