// kzmotion-cli run, as a child process: the dry run's JSON and timeline,
// its exit codes, and command lines it refuses.
#include "fakes/cli_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/binary_image.h"
#include "fakes/dry_run_pieces.h"
#include "fakes/temp_folder.h"
#include "formats/binary_program.h"
#include "formats/edit_data.h"
#include "formats/program_writer.h"

namespace kz::testing {
namespace {

class CliRunTest : public ::testing::Test {
 protected:
  ProcessRun Run(const std::string& arguments) {
    return RunCli({.settings = folder.Path("KZMotion.ini")}, "run " + arguments);
  }
  TempFolder folder;
};

// One pose after torque on and a start sound, with standard values of 0.
Motion SmallMotion() {
  // Only indices 0 and 19 are set, so they show as the first and last of the 20 servo values in
  // the JSON and the other 18 stay 0.
  Motion motion = BarePoses(1);
  motion.poses[0].servo = {};
  motion.poses[0].servo[0] = 25;
  motion.poses[0].servo[19] = -3;
  // The backslash comes out doubled in the JSON, as the JSON escape for a backslash.
  motion.startSound = "voice\\303.wav";
  motion.startTorqueOn = 1;
  motion.endTorqueOff = 1;
  return motion;
}

// At 60 ticks a second, two 100-tick moves to all zeros come first, one before torque on at 100
// and one before the sound at 200; the pose's 30-tick move then runs from 200 to 230, where torque
// goes off. The block name ポーズ1 comes out as UTF-8.
TEST_F(CliRunTest, AProgramTextRunsToJsonWithUtf8Names) {
  const auto text = BuildProgramText(SmallMotion(), ProgramOptions{});
  ASSERT_TRUE(text);
  folder.Write("WALK.KM4", *text);
  const ProcessRun run = Run(folder.Path("WALK.KM4") + " --json");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string zeros = "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0";
  EXPECT_EQ(
      run.output,
      "{\"ticks_per_second\": 60,\n"
      " \"events\": [{\"t\": 0, \"kind\": \"move\", \"block\": null, \"servos\": [" +
          zeros +
          "], \"leds\": [0, 0, 0, 0, 0, 0, 0], \"travel\": 100},\n"
          "            {\"t\": 100, \"kind\": \"torque\", \"on\": true},\n"
          "            {\"t\": 100, \"kind\": \"move\", \"block\": null, \"servos\": [" +
          zeros +
          "], \"leds\": [0, 0, 0, 0, 0, 0, 0], \"travel\": 100},\n"
          "            {\"t\": 200, \"kind\": \"sound\", \"file\": \"voice\\\\303.wav\"},\n"
          "            {\"t\": 200, \"kind\": \"move\", \"block\": \"ポーズ1\", \"servos\": [25, "
          "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -3], \"leds\": [48, 32, 16, 96, "
          "80, 64, 255], \"travel\": 30},\n"
          "            {\"t\": 230, \"kind\": \"torque\", \"on\": false}],\n"
          " \"end\": {\"t\": 230},\n \"findings\": []}\n");
}

TEST_F(CliRunTest, AFailedRunGivesItsErrorAndExitsWithOne) {
  // "<medit>\r\n" is 9 bytes and "</medit>\r\n" is 10, so the unknown <dance/> starts at offset
  // 19, 0x13 in the timeline's message.
  folder.Write("BAD.KM4", "<medit>\r\n</medit>\r\n<dance/>\r\n");
  const ProcessRun json = Run(folder.Path("BAD.KM4") + " --json");
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(
      json.output,
      "{\"ticks_per_second\": 60,\n \"events\": [],\n \"end\": {\"t\": 0},\n"
      " \"error\": {\"offset\": 19, \"message\": \"a statement the robot does not know\"},\n"
      " \"findings\": []}\n");
  const ProcessRun timeline = Run(folder.Path("BAD.KM4"));
  EXPECT_EQ(timeline.exitCode, 1);
  EXPECT_NE(timeline.output.find("at offset 19 (0x00000013): a statement the robot does not know"),
            std::string::npos)
      << timeline.output;
}

// Word 298 dispatches into the appended program, and 297 has no motion, which exits with 1.
TEST_F(CliRunTest, AnImageRunsFromTheEntryOfTheWordOrAsANewImage) {
  std::string image = DispatchImage(298, 0x28100, 0x1000);
  image[0x100A] = '\x82';
  image.replace(0x100B, 4, Bytes({0, 0, 3, 0}));
  image += BuildBinaryProgram(SmallMotion(), BinaryProgramOptions{}, 0).value_or("");
  folder.Write("STARTUP.BIN", image);
  const ProcessRun dispatched = Run(folder.Path("STARTUP.BIN") + " --word 298");
  EXPECT_EQ(dispatched.exitCode, 0) << dispatched.output;
  EXPECT_NE(dispatched.output.find("音声 voice\\303.wav"), std::string::npos) << dispatched.output;
  // The pose's 30 ticks at 60 a second give the 0.50 s before torque goes off.
  EXPECT_NE(dispatched.output.find("0.50 秒  トルク オフ"), std::string::npos) << dispatched.output;

  const ProcessRun missing = Run(folder.Path("STARTUP.BIN") + " --word 297");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("no motion for recognition number 297"), std::string::npos);

  // Built at kDirectExecBase, the program runs as a new image; it ends at tick 30, not the 230 of
  // the program text's run.
  folder.Write(
      "NEW.BIN",
      BuildBinaryProgram(SmallMotion(), BinaryProgramOptions{}, kDirectExecBase).value_or(""));
  const ProcessRun fresh = Run(folder.Path("NEW.BIN") + " --json");
  EXPECT_EQ(fresh.exitCode, 0) << fresh.output;
  EXPECT_NE(fresh.output.find("\"end\": {\"t\": 30}"), std::string::npos) << fresh.output;
}

// The language changes the timeline's words, never the JSON or the exit code.
TEST_F(CliRunTest, InEnglishTheTimelineIsEnglishAndTheJsonTheSame) {
  const auto text = BuildProgramText(SmallMotion(), ProgramOptions{});
  ASSERT_TRUE(text);
  folder.Write("WALK.KM4", *text);
  folder.Write("BAD.KM4", "<medit>\r\n</medit>\r\n<dance/>\r\n");
  const auto inEnglish = [this](const std::string& arguments) {
    return RunCli({.settings = folder.Path("KZMotion.ini"), .prefix = "LANGUAGE=en"},
                  "run " + arguments);
  };
  const ProcessRun timeline = inEnglish(folder.Path("WALK.KM4"));
  EXPECT_EQ(timeline.exitCode, 0);
  // 200 ticks / 60 = 3.33 s for the pose's start, its 30-tick move shows as 0.50 s, and 230 / 60 =
  // 3.83 s for torque off and the end.
  EXPECT_NE(timeline.output.find("    3.33 s  move ポーズ1 (0.50 s) ID2=25 ID21=-3 LeftR=48"),
            std::string::npos)
      << "the block name stays as the program has it: " << timeline.output;
  EXPECT_NE(timeline.output.find("3.83 s  torque off\n    3.83 s  end\n"), std::string::npos)
      << timeline.output;
  // The JSON and the exit code must match byte for byte in both languages, for a run that succeeds
  // and one that fails.
  for (const char* name : {"WALK.KM4", "BAD.KM4"}) {
    const ProcessRun english = inEnglish(folder.Path(name) + " --json");
    const ProcessRun japanese = Run(folder.Path(name) + " --json");
    EXPECT_EQ(english.exitCode, japanese.exitCode) << name;
    EXPECT_EQ(english.output, japanese.output) << name;
  }
}

// An edit-data file holds poses, not a program: run says so, and how to get
// a program from it, rather than failing at its first bytes.
TEST_F(CliRunTest, AnEditDataFileIsRefusedWithHowToMakeItsProgram) {
  // Both the upper- and lower-case extension are refused. The suggested output name replaces the
  // last four characters, ".KZI" or ".kzi", with ".KM4".
  for (const char* name : {"WALK.KZI", "walk.kzi"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.Write(name, EncodeEditData(SmallMotion()));
    const ProcessRun run = Run(path);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    // rfind from position 0 returning 0 means the output begins with this message.
    EXPECT_EQ(run.output.rfind("kzmotion-cli run: " + path +
                                   " is edit data, not a program: write its program first "
                                   "(kzmotion-cli write " +
                                   path + " -o " + path.substr(0, path.size() - 4) +
                                   ".KM4), then run that\n",
                               0),
              0u)
        << run.output;
  }
}

// 0x82 alone is a lead byte with no trail byte, so it is no CP932 character.
TEST_F(CliRunTest, ATimelineLineWhoseNameIsNoCp932ShowsAReplacementAndTheOthersStay) {
  // A lone lead byte of a two-byte character as the pose's name.
  folder.Write("ODD.KM4",
               "<mem_w size=\"2\" adr=\"0x0b00\">6</mem_w>\r\n<block name=\"\x82\" type=\"0\"/>\r\n"
               "<mem_w size=\"2\" adr=\"0x0b00\">12</mem_w>\r\n");
  const ProcessRun timeline = Run(folder.Path("ODD.KM4"));
  EXPECT_EQ(timeline.exitCode, 0);
  EXPECT_EQ(timeline.output.substr(0, timeline.output.find(" ID2")), "    0.00 秒  移動 (0.10 秒)");
  // The name becomes U+FFFD, the bytes EF BF BD, on its own line, and the end line after it is
  // still written.
  EXPECT_NE(timeline.output.find("\n\xEF\xBF\xBD\n    0.00 秒  終了\n"), std::string::npos)
      << timeline.output;
}

TEST_F(CliRunTest, CommandLinesThatDoNotFitAreRefused) {
  folder.Write("A.KM4", "");
  folder.Write("A.BIN", "");
  // Both files exist, so these exit with 2 for their arguments alone: --word on a program text,
  // --posture on an image or on a program text, a word that is no number, or two inputs.
  const std::vector<std::string> refused = {"",
                                            "--json",
                                            folder.Path("A.KM4") + " --word 3",
                                            folder.Path("A.BIN") + " --posture 1",
                                            folder.Path("A.KM4") + " --posture 3",
                                            folder.Path("A.BIN") + " --word x",
                                            folder.Path("A.KM4") + " " + folder.Path("A.BIN")};
  for (const std::string& arguments : refused) EXPECT_EQ(Run(arguments).exitCode, 2) << arguments;
  // A path that does not exist fits the command line, so it fails with 1 rather than 2.
  EXPECT_EQ(Run(folder.Path("NONE.KM4")).exitCode, 1);
}

}  // namespace
}  // namespace kz::testing
