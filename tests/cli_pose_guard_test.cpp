// kzmotion-cli's send, play, write and exec refuse a motion or a program
// holding a value the robot must never get, before anything reaches the card.
#include <gmock/gmock.h>

#include <filesystem>
#include <map>
#include <string>

#include "fakes/cli_run.h"
#include "fakes/temp_folder.h"
#include "formats/edit_data.h"
#include "formats/program_writer.h"
#include "formats/records.h"
#include "formats/setup_file.h"
#include "kzcard/card_server.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"

namespace kz::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr const char* kSampleSetup = KZ_SOURCE_DIR "/samples/STARTUP.XML";

// Two poses, the second with servo ID6 at 1501.
Motion MotionWithFault() {
  Motion motion;
  for (int i = 0; i < 2; ++i) {
    Pose pose;
    pose.travelTime = 60;
    pose.holdTime = 30;
    pose.label = SystemText("ポーズ" + std::to_string(i + 1));
    motion.poses.push_back(pose);
  }
  motion.poses[1].servo[4] = 1501;
  return motion;
}

// A card folder whose ADDON holds a pose sent before, and the motion as edit
// data and as a program against the sample robot's standard values.
class CliPoseGuardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder.Path("card/ADDON"));
    folder.Write("card/ADDON/SERVO.LOG", "the pose sent before");
    folder.Write("KZMotion.ini", "");
    folder.Write("bad.KZI", EncodeEditData(MotionWithFault()));
    std::string sample;
    ASSERT_TRUE(ReadWholeFile(kSampleSetup, sample));
    const auto standard = ParseStandardValuesText(sample);
    ASSERT_TRUE(standard);
    folder.Write("bad.KM4", *BuildProgramText(MotionWithFault(), {.standardValues = *standard}));
  }

  ProcessRun Run(const std::string& arguments) {
    return RunCli({.settings = folder.Path("KZMotion.ini"), .setup = kSampleSetup}, arguments);
  }

  // Every file on the card with its contents.
  std::map<std::string, std::string> Card() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path("card")))
      if (entry.is_regular_file())
        files[entry.path().string()] =
            folder.Read(fs::relative(entry.path(), folder.path()).string());
    return files;
  }

  TempFolder folder;
};

TEST_F(CliPoseGuardTest, SendPlayWriteAndExecExitOneWithTheMessageAndLeaveTheCard) {
  card::CardServer server(folder.Path("card"));
  const int port = server.Start();
  ASSERT_NE(port, 0);
  const std::string card = " --card " + folder.Path("card");
  const std::string motion = folder.Path("bad.KZI");
  const std::string commands[] = {
      "send " + motion + " --pose 1" + card,
      "play " + motion + card,
      "write " + motion + " -o " + folder.Path("card/OUT.KM4"),
      "write " + motion + " --model 2 -o " + folder.Path("card/NEW.BIN"),
      "exec " + motion + " --model 2 --flashair 127.0.0.1:" + std::to_string(port),
      "exec " + folder.Path("bad.KM4") + card,
  };
  const auto before = Card();
  for (const std::string& command : commands) {
    const ProcessRun run = Run(command);
    EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr("2番目のポーズ[ポーズ2]のID6の値1501は")) << command;
    EXPECT_EQ(Card(), before) << command;
  }
}

TEST_F(CliPoseGuardTest, YesCorrectsTheValueIntoRangeBeforeItIsSent) {
  const ProcessRun run =
      RunCli({.settings = folder.Path("KZMotion.ini")},
             "--yes send " + folder.Path("bad.KZI") + " --pose 2 --card " + folder.Path("card"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("2番目のポーズ[ポーズ2]のID6の値1501は"));
  const auto servos = RecordServos(folder.Read("card/ADDON/SERVO.LOG"));
  ASSERT_TRUE(servos);
  EXPECT_EQ((*servos)[4], 1500);
}

}  // namespace
}  // namespace kz::testing
