// Connecting to the robot's remote-connection program and back: the card
// folder, the opening command, the model-2 files and the robot controls.
#include "link/remote_connection.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "commands/playback_commands.h"
#include "commands/remote_connection_commands.h"
#include "commands/robot_link.h"
#include "dialogs/param_dlg.h"
#include "fakes/editor_fixture.h"
#include "kzcard/card_server.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds the 16-byte record the tests expect in REMOTE.LOG. Bytes 0 and 1 are fixed marker bytes,
// bytes 2 and 3 hold the code low byte first, and twelve zero bytes follow. For 901, byte 2 is 901
// & 0xFF = 133 and byte 3 is 901 >> 8 = 3.
std::string Command(int code) {
  std::string bytes(16, '\0');
  bytes[0] = static_cast<char>(0xFE);
  bytes[1] = static_cast<char>(0xFF);
  bytes[2] = static_cast<char>(code & 0xFF);
  bytes[3] = static_cast<char>(code >> 8);
  return bytes;
}

// The contents a cleared file is expected to have; SERVO.LOG after a disconnect is compared with
// Zeros(128).
std::string Zeros(std::size_t count) { return std::string(count, '\0'); }

// The robot controls as (1063 set, 1063 on, 1064 on, 14 on, 1061 on, 15 on, 16 on).
std::vector<bool> RobotControls(const ScriptedUi& ui) {
  // The order must match the list above, because callers compare the result position by position
  // with ElementsAre and with kIdle.
  return {ui.IsChecked(ctl::kRemoteConnection), ui.IsEnabled(ctl::kRemoteConnection),
          ui.IsEnabled(ctl::kSimulator),        ui.IsEnabled(ctl::kRemoteSend),
          ui.IsEnabled(ctl::kReplay),           ui.IsEnabled(ctl::kCapture),
          ui.IsEnabled(ctl::kDirectExecute)};
}

// No connection: 1063 is clear but enabled, and the simulator and direct execution are enabled.
// Sending, replay and capture are disabled.
const std::vector<bool> kIdle = {false, true, true, false, false, false, true};

// Each test gets a card folder whose ADDON holds an empty REMOTE.LOG. It then writes settings,
// starts the editor and drives the connection through Click.
class RemoteConnectionTest : public EditorFixture {
 protected:
  // A card folder "card/" with ADDON/REMOTE.LOG, as the robot's remote
  // program set leaves it.
  void SetUp() override {
    // create_directories also creates "card", so CardFolder names an existing folder. REMOTE.LOG
    // must exist, because LocateCardFolder asks for a file when it is missing.
    std::filesystem::create_directories(folder.Path("card/ADDON"));
    folder.Write("card/ADDON/REMOTE.LOG", "");
  }

  // Keeps the final separator, the form in which cardFolder and FOLDER_DIRECTORY are compared
  // throughout.
  std::string CardFolder() const { return folder.Path("card/"); }
  std::string CardFile(const std::string& name) const { return folder.Read("card/ADDON/" + name); }

  // The click on 1063 that sets or clears it.
  void Click(bool set) {
    // The box is set before the handler runs, because ToggleRemoteConnection reads it to choose
    // between connecting and disconnecting. A failed connect clears it again.
    ui.SetChecked(ctl::kRemoteConnection, set);
    // Sleeps are recorded, not taken, so the tests run without delay.
    ToggleRemoteConnection(*document, editor, link, [this](int ms) { sleeps.push_back(ms); });
  }

  std::string Setting(const char* key) const {
    return document->settings().ReadText("REMOTE", key, "<none>", 260);
  }

  // Every delay asked of the sleep function, in the order it was asked.
  std::vector<int> sleeps;
};

// With FOLDER_DIRECTORY already naming a card that holds ADDON/REMOTE.LOG, connecting shows
// nothing and asks for no file. Disconnecting zeroes SERVO.LOG and sends no command.
TEST_F(RemoteConnectionTest, AKnownCardFolderConnectsAtOnceAndDisconnectsToIdle) {
  WriteSettings("[REMOTE]\nFOLDER_DIRECTORY=" + CardFolder() + "\n");
  StartWithPoses(2);
  // A non-empty SERVO.LOG, so that clearing on disconnect shows up as 128 zero bytes.
  folder.Write("card/ADDON/SERVO.LOG", std::string(128, 'x'));

  Click(true);
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_THAT(ui.fileRequests, IsEmpty());
  EXPECT_EQ(CardFile("REMOTE.LOG"), Command(901));
  // Connected with two poses: 1063 is set and enabled, the simulator and direct execution are off,
  // and sending, replay and capture are on.
  EXPECT_THAT(RobotControls(ui), ElementsAre(true, true, false, true, true, true, false));

  // Overwritten so that any write to REMOTE.LOG during the disconnect would show.
  folder.Write("card/ADDON/REMOTE.LOG", "left alone");
  Click(false);
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_EQ(CardFile("SERVO.LOG"), Zeros(128));
  EXPECT_EQ(CardFile("REMOTE.LOG"), "left alone") << "no command on disconnect";
  EXPECT_EQ(RobotControls(ui), kIdle);
}

// Model 1 and model 2, each with POWER_CHECK off and on. Only model 1 with the power check opens
// with 907. Only model 2 writes SERVO.LOG and zeroes CAPTURE.LOG. Capture is enabled only while
// the power check is off.
TEST_F(RemoteConnectionTest, TheModelAndPowerCheckChooseTheOpeningFiles) {
  // The exact SERVO.LOG the model-2 case without power check expects: four fixed bytes, then zeros
  // up to 128.
  const std::string modelTwoPose = "\x3C\x50\x0F\x27" + Zeros(124);
  // The model-2 case with power check expects a single 0x01 byte, then zeros up to 128.
  const std::string powerPose = "\x01" + Zeros(127);
  const struct {
    int model;
    bool power;
    int command;
    std::string servoLog;  // "" when not written
    bool capture;
  } cases[] = {
      {1, false, 901, "", true},
      {1, true, 907, "", false},
      {2, false, 901, modelTwoPose, true},
      {2, true, 901, powerPose, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("model " + std::to_string(c.model) + (c.power ? " power" : ""));
    WriteSettings("[GENERAL]\nKAZO_MODEL=" + std::to_string(c.model) + "\n[REMOTE]\nPOWER_CHECK=" +
                  (c.power ? "1" : "0") + "\nFOLDER_DIRECTORY=" + CardFolder() + "\n");
    Start();  // no poses: nothing to send or play
    // Removed so that each case starts without SERVO.LOG, and a write left by the previous case
    // cannot pass for this one's.
    std::filesystem::remove(folder.Path("card/ADDON/SERVO.LOG"));
    // Filled with 'c' so that zeroing shows. The model-1 cases must leave it as it is.
    folder.Write("card/ADDON/CAPTURE.LOG", std::string(128, 'c'));

    Click(true);
    EXPECT_THAT(ui.shown, IsEmpty());
    EXPECT_EQ(CardFile("REMOTE.LOG"), Command(c.command));
    if (c.servoLog.empty()) {
      EXPECT_EQ(CardFile("SERVO.LOG"), "<missing>");
      EXPECT_EQ(CardFile("CAPTURE.LOG"), std::string(128, 'c'));
    } else {
      EXPECT_EQ(CardFile("SERVO.LOG"), c.servoLog);
      EXPECT_EQ(CardFile("CAPTURE.LOG"), Zeros(128));
    }
    // With no poses, sending and replay stay disabled in every case. Only capture follows the
    // power check.
    EXPECT_THAT(RobotControls(ui), ElementsAre(true, true, false, false, false, c.capture, false));
    // Disconnects, so that the next case's Click(true) connects again rather than disconnecting.
    Click(false);
  }
}

// With no folder in the settings, connecting asks a yes/no question and then shows a file dialog.
// The picked robot/ADDON/REMOTE.LOG makes robot/ the card folder, kept in memory and in the
// settings, and the opening command is written there.
TEST_F(RemoteConnectionTest, ThePickedRemoteLogGivesTheFolderAboveItsFolder) {
  std::filesystem::create_directories(folder.Path("robot/ADDON"));
  Start();
  ui.answers = {Button::kYes};
  ui.fileAnswers.push_back(FileDialogAnswer{folder.Path("robot/ADDON/REMOTE.LOG"), false});

  Click(true);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgStartRemoteConnection));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kYesNoQuestion);
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  // The dialog starts at a relative name because no card folder is known yet. The locating test
  // shows it starting at the full path once one is known.
  EXPECT_EQ(ui.fileRequests[0].initialName, "ADDON/REMOTE.LOG");
  EXPECT_EQ(ui.fileRequests[0].filter, SystemText("ﾘﾓｰﾄ接続ﾌｧｲﾙ|REMOTE.LOG||"));
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, "LOG");
  EXPECT_EQ(document->cardFolder, folder.Path("robot/")) << "with the final separator";
  EXPECT_EQ(Setting("FOLDER_DIRECTORY"), folder.Path("robot/"));
  EXPECT_EQ(folder.Read("robot/ADDON/REMOTE.LOG"), Command(901));
  EXPECT_TRUE(ui.IsChecked(ctl::kRemoteConnection));
}

// Four ways a connect fails. In each, the box ends clear, the simulator and direct execution stay
// enabled, no ADDON appears under other/, and the fixture's REMOTE.LOG stays empty.
TEST_F(RemoteConnectionTest, AFailedConnectClearsTheBoxAndWritesNothing) {
  // other/ exists but has no ADDON, which the last two cases rely on.
  std::filesystem::create_directories(folder.Path("other/logs"));
  const struct {
    const char* what;
    std::string cardSetting;
    std::deque<Button> answers;
    std::deque<std::optional<FileDialogAnswer>> files;
    std::vector<int> shown;
    std::string cardFolderAfter;
  } cases[] = {
      {"declined", "", {Button::kNo}, {}, {kMsgStartRemoteConnection}, ""},
      {"dialog cancelled", "", {Button::kYes}, {std::nullopt}, {kMsgStartRemoteConnection}, ""},
      {"no ADDON above the picked file",
       "",
       {Button::kYes},
       {FileDialogAnswer{folder.Path("other/logs/REMOTE.LOG"), false}},
       {kMsgStartRemoteConnection, kMsgRemoteFolderMissing},
       folder.Path("other/")},
      {"the opening command cannot be written",
       folder.Path("other/"),
       {},
       {},
       {kMsgRemoteFileWriteFailed},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSettings("[REMOTE]\nFOLDER_DIRECTORY=" + c.cardSetting + "\n");
    StartWithPoses(1);
    // Cleared so that shownIds holds only the boxes of this case's Click.
    ui.shown.clear();
    ui.answers = c.answers;
    ui.fileAnswers = c.files;

    Click(true);
    EXPECT_THAT(ui.shownIds(), ::testing::ElementsAreArray(c.shown));
    EXPECT_FALSE(ui.IsChecked(ctl::kRemoteConnection));
    EXPECT_TRUE(ui.IsEnabled(ctl::kSimulator));
    EXPECT_TRUE(ui.IsEnabled(ctl::kDirectExecute));
    // Only the picked-file case keeps a folder: other/ is taken from the picked path even though
    // it has no ADDON. After the failed write in the last case, the folder is forgotten.
    EXPECT_EQ(document->cardFolder, c.cardFolderAfter);
    EXPECT_EQ(Setting("FOLDER_DIRECTORY"), c.cardFolderAfter);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("other/ADDON")));
    EXPECT_EQ(CardFile("REMOTE.LOG"), "");
  }
  // The box for the failed write, the last one shown, is a plain OK box.
  EXPECT_EQ(ui.shown.back().kind, BoxKind::kOk);
}

// LocateCardFolder takes the folder from the settings while its REMOTE.LOG exists. Otherwise it
// opens the dialog at that full path, and a cancel returns false without a box.
TEST_F(RemoteConnectionTest, LocatingTheCardAsksOnlyWhenItsRemoteLogIsMissing) {
  WriteSettings("[REMOTE]\nFOLDER_DIRECTORY=" + CardFolder() + "\n");
  Start();
  document->cardFolder.clear();  // taken from the settings again
  EXPECT_TRUE(LocateCardFolder(*document, ui, ui));
  EXPECT_EQ(document->cardFolder, CardFolder());
  EXPECT_THAT(ui.fileRequests, IsEmpty());

  std::filesystem::remove(folder.Path("card/ADDON/REMOTE.LOG"));
  ui.fileAnswers.push_back(std::nullopt);
  // The dialog answer queued above is a cancel.
  EXPECT_FALSE(LocateCardFolder(*document, ui, ui));
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].initialName, folder.Path("card/ADDON/REMOTE.LOG"));
  EXPECT_THAT(ui.shown, IsEmpty());
}

// ChooseRemoteFile always asks. A cancel keeps the current folder. A picked path gives the folder
// above its ADDON, without checking that it exists, and stores it in the settings.
TEST_F(RemoteConnectionTest, ChoosingTheRemoteFileTakesAnyFolderUnchecked) {
  WriteSettings("[REMOTE]\nFOLDER_DIRECTORY=" + CardFolder() + "\n");
  Start();
  ui.fileAnswers.push_back(std::nullopt);
  ChooseRemoteFile(*document, ui);
  EXPECT_EQ(document->cardFolder, CardFolder()) << "cancelled";
  EXPECT_EQ(ui.fileRequests[0].initialName, folder.Path("card/ADDON/REMOTE.LOG"));

  // A path that does not exist on this machine.
  ui.fileAnswers.push_back(FileDialogAnswer{"/media/nowhere/ADDON/REMOTE.LOG", false});
  ChooseRemoteFile(*document, ui);
  EXPECT_EQ(document->cardFolder, "/media/nowhere/");
  EXPECT_EQ(Setting("FOLDER_DIRECTORY"), "/media/nowhere/");
  EXPECT_THAT(ui.shown, IsEmpty());
}

// Disconnecting while playing stops playback, unchecks replay, drops every timer and zeroes
// SERVO.LOG. A step that runs afterwards sends nothing.
TEST_F(RemoteConnectionTest, DisconnectingDuringPlaybackStopsItAndClearsThePose) {
  WriteSettings("[REMOTE]\nFOLDER_DIRECTORY=" + CardFolder() + "\n");
  StartWithPoses(3);
  Click(true);
  // Replay's box is set before TogglePlayback, as Click does for 1063, since the toggle reads it.
  ui.SetChecked(ctl::kReplay, true);
  TogglePlayback(*document, editor, link);
  ASSERT_TRUE(document->playing);
  ASSERT_NE(CardFile("SERVO.LOG"), Zeros(128)) << "the first pose was sent";

  Click(false);
  EXPECT_FALSE(document->playing);
  EXPECT_FALSE(ui.IsChecked(ctl::kReplay));
  EXPECT_THAT(ui.timers, IsEmpty());
  EXPECT_EQ(CardFile("SERVO.LOG"), Zeros(128));
  // Stands for a timer tick queued before the stop, so PlaybackStep itself must honour playing
  // being false.
  PlaybackStep(*document, editor, link);  // a tick that was already due
  EXPECT_EQ(CardFile("SERVO.LOG"), Zeros(128)) << "no further pose";
  EXPECT_EQ(RobotControls(ui), kIdle);
}

TEST_F(RemoteConnectionTest, WithoutAWindowTheLinkOpensAndClosesOnTheKnownCard) {
  WriteSettings("[GENERAL]\nKAZO_MODEL=2\n[REMOTE]\nFOLDER_DIRECTORY=" + CardFolder() + "\n");
  // Builds the document from the settings file alone, without Start, so there are no editor window
  // and no poses.
  document = std::make_unique<MotionDocument>(SettingsPath());
  LoadEditorSettings(*document);
  const SleepFunction sleep = [this](int ms) { sleeps.push_back(ms); };
  // Passes because card/ADDON exists.
  ASSERT_TRUE(CheckCardFolder(*document, ui));
  ASSERT_TRUE(OpenRemoteConnection(*document, link, ui, sleep));
  EXPECT_EQ(CardFile("REMOTE.LOG"), Command(901));
  EXPECT_EQ(CardFile("CAPTURE.LOG"), Zeros(128));
  EXPECT_EQ(CardFile("SERVO.LOG"), "\x3C\x50\x0F\x27" + Zeros(124));
  // Set by hand, to show that CloseRemoteConnection clears it.
  document->playing = true;
  CloseRemoteConnection(*document, link);
  EXPECT_FALSE(document->playing);
  EXPECT_EQ(CardFile("SERVO.LOG"), Zeros(128));
  EXPECT_THAT(ui.shown, IsEmpty());

  // A folder without ADDON: the check says so, and the opening command
  // cannot be written.
  std::filesystem::create_directories(folder.Path("other"));
  // other/ has no ADDON.
  document->cardFolder = folder.Path("other/");
  EXPECT_FALSE(CheckCardFolder(*document, ui));
  EXPECT_FALSE(OpenRemoteConnection(*document, link, ui, sleep));
  // Each failed call shows its own box, in the order of the calls.
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgRemoteFolderMissing, kMsgRemoteFileWriteFailed));
  EXPECT_EQ(document->cardFolder, "") << "forgotten, so that the next connection asks";
  EXPECT_FALSE(CheckCardFolder(*document, ui)) << "no folder at all";

  // The picked REMOTE.LOG names the card folder above its folder.
  TakeRemoteFile(*document, folder.Path("robot/ADDON/REMOTE.LOG"));
  EXPECT_EQ(document->cardFolder, folder.Path("robot/"));
  EXPECT_EQ(Setting("FOLDER_DIRECTORY"), folder.Path("robot/"));
  document->cardFolder.clear();
  // Reads the folder back from the settings, which shows that TakeRemoteFile stored it there.
  RecallCardFolder(*document);
  EXPECT_EQ(document->cardFolder, folder.Path("robot/"));
}

// The FlashAir card on loopback, its root the folder "card".
class FlashAirConnectionTest : public RemoteConnectionTest {
 protected:
  // Starts a loopback card server that serves card/. A port of 0 means it did not start, and the
  // assertion stops the test.
  void SetUp() override {
    RemoteConnectionTest::SetUp();
    port = card.Start();
    ASSERT_NE(port, 0);
  }

  // The settings end inside [REMOTE], so lines a test appends, such as MAIN_PROGRAM_SIZE or
  // FLASH_AIR, land in that section.
  std::string CardSettings(int model) const {
    return "[GENERAL]\nKAZO_MODEL=" + std::to_string(model) +
           "\n[REMOTE]\nFLASH_AIR_HOST=127.0.0.1:" + std::to_string(port) + "\n";
  }

  // Built from folder, a member of the base fixture, which is constructed before this one.
  card::CardServer card{folder.Path("card")};
  int port = 0;
};

constexpr const char* kMainProgram = "card/main5_InitFlag確認補完無し_シーン1固定0415_test2.KM4";

// The card check passes only with ADDON present and a main program of a non-stock size listed
// early, and a pass sets useFlashAir and FLASH_AIR=1. The default stock size warns on model 1
// only. MAIN_PROGRAM_SIZE replaces the stock size. A missing main program, or one listed after
// 4096 bytes, also warns.
TEST_F(FlashAirConnectionTest, TheCardCheckLooksAtTheMainProgramAndAddon) {
  const struct {
    const char* what;
    int model;
    std::string extraSettings;
    int mainProgramSize;  // -1: not on the card
    bool longListingFirst;
    bool addon;
    std::vector<int> shown;
  } cases[] = {
      {"the stock size on model 1", 1, "", 78087, false, true, {kMsgOriginalMainProgram}},
      {"the stock size on model 2", 2, "", 78087, false, true, {}},
      {"another size", 1, "", 80000, false, true, {}},
      {"the stock size from the settings",
       1,
       "MAIN_PROGRAM_SIZE=80000\n",
       80000,
       false,
       true,
       {kMsgOriginalMainProgram}},
      {"no main program", 1, "", -1, false, true, {kMsgOriginalMainProgram}},
      {"listed after 4096 bytes", 1, "", 80000, true, true, {kMsgOriginalMainProgram}},
      {"no ADDON", 1, "", 80000, false, false, {kMsgFlashAirProgramFailed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt from nothing, so no file from the previous case, such as the long names, stays.
    std::filesystem::remove_all(folder.Path("card"));
    std::filesystem::create_directories(folder.Path("card"));
    if (c.addon) std::filesystem::create_directories(folder.Path("card/ADDON"));
    if (c.mainProgramSize >= 0)
      folder.Write(kMainProgram, std::string(static_cast<std::size_t>(c.mainProgramSize), 'm'));
    // Names that the listing gives before the main program's.
    for (int i = 0; c.longListingFirst && i < 60; ++i)
      folder.Write("card/a" + std::to_string(100 + i) + std::string(70, 'x'), "");
    WriteSettings(CardSettings(c.model) + c.extraSettings);
    Start();
    ui.shown.clear();

    // A pass is exactly the case where no box is shown.
    EXPECT_EQ(CheckFlashAirCard(*document, ui), c.shown.empty());
    EXPECT_THAT(ui.shownIds(), ::testing::ElementsAreArray(c.shown));
    if (!c.shown.empty()) {
      // The main-program warning is an exclamation box; the failure for a missing ADDON is an OK
      // box.
      EXPECT_EQ(ui.shown.back().kind,
                c.shown.back() == kMsgOriginalMainProgram ? BoxKind::kExclamation : BoxKind::kOk);
      if (c.shown.back() == kMsgFlashAirProgramFailed) {
        EXPECT_NE(ui.shown.back().details.find("HTTP 404"), std::string::npos)
            << "what the card answered goes into the details";
      }
    }
    EXPECT_EQ(document->useFlashAir, c.shown.empty());
    EXPECT_EQ(Setting("FLASH_AIR"), c.shown.empty() ? "1" : "<none>");
  }
}

// A stopped server makes the check fail with the connection box, which carries the client's error
// text. useFlashAir stays false and linkFailed is set.
TEST_F(FlashAirConnectionTest, ACardThatDoesNotAnswerIsUnreachable) {
  WriteSettings(CardSettings(1));
  Start();
  card.Stop();
  EXPECT_FALSE(CheckFlashAirCard(*document, ui));
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgFlashAirFailed));
  EXPECT_FALSE(ui.shown[0].details.empty()) << "the HTTP client's words";
  EXPECT_FALSE(document->useFlashAir);
  EXPECT_TRUE(document->linkFailed);
}

// With FLASH_AIR=1, connecting goes over HTTP even though cardFolder is empty. The records reach
// card/ADDON through the loopback server.
TEST_F(FlashAirConnectionTest, ConnectingOverWiFiNeedsNoCardFolder) {
  WriteSettings(CardSettings(2) + "FLASH_AIR=1\n");
  StartWithPoses(1);
  ASSERT_EQ(document->cardFolder, "");

  Click(true);
  EXPECT_THAT(ui.shown, IsEmpty()) << "no question 150";
  EXPECT_THAT(ui.fileRequests, IsEmpty());
  EXPECT_EQ(CardFile("REMOTE.LOG"), Command(901));
  EXPECT_EQ(CardFile("CAPTURE.LOG"), Zeros(128));
  EXPECT_EQ(CardFile("SERVO.LOG"), "\x3C\x50\x0F\x27" + Zeros(124));
  EXPECT_THAT(RobotControls(ui), ElementsAre(true, true, false, true, true, true, false));

  Click(false);
  EXPECT_EQ(CardFile("SERVO.LOG"), Zeros(128));
  EXPECT_EQ(RobotControls(ui), kIdle);
}

}  // namespace
}  // namespace kz::testing
