// The figure a user has fitted, read from beside the settings file, and the
// options the preview's dry run is written with.
#include "commands/figure_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/program_options.h"
#include "fakes/temp_folder.h"

namespace kz::testing {
namespace {

class FigureFileTest : public ::testing::Test {
 protected:
  std::string SettingsPath() const { return folder.Path("KZMotion.ini"); }
  TempFolder folder;
};

// The standard text with the head made taller, so that the user's figure
// shows which file it came from.
std::string TallHeadText() { return std::string(StandardFigureText()) + "box head 62 80 58\n"; }

TEST_F(FigureFileTest, WithoutAUserFileTheStandardFigureIsDrawnWithoutComplaint) {
  const FigureFile figure = LoadFigureFile(SettingsPath());
  EXPECT_EQ(figure.data.head.y, StandardFigure().head.y);
  EXPECT_EQ(figure.path, "");
  EXPECT_FALSE(figure.error);
}

TEST_F(FigureFileTest, TheUserFileBesideTheSettingsIsRead) {
  const std::string path = folder.Write(kFigureFileName, TallHeadText());
  EXPECT_EQ(FigureFilePath(SettingsPath()), path);
  const FigureFile figure = LoadFigureFile(SettingsPath());
  EXPECT_EQ(figure.data.head.y, 80);
  EXPECT_EQ(figure.path, path);
  EXPECT_FALSE(figure.error);

  // A file of exactly the limit is still a figure file.
  std::string padded = TallHeadText();
  padded += std::string(kMaxFigureFileBytes - padded.size() - 1, '#') + "\n";
  folder.Write(kFigureFileName, padded);
  EXPECT_EQ(LoadFigureFile(SettingsPath()).data.head.y, 80);
}

TEST_F(FigureFileTest, AFaultyUserFileGivesTheStandardFigureAndSaysWhy) {
  struct Case {
    const char* what;
    std::string contents;
    FigureFileFault fault;
    int line;
  };
  const Case cases[] = {
      {"a line not understood", "# mine\nbox head 62 80\n", FigureFileFault::kNotUnderstood, 2},
      {"entries missing", "box head 62 80 58\n", FigureFileFault::kNotUnderstood, 0},
      {"past the limit", TallHeadText() + std::string(kMaxFigureFileBytes, '#'),
       FigureFileFault::kTooLarge, 0},
  };
  for (const Case& c : cases) {
    const std::string path = folder.Write(kFigureFileName, c.contents);
    const FigureFile figure = LoadFigureFile(SettingsPath());
    EXPECT_EQ(figure.data.head.y, StandardFigure().head.y) << c.what;
    EXPECT_EQ(figure.path, "") << c.what;
    ASSERT_TRUE(figure.error) << c.what;
    EXPECT_EQ(figure.error->fault, c.fault) << c.what;
    EXPECT_EQ(figure.error->path, path) << c.what;
    EXPECT_EQ(figure.error->line, c.line) << c.what;
  }

  // Something that is there but no file: a folder of that name.
  std::filesystem::remove(folder.Path(kFigureFileName));
  std::filesystem::create_directory(folder.Path(kFigureFileName));
  const FigureFile figure = LoadFigureFile(SettingsPath());
  ASSERT_TRUE(figure.error);
  EXPECT_EQ(figure.error->fault, FigureFileFault::kUnreadable);
  EXPECT_EQ(figure.data.head.y, StandardFigure().head.y);
}

TEST_F(FigureFileTest, TheProgramOptionsTakeTheStandardValuesWhenLoadedAndTheSettingsSynchro) {
  folder.Write("KZMotion.ini", "[POSE]\nSYNCHRO_REGISTOR=4096\nWAIT_SYNCHRO_TIME=7\n");
  MotionDocument document(SettingsPath());
  ProgramOptions options = DocumentProgramOptions(document);
  EXPECT_EQ(options.standardValues, StandardValues{}) << "none loaded";
  EXPECT_EQ(options.synchroRegister, 4096);
  EXPECT_EQ(options.waitSynchroTime, 7);
  EXPECT_FALSE(options.perPosture);

  StandardValues values{};
  values[3] = -40;
  document.standardValues = values;
  EXPECT_EQ(DocumentProgramOptions(document).standardValues, values);
}

}  // namespace
}  // namespace kz::testing
