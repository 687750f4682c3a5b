// Autosave and recovery: each editor's own recovery file, written while the
// motion is modified, offered at the next start once its editor is gone.
#include <gmock/gmock.h>

#include <memory>

#include "app/kzmotion_dlg.h"
#include "commands/recovery_files.h"
#include "commands/undo_commands.h"
#include "fakes/motion_pieces.h"
#include "fakes/scoped_env.h"
#include "fakes/scripted_ui.h"
#include "fakes/temp_folder.h"
#include "formats/edit_data.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kSampleSetup = KZ_SOURCE_DIR "/samples/STARTUP.XML";
constexpr int kAutosaveTimer = 1;

class RecoveryTest : public ::testing::Test {
 protected:
  std::string Folder() const { return *RecoveryFolder(); }

  TempFolder state;
  ScopedEnv stateHome{"XDG_STATE_HOME", state.Path("")};
};

TEST_F(RecoveryTest, TheFolderFollowsXdgStateHomeElseTheHomeFolder) {
  EXPECT_EQ(Folder(), SystemText(state.Path("KZMotion")));
  ScopedEnv noState("XDG_STATE_HOME", "");
  ScopedEnv home("HOME", "/home/robot");
  EXPECT_EQ(RecoveryFolder(), "/home/robot/.local/state/KZMotion");
}

TEST_F(RecoveryTest, ARunningEditorsFileIsNeverOfferedAndALeftOneIsOfferedOnce) {
  auto first = std::make_unique<RecoveryFile>(Folder());
  RecoveryFile second(Folder());
  ASSERT_TRUE(first->Write(NumberedMotion(2), SystemText("/motions/歩く.KZI")));
  ASSERT_TRUE(second.Write(NumberedMotion(3), ""));
  EXPECT_NE(first->path(), second.path());
  EXPECT_THAT(FindAbandonedRecoveries(Folder()), IsEmpty()) << "both editors run";

  const std::string leftPath = first->path();
  first.reset();  // its editor is gone without closing
  auto found = FindAbandonedRecoveries(Folder());
  ASSERT_THAT(found, SizeIs(1));
  EXPECT_EQ(Cp932ToUtf8(found[0].originalPath), "/motions/歩く.KZI");
  EXPECT_EQ(found[0].savedAt.size(), std::string("2026-01-01 00:00:00").size());
  EXPECT_EQ(found[0].Read(180), NumberedMotion(2));
  EXPECT_THAT(FindAbandonedRecoveries(Folder()), IsEmpty())
      << "held by the editor that found it, so that another does not offer it too";

  found[0].Discard();
  EXPECT_FALSE(FileExists(leftPath));
  EXPECT_THAT(FindAbandonedRecoveries(Folder()), IsEmpty());

  // An unchanged motion is not written again; a changed one is.
  ASSERT_TRUE(WriteFileAtomically(second.path(), "overwritten by the test"));
  ASSERT_TRUE(second.Write(NumberedMotion(3), ""));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(second.path(), bytes));
  EXPECT_EQ(bytes, "overwritten by the test");
  ASSERT_TRUE(second.Write(NumberedMotion(4), ""));
  ASSERT_TRUE(ReadWholeFile(second.path(), bytes));
  EXPECT_EQ(DecodeEditData(bytes, 180), NumberedMotion(4));

  RecoveryFile third(Folder());
  ASSERT_TRUE(third.Write(NumberedMotion(1), ""));
  EXPECT_NE(third.path(), second.path()) << "a running editor's name is not taken";
  second.Discard();
  EXPECT_FALSE(FileExists(second.path()));
}

// The window's logic, started on a settings file, with autosave every
// `AUTOSAVE_SECONDS`; its timers are fired by hand.
struct Editor {
  explicit Editor(const std::string& ini = "") {
    folder.Write("KZMotion.ini", ini);
    window = std::make_unique<CKZMotionDlg>(folder.Path("KZMotion.ini"), ui, ui);
    ui.onTextChanged = [this](int id) { window->OnEvent(ui, id, ControlEvent::kTextChanged); };
  }
  void Init() {
    window->OnInit(ui);
    window->document()->setupOverride = kSampleSetup;
  }
  // Starts with the origin pose, unmodified as if just opened.
  void InitWithPose() {
    Init();
    ui.answers.push_back(Button::kYes);
    Click(ctl::kOriginPose);
    window->document()->modified = false;
    window->OnTimer(ui, kAutosaveTimer);  // nothing to keep
  }
  bool Click(int id) { return window->OnEvent(ui, id, ControlEvent::kClicked); }
  void Type(int field, const std::string& text) {
    ui.SetText(field, text);
    window->OnEvent(ui, field, ControlEvent::kEditingFinished);
  }
  std::string RecoveryPath() const { return window->recoveryFile()->path(); }

  TempFolder folder;
  ScriptedUi ui;
  std::unique_ptr<CKZMotionDlg> window;
};

TEST_F(RecoveryTest, TheTimerFollowsAutosaveSecondsAndZeroTurnsItOff) {
  Editor standard;
  standard.Init();
  EXPECT_TRUE(standard.ui.timers.count(kAutosaveTimer));
  Editor off("[EDITOR]\nAUTOSAVE_SECONDS=0\n");
  off.Init();
  EXPECT_FALSE(off.ui.timers.count(kAutosaveTimer));
}

TEST_F(RecoveryTest, AModifiedMotionIsKeptUntilItIsSavedOrClosed) {
  Editor editor;
  editor.InitWithPose();
  EXPECT_FALSE(editor.window->recoveryFile()->written()) << "nothing modified, nothing kept";
  editor.Type(ctl::ServoField(2), "123");
  editor.window->OnTimer(editor.ui, kAutosaveTimer);
  ASSERT_TRUE(editor.window->recoveryFile()->written());
  const std::string kept = editor.RecoveryPath();
  EXPECT_EQ(kept.rfind(Folder(), 0), 0u) << "never beside the user's own file";
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(kept, bytes));
  EXPECT_EQ(DecodeEditData(bytes, 180)->poses[0].servo[2], 123);

  const std::string path = editor.folder.Path("walk.KZI");
  editor.ui.fileAnswers.push_back(FileDialogAnswer{path, false});
  editor.Click(ctl::kSaveEditData);
  EXPECT_FALSE(FileExists(kept)) << "a clean save removes it";

  editor.Type(ctl::ServoField(2), "124");
  editor.window->OnTimer(editor.ui, kAutosaveTimer);
  ASSERT_TRUE(FileExists(kept));
  editor.ui.answers.push_back(Button::kNo);
  EXPECT_TRUE(editor.Click(ctl::kClose));
  EXPECT_FALSE(FileExists(kept)) << "closing gives the edits up";
}

TEST_F(RecoveryTest, TheNextStartOffersWhatAnEditorThatEndedWithoutClosingLeft) {
  Editor running;  // another editor, running all along, keeps its own file
  running.InitWithPose();
  running.Type(ctl::ServoField(2), "5");
  running.window->OnTimer(running.ui, kAutosaveTimer);

  const std::string original = SystemText(state.Path("歩く.KZI"));
  {
    Editor crashed;
    crashed.InitWithPose();
    EXPECT_THAT(crashed.ui.shownIds(), ElementsAre(kMsgAddOriginPose))
        << "the running editor's file is not offered";
    crashed.window->document()->editDataPath = original;
    crashed.Type(ctl::ServoField(2), "321");
    crashed.window->OnTimer(crashed.ui, kAutosaveTimer);
  }  // killed: no close

  Editor restoring;
  restoring.ui.answers.push_back(Button::kYes);
  restoring.Init();
  ASSERT_THAT(restoring.ui.shownIds(), ElementsAre(kMsgRecoverMotion));
  EXPECT_EQ(restoring.ui.shown[0].args[0], original);
  MotionDocument& document = *restoring.window->document();
  ASSERT_EQ(document.poseCount(), 1);
  EXPECT_EQ(document.current().servo[2], 321);
  EXPECT_EQ(restoring.ui.Text(ctl::ServoField(2)), "321");
  EXPECT_TRUE(document.modified);
  EXPECT_EQ(document.editDataPath, original);
  EXPECT_TRUE(restoring.window->recoveryFile()->written()) << "kept under its new editor";
  EXPECT_TRUE(FileExists(running.RecoveryPath()));
  EXPECT_THAT(FindAbandonedRecoveries(Folder()), IsEmpty());

  restoring.Click(ctl::kUndo);
  EXPECT_EQ(document.poseCount(), 0) << "the restore is a step of its own";
}

TEST_F(RecoveryTest, DiscardingRemovesTheFileAndStartsEmpty) {
  {
    Editor crashed;
    crashed.InitWithPose();
    crashed.Type(ctl::ServoField(2), "321");
    crashed.window->OnTimer(crashed.ui, kAutosaveTimer);
  }
  Editor next;
  next.ui.answers.push_back(Button::kNo);
  next.Init();
  EXPECT_THAT(next.ui.shownIds(), ElementsAre(kMsgRecoverMotion));
  EXPECT_EQ(Cp932ToUtf8(next.ui.shown[0].args[0]), "無題");
  EXPECT_EQ(next.window->document()->poseCount(), 0);
  EXPECT_FALSE(next.window->document()->modified);
  EXPECT_THAT(FindAbandonedRecoveries(Folder()), IsEmpty());
}

TEST_F(RecoveryTest, ARecoveryFileThatCannotBeReadIsSaidSoAndRemoved) {
  std::string kept;
  {
    Editor crashed;
    crashed.InitWithPose();
    crashed.Type(ctl::ServoField(2), "321");
    crashed.window->OnTimer(crashed.ui, kAutosaveTimer);
    kept = crashed.RecoveryPath();
  }
  ASSERT_TRUE(WriteFileAtomically(kept, "not edit data"));
  Editor next;
  next.ui.answers.push_back(Button::kYes);
  next.Init();
  EXPECT_THAT(next.ui.shownIds(), ElementsAre(kMsgRecoverMotion, kMsgEditDataWrong));
  EXPECT_EQ(next.window->document()->poseCount(), 0);
  EXPECT_FALSE(FileExists(kept));
}

}  // namespace
}  // namespace kz::testing
