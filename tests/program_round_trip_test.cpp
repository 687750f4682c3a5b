// A motion written as a program and read back.
#include <gmock/gmock.h>

#include "formats/own_program_reader.h"
#include "formats/pose_leds.h"
#include "formats/program_reader.h"
#include "formats/program_writer.h"
#include "platform/text_encoding.h"

namespace kz::testing {
namespace {

TEST(ProgramRoundTrip, PosesComeBackWithTheirLabelsServosAndTravelTimes) {
  Motion motion;
  motion.startSound = "voice\\303.wav";
  motion.endSound = "voice\\Y153.wav";
  for (int i = 0; i < 3; ++i) {
    Pose pose;
    pose.travelTime = 60;
    pose.holdTime = 30;
    pose.leftEye = 0x0080FF;  // red 255, green 128
    pose.rightEye = 0x320000;
    pose.mouth = 255;
    pose.flags = kBrightnessLimit;
    for (int k = 0; k < kServoCount; ++k) pose.servo[k] = static_cast<std::int16_t>(100 * i + k);
    pose.label = SystemText("ポーズ" + std::to_string(i + 1));
    motion.poses.push_back(pose);
  }
  motion.poses[1].travelTime = 45;
  motion.poses[2].flags = 0;  // no brightness limit: the bytes are written whole
  motion.poses[2].leftEye = 0x000032;
  StandardValues standard{};
  for (int k = 0; k < kServoCount; ++k) standard[static_cast<std::size_t>(k)] = 50 - 10 * k;

  const auto program = BuildProgramText(motion, {.standardValues = standard});
  ASSERT_TRUE(program);
  const ParsedProgramText read = ParseProgramText(*program, standard, 180);
  ASSERT_FALSE(read.failure);
  EXPECT_THAT(read.sounds, ::testing::ElementsAre("voice\\303.wav", "voice\\Y153.wav"));

  ASSERT_EQ(read.poses.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.poses[i].label, motion.poses[i].label);
    EXPECT_EQ(read.poses[i].servo, motion.poses[i].servo);
    EXPECT_EQ(read.poses[i].travelTime, motion.poses[i].travelTime);
    EXPECT_EQ(read.poses[i].holdTime, 0) << "waits are not read back";
    EXPECT_EQ(read.poses[i].flags, kBrightnessLimit);
  }
  // Limited bytes come back times five, in proportion to the largest.
  EXPECT_EQ(read.poses[0].leftEye, 0x007DFAu);   // 50, 25, 0 -> 250, 125, 0
  EXPECT_EQ(read.poses[0].rightEye, 0x2D0000u);  // blue 50 -> 48 / 5 = 9 -> 45
  EXPECT_EQ(read.poses[0].mouth, 250);
  EXPECT_EQ(read.poses[2].leftEye, 0x0000FAu) << "written whole as 50, read as 250";
}

TEST(SetPoseLedsFromWords, TheLimitIsJudgedFromTheWordsAndTheBytesWriteThemAgain) {
  const struct {
    const char* what;
    PoseLedWordArray words;
    std::uint32_t leftEye, rightEye;
    std::int32_t mouth;
    bool limited;
  } cases[] = {
      {"dimmed: 0 stays off, 50 is full", {50, 25, 0, 0, 0, 50, 50}, 0x0080FF, 0xFF0000, 255, true},
      {"dimmed: the byte nearest to 5.1 times the word",
       {1, 49, 16, 0, 0, 0, 0},
       0x52FA08,
       0,
       0,
       true},
      {"all off reads dimmed, as new poses are", {0, 0, 0, 0, 0, 0, 0}, 0, 0, 0, true},
      {"a word above 50 is whole", {255, 128, 0, 0, 0, 0, 255}, 0x0080FF, 0, 255, false},
      {"51 is never dimmed", {51, 0, 0, 0, 0, 0, 0}, 0x000033, 0, 0, false},
      {"expression patterns are whole", {0, 0, 3, 0, 0, 5, 0}, 3 << 16, 5 << 16, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Pose pose;
    pose.flags = kStartSynchronised | (c.limited ? 0 : kBrightnessLimit);
    ASSERT_TRUE(SetPoseLedsFromWords(c.words, pose));
    EXPECT_EQ(pose.leftEye, c.leftEye);
    EXPECT_EQ(pose.rightEye, c.rightEye);
    EXPECT_EQ(pose.mouth, c.mouth);
    EXPECT_EQ(pose.flags, kStartSynchronised | (c.limited ? kBrightnessLimit : 0))
        << "the other flags stay";
    EXPECT_EQ(PoseLedWords(pose), c.words);
  }
  Pose pose;
  EXPECT_FALSE(SetPoseLedsFromWords({0, 0, 0x100, 0, 0, 0, 0}, pose)) << "no byte writes 256";
  EXPECT_EQ(pose, Pose{});
}

// A program this editor writes reads back as the motion it was written from.
class OwnProgramRoundTrip : public ::testing::Test {
 protected:
  // Standard values on both sides of 0, so that every word is an offset.
  static StandardValues Standard() {
    StandardValues values{};
    for (std::size_t k = 0; k < kServoCount; ++k) values[k] = static_cast<int>(37 * k) - 400;
    return values;
  }

  // Pose i of a motion: dimmed orange eyes and a lit mouth, as new poses
  // have them, servo values out to both ends of their range.
  static Pose NumberedPose(int i) {
    Pose pose;
    pose.travelTime = 20 + i;
    pose.holdTime = 60;
    pose.leftEye = 0x0080FF;
    pose.rightEye = 0x123456;  // bytes the limit does not keep exactly
    pose.mouth = 255;
    pose.flags = kBrightnessLimit;
    for (int k = 0; k < kServoCount; ++k)
      pose.servo[static_cast<std::size_t>(k)] =
          static_cast<std::int16_t>((i * 97 + k * 151) % 3001 - 1500);
    pose.label = SystemText("ポーズ" + std::to_string(i + 1));
    return pose;
  }

  static Motion Poses(int count) {
    Motion motion;
    motion.startWait = 0;
    motion.endWait = 0;
    for (int i = 0; i < count; ++i) motion.poses.push_back(NumberedPose(i));
    return motion;
  }

  // `read` is `written` as a program keeps it: a dimmed pose's LEDs only as
  // the words the brightness limit makes of them.
  static void ExpectSameMotion(const Motion& read, const Motion& written) {
    ASSERT_EQ(read.poses.size(), written.poses.size());
    Motion expected = written;
    for (std::size_t i = 0; i < written.poses.size(); ++i) {
      if (!(written.poses[i].flags & kBrightnessLimit)) continue;
      EXPECT_EQ(PoseLedWords(read.poses[i]), PoseLedWords(written.poses[i])) << "pose " << i;
      expected.poses[i].leftEye = read.poses[i].leftEye;
      expected.poses[i].rightEye = read.poses[i].rightEye;
      expected.poses[i].mouth = read.poses[i].mouth;
    }
    EXPECT_EQ(read, expected);
  }
};

TEST_F(OwnProgramRoundTrip, EveryShapeTheWriterMakesReadsBackAndWritesTheSameBytes) {
  struct Shape {
    const char* what;
    Motion motion;
    ProgramOptions options{};
  };
  std::vector<Shape> shapes;
  const auto add = [&](const char* what, Motion motion, ProgramOptions options = {}) {
    options.standardValues = Standard();
    shapes.push_back({what, std::move(motion), options});
  };

  add("one pose", Poses(1));
  {
    Motion m = Poses(3);  // 3 loops, holds of 60, the default sounds and waits
    m.loopCount = 3;
    m.startSound = "voice\\303.wav";
    m.endSound = "voice\\Y153.wav";
    m.startWait = m.endWait = 100;
    add("loops", m);
  }
  {
    Motion m = Poses(3);
    m.backAndForth = true;
    add("back and forth", m);
    m.poses[0].holdTime = 0;  // its repeat at the end has no wait either
    m.endWait = 45;
    add("back and forth, then an end wait without an end sound", m);
    m.loopCount = 2;
    add("back and forth in a loop", m);
  }
  {
    Motion m = Poses(4);
    m.poses[2].holdTime = 0;
    m.startSound = "voice\\303.wav";
    add("per posture", m, {.perPosture = true});
    m.backAndForth = true;
    m.endTorqueOff = 1;
    add("per posture, back and forth", m, {.perPosture = true});
  }
  {
    Motion m = Poses(4);
    m.poses[1].flags |= kStartSynchronised;  // at time 0: a further timer
    m.poses[2].flags |= kStartSynchronised;
    m.poses[2].startTime = 120;
    m.poses[3].flags |= kStartSynchronised;
    m.poses[3].startTime = 250;
    m.loopCount = 2;
    add("synchronised starts", m, {.synchroRegister = 0x0e00, .waitSynchroTime = 7});
  }
  {
    Motion m = Poses(2);
    m.startSound = SystemText("声\\ようこそ.wav");
    m.endSound = "voice\\Y153.wav";
    m.startWait = 30;
    m.endWait = 1;
    add("sounds and waits", m);
    m.startSound = m.endSound = "";
    m.endWait = 100;
    m.startTorqueOn = 1;
    add("waits without sounds, torque on", m);
    m.startTorqueOn = 0;
    m.endTorqueOff = 1;
    m.poses[1].holdTime = 10;
    add("a hold and an end wait after the last pose, torque off", m);
  }
  {
    Motion m = Poses(3);
    for (Pose& pose : m.poses) pose.flags = 0;  // orange and a mouth of 255 written whole
    m.poses[1].leftEye = 3 << 16;               // expression patterns, never dimmed
    m.poses[1].rightEye = 5 << 16;
    m.poses[1].mouth = 0;
    m.poses[2].leftEye = 0x000001;
    add("brightness limit off", m);
    m.poses[0].flags = kBrightnessLimit;
    m.poses[0].leftEye = 0xFF8000;  // each byte its own rounding: 255, 128, 0
    m.poses[0].rightEye = 0;
    m.poses[0].mouth = 0;
    add("limit on and off side by side", m);
  }
  add("the most poses", Poses(180));

  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.what);
    const auto written = BuildProgramText(shape.motion, shape.options);
    ASSERT_TRUE(written);
    const auto read = ReadOwnProgram(*written, Standard());
    ASSERT_TRUE(read);
    ExpectSameMotion(read->motion, shape.motion);
    EXPECT_EQ(read->options.perPosture, shape.options.perPosture);
    EXPECT_EQ(read->options.synchroRegister, shape.options.synchroRegister);
    EXPECT_EQ(read->options.waitSynchroTime, shape.options.waitSynchroTime);
    const auto again = BuildProgramText(read->motion, read->options);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *written);
  }
}

// Where two motions give the same bytes, one reading is taken; writing it
// gives the bytes again.
TEST_F(OwnProgramRoundTrip, MotionsWithTheSameBytesReadAsOne) {
  Motion waitAtEnd = Poses(2);
  waitAtEnd.poses[1].holdTime = 0;
  waitAtEnd.endWait = 90;
  Motion held = Poses(2);
  held.poses[1].holdTime = 90;

  Motion mirrored = Poses(3);
  mirrored.poses[2] = mirrored.poses[0];
  Motion backAndForth = Poses(2);
  backAndForth.backAndForth = true;

  Motion onePose = Poses(1);
  onePose.backAndForth = true;
  onePose.loopCount = 0;
  onePose.poses[0].startTime = 30;  // not synchronised: not written
  onePose.poses[0].reserved[2] = 7;

  Motion dimmedBlue = Poses(1);  // blue eyes alone read as expression patterns
  dimmedBlue.poses[0].leftEye = dimmedBlue.poses[0].rightEye = 0xFF0000;
  Motion pattern = dimmedBlue;
  pattern.poses[0].leftEye = pattern.poses[0].rightEye = 50 << 16;
  pattern.poses[0].flags = 0;
  pattern.poses[0].mouth = 50;

  const struct {
    const char* what;
    Motion written;
    Motion read;
  } cases[] = {
      {"a wait after the last pose is its hold", waitAtEnd, held},
      {"poses that mirror themselves are back and forth", mirrored, backAndForth},
      {"what a one-pose program does not hold", onePose, Poses(1)},
      {"blue eyes under the limit", dimmedBlue, pattern},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto written = BuildProgramText(c.written, {.standardValues = Standard()});
    ASSERT_TRUE(written);
    const auto read = ReadOwnProgram(*written, Standard());
    ASSERT_TRUE(read);
    ExpectSameMotion(read->motion, c.read);
    EXPECT_EQ(BuildProgramText(read->motion, read->options), written);
  }
}

// A program is ours unchanged when writing what is read from it gives its
// bytes again. A byte changed so that the writer would never write it (a
// word it always writes the same, a word's form, a jump, the header, the
// layout) leaves the program to the tolerant scan; a value changed within
// the templates is a program the writer makes for that value, and reads so.
TEST_F(OwnProgramRoundTrip, AChangedByteLeavesTheProgramToTheTolerantScan) {
  Motion m = Poses(3);
  m.loopCount = 3;
  m.startSound = "voice\\303.wav";
  m.poses[1].flags |= kStartSynchronised;
  m.poses[1].startTime = 60;
  const std::string program = *BuildProgramText(m, {.standardValues = Standard()});
  ASSERT_TRUE(ReadOwnProgram(program, Standard()));

  // The first line of the second pose's array, from its TAB: servo ID 1's
  // word and torque word, then servo ID 2's.
  const std::size_t array =
      program.find('\t', program.find(SystemText("ポーズ2") + "\" type=\"0\""));
  const auto changed = [&](std::size_t at, char to) {
    std::string bytes = program;
    bytes[at] = to;
    return bytes;
  };
  const auto replaced = [&](std::string_view from, std::string_view to) {
    std::string bytes = program;
    return bytes.replace(bytes.find(from), from.size(), to);
  };
  std::string lfLineEnds;
  for (const char c : program)
    if (c != '\r') lfLineEnds += c;
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a torque word", changed(array + 1 + 7 + 5, '5')},
      {"a word the writer leaves 0", changed(array + 3 * 171 + 1 + 5, '1')},
      {"a servo word in upper case", changed(array + 1 + 14 + 1, 'X')},
      {"a jump target", replaced("<jump adr=\"0x000", "<jump adr=\"0x001")},
      {"the creator block", replaced("Kazo Motion", "Kazo motion")},
      {"a block type", replaced("type=\"0\"", "type=\"00\"")},
      {"a blank line more at the end", program + "\r\n"},
      {"line ends of LF alone", lfLineEnds},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.bytes, program);
    EXPECT_FALSE(ReadOwnProgram(c.bytes, Standard()));
  }

  const auto retimed = ReadOwnProgram(replaced(">21</mem_w>", ">22</mem_w>"), Standard());
  ASSERT_TRUE(retimed);
  EXPECT_EQ(retimed->motion.poses[1].travelTime, 22);
  EXPECT_EQ(retimed->motion.loopCount, 3);
}

}  // namespace
}  // namespace kz::testing
