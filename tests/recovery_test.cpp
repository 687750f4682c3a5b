// Autosave and recovery: each editor's own recovery file, private and
// written while the motion is modified, offered at the next start once its
// editor is gone, in one question however many there are.
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/kzmotion_dlg.h"
#include "app/recovery_offer.h"
#include "commands/recovery_files.h"
#include "commands/undo_commands.h"
#include "fakes/arrange_motion.h"
#include "fakes/motion_pieces.h"
#include "fakes/scoped_env.h"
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
using ::testing::SizeIs;
namespace fs = std::filesystem;

constexpr const char* kSampleSetup = KZ_SOURCE_DIR "/samples/STARTUP.XML";
constexpr int kAutosaveTimer = 1;

// Uses lstat so a symlink reports its own mode rather than its target's; the mask keeps the
// permission bits only, and 0 stands for a path that cannot be examined.
unsigned ModeOf(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Counts this process's open descriptors from /proc/self/fd; the directory iterator holds one of
// its own while counting, so two counts taken the same way compare evenly.
int OpenFiles() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// Swaps the four-character extension, for example recovery-3.KZI becomes recovery-3.txt, the note
// that sits beside a kept motion.
std::string NoteOf(const std::string& motionPath) {
  return motionPath.substr(0, motionPath.size() - 4) + ".txt";
}

class RecoveryTest : public ::testing::Test {
 protected:
  // The fixture points XDG_STATE_HOME at its temporary folder, so the folder is always found here
  // and the optional is dereferenced directly.
  std::string Folder() const { return *RecoveryFolder(); }
  // What an editor that was killed leaves: recovery-N.KZI holding `motion`
  // and the note beside it. The path of the motion's file.
  std::string Leave(int number, const std::string& motion, const std::string& original = "",
                    const std::string& savedAt = "2026-01-01 12:00:00") const {
    // Creates the recovery folder so that the two writes below, given paths relative to the state
    // folder, land inside it.
    fs::create_directories(Folder());
    // The note is written before the motion, and the motion's path is what the helper returns.
    const std::string base = "KZMotion/recovery-" + std::to_string(number);
    state.Write(base + ".txt", "original=" + original + "\nsaved=" + savedAt + "\n");
    return state.Write(base + ".KZI", motion);
  }
  // Counts every name starting with recovery-, so each leftover counts twice: once for its motion
  // and once for its note.
  int RecoveryNamesLeft() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(Folder()))
      count += entry.path().filename().string().starts_with("recovery-");
    return count;
  }

  // Declared before stateHome because members are built in order and the environment override
  // takes its path from this folder.
  TempFolder state;
  ScopedEnv stateHome{"XDG_STATE_HOME", state.Path("")};
};

TEST_F(RecoveryTest, TheFolderFollowsXdgStateHomeElseTheHomeFolder) {
  EXPECT_EQ(Folder(), state.Path("KZMotion"));
  // An empty XDG_STATE_HOME counts as unset, so the folder falls back to .local/state under HOME.
  ScopedEnv noState("XDG_STATE_HOME", "");
  ScopedEnv home("HOME", "/home/robot");
  EXPECT_EQ(RecoveryFolder(), "/home/robot/.local/state/KZMotion");
}

TEST_F(RecoveryTest, ARunningEditorsFileIsNeverOfferedAndALeftOneIsFoundUntilDiscarded) {
  // Held by pointer so that it can be destroyed mid-test, as an editor that ends without
  // discarding its file.
  auto first = std::make_unique<RecoveryFile>(Folder());
  RecoveryFile second(Folder());
  ASSERT_TRUE(first->Write(NumberedMotion(2), "/motions/歩く.KZI"));
  ASSERT_TRUE(second.Write(NumberedMotion(3), ""));
  EXPECT_NE(first->path(), second.path());
  // While both objects live, their files belong to running editors and neither is a leftover.
  EXPECT_THAT(FindLeftovers(Folder()), IsEmpty()) << "both editors run";

  const std::string leftPath = first->path();
  // Destroying the object leaves its files in place, and from then on they are found as a
  // leftover.
  first.reset();  // its editor is gone without closing
  const auto found = FindLeftovers(Folder());
  ASSERT_THAT(found, SizeIs(1));
  EXPECT_EQ(found[0].originalPath, "/motions/歩く.KZI");
  EXPECT_EQ(found[0].savedAt.size(), std::string("2026-01-01 00:00:00").size());
  EXPECT_EQ(LeftoverMotionPath(Folder(), found[0]), leftPath);
  EXPECT_EQ(std::get<Motion>(ReadLeftover(Folder(), found[0], 180)), NumberedMotion(2));
  {
    const auto asking = LockLeftovers(Folder());
    ASSERT_TRUE(asking);
    EXPECT_FALSE(LockLeftovers(Folder())) << "one editor asks at a time";
  }

  EXPECT_TRUE(DiscardLeftover(Folder(), found[0]));
  EXPECT_FALSE(PathExists(leftPath));
  EXPECT_THAT(FindLeftovers(Folder()), IsEmpty());

  // An unchanged motion is not written again; a changed one is.
  ASSERT_TRUE(WriteFileAtomically(second.path(), "overwritten by the test"));
  ASSERT_TRUE(second.Write(NumberedMotion(3), ""));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(second.path(), bytes));
  EXPECT_EQ(bytes, "overwritten by the test");
  ASSERT_TRUE(second.Write(NumberedMotion(4), ""));
  ASSERT_TRUE(ReadWholeFile(second.path(), bytes));
  EXPECT_EQ(DecodeEditData(bytes, 180), NumberedMotion(4));

  // A third editor picks a name not held by the second, even though the second's file already
  // exists.
  RecoveryFile third(Folder());
  ASSERT_TRUE(third.Write(NumberedMotion(1), ""));
  EXPECT_NE(third.path(), second.path()) << "a running editor's name is not taken";
  second.Discard();
  EXPECT_FALSE(FileExists(second.path()));
}

TEST_F(RecoveryTest, UnsavedMotionsArePrivateAndNeverWrittenThroughALink) {
  fs::create_directories(Folder());
  // The folder starts group- and world-readable; the first Write narrows it to the owner alone, as
  // the assertions below check.
  fs::permissions(Folder(), fs::perms(0755));  // as an earlier version made it
  RecoveryFile file(Folder());
  ASSERT_TRUE(file.Write(NumberedMotion(1), ""));
  EXPECT_EQ(ModeOf(Folder()), 0700u);
  EXPECT_EQ(ModeOf(file.path()), 0600u);
  EXPECT_EQ(ModeOf(NoteOf(file.path())), 0600u);

  // A link in place of the motion, then of the note: the file it names stays
  // as it is, and the editor goes on under a name of its own.
  TempFolder elsewhere;
  int poses = 2;
  // Each round plants a link, first in place of the motion and then of the note; poses counts 2
  // and 3 so that each round writes a motion distinct from the last.
  for (const auto& linked : std::vector<std::function<std::string(const std::string&)>>{
           [](const std::string& motion) { return motion; }, NoteOf}) {
    const std::string victim = elsewhere.Write("victim" + std::to_string(poses), "the victim's");
    const std::string planted = linked(file.path());
    fs::remove(planted);
    fs::create_symlink(victim, planted);
    // Write must not follow the link. It moves to a fresh name, so the path read below is a new
    // one and the victim file keeps its bytes.
    ASSERT_TRUE(file.Write(NumberedMotion(poses), ""));
    EXPECT_EQ(elsewhere.Read("victim" + std::to_string(poses)), "the victim's");
    EXPECT_TRUE(fs::is_symlink(planted)) << "what the editor did not make is left alone";
    EXPECT_NE(linked(file.path()), planted);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file.path(), bytes));
    EXPECT_EQ(DecodeEditData(bytes, 180), NumberedMotion(poses));
    EXPECT_EQ(ModeOf(file.path()), 0600u);
    ++poses;
  }
}

TEST_F(RecoveryTest, AutosaveFindsAFreeNameAmongAThousandLeftovers) {
  const std::string motion = EncodeEditData(NumberedMotion(1));
  // With a thousand numbers taken, the new file must search past all of them for a free one.
  for (int number = 1; number <= 1000; ++number) Leave(number, motion);
  RecoveryFile file(Folder());
  ASSERT_TRUE(file.Write(NumberedMotion(2), ""));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file.path(), bytes));
  EXPECT_EQ(DecodeEditData(bytes, 180), NumberedMotion(2));
  // The thousand leftovers alone account for 2000 names, a motion and a note each.
  EXPECT_EQ(RecoveryNamesLeft(), 2000 + 3) << "no leftover was written over";
}

// The window's logic, started on a settings file, with autosave every
// `AUTOSAVE_SECONDS`; its timers are fired by hand.
struct Editor {
  explicit Editor(const std::string& ini = "") {
    folder.Write("KZMotion.ini", ini);
    window = std::make_unique<CKZMotionDlg>(folder.Path("KZMotion.ini"), ui, ui);
    // Forwards text changes from the scripted UI back to the window, as a real control would when
    // it is edited.
    ui.onTextChanged = [this](int id) { window->OnEvent(ui, id, ControlEvent::kTextChanged); };
  }
  void Init() {
    // OnInit is where any recovery question is asked, so answers for it must be queued before Init
    // is called.
    window->OnInit(ui);
    window->document()->setupOverride = kSampleSetup;
  }
  // Starts with the origin pose, unmodified as if just opened.
  void InitWithPose() {
    Init();
    // Queues the Yes for the question that clicking the origin pose raises; MarkAsSaved then
    // clears the modified state, so the timer tick writes nothing.
    ui.answers.push_back(Button::kYes);
    Click(ctl::kOriginPose);
    MarkAsSaved(*window->document());
    window->OnTimer(ui, kAutosaveTimer);  // nothing to keep
  }
  bool Click(int id) { return window->OnEvent(ui, id, ControlEvent::kClicked); }
  // Sets the field's text and then reports that editing finished, as a user leaving the field
  // would.
  void Type(int field, const std::string& text) {
    ui.SetText(field, text);
    window->OnEvent(ui, field, ControlEvent::kEditingFinished);
  }
  std::string RecoveryPath() const { return window->recoveryFile()->path(); }
  // The recovery question's list as it was when the question closed (UTF-8).
  std::vector<std::string> Listed() const {
    // Reads the list from the controls captured when the modal question closed; if no question was
    // shown, the result is empty.
    std::vector<std::string> listed;
    const auto it = ui.modalControls.lists.find(ctl::kLeftoverList);
    if (it != ui.modalControls.lists.end())
      for (const std::string& entry : it->second) listed.push_back(entry);
    return listed;
  }

  TempFolder folder;
  ScriptedUi ui;
  std::unique_ptr<CKZMotionDlg> window;
};

TEST_F(RecoveryTest, TheTimerFollowsAutosaveSecondsAndZeroTurnsItOff) {
  Editor standard;
  standard.Init();
  // With no setting, the autosave timer is started.
  EXPECT_TRUE(standard.ui.timers.count(kAutosaveTimer));
  Editor off("[EDITOR]\nAUTOSAVE_SECONDS=0\n");
  off.Init();
  // Setting AUTOSAVE_SECONDS to 0 starts no timer at all.
  EXPECT_FALSE(off.ui.timers.count(kAutosaveTimer));
}

TEST_F(RecoveryTest, AModifiedMotionIsKeptUntilItIsSavedOrClosed) {
  Editor editor;
  editor.InitWithPose();
  EXPECT_FALSE(editor.window->recoveryFile()->written()) << "nothing modified, nothing kept";
  // Typing a servo value modifies the motion, so the next timer tick writes it to the recovery
  // file.
  editor.Type(ctl::ServoField(2), "123");
  editor.window->OnTimer(editor.ui, kAutosaveTimer);
  ASSERT_TRUE(editor.window->recoveryFile()->written());
  const std::string kept = editor.RecoveryPath();
  // A prefix test: rfind from position 0 returns 0 only when the path starts with the recovery
  // folder.
  EXPECT_EQ(kept.rfind(Folder(), 0), 0u) << "never beside the user's own file";
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(kept, bytes));
  EXPECT_EQ(DecodeEditData(bytes, 180)->poses[0].servo[2], 123);

  const std::string path = editor.folder.Path("walk.KZI");
  // Queues the save dialog's answer, so the save goes to walk.KZI inside the editor's temporary
  // folder.
  editor.ui.fileAnswers.push_back(FileDialogAnswer{path, false});
  editor.Click(ctl::kSaveEditData);
  EXPECT_FALSE(FileExists(kept)) << "a clean save removes it";

  editor.Type(ctl::ServoField(2), "124");
  editor.window->OnTimer(editor.ui, kAutosaveTimer);
  ASSERT_TRUE(FileExists(kept));
  // Answers No to the question that closing a modified motion raises; the close still goes ahead,
  // and the kept edits are dropped with it.
  editor.ui.answers.push_back(Button::kNo);
  EXPECT_TRUE(editor.Click(ctl::kClose));
  EXPECT_FALSE(FileExists(kept)) << "closing gives the edits up";
}

TEST_F(RecoveryTest, TheNextStartOffersWhatAnEditorThatEndedWithoutClosingLeft) {
  // This editor's modified motion stays on disk the whole time and must never be offered to the
  // others.
  Editor running;  // another editor, running all along, keeps its own file
  running.InitWithPose();
  running.Type(ctl::ServoField(2), "5");
  running.window->OnTimer(running.ui, kAutosaveTimer);

  const std::string original = state.Path("motions/歩く.KZI");
  {
    Editor crashed;
    crashed.InitWithPose();
    EXPECT_THAT(crashed.ui.modalTemplates, IsEmpty()) << "the running editor's file is not offered";
    // Gives the motion a file of its own, so that the restore can bring that file's name back.
    ArrangeMotion(*crashed.window->document()).file() = original;
    crashed.Type(ctl::ServoField(2), "321");
    crashed.window->OnTimer(crashed.ui, kAutosaveTimer);
  }  // killed: no close

  Editor restoring;
  // Queues OK for the recovery question, restoring the one listed motion.
  restoring.ui.modalCommands.push_back(kIdOk);
  restoring.Init();
  EXPECT_THAT(restoring.ui.modalTemplates, ElementsAre(CRecoveryDlg::kTemplateId));
  ASSERT_THAT(restoring.Listed(), SizeIs(1));
  // An entry shows the file's name, two spaces, and then its folder in parentheses.
  EXPECT_THAT(restoring.Listed()[0], HasSubstr("歩く.KZI  (" + state.Path("motions/") + ")"));
  EXPECT_THAT(restoring.ui.shown, IsEmpty());
  MotionDocument& document = *restoring.window->document();
  ASSERT_EQ(document.poseCount(), 1);
  EXPECT_EQ(document.current().servo[2], 321);
  EXPECT_EQ(restoring.ui.Text(ctl::ServoField(2)), "321");
  // A restored motion counts as modified under its original file, so it still has to be saved.
  EXPECT_TRUE(document.session.IsModified());
  EXPECT_EQ(document.session.file(), original);
  EXPECT_TRUE(restoring.window->recoveryFile()->written()) << "kept under its new editor";
  EXPECT_TRUE(FileExists(running.RecoveryPath()));
  // The restored leftover is now the new editor's own file, so nothing is left to offer.
  EXPECT_THAT(FindLeftovers(Folder()), IsEmpty());

  // Undo takes the document back to the empty state it had before the restore.
  restoring.Click(ctl::kUndo);
  EXPECT_EQ(document.poseCount(), 0) << "the restore is a step of its own";
}

// A motion whose file no Shift_JIS can name is kept under that name and
// restored to it; the list shows the path whole.
TEST_F(RecoveryTest, AMotionWhosePathNoShiftJisHoldsIsRestoredToIt) {
  // The umlaut and the emoji have no Shift_JIS form, so the path must travel through the note in
  // UTF-8.
  const std::string original = state.Path("Müller/ダンス🎵.KZI");
  {
    Editor crashed;
    crashed.InitWithPose();
    ArrangeMotion(*crashed.window->document()).file() = original;
    crashed.Type(ctl::ServoField(2), "321");
    crashed.window->OnTimer(crashed.ui, kAutosaveTimer);
  }  // killed: no close

  Editor restoring;
  restoring.ui.modalCommands.push_back(kIdOk);
  restoring.Init();
  ASSERT_THAT(restoring.Listed(), SizeIs(1));
  EXPECT_THAT(restoring.Listed()[0], HasSubstr("ダンス🎵.KZI  ("));
  MotionDocument& document = *restoring.window->document();
  EXPECT_EQ(document.session.file(), original);
  EXPECT_EQ(document.current().servo[2], 321);
  // The original folder was never created; it is made now so that saving in place can write to the
  // restored path.
  ASSERT_TRUE(CreateFolders(state.Path("Müller")));
  restoring.Click(ctl::kSaveInPlace);
  const auto saved = DecodeEditData(state.Read("Müller/ダンス🎵.KZI"), 180);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->poses.at(0).servo[2], 321);
}

// A note an earlier editor wrote names the motion's file in Shift_JIS.
TEST_F(RecoveryTest, ANoteInShiftJisNamesTheFileInUtf8) {
  // The note's original path is given in Shift_JIS bytes; FindLeftovers must report it converted
  // to UTF-8.
  Leave(1, EncodeEditData(NumberedMotion(1)), "/motions/\x95\xE0\x82\xAD.KZI");
  const auto found = FindLeftovers(Folder());
  ASSERT_THAT(found, SizeIs(1));
  EXPECT_EQ(found[0].originalPath, "/motions/歩く.KZI");
}

TEST_F(RecoveryTest, DiscardRemovesThePickedOneAndEscKeepsTheRestForTheNextStart) {
  const std::string motion = EncodeEditData(NumberedMotion(1));
  // The two leftovers differ only in saved time, which decides their order in the list.
  const std::string older = Leave(1, motion, "", "2026-01-01 12:00:00");
  const std::string newer = Leave(2, motion, "", "2026-02-01 12:00:00");
  Editor next;
  // Discarding with no other choice made removes the newer leftover, which the list shows first;
  // Cancel then closes the question and the older one stays.
  next.ui.modalCommands = {ctl::kDiscardLeftover, kIdCancel};
  next.Init();
  EXPECT_THAT(next.ui.modalTemplates, ElementsAre(CRecoveryDlg::kTemplateId));
  EXPECT_THAT(next.Listed(), ElementsAre("2026-01-01 12:00:00  無題")) << "the newer one went";
  EXPECT_FALSE(PathExists(newer));
  EXPECT_FALSE(PathExists(NoteOf(newer)));
  // Neither command restores anything, so the document stays empty and unmodified.
  EXPECT_EQ(next.window->document()->poseCount(), 0);
  EXPECT_FALSE(next.window->document()->session.IsModified());

  Editor last;
  last.ui.modalCommands = {ctl::kDiscardLeftover};  // the list empties: the question ends
  last.Init();
  EXPECT_FALSE(PathExists(older));
  EXPECT_THAT(FindLeftovers(Folder()), IsEmpty());
}

// The test holds the leftovers lock itself, so the starting editor asks no question even though a
// leftover exists.
TEST_F(RecoveryTest, WhileAnotherEditorAsksNothingIsOffered) {
  Leave(1, EncodeEditData(NumberedMotion(1)));
  const auto asking = LockLeftovers(Folder());
  ASSERT_TRUE(asking);
  Editor second;
  second.Init();
  EXPECT_THAT(second.ui.modalTemplates, IsEmpty());
}

// A motion that cannot be restored is said so, with the reason, and both of
// its files stay for another try; the question stays open.
TEST_F(RecoveryTest, AMotionThatCannotBeRestoredIsSaidSoAndItsFilesStay) {
  TempFolder elsewhere;
  const std::string good = EncodeEditData(NumberedMotion(1));
  // The file a planted link will point at, outside the recovery folder; it must come through
  // unchanged.
  const std::string target = elsewhere.Write("linked.KZI", good);
  struct Case {
    const char* what;
    std::string bytes;
    std::function<void(const std::string&)> afterwards;
    const char* reason;
  };
  const Case cases[] = {
      {"not edit data", "not edit data", nullptr, "編集データではありません"},
      {"more poses than MAX_POSE", EncodeEditData(NumberedMotion(181)), nullptr,
       "ポーズが180個より多いです（設定 MAX_POSE）"},
      {"too large", good + std::string(kMaxEditDataBytes, '\0'), nullptr,
       "ファイルが16 MiBより大きいです"},
      {"a link", good,
       [&](const std::string& path) {
         fs::remove(path);
         fs::create_symlink(target, path);
       },
       "ファイルを読み込めません"},
      {"another user's", good,
       [](const std::string& path) { ASSERT_EQ(::chown(path.c_str(), 4242, 4242), 0); },
       "ファイルが他のユーザーのものです"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Giving the file to another user needs root, so without it this case is skipped.
    if (std::string(c.what) == "another user's" && ::geteuid() != 0) continue;  // needs chown
    const std::string left = Leave(1, c.bytes);
    if (c.afterwards) c.afterwards(left);
    Editor next;
    // OK attempts the restore, which fails and shows the message; the question stays open, so
    // Cancel is needed to close it.
    next.ui.modalCommands = {kIdOk, kIdCancel};
    next.Init();
    ASSERT_THAT(next.ui.shownIds(), ElementsAre(kMsgLeftoverNotRestored));
    EXPECT_EQ(next.ui.shown[0].args[0], "無題");
    EXPECT_EQ(next.ui.shown[0].args[1], c.reason);
    // The message names the motion, gives the reason, and then gives the leftover's own path.
    EXPECT_EQ(next.ui.shown[0].args[2], left);
    EXPECT_EQ(next.window->document()->poseCount(), 0);
    EXPECT_FALSE(next.window->document()->session.IsModified());
    // symlink_status lets a planted link count as existing without following it.
    EXPECT_TRUE(fs::exists(fs::symlink_status(left)));
    EXPECT_TRUE(fs::exists(NoteOf(left)));
    // Removes both files so that the next case can leave its motion under number 1 again.
    fs::remove(left);
    fs::remove(NoteOf(left));
  }
  EXPECT_EQ(elsewhere.Read("linked.KZI"), good);
}

// A path CP932 cannot hold is named whole by the list and the message, not
// with '?' for its umlaut and emoji.
TEST_F(RecoveryTest, ThePathOfAMotionWithCharactersBeyondShiftJisShowsWhole) {
  const std::string original = "/home/u/Müller/ダンス🎵.KZI";
  // The bytes are not edit data, so OK fails and the message below is shown too.
  Leave(1, "not edit data", original);
  Editor next;
  next.ui.modalCommands = {kIdOk, kIdCancel};
  next.Init();
  EXPECT_THAT(next.Listed(), ElementsAre("2026-01-01 12:00:00  ダンス🎵.KZI  (/home/u/Müller/)"));
  ASSERT_THAT(next.ui.shownIds(), ElementsAre(kMsgLeftoverNotRestored));
  // The message's first argument is the original path whole, umlaut and emoji included.
  EXPECT_EQ(next.ui.shown[0].args[0], original);
}

// What the editor did not make stays: a link or another user's file in place
// of a motion, a note that is a link or not of the editor's form.
TEST_F(RecoveryTest, DiscardingAllRemovesOnlyWhatTheEditorMade) {
  TempFolder elsewhere;
  const std::string good = EncodeEditData(NumberedMotion(1));
  const std::string target = elsewhere.Write("mine.KZI", good);
  // A note outside the folder, later linked in place of recovery-4's note; its text must not
  // change.
  const std::string note = elsewhere.Write("note.txt", "original=\nsaved=2026-01-01 12:00:00\n");

  const std::string made = Leave(1, good);
  const std::string linkedMotion = Leave(2, good);
  fs::remove(linkedMotion);
  fs::create_symlink(target, linkedMotion);
  const std::string strangeNote = Leave(3, good);
  // Overwrites recovery-3's note with a saved value and an extra key that the editor never writes,
  // so the note is not of its form.
  state.Write("KZMotion/recovery-3.txt", "original=\nsaved=now\nmore=1\n");
  const std::string linkedNote = Leave(4, good);
  fs::remove(NoteOf(linkedNote));
  fs::create_symlink(note, NoteOf(linkedNote));
  const std::string othersMotion = Leave(5, good);
  // Ownership can be handed to another user only as root; otherwise recovery-5 remains an ordinary
  // leftover.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(othersMotion.c_str(), 4242, 4242), 0);
  }

  Editor next;
  next.ui.modalCommands = {ctl::kDiscardAllLeftovers};
  // Answers Yes to the confirmation that discarding all raises.
  next.ui.answers.push_back(Button::kYes);
  next.Init();
  ASSERT_THAT(next.ui.shownIds(), ElementsAre(kMsgDiscardAllLeftovers));
  EXPECT_EQ(next.ui.shown[0].args[0], "3") << "recovery-1, -2 and -5";
  EXPECT_FALSE(PathExists(made));
  // Recovery-2's note is removed, but the link standing in for its motion is left alone.
  EXPECT_FALSE(PathExists(NoteOf(linkedMotion)));
  EXPECT_TRUE(fs::is_symlink(linkedMotion));
  EXPECT_TRUE(PathExists(strangeNote));
  EXPECT_TRUE(PathExists(NoteOf(strangeNote)));
  EXPECT_TRUE(fs::is_symlink(NoteOf(linkedNote)));
  EXPECT_TRUE(PathExists(linkedNote));
  // The motion stays only when it really belongs to another user; its note is removed either way.
  EXPECT_EQ(PathExists(othersMotion), root);
  EXPECT_FALSE(PathExists(NoteOf(othersMotion)));
  EXPECT_EQ(elsewhere.Read("mine.KZI"), good);
  EXPECT_EQ(elsewhere.Read("note.txt"), "original=\nsaved=2026-01-01 12:00:00\n");
}

TEST_F(RecoveryTest, ThreeThousandLeftoversMakeOneQuestionAndHoldNoFileOpen) {
  const std::string motion = EncodeEditData(NumberedMotion(1));
  for (int number = 1; number <= 3000; ++number) {
    // The saved time is built from the number as hours, minutes and seconds: 3000 gives 00:50:00,
    // the newest, and 1 gives 00:00:01.
    char savedAt[32];
    std::snprintf(savedAt, sizeof savedAt, "2026-01-01 %02d:%02d:%02d", number / 3600,
                  number / 60 % 60, number % 60);
    Leave(number, motion, "/motions/" + std::to_string(number) + ".KZI", savedAt);
  }
  Editor next;
  // The count is taken before Init; the scripted step records a second count while the question is
  // open, then chooses to discard all.
  const int before = OpenFiles();
  int during = 0;
  next.ui.modalSteps.push_back(
      {[&](ScriptedControls&) { during = OpenFiles(); }, ctl::kDiscardAllLeftovers});
  next.ui.answers.push_back(Button::kYes);
  next.Init();
  EXPECT_THAT(next.ui.modalTemplates, ElementsAre(CRecoveryDlg::kTemplateId));
  ASSERT_THAT(next.Listed(), SizeIs(CRecoveryDlg::kMostListed));
  EXPECT_EQ(next.Listed()[0], "2026-01-01 00:50:00  3000.KZI  (/motions/)") << "newest first";
  // The list shows only its first entries, and the label counts the rest: 3000 leftovers less
  // those listed leaves 2980.
  EXPECT_EQ(next.ui.modalControls.Text(ctl::kMoreLeftovers), "ほかに古いものが2980件あります");
  // At most one more descriptor may be open while the question is shown, and none once it has
  // closed.
  EXPECT_LE(during, before + 1) << "the question holds one lock at most";
  EXPECT_EQ(OpenFiles(), before);
  ASSERT_THAT(next.ui.shownIds(), ElementsAre(kMsgDiscardAllLeftovers));
  EXPECT_EQ(next.ui.shown[0].args[0], "3000");
  // Every motion and note of the three thousand is gone, since each was the editor's own.
  EXPECT_EQ(RecoveryNamesLeft(), 0);
}

// A note is read only as far as a note of the editor's reaches: a 30 MB one
// is none of its own, and a long path is shown cut short.
TEST_F(RecoveryTest, ANoteIsReadWithinABoundAndShownCutShort) {
  const std::string motion = EncodeEditData(NumberedMotion(1));
  // A note holding a 30 MiB path (30 << 20 bytes) is too large to be one of the editor's, so that
  // leftover is neither listed nor removed.
  const std::string huge = Leave(1, motion, std::string(30u << 20, 'a'));
  // The 3000-character folder name must be cut short in the listed entry, while the file's name
  // still shows.
  Leave(2, motion, "/" + std::string(3000, 'b') + "/walk.KZI");
  Editor next;
  // Cancel closes the question without touching either leftover.
  next.ui.modalCommands = {kIdCancel};
  next.Init();
  ASSERT_THAT(next.Listed(), SizeIs(1));
  EXPECT_LT(next.Listed()[0].size(), 400u);
  EXPECT_THAT(next.Listed()[0], HasSubstr("walk.KZI"));
  EXPECT_TRUE(PathExists(huge));
  EXPECT_TRUE(PathExists(NoteOf(huge)));
}

}  // namespace
}  // namespace kz::testing
