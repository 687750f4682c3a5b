// The main window's logic: the command table, change tracking and the one
// closing sequence, driven through the scripted window.
#include "app/kzmotion_dlg.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "commands/undo_commands.h"
#include "fakes/arrange_motion.h"
#include "fakes/counting_settings_store.h"
#include "fakes/loopback_server.h"
#include "fakes/scripted_ui.h"
#include "fakes/temp_folder.h"
#include "formats/edit_data.h"
#include "platform/file_io.h"
#include "platform/program_location.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives CKZMotionDlg through a ScriptedUi that records shown messages, file requests, focus and
// control state, and replays answers queued in advance. The fixture writes a settings file into a
// temporary folder, builds the window on it and calls OnInit. Most tests then load the sample
// setup as one origin pose and mark it saved, so any later modification comes from the step under
// test. Events go in through OnEvent, whose result is true only when the window closes. Answers,
// file choices and dialog commands must be queued before the click that asks for them.
constexpr const char* kSampleSetup = KZ_SOURCE_DIR "/samples/STARTUP.XML";

class EditorWindowTest : public ::testing::Test {
 protected:
  // Writes the settings text, empty by default, into KZMotion.ini before the window is built on
  // that file.
  void Start(const std::string& ini = "") {
    folder.Write("KZMotion.ini", ini);
    window = std::make_unique<CKZMotionDlg>(folder.Path("KZMotion.ini"), ui, ui);
    // Lets ScriptedUi::SetText reach the window as a kTextChanged event, the way typing into a
    // real field would.
    ui.onTextChanged = [this](int id) { window->OnEvent(ui, id, ControlEvent::kTextChanged); };
    window->OnInit(ui);
  }

  // Starts with one origin pose from the sample setup file, nothing modified.
  void StartWithOriginPose() {
    Start();
    document().setupOverride = kSampleSetup;
    // The origin pose command asks a question, and Yes is appended for it without dropping answers
    // a test queued earlier.
    ui.answers.push_back(Button::kYes);
    Click(ctl::kOriginPose);
    // ASSERT stops the test here if the sample setup did not produce exactly one pose.
    ASSERT_EQ(document().poseCount(), 1);
    // Clearing the modified state and the shown messages means each test sees only what its own
    // steps caused.
    MarkAsSaved(document());
    ui.shown.clear();
  }

  // window->document() is null once the window has closed, so this may only be called while it
  // still holds a document.
  MotionDocument& document() { return *window->document(); }
  // Returns OnEvent's result: true when the click closed the window.
  bool Click(int id) { return window->OnEvent(ui, id, ControlEvent::kClicked); }

  TempFolder folder;
  ScriptedUi ui;
  std::unique_ptr<CKZMotionDlg> window;
};

// Text being typed is the window's: an unsaved edit in the title, taken
// into the motion once the field is left.
TEST_F(EditorWindowTest, TypingIsAnUnsavedEditAndLeavingTheFieldTakesItIntoTheMotion) {
  for (int id : {ctl::ServoField(0), ctl::ServoField(19), ctl::kTravelTime, ctl::kHoldTime,
                 ctl::kStartTime, ctl::kLoopCount}) {
    // Each field gets a fresh window with one saved origin pose.
    StartWithOriginPose();
    // Travel time gets "75" rather than "7" so the value is one the field accepts when it is left;
    // 19 is refused as too short further down.
    ui.SetText(id, "7" + std::string(id == ctl::kTravelTime ? "5" : ""));
    window->OnEvent(ui, id, ControlEvent::kTextChanged);
    EXPECT_TRUE(window->HasUnsavedEdits()) << id;
    EXPECT_THAT(window->Caption(), HasSubstr("*")) << id;
    // Until kEditingFinished the text counts only towards HasUnsavedEdits and the caption, not the
    // session.
    EXPECT_FALSE(document().session.IsModified()) << id << ": not taken while typing";
    window->OnEvent(ui, id, ControlEvent::kEditingFinished);
    EXPECT_TRUE(document().session.IsModified()) << id;
  }
  // A check box has no editing step: the click alone modifies the motion.
  MarkAsSaved(document());
  ui.SetChecked(ctl::kBackAndForth, true);
  Click(ctl::kBackAndForth);
  EXPECT_TRUE(document().session.IsModified());
}

TEST_F(EditorWindowTest, ClosingAnUnmodifiedEditorAsksNothingAndReleasesTheDocument) {
  Start();
  // With no pose loaded, text in the start-time field does not make the close ask anything.
  ui.SetText(ctl::kStartTime, "12");
  EXPECT_TRUE(Click(kIdCancel));
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_EQ(window->document(), nullptr);
}

TEST_F(EditorWindowTest, ClosingAModifiedEditorAsksMessage116) {
  StartWithOriginPose();
  ui.SetText(ctl::ServoField(2), "-345");

  // Answers are consumed in order, one per question shown.
  ui.answers = {Button::kCancel};
  EXPECT_FALSE(Click(ctl::kClose)) << "Cancel keeps the editor open";
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kYesNoCancelQuestion);
  EXPECT_EQ(ui.Text(ctl::ServoField(2)), "-345");
  // Typing alone leaves the session unmodified, so this shows the close attempt took the typed
  // value into the motion before it was cancelled.
  EXPECT_TRUE(document().session.IsModified());

  ui.answers = {Button::kNo};
  EXPECT_TRUE(Click(ctl::kClose)) << "No discards the edits";
  EXPECT_EQ(window->document(), nullptr);
}

// The close sequence ends the link before the document goes: the robot must
// not take the last pose sent up again. A close the user cancels leaves it.
TEST_F(EditorWindowTest, ClosingClearsTheCardsPoseFileOnlyWhenTheEditorCloses) {
  // 128 non-zero bytes, so that clearing the file shows as all zeros of the same length.
  const std::string pose(128, '\x11');
  std::filesystem::create_directories(folder.Path("card/ADDON"));
  folder.Write("card/ADDON/SERVO.LOG", pose);
  // The remote folder setting points at the card folder inside the temporary folder, with a
  // trailing slash.
  Start("[REMOTE]\nFOLDER_DIRECTORY=" + folder.Path("card/") + "\n");
  ui.SetText(ctl::kLoopCount, "3");  // an edit, so that closing asks

  ui.answers = {Button::kCancel};
  EXPECT_FALSE(Click(ctl::kClose));
  // The cancelled close left the pose file untouched.
  EXPECT_EQ(folder.Read("card/ADDON/SERVO.LOG"), pose);

  ui.answers = {Button::kNo};
  EXPECT_TRUE(Click(ctl::kClose));
  // A close that goes through overwrites the file with 128 zero bytes rather than removing it.
  EXPECT_EQ(folder.Read("card/ADDON/SERVO.LOG"), std::string(128, '\0'));
}

TEST_F(EditorWindowTest, EnterTakesTheTypedValuesAndNeverCloses) {
  Start();
  // With no pose there is nothing to take, so Enter shows nothing and keeps the window.
  EXPECT_FALSE(Click(kIdOk)) << "without a pose there is nothing to take";
  EXPECT_THAT(ui.shown, IsEmpty());

  StartWithOriginPose();
  ui.SetText(ctl::ServoField(2), "-345");
  EXPECT_FALSE(Click(kIdOk));
  EXPECT_THAT(ui.shown, IsEmpty());
  // Enter took the servo text into the current pose, and the session is now modified.
  EXPECT_EQ(document().current().servo[2], -345);
  EXPECT_TRUE(document().session.IsModified());

  // 1501 is one past the servo bound of 1500 named in the next test's table.
  ui.SetText(ctl::ServoField(2), "1501");
  EXPECT_FALSE(Click(kIdOk));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgValueOutOfRange));
  // The refused value leaves the earlier -345 in the pose, and the window stays open.
  EXPECT_EQ(document().current().servo[2], -345);
  EXPECT_NE(window->document(), nullptr);
}

// Text that cannot be taken is never read as a number by a command: the
// command is refused with message 203 naming the field and its range.
TEST_F(EditorWindowTest, CommandsRefuseAFieldsTextThatCannotBeTaken) {
  // Each case names the command, the field, the text typed, and the field name and bounds expected
  // in both the tip and the message.
  const struct {
    const char* what;
    int command;
    int field;
    const char* typed;
    const char* name;
    const char* lower;
    const char* upper;
  } cases[] = {
      {"add pose", ctl::kAddPose, ctl::ServoField(0), "abc", "ID2(股横回転)", "-1500", "1500"},
      {"Enter", kIdOk, ctl::kLoopCount, "abc", "繰り返し回数", "1", "10"},
      {"write program", ctl::kWriteProgram, ctl::kLoopCount, "0", "繰り返し回数", "1", "10"},
  };
  for (const auto& c : cases) {
    StartWithOriginPose();
    const Motion before = document().session.motion();
    ui.SetText(c.field, c.typed);
    // Leaving the field with text that cannot be taken sets a tip of the form name, bounds and a
    // fixed suffix instead of taking the value.
    window->OnEvent(ui, c.field, ControlEvent::kEditingFinished);
    EXPECT_EQ(ui.at(c.field).refusedTip,
              std::string(c.name) + ": " + c.lower + "～" + c.upper + "の整数")
        << c.what;
    // A file answer is queued so that a command getting as far as its save dialog would write
    // MOTION.KM4, which the check below rules out.
    ui.fileAnswers = {FileDialogAnswer{folder.Path("MOTION.KM4"), false}};
    Click(c.command);
    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgValueOutOfRange)) << c.what;
    EXPECT_THAT(ui.shown[0].args, ElementsAre(c.name, c.lower, c.upper)) << c.what;
    // The refusal puts focus back on the offending field and keeps its text.
    EXPECT_EQ(ui.focus, c.field) << c.what;
    EXPECT_EQ(document().session.motion(), before) << c.what;
    EXPECT_EQ(ui.Text(c.field), c.typed) << c.what;
    // Read returns "<missing>" for a file that does not exist.
    EXPECT_EQ(folder.Read("MOTION.KM4"), "<missing>") << c.what;
    // The caption still carries the unsaved mark after the refusal.
    EXPECT_TRUE(window->Caption().starts_with("無題*")) << c.what;
  }
}

TEST_F(EditorWindowTest, YesToMessage116SavesAndClosesOnlyWhenNothingIsLost) {
  const std::string target = folder.Path("walk.KZI");
  // Each case gives the save dialog's answer, whether the window closes, and the messages
  // expected.
  const struct {
    std::optional<FileDialogAnswer> saveAnswer;
    bool closes;
    std::vector<int> messages;
  } cases[] = {
      {FileDialogAnswer{target, false}, true, {kMsgSaveChanges}},
      {std::nullopt, false, {kMsgSaveChanges}},  // a cancelled save dialog keeps the editor
      {FileDialogAnswer{folder.path(), false}, false, {kMsgSaveChanges, kMsgEditDataWriteFailed}},
  };
  for (const auto& c : cases) {
    StartWithOriginPose();
    ui.SetText(ctl::ServoField(1), "-7");
    ui.answers = {Button::kYes};
    ui.fileAnswers = {c.saveAnswer};
    // kIdCancel runs the same closing sequence as the close button.
    EXPECT_EQ(Click(kIdCancel), c.closes);
    EXPECT_EQ(ui.shownIds(), c.messages);
    EXPECT_EQ(window->document() == nullptr, c.closes);
    if (!c.closes) {
      // When the window stays, the typed text and the modified state survive.
      EXPECT_EQ(ui.Text(ctl::ServoField(1)), "-7");
      EXPECT_TRUE(document().session.IsModified());
    }
    // The shown messages are cleared so the next case compares only its own.
    ui.shown.clear();
  }
  std::string saved;
  // The file comes from the first case, since the later cases never wrote to it; the read is
  // capped at 1 MiB.
  ASSERT_TRUE(ReadWholeFile(target, saved, 1 << 20));
  EXPECT_EQ(saved.substr(0, 4), "kazo");
}

TEST_F(EditorWindowTest, OpeningAnotherMotionSettlesUnsavedEditsFirst) {
  StartWithOriginPose();
  ui.SetText(ctl::ServoField(1), "-7");
  ui.answers = {Button::kCancel};
  // Cancel to the save question stops the open before any file dialog.
  Click(ctl::kOpenEditData);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges));
  EXPECT_THAT(ui.fileRequests, IsEmpty()) << "Cancel opens nothing";

  // Yes and then a cancelled save dialog keeps the motion and asks for no file.
  ui.answers = {Button::kYes};
  ui.fileAnswers = {std::nullopt};
  Click(ctl::kOpenEditData);
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  // The single request has open false, so it was the save dialog and no open dialog followed the
  // cancelled save.
  EXPECT_FALSE(ui.fileRequests[0].open) << "only the save dialog was shown";
  EXPECT_EQ(ui.Text(ctl::ServoField(1)), "-7");
  EXPECT_TRUE(document().session.IsModified());

  // No discards the edits; a file that cannot be read keeps the motion.
  const std::string bad = folder.Write("bad.KZI", "not a motion");
  ui.answers = {Button::kNo};
  ui.fileAnswers = {FileDialogAnswer{bad, false}};
  Click(ctl::kOpenEditData);
  // Only the last message is checked; the earlier ones are not part of this case.
  EXPECT_EQ(ui.shown.back().id, kMsgEditDataWrong);
  // The unreadable file replaces nothing: the one pose and the shown text remain.
  EXPECT_EQ(document().poseCount(), 1);
  EXPECT_EQ(ui.Text(ctl::ServoField(1)), "-7");
}

TEST_F(EditorWindowTest, TheCaptionNamesTheFileAndMarksUnsavedEdits) {
  StartWithOriginPose();
  // An unmodified motion without a file shows the bare title.
  EXPECT_EQ(window->Caption(), "カゾモーションエディター");
  MarkUnsaved(document());
  // Unsaved changes in a motion without a file put an untitled name with an asterisk before the
  // title.
  EXPECT_EQ(window->Caption(), "無題* - カゾモーションエディター");
  ui.fileAnswers = {FileDialogAnswer{folder.Path("歩く.KZI"), false}};
  Click(ctl::kSaveEditData);
  // After saving, the caption shows the file's name without its folder and without the asterisk.
  EXPECT_EQ(window->Caption(), "歩く.KZI - カゾモーションエディター");
}

TEST_F(EditorWindowTest, AMotionNamedAtStartIsOpened) {
  StartWithOriginPose();
  Click(ctl::kAddPose);
  const std::string path = folder.Path("two.KZI");
  ui.fileAnswers = {FileDialogAnswer{path, false}};
  Click(ctl::kSaveEditData);

  // The settings are emptied so the new window has only the path given to OpenOnStart.
  folder.Write("KZMotion.ini", "");
  window = std::make_unique<CKZMotionDlg>(folder.Path("KZMotion.ini"), ui, ui);
  // OpenOnStart is called before OnInit, which then opens the named motion.
  window->OpenOnStart(path);
  window->OnInit(ui);
  EXPECT_EQ(document().poseCount(), 2);
  EXPECT_EQ(document().session.currentPose(), 0);
  // The first pose is current, and its first servo shows the origin value 30.
  EXPECT_EQ(ui.Text(ctl::ServoField(0)), "30");
  EXPECT_FALSE(document().session.IsModified());
}

TEST_F(EditorWindowTest, PoseCommandsRunThroughTheTable) {
  StartWithOriginPose();
  EXPECT_TRUE(ui.IsEnabled(ctl::kAddPose));
  // Each added pose becomes current: one pose, then two, then three with the current one at index
  // 2.
  Click(ctl::kAddPose);
  Click(ctl::kAddPose);
  EXPECT_EQ(document().poseCount(), 3);
  EXPECT_EQ(document().session.currentPose(), 2);
  Click(ctl::kDeletePose);
  EXPECT_EQ(document().poseCount(), 2);
  Click(ctl::kSwapPose);
  EXPECT_EQ(document().session.currentPose(), 0);

  ui.SetText(ctl::ServoField(0), "100");  // the right hip roll, standard value 30
  Click(ctl::kMirrorLegs);
  // The right hip is 70 above its standard 30, so the left hip becomes -30 minus 70, which is
  // -100.
  EXPECT_EQ(ui.Text(ctl::ServoField(5)), "-100") << "left hip roll mirrored about -30";

  ui.SetChecked(ctl::kStartSync, true);
  Click(ctl::kStartSync);
  // Ticking start synchronisation enables the start-time field.
  EXPECT_TRUE(ui.IsEnabled(ctl::kStartTime));
}

TEST_F(EditorWindowTest, ATabChangeWithATooShortTravelTimeReturnsTheSelection) {
  StartWithOriginPose();
  Click(ctl::kAddPose);
  ui.SelectTab(ctl::kPoseTabs, 0);
  // Selecting tab 0 makes pose 0 current.
  window->OnEvent(ui, ctl::kPoseTabs, ControlEvent::kSelectionChanged);
  ASSERT_EQ(document().session.currentPose(), 0);

  ui.SetText(ctl::kTravelTime, "19");
  ui.SelectTab(ctl::kPoseTabs, 1);
  // Leaving pose 0 with a travel time of 19 is refused, the tab selection goes back to 0 and the
  // current pose stays.
  window->OnEvent(ui, ctl::kPoseTabs, ControlEvent::kSelectionChanged);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgTravelTimeTooShort));
  EXPECT_EQ(ui.SelectedTab(ctl::kPoseTabs), 0);
  EXPECT_EQ(document().session.currentPose(), 0);
}

TEST_F(EditorWindowTest, ModelTwoStartsWithoutLogReadingAndStartSynchronisation) {
  // With KAZO_MODEL=2 both controls are disabled as soon as OnInit has run.
  Start("[GENERAL]\nKAZO_MODEL=2\n");
  EXPECT_FALSE(ui.IsEnabled(ctl::kReadLogs));
  EXPECT_FALSE(ui.IsEnabled(ctl::kStartSync));
}

TEST_F(EditorWindowTest, TheEyeSwatchShowsTheLeftEyeOrGreyWithoutAPose) {
  Start("[POSE]\nLED_COLOR=#102030\n");
  // Without a pose the swatch is grey and LED_COLOR is not shown.
  EXPECT_EQ(window->SwatchColor(ctl::kEyeSwatch), 0xF0F0F0u);
  document().setupOverride = kSampleSetup;
  ui.answers.push_back(Button::kYes);
  Click(ctl::kOriginPose);
  // LED_COLOR #102030 comes back as 0x302010, the same three bytes in reverse order.
  EXPECT_EQ(window->SwatchColor(ctl::kEyeSwatch), 0x302010u);

  {
    // The braces end the ArrangeMotion before the swatches are read.
    ArrangeMotion arrange(document());
    arrange.current().leftEye = 7u << 16;  // pattern 7 reads as dim blue
    arrange.current().rightEye = 0x0000FF;
    arrange.current().mouth = 200;
  }
  EXPECT_EQ(window->SwatchColor(ctl::kEyeSwatch), 0x070000u);
  EXPECT_EQ(window->SwatchColor(1058), 0x0000FFu);
  EXPECT_EQ(window->SwatchColor(1059), 200u);
}

TEST_F(EditorWindowTest, TheSwatchAndMouthBoxSetTheCurrentPosesLeds) {
  StartWithOriginPose();
  // The first colour answer cancels the dialog; the second chooses a colour.
  ui.colorAnswers = {std::nullopt, 0x00AABBCCu};
  Click(ctl::kEyeSwatch);
  EXPECT_FALSE(document().session.IsModified()) << "a cancelled colour dialog changes nothing";
  Click(ctl::kEyeSwatch);
  // One chosen colour is set on both eyes.
  EXPECT_EQ(document().current().leftEye, 0x00AABBCCu);
  EXPECT_EQ(document().current().rightEye, 0x00AABBCCu);
  // The swatch is redrawn so the new colour shows.
  EXPECT_GT(ui.at(ctl::kEyeSwatch).redraws, 0);
  EXPECT_TRUE(document().session.IsModified());

  ui.SetChecked(ctl::kMouth, true);
  Click(ctl::kMouth);
  // The mouth box stores 255 when ticked and 0 when cleared.
  EXPECT_EQ(document().current().mouth, 255);
  ui.SetChecked(ctl::kMouth, false);
  Click(ctl::kMouth);
  EXPECT_EQ(document().current().mouth, 0);
}

TEST_F(EditorWindowTest, ACardCheckThatFindsTheCardGoneEndsTheLinkThroughIt) {
  // Held in an optional so the card server can be destroyed in the middle of the test.
  std::optional<CannedCard> card;
  // The card answers every request with 200 and SUCCESS, so the connection can be switched on.
  card.emplace([](const CannedCard::Request&) { return CannedCard::Reply(200, "SUCCESS"); });
  Start("[REMOTE]\nFLASH_AIR=1\nFLASH_AIR_HOST=" + card->host() + "\n");
  ui.SetChecked(ctl::kRemoteConnection, true);
  Click(ctl::kRemoteConnection);
  ASSERT_TRUE(ui.IsChecked(ctl::kRemoteConnection));
  ASSERT_THAT(ui.shown, IsEmpty());

  // Destroying the server makes the card unreachable for the check that follows.
  card.reset();
  // The parameters dialog is closed with OK, so the check runs on the FlashAir setting as it
  // stands.
  ui.modalCommands = {kIdOk};  // the parameters as they are: FlashAir ticked
  Click(ctl::kParameters);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgFlashAirFailed));
  // The failed check turns FlashAir off, clears the remote connection box and enables direct
  // execution.
  EXPECT_FALSE(document().useFlashAir);
  EXPECT_FALSE(ui.IsChecked(ctl::kRemoteConnection)) << "not shown as on through a card gone";
  EXPECT_TRUE(ui.IsEnabled(ctl::kDirectExecute));
}

TEST_F(EditorWindowTest, EveryControlOfTheWindowIsRouted) {
  const auto clicked = ControlEvent::kClicked;
  // Routes is static, so the command table is checked without building a window; each id listed
  // must accept a click.
  for (int id : {2,  4,  5,  7,  8,  16, 12, 9,  1063, 1064, 1061, 10, 11,   13,
                 17, 15, 14, 22, 18, 19, 20, 21, 1068, 1055, 1056, 6,  1054, kIdOk})
    EXPECT_TRUE(CKZMotionDlg::Routes(id, clicked)) << id;
  EXPECT_TRUE(CKZMotionDlg::Routes(ctl::kPoseTabs, ControlEvent::kSelectionChanged));
  for (int k = 0; k < ctl::kServoCount; ++k)
    EXPECT_TRUE(CKZMotionDlg::Routes(ctl::ServoField(k), ControlEvent::kTextChanged));
  // Start-time text changes are not routed, unlike the servo fields' text changes.
  EXPECT_FALSE(CKZMotionDlg::Routes(ctl::kStartTime, ControlEvent::kTextChanged));
}

TEST_F(EditorWindowTest, RecentFilesOpenNewestFirstThroughTheUnsavedEditsQuestion) {
  StartWithOriginPose();
  const std::string first = folder.Path("first.KZI");
  const std::string second = folder.Path("second.KZI");
  ui.fileAnswers = {FileDialogAnswer{first, false}};
  Click(ctl::kSaveEditData);
  Click(ctl::kAddPose);
  ui.fileAnswers = {FileDialogAnswer{second, false}};
  Click(ctl::kSaveEditData);
  // The list is newest first: second, then first.
  EXPECT_THAT(window->RecentFiles(), ElementsAre(second, first));

  Click(ctl::kDeletePose);
  // No to the save question discards the pending deletion before the recent file opens.
  ui.answers = {Button::kNo};  // the deletion is given up
  // The entry at kFirstRecentFile + 1 is the older file, first.KZI.
  Click(ctl::kFirstRecentFile + 1);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges));
  EXPECT_EQ(document().session.file(), first);
  EXPECT_EQ(document().poseCount(), 1);
  // Opening a recent file moves it to the front of the list.
  EXPECT_THAT(window->RecentFiles(), ElementsAre(first, second));
  EXPECT_EQ(window->LastResult(), "開きました");
}

// The settings file is read once, at start, and each command that changes
// it rewrites it once: a save remembers the motion's file and the recent
// files together.
TEST_F(EditorWindowTest, TheSettingsAreReadOnceAndEachCommandWritesThemOnce) {
  // The state is shared so the test can read load and save counts after the store has been handed
  // to the window.
  auto state = std::make_shared<CountingSettingsStore::State>();
  window = std::make_unique<CKZMotionDlg>(
      Settings(folder.Path("KZMotion.ini"), std::make_unique<CountingSettingsStore>(state)), ui,
      ui);
  window->OnInit(ui);
  document().setupOverride = kSampleSetup;
  ui.answers.push_back(Button::kYes);
  Click(ctl::kOriginPose);
  ASSERT_EQ(document().poseCount(), 1);
  // The baseline includes whatever the origin pose command wrote, so only the saves below are
  // counted.
  const int savesBefore = state->saves;

  ui.fileAnswers = {FileDialogAnswer{folder.Path("walk.KZI"), false}};
  Click(ctl::kSaveEditData);
  ASSERT_EQ(document().session.file(), folder.Path("walk.KZI"));
  EXPECT_EQ(state->saves, savesBefore + 1);
  EXPECT_NE(state->text.find("RECENT_FILE1=" + folder.Path("walk.KZI")), std::string::npos);
  // One write holds both the recent file entry and the motion's path under [DATA].
  EXPECT_NE(state->text.find("[DATA]\nPATH=" + folder.Path("walk.KZI")), std::string::npos);

  Click(ctl::kAddPose);
  ui.fileAnswers = {FileDialogAnswer{folder.Path("run.KZI"), false}};
  Click(ctl::kSaveEditData);
  EXPECT_EQ(state->saves, savesBefore + 2);
  EXPECT_THAT(window->RecentFiles(), ElementsAre(folder.Path("run.KZI"), folder.Path("walk.KZI")));
  // Two saves and the other commands never read the settings again after start.
  EXPECT_EQ(state->loads, 1);
}

// Paths are kept as the file system names them: a folder and a name that no
// Shift_JIS holds are saved to, written beside, listed and opened again.
TEST_F(EditorWindowTest, AMotionWhosePathNoShiftJisHoldsRoundTrips) {
  StartWithOriginPose();
  ASSERT_TRUE(CreateFolders(folder.Path("Müller/café")));
  const std::string path = folder.Path("Müller/café/ダンス🎵.KZI");
  ui.fileAnswers = {FileDialogAnswer{path, false}};
  Click(ctl::kSaveEditData);
  ASSERT_EQ(document().session.file(), path);
  const std::string saved = folder.Read("Müller/café/ダンス🎵.KZI");
  // The saved file starts with the bytes "kazo", as in the save test above.
  EXPECT_EQ(saved.substr(0, 4), "kazo");
  EXPECT_EQ(window->Caption(), "ダンス🎵.KZI - カゾモーションエディター");

  // The program is offered beside the motion, under its name.
  ui.fileRequests.clear();
  // The first click only records the offered name; the cancelled dialog writes nothing.
  ui.fileAnswers = {std::nullopt};
  Click(ctl::kWriteProgram);
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  // The program is offered in the motion's folder under its name, with the extension KM4.
  EXPECT_EQ(ui.fileRequests[0].initialName, folder.Path("Müller/café/ダンス🎵.KM4"));
  ui.fileAnswers = {FileDialogAnswer{folder.Path("Müller/café/ダンス🎵.KM4"), false}};
  // OK is queued for the dialog the write program command shows after the file is chosen.
  ui.modalCommands = {kIdOk};
  Click(ctl::kWriteProgram);
  EXPECT_NE(folder.Read("Müller/café/ダンス🎵.KM4"), "<missing>");

  Click(ctl::kAddPose);
  // No discards the added pose before the recent file opens again.
  ui.answers = {Button::kNo};
  Click(ctl::kFirstRecentFile);
  EXPECT_EQ(document().session.file(), path);
  EXPECT_EQ(document().poseCount(), 1);
  // Reopening the same file leaves a single entry, with no duplicate.
  EXPECT_THAT(window->RecentFiles(), ElementsAre(path));
  // The reopened motion encodes to exactly the bytes saved earlier.
  EXPECT_EQ(EncodeEditData(document().session.motion()), saved);
}

TEST_F(EditorWindowTest, TypingAloneGivesUndoSomethingAndLeavesRedoNothing) {
  StartWithOriginPose();
  // With the history reset, neither undo nor redo has work.
  ResetHistory(document());  // as a motion just opened: no step yet
  EXPECT_FALSE(window->HasWorkFor(ui, ctl::kUndo));
  EXPECT_FALSE(window->HasWorkFor(ui, ctl::kRedo));

  // Typed text alone is enough for undo to have work, before the field is left.
  ui.SetText(ctl::ServoField(2), "-345");
  EXPECT_TRUE(window->HasWorkFor(ui, ctl::kUndo)) << "the typed value is undone";
  Click(ctl::kUndo);
  // Undo puts back the origin value 280 shown before the typing.
  EXPECT_EQ(ui.Text(ctl::ServoField(2)), "280");
  EXPECT_FALSE(window->HasWorkFor(ui, ctl::kUndo));
  EXPECT_TRUE(window->HasWorkFor(ui, ctl::kRedo));
  ui.SetText(ctl::ServoField(2), "-7");
  // Typing after an undo leaves redo with nothing.
  EXPECT_FALSE(window->HasWorkFor(ui, ctl::kRedo)) << "a new edit drops what could be redone";
}

}  // namespace
}  // namespace kz::testing
