// The binary program of the second model: instruction bytes of motions
// made here against hand-computed bytes, and the dispatch search on small
// images.
#include "formats/binary_program.h"

#include <gtest/gtest.h>

#include <string>

#include "fakes/binary_image.h"

namespace kz::testing {
namespace {

// Concatenates `bytes` `times` times; used for runs of identical servo entries.
std::string Repeat(const std::string& bytes, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bytes;
  return out;
}

const std::string kEnd = Bytes({0x83, 0, 0, 0, 0, 0, 0, 0});
// Torque on and torque off differ only in the value pushed, 1 or 0, before the same store.
const std::string kTorqueOn = Bytes({0xC0, 0xC4, 1, 0, 0, 0, 0xCD, 0x48, 0, 0, 0});
const std::string kTorqueOff = Bytes({0xC0, 0xC4, 0, 0, 0, 0, 0xCD, 0x48, 0, 0, 0});
// Pushes 3 and stores it at the counter address that the count-down reads and writes.
const std::string kLoopSet3 = Bytes({0xC0, 0xC4, 0x03, 0x00, 0x00, 0x00, 0xCD, 0xF0, 0x0E, 0, 0});
// Loads the counter, combines it with 1 and stores it back: 17 bytes, placed right after the
// 11-byte counter set.
const std::string kCountDown = Bytes({0xC0, 0xC9, 0xF0, 0x0E, 0x00, 0x00, 0xC4, 0x01, 0x00, 0x00,
                                      0x00, 0xD1, 0xCD, 0xF0, 0x0E, 0x00, 0x00});
// Back to the count-down 11 bytes into a program at kDirectExecBase.
const std::string kLoopCheckAtDirectBase =
    Bytes({0xC0, 0xC9, 0xF0, 0x0E, 0x00, 0x00, 0xC4, 0x00, 0x00, 0x00, 0x00, 0xD1, 0xDA, 0xE0, 0x0B,
           0x00, 0x42, 0x00});

// A motion with nothing around its poses: no sounds, waits or torque;
// every pose at 0, moving in 60.
Motion BareMotion(int poses) {
  Motion motion;
  motion.startWait = 0;
  motion.endWait = 0;
  Pose pose;
  pose.travelTime = 60;
  motion.poses.assign(static_cast<std::size_t>(poses), pose);
  return motion;
}

// Standard values of 0 and the default program torque.
BinaryProgramOptions Options(std::int32_t torque = 80) {
  return BinaryProgramOptions{StandardValues{}, torque};
}

std::string PoseBytes(const Pose& pose, const BinaryProgramOptions& options = Options()) {
  std::string out;
  EncodeBinaryPose(pose, options, out);
  return out;
}

std::string Program(const Motion& motion, std::uint32_t base = 0,
                    const BinaryProgramOptions& options = Options()) {
  return BuildBinaryProgram(motion, options, base).value_or("<refused>");
}

TEST(BinaryProgram, OnePoseIsItsArrayItsMoveAndTheEnd) {
  Motion motion = BareMotion(1);
  Pose& pose = motion.poses[0];
  BinaryProgramOptions options = Options();
  pose.servo[0] = -1;
  pose.servo[1] = 300;
  options.standardValues[1] = 44;
  pose.servo[19] = 1500;
  pose.leftEye = 0x000080FF;
  pose.rightEye = 0x00030201;
  pose.mouth = 255;
  pose.travelTime = 0x12345;  // only its low 16 bits are stored

  // A 6-byte header declaring 0x80 bytes follows. Then come 4-byte entries for IDs 1 to 21, each a
  // value and the torque 0x50; ID 1 is all zero and servo[0] is ID 2. After them are 28 zero
  // bytes, then seven LED words, one per byte of each eye (low first) and the mouth. Last come 2
  // zero bytes, the 8-byte travel store holding 0x2345, and the 5-byte move: 6 + 128 + 8 + 5 =
  // 147.
  const std::string expected =
      Bytes({0x90, 0x00, 0x0A, 0x00, 0x00, 0x80}) + Bytes({0, 0, 0, 0}) +  // servo ID 1
      Bytes({0xFF, 0xFF, 0x50, 0x00}) + Bytes({0x00, 0x01, 0x50, 0x00}) +  // IDs 2 and 3
      Repeat(Bytes({0, 0, 0x50, 0}), 17) + Bytes({0xDC, 0x05, 0x50, 0x00}) + std::string(28, '\0') +
      Bytes({0xFF, 0, 0x80, 0, 0, 0, 1, 0, 2, 0, 3, 0, 0xFF, 0}) + Bytes({0, 0}) +
      Bytes({0x90, 0x00, 0x0B, 0x00, 0x00, 0x02, 0x45, 0x23}) + Bytes({0x8C, 0x43, 0x0B, 0, 0});
  ASSERT_EQ(expected.size(), 147u);
  std::string out = "x";
  // EncodeBinaryPose returns the number of bytes it added, not the output's length.
  EXPECT_EQ(EncodeBinaryPose(pose, options, out), 147u);
  EXPECT_EQ(out, "x" + expected) << "appended to what is there";
  EXPECT_EQ(Program(motion, kDirectExecBase, options), expected + kEnd);
}

TEST(BinaryProgram, TorqueAndTheBrightnessLimitShapeThePoseArray) {
  Pose pose = BareMotion(1).poses[0];
  pose.leftEye = 0x000080FF;
  pose.mouth = 255;
  pose.flags = kBrightnessLimit;
  const std::string bytes = PoseBytes(pose, Options(0x1234));
  // Bytes 10 to 13 are servo ID 2's entry: value 0, then the torque 0x1234.
  EXPECT_EQ(bytes.substr(10, 4), Bytes({0, 0, 0x34, 0x12}));
  // The LED words start at offset 118: 0xFF becomes 252 / 5 = 50, and 0x80 becomes 128 / 5 = 25.
  EXPECT_EQ(bytes.substr(118, 14), Bytes({50, 0, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 0}));
}

TEST(BinaryProgram, AHoldTimeTakesTheSmallestWait) {
  Pose pose = BareMotion(1).poses[0];
  const struct {
    std::int32_t hold;
    std::string wait;
  } cases[] = {
      {0, ""},
      {-5, ""},
      {60, Bytes({0x88, 0x3C})},
      {255, Bytes({0x88, 0xFF})},
      {256, Bytes({0x89, 0x00, 0x01})},
      {300, Bytes({0x89, 0x2C, 0x01})},
      {65535, Bytes({0x89, 0xFF, 0xFF})},
      {65536, Bytes({0x8A, 0x00, 0x00, 0x01, 0x00})},
  };
  // Up to 255 a one-byte 0x88 wait is used, up to 65535 a two-byte 0x89, and beyond that a
  // four-byte 0x8A, all low byte first. Zero and negative holds write no wait.
  for (const auto& c : cases) {
    pose.holdTime = c.hold;
    std::string out;
    EXPECT_EQ(EncodeBinaryPose(pose, Options(), out), 147 + c.wait.size()) << c.hold;
    EXPECT_EQ(out.substr(147), c.wait) << c.hold;
  }
}

TEST(BinaryProgram, AStartSoundStoresItsNameAndStartsThePlayer) {
  Motion motion = BareMotion(1);
  motion.startSound = "voice\\303.wav";
  // 0x0E is the 13-byte name plus its zero, so 6 + 14 + 7 makes 27; the sound precedes the poses.
  const std::string sound = Bytes({0x90, 0x00, 0x04, 0x00, 0x00, 0x0E}) + "voice\\303.wav" +
                            Bytes({0x00, 0x90, 0xE0, 0x01, 0x00, 0x00, 0x01, 0x01});
  ASSERT_EQ(sound.size(), 27u);
  EXPECT_EQ(Program(motion), sound + PoseBytes(motion.poses[0]) + kEnd);
}

TEST(BinaryProgram, StartAndEndProcessingSurroundTheMotion) {
  Motion motion = BareMotion(2);
  motion.backAndForth = true;
  motion.startTorqueOn = 1;
  motion.startWait = 300;
  motion.endWait = 100;
  motion.endTorqueOff = 1;
  const std::string first = PoseBytes(motion.poses[0]);
  const std::string second = PoseBytes(motion.poses[1]);
  // Torque on, then the 300 start wait as 89 2C 01, the poses 0 1 0, the 100 end wait as 88 64 and
  // torque off.
  EXPECT_EQ(Program(motion), kTorqueOn + Bytes({0x89, 0x2C, 0x01}) + first + second + first +
                                 Bytes({0x88, 0x64}) + kTorqueOff + kEnd)
      << "back and forth replays the poses before the last";
}

TEST(BinaryProgram, ALoopCountsDownAndJumpsBack) {
  Motion motion = BareMotion(1);
  motion.loopCount = 3;
  EXPECT_EQ(Program(motion, kDirectExecBase),
            kLoopSet3 + kCountDown + PoseBytes(motion.poses[0]) + kLoopCheckAtDirectBase + kEnd);

  motion.loopCount = 2;
  motion.startWait = 100;  // the loop now begins 2 bytes in
  // 28 is the counter set and the count-down together. 0D 10 00 00 is 0x100D: base 0x1000 plus the
  // 2-byte wait and the 11-byte counter set.
  EXPECT_EQ(Program(motion, 0x1000).substr(2 + 28 + 147 + 13, 5),
            Bytes({0xE0, 0x0D, 0x10, 0x00, 0x00}))
      << "the jump names the count-down's robot address";
}

TEST(BinaryProgram, ASoundNameLongerThanAProgramHoldsIsRefused) {
  Motion motion = BareMotion(1);
  motion.endSound = std::string(kMaxSoundNameBytes + 1, 'a');
  // One byte past kMaxSoundNameBytes refuses the whole program, for the end sound and the start
  // sound alike.
  EXPECT_FALSE(BuildBinaryProgram(motion, Options(), 0));
  motion.endSound.pop_back();
  EXPECT_TRUE(BuildBinaryProgram(motion, Options(), 0));
  motion.startSound = std::string(kMaxSoundNameBytes + 1, 'a');
  EXPECT_FALSE(BuildBinaryProgram(motion, Options(), 0));
}

TEST(DispatchEntry, TheSearchFindsTheStartInstructionOfTheNumbersTarget) {
  std::string image = DispatchImage(23, 0x28100, 0x1000);
  EXPECT_EQ(LocateDispatchEntry(image, 23), 0u) << "no start instruction at the target yet";
  image[0x100A] = '\x82';
  EXPECT_EQ(LocateDispatchEntry(image, 23), 0x100Bu);
  EXPECT_EQ(LocateDispatchEntry(image, 24), 0u) << "another number";
  // 279 shares its low byte with 23.
  EXPECT_EQ(LocateDispatchEntry(image, 23 + 256), 0u) << "both bytes of the number count";
  EXPECT_EQ(LocateDispatchEntry(image.substr(0, 0x28103), 23), 0u) << "target cut off";

  // A jump at the target is followed once.
  std::string followed = DispatchImage(300, 0x2FFF0, 0x2000);
  // A jump to 0x3000 placed at 0x200B; the search follows it and finds the start instruction at
  // 0x300A.
  followed.replace(0x200B, 5, Bytes({0x81, 0x00, 0x30, 0x00, 0x00}));
  EXPECT_EQ(LocateDispatchEntry(followed, 300), 0u);
  followed[0x300A] = '\x82';
  EXPECT_EQ(LocateDispatchEntry(followed, 300), 0x300Bu);

  // Outside the dispatch area, and targets that lead nowhere, are passed by.
  std::string several = DispatchImage(5, 0x27FF0, 0x1000);
  several[0x100A] = '\x82';
  // The only entry for 5 lies at 0x27FF0, before the dispatch area, so nothing is found.
  EXPECT_EQ(LocateDispatchEntry(several, 5), 0u) << "before the dispatch area";
  const std::string beyond = DispatchImage(5, 0x28200, 0xFFFFFFF0);
  // An entry whose target 0xFFFFFFF0 lies outside the image is passed by, and the next one, at
  // 0x28300, leads to 0x100B.
  several.replace(0x28200 - 7, 11, beyond.substr(0x28200 - 7, 11));
  const std::string good = DispatchImage(5, 0x28300, 0x1000);
  several.replace(0x28300 - 7, 11, good.substr(0x28300 - 7, 11));
  EXPECT_EQ(LocateDispatchEntry(several, 5), 0x100Bu);
  // 0x2FFF5 + 0x0A is 0x2FFFF, the image's last byte, so the address after the start instruction
  // has no room.
  several[0x2FFFF] = '\x82';  // a start instruction whose address the image cuts off
  const std::string cut = DispatchImage(7, 0x28400, 0x2FFF5);
  several.replace(0x28400 - 7, 11, cut.substr(0x28400 - 7, 11));
  EXPECT_EQ(LocateDispatchEntry(several, 7), 0u);
}

}  // namespace
}  // namespace kz::testing
