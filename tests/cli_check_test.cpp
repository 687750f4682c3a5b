// kzmotion-cli check, as a child process: its findings as lines and JSON,
// its exit codes, and the warnings of the commands that put a motion on the
// robot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/cli_run.h"
#include "fakes/dry_run_pieces.h"
#include "fakes/temp_folder.h"
#include "formats/edit_data.h"
#include "formats/program_writer.h"

namespace kz::testing {
namespace {

class CliCheckTest : public ::testing::Test {
 protected:
  ProcessRun Run(const std::string& arguments) {
    return RunCli({.settings = folder.Path("KZMotion.ini")}, arguments);
  }
  // A program of `motion` with standard values of 0.
  std::string Program(const Motion& motion, const std::string& name) {
    const auto text = BuildProgramText(motion, ProgramOptions{});
    EXPECT_TRUE(text);
    folder.Write(name, text.value_or(""));
    return folder.Path(name);
  }
  TempFolder folder;
};

// Standing still for two seconds, then the head turned `degrees` in a
// second and held a second. Servo values are taken against `standard`.
Motion HeadTurn(double degrees, const StandardValues& standard = {}) {
  Motion motion = BarePoses(2);
  for (Pose& pose : motion.poses) {
    for (std::size_t k = 0; k < pose.servo.size(); ++k)
      pose.servo[k] = static_cast<std::int16_t>(standard[k]);
    pose.travelTime = 60;
    pose.holdTime = 60;
  }
  motion.poses[1].servo[11] = static_cast<std::int16_t>(standard[11] + degrees * 10);
  return motion;
}

// The head passes 135 degrees 57.86 of the second move's 60 moments in:
// moment 120 + 58 = 178, and stays past until the end at 240.
constexpr const char* kPastJson =
    "{\"findings\": [{\"kind\": \"limit\", \"start\": 2.967, \"end\": 4.000, \"pose\": "
    "\"ポーズ2\", \"detail\": \"servo 13 at 140.0 degrees, outside its range -135 to 135\", "
    "\"servo\": 13}]}\n";

TEST_F(CliCheckTest, FindingsExitWithOneAsLinesOrJsonAndNoneWithZero) {
  const std::string past = Program(HeadTurn(140), "PAST.KM4");
  const ProcessRun json = Run("check " + past + " --json");
  EXPECT_EQ(json.exitCode, 1) << json.output;
  EXPECT_EQ(json.output, kPastJson);
  const ProcessRun lines = Run("check " + past);
  EXPECT_EQ(lines.exitCode, 1);
  EXPECT_EQ(lines.output,
            "limit 2.97-4.00 s in ポーズ2: servo 13 at 140.0 degrees, outside its range -135 to "
            "135\n");

  const std::string fine = Program(HeadTurn(130), "FINE.KM4");
  const ProcessRun none = Run("check " + fine + " --json");
  EXPECT_EQ(none.exitCode, 0) << none.output;
  EXPECT_EQ(none.output, "{\"findings\": []}\n");
  EXPECT_EQ(Run("check " + fine).output, "no findings: the robot should stand\n");
  EXPECT_EQ(Run("check " + fine + " --posture 2").exitCode, 0) << "a program alike in each posture";

  // The dry run's JSON ends with the same findings.
  const ProcessRun run = Run("run " + past + " --json");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const std::string findings = std::string(kPastJson).substr(std::string("{\"findings\": ").size());
  EXPECT_TRUE(run.output.ends_with(" \"end\": {\"t\": 240},\n \"findings\": " + findings))
      << run.output;
}

TEST_F(CliCheckTest, ABadCommandLineExitsWithTwo) {
  const std::string program = Program(HeadTurn(0), "OK.KM4");
  for (const std::string& arguments : std::vector<std::string>{
           "check", "check " + program + " --posture 3", "check " + program + " --bogus",
           "check " + folder.Path("IMAGE.BIN") + " --posture 1", "check " + program + " more"}) {
    const ProcessRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 2) << arguments << ": " << run.output;
  }
  EXPECT_EQ(Run("check " + folder.Path("MISSING.KM4")).exitCode, 1);
}

TEST_F(CliCheckTest, WriteWarnsOfTheFindingsAndWritesTheSameProgram) {
  // The sample setup's standard values, servo IDs 2..21.
  const StandardValues standard = {30, -150, 280, -130, -25, -30, 150, -280, 130, 25,
                                   0,  0,    0,   0,    120, 45,  0,   -120, -45, 0};
  const Motion motion = HeadTurn(140, standard);
  folder.Write("TURN.KZI", EncodeEditData(motion));
  const ProcessRun write = RunCli(
      {.settings = folder.Path("KZMotion.ini"), .setup = KZ_SOURCE_DIR "/samples/STARTUP.XML"},
      "write " + folder.Path("TURN.KZI") + " -o " + folder.Path("TURN.KM4"));
  EXPECT_EQ(write.exitCode, 0) << write.output;
  EXPECT_NE(write.output.find("kzmotion-cli write: warning: limit 2.97-4.00 s in ポーズ2: servo "
                              "13 at 140.0 degrees"),
            std::string::npos)
      << write.output;
  EXPECT_EQ(folder.Read("TURN.KM4"), BuildProgramText(motion, {.standardValues = standard}));

  const ProcessRun check = RunCli(
      {.settings = folder.Path("KZMotion.ini"), .setup = KZ_SOURCE_DIR "/samples/STARTUP.XML"},
      "check " + folder.Path("TURN.KZI") + " --json");
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_EQ(check.output, kPastJson) << "the edit-data file checks as its program";
}

}  // namespace
}  // namespace kz::testing
