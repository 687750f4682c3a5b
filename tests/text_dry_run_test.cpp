// Programs the writer makes, run as the robot would: every move at its time
// toward the pose it came from, in the order loops, back-and-forth,
// synchronised starts and postures give; and broken programs stopping with
// their error where it lies.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fakes/dry_run_pieces.h"
#include "formats/program_writer.h"
#include "platform/text_encoding.h"
#include "robot/text_program_run.h"

namespace kz::testing {
namespace {

// Turns a motion into program text using the dry run's standard values, with one section per
// posture when asked. A motion the writer refuses becomes the literal text <refused>, so every
// caller gets text to run.
std::string TextOf(const Motion& motion, bool perPosture = false) {
  ProgramOptions options;
  options.standardValues = DryRunStandards();
  options.perPosture = perPosture;
  return BuildProgramText(motion, options).value_or("<refused>");
}

// Collects the moves' block names, converted from CP932 so they compare with the UTF-8 labels in
// the cases. A name that does not convert becomes ?, which no case expects.
std::vector<std::string> BlocksOf(const DryRun& run) {
  std::vector<std::string> blocks;
  for (const RobotEvent& move : MovesOf(run))
    blocks.push_back(Cp932ToUtf8(move.block).value_or("?"));
  return blocks;
}

TEST(TextDryRun, EachPoseMovesToItsTargetsAfterTheOneBeforeAndItsHold) {
  const Motion motion = BarePoses(3);
  const DryRun run = RunProgramText(TextOf(motion), Posture::kStanding);
  ASSERT_FALSE(run.error) << DryRunErrorText(*run.error);
  const auto moves = MovesOf(run);
  ASSERT_EQ(moves.size(), 3u) << Described(run);
  ASSERT_EQ(run.events.size(), 3u) << "no sounds or torque";
  EXPECT_FALSE(run.readPosture) << "it runs alike in every posture";
  // Each move's expected start is the running sum of the poses before it: 0, then 30, then 30 + 40
  // + 6 = 76, by the figures in the end-time message.
  std::int64_t time = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const Pose& pose = motion.poses[i];
    EXPECT_EQ(moves[i].time, time) << "pose " << i;
    EXPECT_EQ(moves[i].block, pose.label);
    EXPECT_EQ(moves[i].travel, pose.travelTime);
    EXPECT_EQ(moves[i].servos, TargetsOf(pose, DryRunStandards()));
    // The brightness limit is off: the bytes themselves, the mouth full.
    const std::array<std::uint16_t, kLedWords> leds = {
        static_cast<std::uint16_t>(0x30 + i), 0x20, 0x10, 0x60, 0x50, 0x40, 255};
    // The first word tracks the pose index (0x30, 0x31, 0x32), so a move carrying another pose's
    // lights fails here.
    EXPECT_EQ(moves[i].leds, leds);
    time += pose.travelTime + pose.holdTime;
  }
  EXPECT_EQ(run.endTime, time) << "30 + 40+6 + 50+12";
}

TEST(TextDryRun, LoopsAndBackAndForthRepeatThePosesInTheirOrder) {
  struct Case {
    int loopCount;
    bool backAndForth;
    std::vector<std::string> order;
  };
  // Back-and-forth plays forward, then back without repeating the turning pose: 1 2 3 2 1. Each
  // loop repeats that whole pass, so two loops give ten moves with pose 1 twice in a row where
  // they meet, and a plain loop count of 3 gives nine.
  const std::vector<Case> cases = {
      {3,
       false,
       {"ポーズ1", "ポーズ2", "ポーズ3", "ポーズ1", "ポーズ2", "ポーズ3", "ポーズ1", "ポーズ2",
        "ポーズ3"}},
      {1, true, {"ポーズ1", "ポーズ2", "ポーズ3", "ポーズ2", "ポーズ1"}},
      {2,
       true,
       {"ポーズ1", "ポーズ2", "ポーズ3", "ポーズ2", "ポーズ1", "ポーズ1", "ポーズ2", "ポーズ3",
        "ポーズ2", "ポーズ1"}},
  };
  for (const Case& c : cases) {
    Motion motion = BarePoses(3);
    motion.loopCount = c.loopCount;
    motion.backAndForth = c.backAndForth;
    const DryRun run = RunProgramText(TextOf(motion), Posture::kStanding);
    ASSERT_FALSE(run.error) << DryRunErrorText(*run.error);
    EXPECT_EQ(BlocksOf(run), c.order)
        << "loop " << c.loopCount << " back-and-forth " << c.backAndForth;
    std::int64_t total = 0;
    // Labels end in the pose's digit, so the last byte less '1' indexes poses 0 to 2. The end time
    // is the travel plus hold of every pose, in the order played.
    for (const std::string& label : c.order) {
      const Pose& pose = motion.poses[static_cast<std::size_t>(label.back() - '1')];
      total += pose.travelTime + pose.holdTime;
    }
    EXPECT_EQ(run.endTime, total);
  }
}

TEST(TextDryRun, ASynchronisedPoseStartsAtTheFirstCheckPastItsStartTime) {
  Motion motion = BarePoses(3);
  // Holds are zeroed so every time below comes from travel and the synchronised wait alone.
  for (Pose& pose : motion.poses) pose.holdTime = 0;
  motion.poses[0].flags = kStartSynchronised;  // start time 0: a new reference time
  motion.poses[0].travelTime = 60;
  motion.poses[1].flags = kStartSynchronised;
  motion.poses[1].startTime = 100;  // checked every 15 from 60 on: 60, 75, 90, 105
  motion.poses[1].travelTime = 30;
  const DryRun run = RunProgramText(TextOf(motion), Posture::kStanding);
  ASSERT_FALSE(run.error) << DryRunErrorText(*run.error);
  const auto moves = MovesOf(run);
  ASSERT_EQ(moves.size(), 3u) << Described(run);
  EXPECT_EQ(moves[0].time, 0);
  // Pose 0 ends its travel at 60, but pose 1 may not start before 100, and the first check past
  // that is 105.
  EXPECT_EQ(moves[1].time, 105);
  // Pose 2 is not synchronised, so it follows pose 1's travel at once: 105 + 30 = 135.
  EXPECT_EQ(moves[2].time, 135);
  EXPECT_EQ(run.endTime, 135 + motion.poses[2].travelTime);
}

TEST(TextDryRun, APerPostureProgramRunsTheSectionOfThePostureItFinds) {
  const Motion motion = BarePoses(2);
  // The same text serves every posture: the run reads the posture and takes that posture's
  // section, whose blocks carry its prefix.
  const std::string text = TextOf(motion, true);
  // Seated, the legs and arms take fixed values (ground: all but the head,
  // IDs 13 to 15; chair: the legs, IDs 2 to 11).
  const std::array<int, kServoCount> ground = {0, -950, -300, -180, -20,  0,   950, 260, 150,  35,
                                               0, -1,   -1,   -1,   -130, 760, 25,  150, -740, -5};
  const std::array<int, 10> chair = {0, -830, -150, -65, -35, 0, 830, 110, 35, 20};
  struct Case {
    Posture posture;
    std::string prefix;
  };
  for (const Case& c : {Case{Posture::kStanding, "立ち姿勢 "}, Case{Posture::kGround, "座り姿勢 "},
                        Case{Posture::kChair, "充電椅子 "}}) {
    const DryRun run = RunProgramText(text, c.posture);
    ASSERT_FALSE(run.error) << DryRunErrorText(*run.error);
    EXPECT_TRUE(run.readPosture);
    EXPECT_EQ(BlocksOf(run),
              (std::vector<std::string>{c.prefix + "ポーズ1", c.prefix + "ポーズ2"}));
    const auto moves = MovesOf(run);
    ASSERT_EQ(moves.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      auto expected = TargetsOf(motion.poses[i], DryRunStandards());
      for (std::size_t k = 0; k < kServoCount; ++k) {
        // Standing keeps every pose value. Ground replaces each servo whose table entry is not -1.
        // Chair replaces only the first ten servos, the chair table's size.
        int value = motion.poses[i].servo[k];
        if (c.posture == Posture::kGround && ground[k] != -1) value = ground[k];
        if (c.posture == Posture::kChair && k < chair.size()) value = chair[k];
        // Targets are the value less the standard value, narrowed to the 16-bit target type.
        expected[k] = static_cast<std::int16_t>(value - DryRunStandards()[k]);
      }
      EXPECT_EQ(moves[i].servos, expected)
          << "pose " << i << " posture " << static_cast<int>(c.posture);
    }
    // Fixed values change only the targets, so timing is the same in each posture: pose 0's 30,
    // then pose 1's 40 and 6.
    EXPECT_EQ(run.endTime, 30 + 40 + 6);
  }
}

TEST(TextDryRun, StartAndEndProcessingSurroundTheMotion) {
  const Motion motion = WithStartAndEnd(BarePoses(1));
  const DryRun run = RunProgramText(TextOf(motion), Posture::kStanding);
  ASSERT_FALSE(run.error) << DryRunErrorText(*run.error);
  // Eight events in order: the first move, torque on, the start sound's move and sound, the pose,
  // the end sound's move and sound, then torque off.
  ASSERT_EQ(run.events.size(), 8u) << Described(run);
  using Kind = RobotEvent::Kind;
  const auto& e = run.events;
  // The targets first take the servos' present positions (0 here), in 100.
  EXPECT_EQ(e[0].kind, Kind::kMove);
  EXPECT_EQ(e[0].time, 0);
  EXPECT_EQ(e[0].travel, 100);
  EXPECT_EQ(e[0].servos, (std::array<std::int16_t, kServoCount>{}));
  EXPECT_TRUE(e[0].block.empty());
  EXPECT_EQ(e[1].kind, Kind::kTorque);
  EXPECT_TRUE(e[1].on);
  EXPECT_EQ(e[1].time, 100);
  // A sound waits for a move of 100 toward the array as it stands.
  EXPECT_EQ(e[2].kind, Kind::kMove);
  EXPECT_EQ(e[2].time, 100);
  EXPECT_EQ(e[3].kind, Kind::kSound);
  EXPECT_EQ(e[3].file, "voice\\303.wav");
  // The sound plays when its 100-long move ends: 100 + 100 = 200, and 360 below is likewise its
  // 100 after the end sound's move.
  EXPECT_EQ(e[3].time, 200);
  EXPECT_EQ(e[4].block, motion.poses[0].label);
  EXPECT_EQ(e[4].time, 230);
  // The end sound's move comes after the pose's travel (230 + 30) and holds the pose's targets,
  // since it moves toward the array as it stands.
  EXPECT_EQ(e[5].time, 260) << "the end sound's move";
  EXPECT_EQ(e[5].servos, TargetsOf(motion.poses[0], DryRunStandards()));
  EXPECT_EQ(e[6].kind, Kind::kSound);
  EXPECT_EQ(e[6].file, "END.wav");
  EXPECT_EQ(e[6].time, 360);
  EXPECT_EQ(e[7].kind, Kind::kTorque);
  EXPECT_FALSE(e[7].on);
  EXPECT_EQ(e[7].time, 380);
  EXPECT_EQ(run.endTime, 380);
}

// The line start of the `nth` (from 0) occurrence of `needle`.
std::uint32_t LineOf(const std::string& text, const std::string& needle, int nth = 0) {
  std::size_t at = text.find(needle);
  // Each further search starts one past the last hit; nth counts from 0, so nth 3 is the fourth
  // occurrence.
  for (int i = 0; i < nth; ++i) at = text.find(needle, at + 1);
  // An occurrence on the first line has no newline before it: rfind gives npos, and npos + 1 wraps
  // to 0, the text's start.
  return static_cast<std::uint32_t>(text.rfind('\n', at) + 1);
}

TEST(TextDryRun, AJumpLandsOnAnyLineBetweenStatementsButNeverInsideOne) {
  const std::string body =
      "<mem_w size=\"2\" adr=\"0x0b00\">1</mem_w>\r\n"
      "\r\n"
      "<calc>\r\n\t<const data=\"2\"/>\r\n\t<mem_w size=\"2\" adr=\"0x0b00\"/>\r\n</calc>\r\n"
      "<medit>\r\n"
      "<dance/>\r\n"
      "</medit>\r\n"
      "<mem_w size=\"2\" adr=\"0x0b00\">3</mem_w>\r\n"
      "<mem_w size=\"2\" adr=\"0x0f00\">\r\n\t5\r\n</mem_w>\r\n";
  // The first line jumps; its target is written in ten places.
  const auto program = [&](std::uint32_t target) {
    char jump[32];
    // The target is padded to ten digits, so the jump line, and with it every later line start,
    // keeps the same length whatever target is written. Offsets measured on program(0) therefore
    // hold for every case.
    std::snprintf(jump, sizeof jump, "<jump adr=\"%010u\"/>\r\n", target);
    return jump + body;
  };
  const std::string text = program(0);
  const std::uint32_t unknown = LineOf(text, "<dance");
  struct Case {
    std::string name;
    std::uint32_t target;
    std::optional<DryRunFault> fault;
    std::uint32_t faultOffset;
    std::vector<int> travels;
  };
  // A store to 0x0b00 is a move whose travel is the stored value, so travels show which stores
  // ran. Landing on the blank line runs the calculation's 2 before <dance/> stops the run. Landing
  // on <medit> reaches <dance/> with no move. Landing on </medit> runs the store of 3 and ends
  // without fault. Landing inside a calculation or a store's data is refused before anything runs.
  const std::vector<Case> cases = {
      {"a blank line", LineOf(text, "\r\n<calc>"), DryRunFault::kUnknownStatement, unknown, {2}},
      {"a line of the editor's before one not understood",
       LineOf(text, "<medit>"),
       DryRunFault::kUnknownStatement,
       unknown,
       {}},
      {"the line not understood", unknown, DryRunFault::kUnknownStatement, unknown, {}},
      {"a line of the editor's after it", LineOf(text, "</medit>"), std::nullopt, 0, {3}},
      {"an operation of a calculation",
       LineOf(text, "<const"),
       DryRunFault::kJumpNotToLineStart,
       0,
       {}},
      {"the end of a calculation",
       LineOf(text, "</calc>"),
       DryRunFault::kJumpNotToLineStart,
       0,
       {}},
      {"a line of a store's data", LineOf(text, "\t5"), DryRunFault::kJumpNotToLineStart, 0, {}},
  };
  for (const Case& c : cases) {
    const DryRun run = RunProgramText(program(c.target), Posture::kStanding);
    std::vector<int> travels;
    for (const RobotEvent& move : MovesOf(run)) travels.push_back(move.travel);
    EXPECT_EQ(travels, c.travels) << c.name;
    ASSERT_EQ(run.error.has_value(), c.fault.has_value()) << c.name;
    if (!c.fault) continue;
    EXPECT_EQ(run.error->fault, *c.fault) << c.name;
    // A jump into a statement is reported at the jump itself, which is the text's first line,
    // offset 0.
    EXPECT_EQ(run.error->offset, c.fault == DryRunFault::kJumpNotToLineStart ? 0 : c.faultOffset)
        << c.name;
  }
}

TEST(TextDryRun, ABrokenProgramStopsAtItsFaultWithTheEventsSoFar) {
  Motion looping = BarePoses(2);
  looping.loopCount = 2;
  const std::string loop = TextOf(looping);
  const std::string plain = TextOf(BarePoses(2));
  const std::string jumpLine = "\t<jump adr=\"";
  // The offset of the loop's jump address: the ten characters each replacement overwrites.
  const std::size_t target = loop.find(jumpLine) + jumpLine.size();
  const std::string lastWord = ",0x0000\r\n</mem_w>";

  struct Case {
    std::string name;
    std::string text;
    ExpectedStop stop;
  };
  std::string intoALine = loop;
  intoALine.replace(target, 10, "0x" + std::string(7, '0') + "1");  // 1 is inside the header
  std::string pastTheEnd = loop;
  char end[11];
  // The text's size in hex, 0x plus eight digits, keeps the ten-character field and aims one byte
  // past the end.
  std::snprintf(end, sizeof end, "0x%08zx", loop.size());
  pastTheEnd.replace(target, 10, end);
  std::string unknown = plain;
  // The fourth <medit>, since nth counts from 0; the unknown statement is inserted at the start of
  // that line.
  const std::uint32_t second = LineOf(plain, "<medit>", 3);
  unknown.insert(second, "<dance/>\r\n");
  std::string shortArray = plain;
  // Dropping the last word with its comma leaves one word too few; the case expects 127.
  shortArray.replace(shortArray.find(lastWord), lastWord.size(), "\r\n</mem_w>");
  // Leaves one value on the stack when the subtraction takes two.
  const std::string underflow = "<calc>\r\n\t<const data=\"1\"/>\r\n\t<sub/>\r\n</calc>\r\n";
  // A jump to offset 0 is a jump to itself: no time passes, so only the step limit stops it.
  const std::string spin = "<jump adr=\"0000000000\"/>\r\n";
  const std::string waitForever = "<wait data=\"60\"/>\r\n<jump adr=\"0000000000\"/>\r\n";
  const std::string moveForever =
      "<mem_w size=\"2\" adr=\"0x0b00\">1</mem_w>\r\n<jump adr=\"0000000000\"/>\r\n";
  // A store opened and never closed with </mem_w>; the case expects an unknown statement at offset
  // 0.
  const std::string neverClosed = "<mem_w size=\"2\" adr=\"0x0a00\">\r\n\t0x0000,\r\n\t0x0000\r\n";
  // Every move carries the pose's name: 4 KiB each, until they hold 16 MiB.
  const std::string namedMove = "<block name=\"" + std::string(4096, 'N') +
                                "\" type=\"0\"/>\r\n<mem_w size=\"2\" adr=\"0x0b00\">1</mem_w>\r\n";
  // The jump goes back to the store rather than the block, so each pass adds one move carrying the
  // 4 KiB name, with no wait between.
  const std::string namedMoves =
      namedMove + "<jump adr=\"" + std::to_string(namedMove.find("<mem_w")) + "\"/>\r\n";
  // The first count of 4 KiB names over kDryRunNameBytesLimit: for 16 MiB, 4096 + 1 = 4097 moves
  // holding 4097 * 4096 bytes.
  const std::size_t namedLimit = kDryRunNameBytesLimit / 4096 + 1;
  const std::string waitBack =
      "<wait data=\"-1\"/>\r\n<mem_w size=\"2\" adr=\"0x0b00\">1</mem_w>\r\n";

  const std::vector<Case> cases = {
      {"a jump into a line", intoALine, DryRunFault::kJumpNotToLineStart, LineOf(loop, jumpLine), 1,
       2},
      {"a jump past the text", pastTheEnd, DryRunFault::kJumpNotToLineStart, LineOf(loop, jumpLine),
       static_cast<std::int64_t>(loop.size()), 2},
      {"an unknown statement", unknown, DryRunFault::kUnknownStatement, second, 0, 1},
      {"a pose array one word short", shortArray, DryRunFault::kPoseArraySize,
       LineOf(plain, "<mem_w size=\"2\" adr=\"0x0a00\">"), 127, 0},
      {"a calculation short of a value", underflow, DryRunFault::kStackUnderflow,
       LineOf(underflow, "<sub/>"), 0, 0},
      {"a jump to itself", spin, DryRunFault::kStepLimit, 0, kDryRunStepLimit, 0},
      // Stopped at the first statement after the day is past: the jump.
      {"a loop of waits", waitForever, DryRunFault::kTimeLimit, LineOf(waitForever, "<jump"),
       kDryRunTickLimit + 60, 0},
      // Moves without waits: stopped once there are more events than a run keeps.
      {"a loop of moves",
       moveForever,
       {DryRunFault::kEventLimit, LineOf(moveForever, "<jump"), kDryRunEventLimit + 1,
        kDryRunEventLimit + 1}},
      {"a pose array never closed", neverClosed, {DryRunFault::kUnknownStatement, 0, 0, 0}},
      {"moves with long names",
       namedMoves,
       {DryRunFault::kNameLimit, LineOf(namedMoves, "<jump"),
        static_cast<std::int64_t>(namedLimit * 4096), namedLimit}},
      // The robot's 32-bit word: no way back in time.
      {"a negative wait", waitBack, DryRunFault::kTimeLimit, LineOf(waitBack, "<mem_w"), 0xFFFFFFFF,
       0},
  };
  for (const Case& c : cases)
    ExpectStop(RunProgramText(c.text, Posture::kStanding), c.stop, c.name);
}

}  // namespace
}  // namespace kz::testing
