// kzmotion-cli convert-eyes, run as a child process.
#include <gtest/gtest.h>

#include <string>

#include "fakes/cli_run.h"
#include "fakes/editor_fixture.h"
#include "formats/program_writer.h"

namespace kz::testing {
namespace {

class CliEyeTest : public EditorFixture {
 protected:
  // Two poses are built into a program with default options and saved as walk.KM4; `program` keeps
  // that text so the tests can check that a failed run leaves the file byte for byte as it was.
  void SetUp() override {
    StartWithPoses(2);
    program = *BuildProgramText(document->session.motion(), ProgramOptions{});
    folder.Write("walk.KM4", program);
  }
  ProcessRun Run(const std::string& arguments) {
    return RunCli({.settings = SettingsPath()}, "convert-eyes " + arguments);
  }
  std::string program;
};

TEST_F(CliEyeTest, ConvertsInPlaceAndSaysHowMany) {
  const ProcessRun run = Run(folder.Path("walk.KM4") + " --right 5 --left 3");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  // "2ヶ所" matches the two poses made by StartWithPoses(2): one LED rewrite per pose.
  EXPECT_EQ(run.output, "プログラムの書き換えに成功しました。\nLEDデータを2ヶ所書き変えました。\n");
  Motion expected = document->session.motion();
  for (Pose& pose : expected.poses) {
    // The CLI numbers go in shifted left by 16 bits (3 becomes 0x30000, 5 becomes 0x50000) and
    // flags are cleared, so the file must equal a program built from that motion.
    pose.leftEye = 3 << 16;
    pose.rightEye = 5 << 16;
    pose.flags = 0;
  }
  EXPECT_EQ(folder.Read("walk.KM4"), *BuildProgramText(expected, ProgramOptions{}));
}

TEST_F(CliEyeTest, BadCommandLinesAndUnconvertibleFilesChangeNothing) {
  const std::string walk = folder.Path("walk.KM4");
  // plain.KM4 holds only a final wait line, so there is nothing to convert and the command must
  // fail with exit 1.
  folder.Write("plain.KM4", "<wait size=\"1\" adr=\"0x0b43\"/>\r\n");
  // Exit 2 covers command-line errors: a missing --right, out-of-range or non-numeric values, no
  // file, and an unknown option. Exit 1 covers a file with nothing to convert and a file that does
  // not exist.
  const struct {
    std::string arguments;
    int exitCode;
  } cases[] = {
      {walk + " --left 3", 2},
      {walk + " --left 256 --right 1", 2},
      {walk + " --left -1 --right 1", 2},
      {walk + " --left 3x --right 1", 2},
      {"--left 1 --right 1", 2},
      {walk + " --left 1 --right 1 --mouth 2", 2},
      {folder.Path("plain.KM4") + " --left 1 --right 1", 1},
      {folder.Path("none.KM4") + " --left 1 --right 1", 1},
  };
  for (const auto& c : cases) {
    const ProcessRun run = Run(c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.output;
  }
  // Only after every case has run are both files compared, so no single case may have written
  // either of them.
  EXPECT_EQ(folder.Read("walk.KM4"), program);
  EXPECT_EQ(folder.Read("plain.KM4"), "<wait size=\"1\" adr=\"0x0b43\"/>\r\n");
}

}  // namespace
}  // namespace kz::testing
