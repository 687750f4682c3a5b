// Undo and redo through the main window's logic: every kind of change is one
// step that gives back equal motions both ways; the saved mark decides the
// close question.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/kzmotion_dlg.h"
#include "commands/undo_commands.h"
#include "dialogs/sound_dlg.h"
#include "fakes/arrange_motion.h"
#include "fakes/motion_pieces.h"
#include "fakes/scripted_ui.h"
#include "fakes/temp_folder.h"
#include "formats/edit_data.h"
#include "formats/program_writer.h"
#include "formats/records.h"
#include "formats/servo_logs.h"
#include "model/editor.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// KZ_SOURCE_DIR is joined to the literal by concatenation, so it must expand to a string literal.
constexpr const char* kSampleSetup = KZ_SOURCE_DIR "/samples/STARTUP.XML";

// A recorded servo log: status 2, servo k holding base + k.
std::string ServoLog(int base) {
  // A log of kServoLogSize bytes: status in byte 0, byte 1 left zero, then one little-endian word
  // per servo from byte 2. Base 100 puts 103 for servo 3 as 0x67 at byte 8 and 0 at byte 9.
  std::string bytes(kServoLogSize, '\0');
  bytes[0] = 2;
  for (int k = 0; k < kServoCount; ++k) {
    // Sums over 65535 or below 0 wrap in the uint16_t conversion.
    const auto value = static_cast<std::uint16_t>(base + k);
    bytes[2 + 2 * k] = static_cast<char>(value & 0xFF);
    bytes[3 + 2 * k] = static_cast<char>(value >> 8);
  }
  return bytes;
}

// The main window's logic on a scripted window, with a motion to work on.
struct ScriptedEditor {
  // An empty editor on an empty settings file.
  void StartEmpty() {
    folder.Write("KZMotion.ini", "");
    window = std::make_unique<CKZMotionDlg>(folder.Path("KZMotion.ini"), ui, ui);
    window->OnInit(ui);
  }

  // Three poses from the sample setup, each servo off its standard value,
  // the middle one shown, nothing modified and no step yet.
  void Start() {
    // card/ADDON must exist before the capture and log steps write there; the settings point the
    // remote folder at card/ in the temporary folder.
    std::filesystem::create_directories(folder.Path("card/ADDON"));
    folder.Write("KZMotion.ini", "[REMOTE]\nFOLDER_DIRECTORY=" + folder.Path("card/") + "\n");
    window = std::make_unique<CKZMotionDlg>(folder.Path("KZMotion.ini"), ui, ui);
    // Text changes reach the window as they happen, as typing would; StartEmpty leaves this hook
    // unset.
    ui.onTextChanged = [this](int id) { window->OnEvent(ui, id, ControlEvent::kTextChanged); };
    window->OnInit(ui);
    document().setupOverride = kSampleSetup;
    // The origin pose asks a question, so its yes is queued before the click. The origin pose,
    // then two additions, give three poses.
    ui.answers.push_back(Button::kYes);
    Click(ctl::kOriginPose);
    Click(ctl::kAddPose);
    Click(ctl::kAddPose);
    // Servo k of pose i moves by 10i + k + 5, from +5 for pose 0 servo 0 to +44 for pose 2 servo
    // 19, so no servo has the same offset in two poses.
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < kServoCount; ++k)
        ArrangeMotion(document()).motion().poses[i].servo[k] += 10 * i + k + 5;
    // These edits bypass the window, so the tabs and the shown pose are rebuilt before the motion
    // is marked saved and the history cleared. The test then starts unmodified, with no undo step
    // and no message recorded.
    ArrangeMotion(document()).shown() = 1;
    RebuildPoseTabs(document(), ui);
    ShowPose(document(), ui);
    MarkAsSaved(document());
    ResetHistory(document());
    ui.shown.clear();
  }

  MotionDocument& document() { return *window->document(); }
  bool Click(int id) { return window->OnEvent(ui, id, ControlEvent::kClicked); }
  void Type(int field, const std::string& text) {
    ui.SetText(field, text);
    window->OnEvent(ui, field, ControlEvent::kEditingFinished);
  }
  void PickTab(int index) {
    ui.SelectTab(ctl::kPoseTabs, index);
    window->OnEvent(ui, ctl::kPoseTabs, ControlEvent::kSelectionChanged);
  }
  // The motion as the window's session state holds it; the step test also checks the document's
  // motion against it.
  Motion Shown() { return SessionState(document()).motion; }
  // The motion as a program file, as the writer makes it.
  void WriteProgram(const std::string& name) {
    // A motion the writer refuses leaves an empty file.
    const auto text = BuildProgramText(document().session.motion(),
                                       {.standardValues = *document().standardValues});
    folder.Write(name, text.value_or(""));
  }
  std::string UndoName() { return document().session.history().UndoName(); }

  TempFolder folder;
  ScriptedUi ui;
  std::unique_ptr<CKZMotionDlg> window;
};

class UndoTest : public ::testing::Test, public ScriptedEditor {};

struct StepCase {
  const char* what;
  std::function<void(ScriptedEditor&)> prepare;  // before the motion is taken as "before"
  std::function<void(ScriptedEditor&)> change;
  const char* stepName;
  // The change leaves the motion as its file has it (an opening), or with
  // nothing to save (the last pose deleted).
  bool leavesSaved = false;
};

// gtest prints each parameter by its what text.
void PrintTo(const StepCase& step, std::ostream* out) { *out << step.what; }

class EveryStep : public UndoTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EveryStep, IsUndoneAndRedoneToEqualMotions) {
  const StepCase& step = GetParam();
  Start();
  if (step.prepare) step.prepare(*this);
  const Motion before = Shown();
  step.change(*this);
  const Motion after = Shown();
  // Guards the case itself: a change that alters nothing would pass every undo check trivially.
  ASSERT_NE(after, before) << "the change changed nothing";
  EXPECT_EQ(UndoName(), step.stepName);
  // leavesSaved flips the expectation: an opening, or deleting the last pose, leaves nothing to
  // save.
  EXPECT_NE(document().session.IsModified(), step.leavesSaved);

  Click(ctl::kUndo);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(document().session.motion(), before) << "the document holds what the window shows";
  EXPECT_EQ(document().session.IsModified(), step.leavesSaved)
      << "modified exactly when not as saved";
  // Redo, then a second undo, show the redone step undoes the same way as the first time.
  Click(ctl::kRedo);
  EXPECT_EQ(Shown(), after);
  EXPECT_NE(document().session.IsModified(), step.leavesSaved);
  Click(ctl::kUndo);
  EXPECT_EQ(Shown(), before);
}

// Queues the answer to a question the next click asks.
void Answer(ScriptedEditor& t, Button button) { t.ui.answers.push_back(button); }

INSTANTIATE_TEST_SUITE_P(
    UndoTest, EveryStep,
    ::testing::Values(
        StepCase{"field", nullptr, [](ScriptedEditor& t) { t.Type(ctl::ServoField(3), "77"); },
                 "値の変更"},
        StepCase{"field taken by a tab change", nullptr,
                 [](ScriptedEditor& t) {
                   // The hold time is typed but not left; picking another tab commits it as a
                   // value step.
                   t.ui.SetText(ctl::kHoldTime, "99");
                   t.PickTab(0);
                 },
                 "値の変更"},
        StepCase{"start time", nullptr, [](ScriptedEditor& t) { t.Type(ctl::kStartTime, "12"); },
                 "値の変更"},
        StepCase{"loop count", nullptr, [](ScriptedEditor& t) { t.Type(ctl::kLoopCount, "5"); },
                 "値の変更"},
        StepCase{"back and forth", nullptr,
                 [](ScriptedEditor& t) {
                   // The box is checked before the click, as the real control would be when its
                   // click arrives.
                   t.ui.SetChecked(ctl::kBackAndForth, true);
                   t.Click(ctl::kBackAndForth);
                 },
                 "反復動作"},
        StepCase{"add", nullptr, [](ScriptedEditor& t) { t.Click(ctl::kAddPose); }, "ポーズ追加"},
        StepCase{"delete", nullptr, [](ScriptedEditor& t) { t.Click(ctl::kDeletePose); },
                 "ポーズ削除"},
        StepCase{"delete the only pose",
                 [](ScriptedEditor& t) {
                   // Two of the three poses are deleted first, so the change deletes the only one
                   // left, which leaves nothing to save.
                   t.Click(ctl::kDeletePose);
                   t.Click(ctl::kDeletePose);
                 },
                 [](ScriptedEditor& t) { t.Click(ctl::kDeletePose); }, "ポーズ削除", true},
        StepCase{"swap", nullptr, [](ScriptedEditor& t) { t.Click(ctl::kSwapPose); }, "ポーズ入替"},
        StepCase{"origin", nullptr,
                 [](ScriptedEditor& t) {
                   Answer(t, Button::kYes);
                   t.Click(ctl::kOriginPose);
                 },
                 "原点ポーズ"},
        StepCase{"mirror legs", nullptr, [](ScriptedEditor& t) { t.Click(ctl::kMirrorLegs); },
                 "左右入替 (右足↔左足)"},
        StepCase{"mirror arms", nullptr, [](ScriptedEditor& t) { t.Click(ctl::kMirrorArms); },
                 "左右入替 (右手↔左手)"},
        StepCase{"mirror head", nullptr, [](ScriptedEditor& t) { t.Click(ctl::kMirrorHead); },
                 "左右入替 (頭)"},
        StepCase{"mirror waist", nullptr, [](ScriptedEditor& t) { t.Click(ctl::kMirrorWaist); },
                 "左右入替 (腰)"},
        StepCase{"start synchronisation", nullptr,
                 [](ScriptedEditor& t) {
                   t.ui.SetChecked(ctl::kStartSync, true);
                   t.Click(ctl::kStartSync);
                 },
                 "開始時間の同期"},
        StepCase{"mouth", nullptr,
                 [](ScriptedEditor& t) {
                   t.ui.SetChecked(ctl::kMouth, true);
                   t.Click(ctl::kMouth);
                 },
                 "口点灯"},
        StepCase{"eye colour", nullptr,
                 [](ScriptedEditor& t) {
                   // The colour picker will answer 0x123456.
                   t.ui.colorAnswers.push_back(0x123456);
                   t.Click(ctl::kEyeSwatch);
                 },
                 "目の色"},
        StepCase{"start and end processing", nullptr,
                 [](ScriptedEditor& t) {
                   // The start-and-end dialog is scripted to type a wait of 250 and press OK.
                   t.ui.modalSteps.push_back(
                       {[](ScriptedControls& c) { c.SetText(sound::kWait, "250"); }, kIdOk});
                   t.Click(ctl::kStartEndProcessing);
                 },
                 "前後処理"},
        StepCase{"paste", nullptr,
                 [](ScriptedEditor& t) {
                   // The middle pose is copied and pasted while the third is shown.
                   t.Click(ctl::kCopyPose);
                   t.PickTab(2);
                   t.Click(ctl::kPastePose);
                 },
                 "ポーズ貼り付け"},
        StepCase{"servo-log import", nullptr,
                 [](ScriptedEditor& t) {
                   // Two numbered logs are written, and the file dialog answers with the first.
                   t.folder.Write("card/ADDON/サーボ01.LOG", ServoLog(100));
                   t.folder.Write("card/ADDON/サーボ02.LOG", ServoLog(200));
                   t.ui.fileAnswers.push_back(
                       FileDialogAnswer{t.folder.Path("card/ADDON/サーボ01.LOG"), true});
                   t.Click(ctl::kReadLogs);
                 },
                 "サーボログ読込み"},
        StepCase{"capture", nullptr,
                 [](ScriptedEditor& t) {
                   std::array<std::int16_t, kServoCount> servos{};
                   servos.fill(321);
                   t.folder.Write("card/ADDON/CAPTURE.LOG", CaptureRecord(servos, kCaptureTaken));
                   t.PickTab(0);  // not the last pose: no question
                   t.Click(ctl::kCapture);
                 },
                 "キャプチャー"},
        StepCase{"open a file", nullptr,
                 [](ScriptedEditor& t) {
                   // Opening gives the motion its file, so afterwards nothing is modified.
                   const std::string path =
                       t.folder.Write("two.KZI", EncodeEditData(NumberedMotion(2)));
                   t.ui.fileAnswers.push_back(FileDialogAnswer{path, false});
                   t.Click(ctl::kOpenEditData);
                 },
                 "ファイルを開く", true},
        StepCase{"read a program",
                 [](ScriptedEditor& t) {
                   // The program is written from the three poses, then one is deleted so the
                   // opening must discard a change.
                   t.WriteProgram("p.KM4");
                   t.Click(ctl::kDeletePose);
                 },
                 [](ScriptedEditor& t) {
                   // Discard the deletion; not the program's sounds.
                   t.ui.answers = {Button::kNo, Button::kNo, Button::kNo};
                   t.ui.fileAnswers.push_back(FileDialogAnswer{t.folder.Path("p.KM4"), false});
                   t.Click(ctl::kOpenEditData);
                 },
                 "ファイルを開く", true}),
    [](const auto& info) {
      // Non-alphanumeric characters become underscores, since gtest names allow only letters,
      // digits and underscores: "delete the only pose" becomes delete_the_only_pose.
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
      return name;
    });

TEST_F(UndoTest, UndoingAnOpeningGivesBackTheFileItReplaced) {
  Start();
  const std::string path = folder.Write("two.KZI", EncodeEditData(NumberedMotion(2)));
  ui.fileAnswers.push_back(FileDialogAnswer{path, false});
  Click(ctl::kOpenEditData);
  EXPECT_EQ(document().session.file(), path);
  // After undo the session has no file, so saving in place cannot overwrite two.KZI with the
  // earlier motion; redo gives the path back and matches the file again.
  Click(ctl::kUndo);
  EXPECT_EQ(document().session.file(), "") << "Ctrl+S must not write the old motion there";
  EXPECT_TRUE(document().session.IsModified());
  Click(ctl::kRedo);
  EXPECT_EQ(document().session.file(), path);
  EXPECT_FALSE(document().session.IsModified()) << "as the file holds it";
}

TEST_F(UndoTest, TheCloseQuestionComesOnlyWhenTheMotionDiffersFromTheSavedOne) {
  Start();
  const std::string path = folder.Path("walk.KZI");
  ui.fileAnswers.push_back(FileDialogAnswer{path, false});
  // Saved to walk.KZI, then two changes are both undone, which returns to the saved motion, so
  // closing asks nothing and succeeds.
  Click(ctl::kSaveEditData);
  Type(ctl::ServoField(0), "11");
  Click(ctl::kAddPose);
  Click(ctl::kUndo);
  Click(ctl::kUndo);
  EXPECT_FALSE(document().session.IsModified());
  EXPECT_TRUE(Click(ctl::kClose));
  EXPECT_THAT(ui.shown, IsEmpty());

  Start();
  ui.fileAnswers.push_back(FileDialogAnswer{path, false});
  Click(ctl::kSaveEditData);
  // The field is changed and typed back to its saved text without being left, so nothing differs
  // from the save.
  const std::string saved = ui.Text(ctl::ServoField(0));
  ui.SetText(ctl::ServoField(0), "12");
  ui.SetText(ctl::ServoField(0), saved);  // typed back, never left
  EXPECT_TRUE(Click(ctl::kClose));
  EXPECT_THAT(ui.shown, IsEmpty());

  Start();
  // Add, undo, redo ends away from the saved state; the cancelled question keeps the window open,
  // so Click returns false.
  Click(ctl::kAddPose);
  Click(ctl::kUndo);
  Click(ctl::kRedo);
  ui.answers.push_back(Button::kCancel);
  EXPECT_FALSE(Click(ctl::kClose));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges));
}

TEST_F(UndoTest, UndoTakesBackTypingNotYetLeftAndANewChangeDropsTheRedoSteps) {
  Start();
  const Motion before = Shown();
  // Typed but not left: undo takes it back and keeps it as a redo step, which the next change
  // drops.
  ui.SetText(ctl::ServoField(5), "42");
  Click(ctl::kUndo);
  EXPECT_EQ(Shown(), before);
  EXPECT_NE(ui.Text(ctl::ServoField(5)), "42");
  EXPECT_TRUE(document().session.history().CanRedo());
  Click(ctl::kAddPose);
  EXPECT_FALSE(document().session.history().CanRedo());
}

TEST_F(UndoTest, AValueTheEditorWouldRefuseIsNoStep) {
  Start();
  // Both values are ones the editor refuses, so leaving each field must add no step and show no
  // message.
  ui.SetText(ctl::kTravelTime, "19");
  window->OnEvent(ui, ctl::kTravelTime, ControlEvent::kEditingFinished);
  ui.SetText(ctl::ServoField(0), "2000");
  window->OnEvent(ui, ctl::ServoField(0), ControlEvent::kEditingFinished);
  EXPECT_FALSE(document().session.history().CanUndo());
  EXPECT_THAT(ui.shown, IsEmpty()) << "leaving a field asks nothing; the commit will";
}

TEST_F(UndoTest, CtrlSSavesInPlaceOnceTheMotionHasItsFileButNeverOverAProgram) {
  Start();
  ui.fileAnswers.push_back(FileDialogAnswer{folder.Path("walk.KZI"), false});
  // The motion has no file yet, so the first save in place opens a file dialog.
  Click(ctl::kSaveInPlace);
  EXPECT_EQ(ui.fileRequests.size(), 1u) << "the first save asks";
  Type(ctl::ServoField(0), "11");
  Click(ctl::kSaveInPlace);
  EXPECT_EQ(ui.fileRequests.size(), 1u) << "then it saves without asking";
  EXPECT_FALSE(document().session.IsModified());
  // Pose 1 is the shown middle pose, where servo 0 was typed.
  EXPECT_EQ(DecodeEditData(folder.Read("walk.KZI"), 180)->poses[1].servo[0], 11);

  WriteProgram("p.KM4");
  ui.fileAnswers.push_back(FileDialogAnswer{folder.Path("p.KM4"), false});
  ui.answers = {Button::kNo, Button::kNo};  // not the program's sounds
  Click(ctl::kOpenEditData);
  const std::string program = folder.Read("p.KM4");
  Type(ctl::ServoField(0), "12");
  // The third file request, for the program, is answered with nothing, so the file must stay as it
  // was.
  ui.fileAnswers.push_back(std::nullopt);
  Click(ctl::kSaveInPlace);
  EXPECT_EQ(ui.fileRequests.size(), 3u) << "a program file is not edit data: it asks";
  EXPECT_EQ(folder.Read("p.KM4"), program);
}

TEST_F(UndoTest, CopiedPosesTravelAsTextAndPasteAfterTheCurrentOne) {
  Start();
  // Copying puts the pose in the clipboard field as text.
  Click(ctl::kCopyPose);
  const Pose copied = document().current();
  EXPECT_EQ(window->LastResult(), "ポーズをコピーしました");

  // Another editor, empty: the pose becomes its first.
  ScriptedEditor other;
  other.StartEmpty();
  // Only the clipboard text passes between the two editors.
  other.ui.SetText(ctl::kClipboard, ui.Text(ctl::kClipboard));
  other.Click(ctl::kPastePose);
  ASSERT_EQ(other.document().poseCount(), 1);
  EXPECT_EQ(other.document().current().servo, copied.servo);
  EXPECT_EQ(Cp932ToUtf8(other.document().current().label), "ポーズ1");

  // Text that is not a pose pastes nothing, so the three poses stay.
  ui.SetText(ctl::kClipboard, "not a pose");
  Click(ctl::kPastePose);
  EXPECT_EQ(document().poseCount(), 3);
}

TEST_F(UndoTest, ACaptureOverAPoseSaysThatCtrlZTakesItBack) {
  Start();
  std::array<std::int16_t, kServoCount> servos{};
  servos.fill(321);
  folder.Write("card/ADDON/CAPTURE.LOG", CaptureRecord(servos, kCaptureTaken));
  const Motion before = Shown();
  Click(ctl::kCapture);  // the pose shown is not the last: it is replaced without a question
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_EQ(window->LastResult(), "キャプチャーしました (Ctrl+Zで元に戻せます)");
  Click(ctl::kUndo);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(window->LastResult(), "元に戻しました: キャプチャー");
}

TEST_F(UndoTest, AStartTimeTypedAloneIsAskedAboutOnClosingRatherThanLost) {
  Start();
  // Synchronisation is turned on and saved first, so the start time typed next differs only in the
  // window.
  ui.SetChecked(ctl::kStartSync, true);
  Click(ctl::kStartSync);
  ui.fileAnswers.push_back(FileDialogAnswer{folder.Path("walk.KZI"), false});
  Click(ctl::kSaveEditData);
  // Typing marks nothing, yet closing still asks, so the typed start time is not lost.
  ui.SetText(ctl::kStartTime, "42");
  EXPECT_FALSE(document().session.IsModified()) << "typing the start time marks nothing yet";
  ui.answers.push_back(Button::kCancel);
  EXPECT_FALSE(Click(ctl::kClose));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges));
}

}  // namespace
}  // namespace kz::testing
