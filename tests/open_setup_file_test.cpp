// Choosing the robot's setup file from the menu, at any time.
#include <gmock/gmock.h>

#include "commands/setup_file.h"
#include "fakes/editor_fixture.h"
#include "fakes/setup_file_pieces.h"
#include "model/settings.h"
#include "platform/program_location.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class OpenSetupFileTest : public EditorFixture {
 protected:
  // Reads the setup path from the settings file on disk at each call, so it shows what
  // OpenSetupFile wrote there.
  std::string Remembered() const { return Settings(SettingsPath()).ReadText(setting::kSetupPath); }
};

// The model picks the filter: model 1 offers the XML file and model 2 the binary image. The dialog
// starts at setupOverride. After the choice, the values come from the chosen file (100 and -1000
// first), the override is cleared and the path is kept.
TEST_F(OpenSetupFileTest, TheChosenFileGivesItsValuesAndIsRememberedForEveryModel) {
  const std::string text = folder.Write("STARTUP.XML", SetupText("0064"));
  const std::string image = folder.Write("STARTUP.BIN", SetupImage(Ramp()));
  const struct {
    const char* model;
    std::string path;
    const char* filter;
    int first;
  } cases[] = {{"1", text, "設定ファイル|STARTUP.XML||", 100},
               {"2", image, "バイナリプログラム|STARTUP.BIN||", -1000}};
  for (const auto& c : cases) {
    // The settings are rewritten and Start() is run again each round, so the model is read anew.
    WriteSettings(std::string("[GENERAL]\nKAZO_MODEL=") + c.model + "\n");
    Start();
    document->setupOverride = folder.Path("for this run.XML");
    ui.fileRequests.clear();
    ui.fileAnswers = {FileDialogAnswer{c.path, false}};
    ASSERT_TRUE(OpenSetupFile(*document, editor)) << c.path;
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    // The filter is compared after conversion from CP932.
    EXPECT_EQ(Cp932ToUtf8(ui.fileRequests[0].filter), c.filter);
    EXPECT_EQ(ui.fileRequests[0].initialName, folder.Path("for this run.XML"))
        << "it starts at the file in use";
    EXPECT_EQ((*document->standardValues)[0], c.first);
    EXPECT_EQ(document->setupOverride, std::nullopt);
    EXPECT_EQ(Remembered(), c.path);
    EXPECT_THAT(ui.shown, IsEmpty());
  }
}

// With no setup file in use, model 1 starts the dialog at the sample setup, and model 2 starts it
// with an empty name. A cancelled choice (nullopt) returns false and writes no path.
TEST_F(OpenSetupFileTest, NothingInUseOffersTheSampleForModelOneOnly) {
  for (const char* model : {"1", "2"}) {
    WriteSettings(std::string("[GENERAL]\nKAZO_MODEL=") + model + "\n");
    Start();
    ui.fileRequests.clear();
    ui.fileAnswers = {std::nullopt};
    EXPECT_FALSE(OpenSetupFile(*document, editor));
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    EXPECT_EQ(ui.fileRequests[0].initialName,
              std::string(model) == "1" ? SampleSetup().value_or("?") : "")
        << model;
    EXPECT_EQ(Remembered(), "") << "a cancelled choice keeps nothing";
    EXPECT_THAT(ui.shown, IsEmpty());
  }
}

TEST_F(OpenSetupFileTest, AFileWithoutStandardValuesIsRefusedAndTheValuesInUseStay) {
  const std::string good = folder.Write("STARTUP.XML", SetupText("0064"));
  const std::string upperCase = folder.Write("UPPER.XML", SetupText("00AB"));
  const std::string outOfRange = folder.Write("FAR.XML", SetupText("7fff"));
  const std::string shortImage = folder.Write("SHORT.BIN", std::string(100, '\0'));
  WriteSettings("[SETUP]\nPATH=" + good + "\n");
  // Refused in turn: an upper-case hex value, one out of range, a 100-byte image, a missing path
  // and a folder. Each gives exactly one read-failure box.
  for (const std::string& bad :
       {upperCase, outOfRange, shortImage, folder.Path("missing.XML"), folder.path()}) {
    Start();
    // A marker value of 7, placed after Start(), shows that a refused file leaves the values in
    // use untouched.
    document->standardValues = StandardValues{};
    (*document->standardValues)[0] = 7;
    ui.shown.clear();
    ui.fileAnswers = {FileDialogAnswer{bad, false}};
    EXPECT_FALSE(OpenSetupFile(*document, editor)) << bad;
    EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSetupReadFailed)) << bad;
    EXPECT_EQ((*document->standardValues)[0], 7) << bad;
    EXPECT_EQ(Remembered(), good) << bad;
  }
}

}  // namespace
}  // namespace kz::testing
