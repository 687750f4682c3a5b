// Loading the standard servo values from the setup file or the card.
#include "commands/standard_values.h"

#include <gmock/gmock.h>

#include <functional>

#include "commands/pose_editing.h"
#include "fakes/editor_fixture.h"
#include "fakes/loopback_server.h"
#include "fakes/setup_file_pieces.h"
#include "model/settings.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads SETUP/PATH with an empty default, to check which setup file a load has remembered.
class LoadStandardValuesTest : public EditorFixture {
 protected:
  std::string SetupPathSetting() const {
    return Settings(SettingsPath()).ReadText("SETUP", "PATH", "", 256);
  }
};

// A SETUP/PATH that exists and parses is loaded with no message box and no file dialog.
TEST_F(LoadStandardValuesTest, TheSettingsPathIsReadWithoutAsking) {
  const std::string path = folder.Write("STARTUP.XML", SetupText("05dc"));
  WriteSettings("[SETUP]\nPATH=" + path + "\n");
  Start();
  ASSERT_TRUE(LoadStandardValues(*document, editor));
  // Index 5 holds 1500, so the value given to SetupText appears in fields other than the first.
  EXPECT_EQ((*document->standardValues)[5], 1500);
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_THAT(ui.fileRequests, IsEmpty());
}

// Cases: model 1 with STARTUP.BIN, model 2 with SETUP.XML, and model 1 with a lower-case
// startup.bin. The expected first values (-1000 for both .bin files, 1 for the .XML) show the
// layout follows the file name, whatever the model.
TEST_F(LoadStandardValuesTest, TheLastLetterNChoosesTheBinaryLayoutWhateverTheModel) {
  const std::string binary = folder.Write("STARTUP.BIN", SetupImage(Ramp()));
  const std::string text = folder.Write("SETUP.XML", SetupText("0001"));
  const std::string lowerCase = folder.Write("startup.bin", SetupImage(Ramp()));
  const struct {
    const char* model;
    std::string path;
    int first;
  } cases[] = {{"1", binary, -1000}, {"2", text, 1}, {"1", lowerCase, -1000}};
  for (const auto& c : cases) {
    WriteSettings(std::string("[GENERAL]\nKAZO_MODEL=") + c.model + "\n[SETUP]\nPATH=" + c.path +
                  "\n");
    // Start runs again after each settings write, so the new document reads the new path.
    Start();
    ASSERT_TRUE(LoadStandardValues(*document, editor)) << c.path;
    EXPECT_EQ((*document->standardValues)[0], c.first);
  }
}

// With no path, an information box comes first, then an open dialog for XML with a CP932 filter.
// "0064" gives 100 at index 19, and the chosen path is written to SETUP/PATH.
TEST_F(LoadStandardValuesTest, WithoutAPathTheUserIsAskedForTheFile) {
  const std::string path = folder.Write("STARTUP.XML", SetupText("0064"));
  Start();
  ui.fileAnswers.push_back(FileDialogAnswer{path, false});
  ASSERT_TRUE(LoadStandardValues(*document, editor));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSetupNotLoaded));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kInformation);
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_TRUE(ui.fileRequests[0].open);
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, "XML");
  EXPECT_EQ(Cp932ToUtf8(ui.fileRequests[0].filter), "設定ファイル|STARTUP.XML||");
  EXPECT_EQ((*document->standardValues)[19], 100);
  EXPECT_EQ(SetupPathSetting(), path) << "the chosen file is remembered";
}

// A setupOverride wins over SETUP/PATH, and the remembered path stays as it was.
TEST_F(LoadStandardValuesTest, ASetupFileForThisRunIsUsedButNotRemembered) {
  const std::string remembered = folder.Write("STARTUP.XML", SetupText("0001"));
  const std::string forThisRun = folder.Write("RUN.XML", SetupText("0002"));
  WriteSettings("[SETUP]\nPATH=" + remembered + "\n");
  Start();
  document->setupOverride = forThisRun;
  ASSERT_TRUE(LoadStandardValues(*document, editor));
  EXPECT_EQ((*document->standardValues)[0], 2);
  EXPECT_EQ(SetupPathSetting(), remembered);

  // Once the file is gone and the user picks another, that one is remembered.
  document->standardValues.reset();
  document->setupOverride = folder.Path("gone.XML");
  ui.fileAnswers.push_back(FileDialogAnswer{remembered, false});
  ASSERT_TRUE(LoadStandardValues(*document, editor));
  // A missing override becomes the dialog's initial name. Picking a file clears the override and
  // writes that file to SETUP/PATH.
  EXPECT_EQ(ui.fileRequests[0].initialName, folder.Path("gone.XML"));
  EXPECT_FALSE(document->setupOverride);
  EXPECT_EQ(SetupPathSetting(), remembered);
  EXPECT_EQ((*document->standardValues)[0], 1);
}

// With model 2 and a missing .BIN path, the dialog asks for BIN. Cancelling returns false with
// only the not-loaded box shown.
TEST_F(LoadStandardValuesTest, ModelTwoAsksForTheBinaryProgram) {
  WriteSettings("[GENERAL]\nKAZO_MODEL=2\n[SETUP]\nPATH=" + folder.Path("gone.BIN") + "\n");
  Start();
  ui.fileAnswers.push_back(std::nullopt);
  EXPECT_FALSE(LoadStandardValues(*document, editor));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSetupNotLoaded)) << "Cancel adds no message";
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, "BIN");
  EXPECT_EQ(Cp932ToUtf8(ui.fileRequests[0].filter), "バイナリプログラム|STARTUP.BIN||");
  EXPECT_EQ(ui.fileRequests[0].initialName, folder.Path("gone.BIN"));
  EXPECT_FALSE(document->standardValues);
}

// Each file either fails to parse or parses to an out-of-range value. Every case gives exactly one
// kMsgSetupReadFailed and leaves no values loaded.
TEST_F(LoadStandardValuesTest, UnreadableOrMalformedFilesGiveMessage103) {
  const std::string upper = folder.Write("UPPER.XML", SetupText("05DC"));
  const std::string shortImage = folder.Write("SHORT.BIN", SetupImage(Ramp(), 1607));
  const std::string shortText = folder.Write("SHORT.XML", SetupText("05dc").substr(0, 7000));
  // Garbage of the right size is no setup file: values beyond the servo range.
  const std::string garbage = folder.Write("STARTUP.BIN", std::string(1608, 'A'));
  // Ramp() with one value pushed one past 1500 (last field) or below -1500 (first field) is
  // refused. "7fff" parses as text but is out of range too.
  StandardValues oneTooFar = Ramp();
  oneTooFar[19] = 1501;
  const std::string beyond = folder.Write("BEYOND.BIN", SetupImage(oneTooFar));
  oneTooFar[19] = 0;
  oneTooFar[0] = -1501;
  const std::string below = folder.Write("below.bin", SetupImage(oneTooFar));
  const std::string text = folder.Write("BEYOND.XML", SetupText("7fff"));
  for (const std::string& path : {upper, shortImage, shortText, garbage, beyond, below, text}) {
    WriteSettings("[SETUP]\nPATH=" + path + "\n");
    Start();
    ui.shown.clear();
    EXPECT_FALSE(LoadStandardValues(*document, editor)) << path;
    EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSetupReadFailed)) << path;
    EXPECT_FALSE(document->standardValues);
  }
}

// A folder picked as the file gives the not-loaded box and then the read failure, and SETUP/PATH
// stays empty.
TEST_F(LoadStandardValuesTest, AFileThatCannotBeOpenedGivesMessage103) {
  Start();
  ui.fileAnswers.push_back(FileDialogAnswer{folder.path(), false});  // a folder, not a file
  EXPECT_FALSE(LoadStandardValues(*document, editor));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSetupNotLoaded, kMsgSetupReadFailed));
  EXPECT_EQ(SetupPathSetting(), "") << "a failed open is not remembered";
}

// With the Wi-Fi card ticked, the values come from the first source that
// has them: loaded already, the setup file named (--setup or SETUP/PATH),
// the card, the file the user picks; a card that fails costs one box.
TEST_F(LoadStandardValuesTest, OverWiFiTheLocalSetupComesFirstThenTheCardThenTheUsersChoice) {
  const std::string local = folder.Write("STARTUP.XML", SetupText("0001"));
  const std::string forThisRun = folder.Write("RUN.XML", SetupText("0002"));
  const std::string picked = folder.Write("PICKED.XML", SetupText("0004"));
  const std::string cardText = SetupText("0010");
  using Answer = std::function<std::string()>;
  const Answer serving = [&] { return CannedCard::Reply(200, cardText); };
  const Answer malformed = [] { return CannedCard::Reply(200, SetupText("05DC")); };
  const Answer missing = [] { return CannedCard::Reply(404, "not found"); };
  const Answer broken = [] { return CannedCard::Reply(500, "oops"); };
  // An empty function means no card is served. The loop below then opens a port where nothing
  // answers.
  const Answer down;  // nobody at the card's address
  const struct {
    const char* what;
    std::string setupPath;
    std::optional<std::string> override;
    const Answer& card;
    std::optional<FileDialogAnswer> pick;
    // cardRequests is how many requests reach the card. It is 0 whenever a named local file is
    // found first.
    int expected;  // the first standard value; 0: none loaded
    std::vector<int> shown;
    std::size_t cardRequests;
  } cases[] = {
      {"SETUP/PATH, card down", local, std::nullopt, down, {}, 1, {}, 0},
      {"SETUP/PATH, card serving", local, std::nullopt, serving, {}, 1, {}, 0},
      {"--setup, card serving", local, forThisRun, serving, {}, 2, {}, 0},
      {"nothing named, card serving", "", std::nullopt, serving, {}, 16, {}, 1},
      {"a remembered file gone, card serving",
       folder.Path("gone.XML"),
       std::nullopt,
       serving,
       {},
       16,
       {},
       1},
      {"nothing named, card down, a file picked",
       "",
       std::nullopt,
       down,
       FileDialogAnswer{picked, false},
       4,
       {kMsgCardSetupUnreadable},
       0},
      {"nothing named, no such file on the card, a file picked",
       "",
       std::nullopt,
       missing,
       FileDialogAnswer{picked, false},
       4,
       {kMsgCardSetupUnreadable},
       1},
      {"nothing named, card failing, cancelled",
       "",
       std::nullopt,
       broken,
       std::nullopt,
       0,
       {kMsgCardSetupUnreadable},
       1},
      {"nothing named, card's file malformed",
       "",
       std::nullopt,
       malformed,
       {},
       0,
       {kMsgSetupReadFailed},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<CannedCard> card;
    std::optional<LoopbackPort> nobody;
    if (c.card)
      card.emplace([&](const CannedCard::Request&) { return c.card(); });
    else
      nobody.emplace(false);
    WriteSettings("[REMOTE]\nFLASH_AIR=1\nFLASH_AIR_HOST=" +
                  (card ? card->host() : nobody->host()) + "\n[SETUP]\nPATH=" + c.setupPath + "\n");
    Start();
    document->setupOverride = c.override;
    ui.shown.clear();
    ui.fileRequests.clear();
    // An answer is queued only for cases that reach the file dialog, either picking a file or
    // cancelling after the card failed.
    if (c.pick || c.shown == std::vector<int>{kMsgCardSetupUnreadable})
      ui.fileAnswers.push_back(c.pick);

    // Success is expected exactly when a first value is expected. The table uses 0 for "nothing
    // loaded".
    EXPECT_EQ(LoadStandardValues(*document, editor), c.expected != 0);
    EXPECT_EQ(document->standardValues ? (*document->standardValues)[0] : 0, c.expected);
    EXPECT_THAT(ui.shownIds(), ::testing::ElementsAreArray(c.shown));
    EXPECT_EQ(card ? card->requests().size() : 0u, c.cardRequests);
    if (c.shown == std::vector<int>{kMsgCardSetupUnreadable}) {
      EXPECT_EQ(ui.shown[0].kind, BoxKind::kInformation);
      // The box details say "HTTP " when the card answered with an error, and "connect" when
      // nothing answered at the card's address.
      EXPECT_NE(ui.shown[0].details.find(card ? "HTTP " : "connect"), std::string::npos)
          << "the card's failure in the details: " << ui.shown[0].details;
      ASSERT_EQ(ui.fileRequests.size(), 1u) << "the user picks a file of this computer";
    } else {
      EXPECT_THAT(ui.fileRequests, IsEmpty());
    }
    if (card && c.cardRequests > 0) {
      EXPECT_EQ(card->requests()[0].target, "/STARTUP.XML");
    }
    // The card's file is parsed as text, and never remembered as the setup file.
    EXPECT_EQ(SetupPathSetting(), c.expected == 4 ? picked : c.setupPath);
    // The next command takes the values loaded this session: nothing is asked again.
    if (c.expected != 0) {
      ui.shown.clear();
      // RequireStandardValues reuses the loaded values: no new card request and no box.
      ASSERT_NE(RequireStandardValues(*document, editor), nullptr);
      EXPECT_EQ(card ? card->requests().size() : 0u, c.cardRequests);
      EXPECT_THAT(ui.shown, IsEmpty());
    }
  }
}

// The case of the user whose card went down with FlashAir still ticked:
// editing needs no card as long as a setup file is named.
TEST_F(LoadStandardValuesTest, MirroringWorksOfflineWithTheCardDown) {
  // The card's host accepts nothing, and the named setup file has every standard value 0.
  LoopbackPort nobody(false);
  const std::string local = folder.Write("STARTUP.XML", SetupText("0000"));
  WriteSettings("[REMOTE]\nFLASH_AIR=1\nFLASH_AIR_HOST=" + nobody.host() +
                "\n[SETUP]\nPATH=" + local + "\n");
  StartWithPoses(1);
  ui.SetText(ctl::ServoField(0), "50");
  ui.SetText(ctl::ServoField(5), "-20");
  // With zeros as the standard values, the mirrored leg pair swap and negate: 50 and -20 become 20
  // and -50.
  MirrorServos(*document, editor, MirrorGroup::kLegs);
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_EQ(ui.ReadNumber(ctl::ServoField(5)), -50);
  EXPECT_EQ(ui.ReadNumber(ctl::ServoField(0)), 20);
  // linkFailed stays false because the local file was enough and the card was never asked.
  EXPECT_FALSE(document->linkFailed) << "the card was not asked";
}

}  // namespace
}  // namespace kz::testing
