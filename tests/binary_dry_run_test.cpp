// Binary programs the writer makes, run as the robot would, and broken
// images stopping with their error at the instruction's file offset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/binary_image.h"
#include "fakes/dry_run_pieces.h"
#include "formats/binary_program.h"
#include "robot/binary_program_run.h"

namespace kz::testing {
namespace {

BinaryProgramOptions Options() { return BinaryProgramOptions{DryRunStandards(), 80}; }

// A program of its own, as direct execution writes it.
DryRun RunNewImage(const Motion& motion) {
  // Built from kDirectExecBase and entered at its first byte, as direct execution loads it.
  const auto image = BuildBinaryProgram(motion, Options(), kDirectExecBase);
  // A refused build becomes an empty run that carries an error, so the caller's
  // ASSERT_FALSE(run.error) fails instead of the test passing on nothing.
  if (!image) return DryRun{{}, 0, DryRunError{DryRunFault::kUnknownInstruction, 0, -1}};
  return RunBinaryProgram(*image, kDirectExecBase, kDirectExecBase);
}

TEST(BinaryDryRun, LoopsAndBackAndForthMoveToEachPoseInTurn) {
  Motion motion = BarePoses(3);
  motion.poses[2].holdTime = 300;  // the two-byte wait
  motion.poses[0].flags = kBrightnessLimit;
  motion.loopCount = 2;
  motion.backAndForth = true;
  const DryRun run = RunNewImage(motion);
  ASSERT_FALSE(run.error) << DryRunErrorText(*run.error);
  // Back and forth replays the poses before the last in reverse (0 1 2 1 0), and a loop count of 2
  // repeats that whole pass.
  const std::vector<int> order = {0, 1, 2, 1, 0, 0, 1, 2, 1, 0};
  const auto moves = MovesOf(run);
  ASSERT_EQ(moves.size(), order.size()) << Described(run);
  std::int64_t time = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Pose& pose = motion.poses[static_cast<std::size_t>(order[i])];
    EXPECT_EQ(moves[i].time, time) << "move " << i;
    EXPECT_EQ(moves[i].travel, pose.travelTime);
    EXPECT_EQ(moves[i].servos, TargetsOf(pose, DryRunStandards()));
    EXPECT_TRUE(moves[i].block.empty()) << "a binary program has no block names";
    // Each move starts once the previous pose's travel and hold have both passed.
    time += pose.travelTime + pose.holdTime;
  }
  // The LED words lie at the end of the shorter binary pose array; with the
  // brightness limit each byte b is (b & 0xFC) / 5.
  EXPECT_EQ(moves[0].leds, (std::array<std::uint16_t, kLedWords>{9, 6, 3, 19, 16, 12, 50}));
  // Only pose 0 was given the brightness limit, so pose 1's bytes come through unscaled.
  EXPECT_EQ(moves[1].leds,
            (std::array<std::uint16_t, kLedWords>{0x31, 0x20, 0x10, 0x60, 0x50, 0x40, 255}));
  EXPECT_EQ(run.endTime, time);
}

TEST(BinaryDryRun, StartAndEndProcessingSurroundTheMotion) {
  const Motion motion = WithStartAndEnd(BarePoses(1));
  const DryRun run = RunNewImage(motion);
  ASSERT_FALSE(run.error) << DryRunErrorText(*run.error);
  ASSERT_EQ(run.events.size(), 5u) << Described(run);
  using Kind = RobotEvent::Kind;
  const auto& e = run.events;
  EXPECT_EQ(e[0].kind, Kind::kTorque);
  EXPECT_TRUE(e[0].on);
  // A sound is a store of its name and a start byte, no move of its own.
  EXPECT_EQ(e[1].kind, Kind::kSound);
  EXPECT_EQ(e[1].file, "voice\\303.wav");
  EXPECT_EQ(e[1].time, 0);
  EXPECT_EQ(e[2].kind, Kind::kMove);
  EXPECT_EQ(e[2].time, 30);
  EXPECT_EQ(e[3].kind, Kind::kSound);
  EXPECT_EQ(e[3].file, "END.wav");
  EXPECT_EQ(e[3].time, 60);
  EXPECT_EQ(e[4].kind, Kind::kTorque);
  EXPECT_FALSE(e[4].on);
  EXPECT_EQ(e[4].time, 80);
  // The run ends at the torque-off event's time, with nothing after it taking time.
  EXPECT_EQ(run.endTime, 80);
}

TEST(BinaryDryRun, AnImageIsEnteredWhereTheDispatchEntryOfTheNumberPoints) {
  // What the writer's dispatch mode leaves: the program appended to the
  // image, the entry of number 23 pointing at it.
  std::string image = DispatchImage(23, 0x28100, 0x1000);
  // A start instruction 0x0A bytes into the target 0x1000, which makes the four bytes at 0x100B
  // the address the entry starts.
  image[0x100A] = '\x82';
  const Motion motion = BarePoses(2);
  const auto start = static_cast<std::uint32_t>(image.size());
  // 00 00 03 00 is 0x30000 little-endian, the image's length before the append, so the entry names
  // the first appended byte, the same offset as start.
  image.replace(0x100B, 4, Bytes({0, 0, 3, 0}));
  // Built from base 0, because the run below loads the image at robot address 0.
  image += BuildBinaryProgram(motion, Options(), 0).value_or("");

  EXPECT_EQ(DispatchStart(image, 23), start);
  EXPECT_EQ(DispatchStart(image, 24), std::nullopt);
  const DryRun run = RunBinaryProgram(image, 0, start);
  ASSERT_FALSE(run.error) << DryRunErrorText(*run.error);
  const auto moves = MovesOf(run);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].servos, TargetsOf(motion.poses[1], DryRunStandards()));
  EXPECT_EQ(run.endTime, 30 + 40 + 6);
}

TEST(BinaryDryRun, ABrokenImageStopsAtTheFaultyInstruction) {
  const std::string pose = [] {
    std::string out;
    EncodeBinaryPose(BarePoses(1).poses[0], Options(), out);
    return out;
  }();
  // One encoded pose is 147 bytes, so each fault after it is reported at offset 147.
  ASSERT_EQ(pose.size(), 147u);
  // The end instruction, 0x83 followed by seven zero bytes.
  const std::string end = Bytes({0x83, 0, 0, 0, 0, 0, 0, 0});
  struct Case {
    std::string name;
    std::string image;
    ExpectedStop stop;
  };
  // Each stop gives the fault, the file offset and the value at fault, and its last field is 1
  // exactly where the image begins with a whole pose. Jump addresses are three bytes, low first:
  // 00 00 43 is 0x430000, past the image; FF FF 41 is 0x41FFFF, just below it; 00 00 42 is the
  // jump's own address. The short array declares 0x40 bytes where a pose holds 0x80, the cut wait
  // has one of 0x89's two bytes, and 0xCD stores with nothing pushed.
  const std::vector<Case> cases = {
      {"a jump out of the image", pose + Bytes({0x81, 0x00, 0x00, 0x43, 0x00}) + end,
       DryRunFault::kJumpOutsideImage, 147, 0x430000, 1},
      {"a jump below it", Bytes({0x81, 0xFF, 0xFF, 0x41, 0x00}), DryRunFault::kJumpOutsideImage, 0,
       0x41FFFF, 0},
      {"an unknown instruction", pose + Bytes({0x77}) + end, DryRunFault::kUnknownInstruction, 147,
       0x77, 1},
      {"an unknown calculation", Bytes({0xC0, 0xC4, 1, 0, 0, 0, 0xD0}) + end,
       DryRunFault::kUnknownInstruction, 6, 0xD0, 0},
      {"a short pose array",
       Bytes({0x90, 0x00, 0x0A, 0x00, 0x00, 0x40}) + std::string(64, '\0') + end,
       DryRunFault::kPoseArraySize, 0, 64, 0},
      {"no end", pose, DryRunFault::kPastTheEnd, 147, 0, 1},
      {"a cut wait", pose + Bytes({0x89, 0x01}), DryRunFault::kPastTheEnd, 147, 0, 1},
      {"a store short of a value", Bytes({0xC0, 0xCD, 0x48, 0, 0, 0}) + end,
       DryRunFault::kStackUnderflow, 1, 0, 0},
      {"a jump to itself", Bytes({0x81, 0x00, 0x00, 0x42, 0x00}), DryRunFault::kStepLimit, 0,
       kDryRunStepLimit, 0},
  };
  // Each image is loaded and entered at kDirectExecBase, the address the jumps above are reckoned
  // from.
  for (const Case& c : cases)
    ExpectStop(RunBinaryProgram(c.image, kDirectExecBase, kDirectExecBase), c.stop, c.name);
}

}  // namespace
}  // namespace kz::testing
