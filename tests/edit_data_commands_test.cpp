// The open and save commands of the edit-data file through the scripted
// window: the file dialogs, the editor taken over, what is shown after
// opening, and what a refused or failed file leaves.
#include "commands/edit_data_commands.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "commands/motion_file_commands.h"
#include "fakes/edit_data_pieces.h"
#include "fakes/editor_fixture.h"
#include "formats/edit_data.h"
#include "model/settings.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class EditDataTest : public EditorFixture {
 protected:
  // Reads DATA/PATH from the settings file on disk each time, so the checks see what was stored.
  // An empty result means no path was ever saved.
  std::string DataPathSetting() const {
    return Settings(SettingsPath()).ReadText("DATA", "PATH", "", 260);
  }
  const Pose& PoseAt(int i) const {
    return document->session.motion().poses[static_cast<std::size_t>(i)];
  }
  // Queues the answer for the next file dialog. The dialogs consume their answers in the order
  // they were queued.
  void Choose(const std::string& path) { ui.fileAnswers.push_back(FileDialogAnswer{path, false}); }
};

// Sets values away from their defaults, saves and reopens them in a fresh editor, then saves
// again. The two files must match byte for byte.
TEST_F(EditDataTest, SavingAndOpeningGiveTheSameFileByteForByte) {
  WriteSettings("[SOUND]\nSTART_SOUND=voice\\303.wav\n");
  StartWithPoses(3);
  ArrangeMotion(*document).motion().endSound = "voice\\Y153.wav";
  ArrangeMotion(*document).motion().startWait = 0;
  ArrangeMotion(*document).motion().endWait = 45;
  ArrangeMotion(*document).motion().endTorqueOff = 1;
  {
    ArrangeMotion arrange(*document);
    Pose& middle = arrange.pose(1);
    middle.flags = kStartSynchronised;
    middle.startTime = 120;
    middle.reserved[2] = -5;
    middle.rightEye = 7 << 16;
    middle.label = SystemText("歩く");
  }
  // The loop count and back-and-forth come from the window's fields here. They come back after
  // reopening, so this save reads those fields.
  ui.SetText(ctl::kLoopCount, "5");
  ui.SetChecked(ctl::kBackAndForth, true);
  MarkUnsaved(*document);
  // The write-program button starts disabled; a successful save must enable it again.
  ui.Enable(ctl::kWriteProgram, false);

  const std::string saved = folder.Path("walk.KZI");
  Choose(saved);
  ASSERT_EQ(SaveEditData(*document, editor), SaveResult::kSaved);
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  const FileDialogRequest& request = ui.fileRequests[0];
  EXPECT_FALSE(request.open);
  EXPECT_TRUE(request.overwritePrompt);
  EXPECT_EQ(request.defaultExtension, "KZI");
  // The filter is held in CP932 and converted to UTF-8 for the comparison; the double bar ends it.
  EXPECT_EQ(Cp932ToUtf8(request.filter), "ﾓｰｼｮﾝﾃﾞｰﾀﾌｧｲﾙ|*.KZI||");
  EXPECT_FALSE(document->session.IsModified());
  EXPECT_EQ(document->session.file(), saved);
  EXPECT_EQ(DataPathSetting(), saved);
  EXPECT_TRUE(ui.IsEnabled(ctl::kWriteProgram));
  EXPECT_TRUE(ui.IsEnabled(ctl::kSaveEditData));

  // A fresh editor opens it and saves it again.
  Start();
  Choose(saved);
  ASSERT_TRUE(OpenEditData(*document, editor));
  // The dialog offers the saved path because the save stored it as DATA/PATH.
  EXPECT_EQ(ui.fileRequests.back().initialName, saved) << "DATA/PATH is offered";
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ1", "歩く", "ポーズ3"));
  EXPECT_EQ(document->session.currentPose(), 0);
  EXPECT_EQ(ui.SelectedTab(ctl::kPoseTabs), 0);
  EXPECT_EQ(ui.ReadNumber(ctl::ServoField(1)), 1) << "the first pose is shown";
  EXPECT_EQ(ui.ReadNumber(ctl::kLoopCount), 5);
  EXPECT_TRUE(ui.IsChecked(ctl::kBackAndForth));
  EXPECT_TRUE(ui.IsEnabled(ctl::kDeletePose));
  EXPECT_EQ(document->session.motion().endSound, "voice\\Y153.wav");
  EXPECT_EQ(document->session.motion().endWait, 45);
  EXPECT_EQ(document->session.motion().startTorqueOn, 0);
  EXPECT_EQ(document->session.motion().endTorqueOff, 1);
  EXPECT_EQ(PoseAt(1).startTime, 120);
  EXPECT_EQ(PoseAt(1).reserved[2], -5);
  EXPECT_FALSE(document->session.IsModified());
  EXPECT_EQ(document->session.file(), saved);

  Choose(folder.Path("again.KZI"));
  ASSERT_EQ(SaveEditData(*document, editor), SaveResult::kSaved);
  EXPECT_EQ(folder.Read("again.KZI"), folder.Read("walk.KZI"));
}

TEST_F(EditDataTest, ReadingShowsTheLoopSettingsOfTheFile) {
  StartWithPoses(1);
  // Built from a header and two records; the test expects a loop count of 2 and a ticked
  // back-and-forth from it.
  const std::string file = Header(1, 0x5, 2) + Record(0x10, 50, 0) + Record(0x10, 50, 2);
  // The reader takes them into the motion; opening the file shows them.
  ASSERT_TRUE(OpenMotionFile(*document, editor, folder.Write("old.KZI", file)));
  // The motion must equal a direct decode of the same bytes with the document's maxPose.
  EXPECT_EQ(document->session.motion(), DecodeEditData(file, document->maxPose));
  EXPECT_EQ(ui.ReadNumber(ctl::kLoopCount), 2);
  EXPECT_TRUE(ui.IsChecked(ctl::kBackAndForth));
  EXPECT_THAT(ui.shown, IsEmpty());
}

TEST_F(EditDataTest, AFileThatIsNotWholeIsRefusedAndTheDocumentKept) {
  // Each case starts a fresh editor. A refused file must leave the poses, labels, sound, window
  // fields and saved state as they were.
  for (const auto& c : NotWholeFiles()) {
    WriteSettings("[POSE]\nMAX_POSE=2\n");
    StartWithPoses(2);
    ArrangeMotion(*document).motion().startSound = "keep.wav";
    ui.SetText(ctl::kLoopCount, "7");
    ui.SetChecked(ctl::kBackAndForth, true);
    MarkAsSaved(*document);
    // ReadEditData takes the path directly, so no file dialog takes part.
    EXPECT_FALSE(ReadEditData(*document, editor, folder.Write("bad.KZI", c.file))) << c.what;
    EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgEditDataWrong)) << c.what;
    EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
    EXPECT_EQ(document->poseCount(), 2) << c.what;
    EXPECT_EQ(LabelOf(1), "ポーズ2") << c.what;
    EXPECT_EQ(document->session.motion().startSound, "keep.wav") << c.what;
    EXPECT_EQ(ui.Text(ctl::kLoopCount), "7") << c.what;
    EXPECT_TRUE(ui.IsChecked(ctl::kBackAndForth)) << c.what;
    EXPECT_FALSE(document->session.IsModified()) << c.what;
    // Cleared so the next case's message check sees only its own box.
    ui.shown.clear();
  }
}

TEST_F(EditDataTest, AnUnreadableFileShowsMessage131) {
  StartWithPoses(1);
  EXPECT_FALSE(ReadEditData(*document, editor, folder.Path("missing.KZI")));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgEditDataReadFailed));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
  EXPECT_EQ(document->poseCount(), 1);
}

// The extension is lower-case ".km4", yet the program reader is still chosen. The program names
// one block "step", stores a pose array at 0x0a00 and a travel time of 40 at 0x0b00.
TEST_F(EditDataTest, OpeningAProgramInAnyCaseUsesTheProgramReader) {
  WriteSettings("[DATA]\nPATH=/old/place.KZI\n");
  StartWithPoses(2);
  StandardValues values{};
  // The standard value of servo 0 enters what its field shows, which is 105.
  values[0] = 100;
  document->standardValues = values;
  const std::string program =
      "<medit>\r\n\t<block name=\"step\" type=\"0\"/>\r\n</medit>\r\n"
      "<mem_w size=\"2\" adr=\"0x0a00\">\r\n"
      "\t0x0000,0x0064,0x0005,0x0064,\r\n\t0x0000,0x0064,\r\n"
      "\t0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,"
      "0x0000,0x0000,0x0000,0x0000,0x0000,0x0001,0x0000,0x0000,0x0000,0x0000,0x0000,0x0000,"
      "0x0000,\r\n"
      "</mem_w>\r\n<mem_w size=\"2\" adr=\"0x0b00\">40</mem_w>\r\n";
  const std::string path = folder.Write("walk.km4", program);
  Choose(path);
  ASSERT_TRUE(OpenEditData(*document, editor));

  const FileDialogRequest& request = ui.fileRequests[0];
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.defaultExtension, "KZI");
  // The initial name comes from the DATA/PATH written into the settings above.
  EXPECT_EQ(request.initialName, "/old/place.KZI");
  EXPECT_EQ(Cp932ToUtf8(request.filter), "モーションデータ|*.KZI|プログラム(KM4)|*.KM4||");
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_THAT(Tabs(), ElementsAre("step"));
  EXPECT_EQ(ui.ReadNumber(ctl::ServoField(0)), 105);
  EXPECT_EQ(ui.ReadNumber(ctl::kTravelTime), 40);
  EXPECT_EQ(document->session.motion().poses[0].leftEye, 5u);
  EXPECT_EQ(document->session.currentPose(), 0);
  EXPECT_EQ(document->session.file(), path);
  EXPECT_EQ(DataPathSetting(), path);
  EXPECT_TRUE(ui.IsEnabled(ctl::kWriteProgram));
  EXPECT_FALSE(document->session.IsModified());
}

// A KM4 holding only a wait is no motion program. The motion, its file, DATA/PATH and the unsaved
// state must all survive.
TEST_F(EditDataTest, OpeningAFileThatIsNoProgramKeepsTheMotion) {
  StartWithPoses(2);
  document->standardValues = StandardValues{};
  ArrangeMotion(*document).file() = folder.Path("mine.KZI");
  ArrangeMotion(*document).motion().endSound = "mine.wav";
  MarkUnsaved(*document);
  const std::string path = folder.Write("EMPTY.KM4", "<wait size=\"1\" adr=\"0x0b43\"/>\r\n");
  Choose(path);
  EXPECT_FALSE(OpenEditData(*document, editor));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgNotAMotionProgram));
  EXPECT_EQ(document->poseCount(), 2);
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ1", "ポーズ2"));
  EXPECT_EQ(document->session.file(), folder.Path("mine.KZI"));
  EXPECT_EQ(DataPathSetting(), "");
  EXPECT_EQ(document->session.motion().endSound, "mine.wav");
  EXPECT_TRUE(document->session.IsModified());
}

// Cancelling returns true with no message. The file holding "kazi" is refused, and it sets neither
// the session's file nor DATA/PATH.
TEST_F(EditDataTest, OpenCancelledOrFailed) {
  StartWithPoses(2);
  ui.fileAnswers.push_back(std::nullopt);
  EXPECT_TRUE(OpenEditData(*document, editor)) << "a cancelled dialog is no failure";
  EXPECT_THAT(ui.shown, IsEmpty());

  Choose(folder.Write("bad.KZI", "kazi"));
  EXPECT_FALSE(OpenEditData(*document, editor));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgEditDataWrong));
  EXPECT_EQ(document->session.file(), "");
  EXPECT_EQ(DataPathSetting(), "");
  EXPECT_EQ(document->poseCount(), 2);
}

// The cancelled save offers the current file as initial name and keeps it.
TEST_F(EditDataTest, SaveCancelledOrRefusedByTheEditor) {
  StartWithPoses(1);
  ArrangeMotion(*document).file() = folder.Path("before.KZI");
  ui.fileAnswers.push_back(std::nullopt);
  EXPECT_EQ(SaveEditData(*document, editor), SaveResult::kCancelled);
  EXPECT_EQ(ui.fileRequests[0].initialName, folder.Path("before.KZI"));
  EXPECT_EQ(document->session.file(), folder.Path("before.KZI"));

  // A travel time of 19 is below the least the edit session accepts with the speed check. The save
  // is refused before any dialog, so fileRequests still holds only the first request.
  ui.SetText(ctl::kTravelTime, "19");
  EXPECT_EQ(SaveEditData(*document, editor), SaveResult::kFailed);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgTravelTimeTooShort));
  EXPECT_EQ(ui.fileRequests.size(), 1u) << "refused before a file is asked for";
  EXPECT_EQ(document->session.file(), folder.Path("before.KZI"));
}

// A save that does not write the file leaves the motion's file as it was: the
// title never names a file that was not written.
TEST_F(EditDataTest, ARefusedOrFailedSaveKeepsTheMotionsFile) {
  // Each case spoils one input. The save must fail with that case's message, and it must leave the
  // session's file and DATA/PATH untouched.
  const struct {
    const char* what;
    std::function<void()> spoil;
    int message;
  } cases[] = {
      {"a value that cannot be taken", [this] { ui.SetText(ctl::ServoField(3), "abc"); },
       kMsgValueOutOfRange},
      {"a loop count that cannot be taken", [this] { ui.SetText(ctl::kLoopCount, "11"); },
       kMsgValueOutOfRange},
      {"an overlong sound name",
       [this] { ArrangeMotion(*document).motion().endSound = std::string(40, 's'); },
       kMsgSoundNameTooLong},
      {"a file that cannot be written",
       [this] { std::filesystem::create_directory(folder.Path("new.KZI")); },
       kMsgEditDataWriteFailed},
  };
  // Each case restarts with one pose and a known file name, so no case sees what an earlier one
  // left.
  for (const auto& c : cases) {
    StartWithPoses(1);
    ArrangeMotion(*document).file() = folder.Path("before.KZI");
    c.spoil();
    // Cleared after the spoiling step, so only the messages of the save are compared.
    ui.shown.clear();
    ui.fileAnswers = {FileDialogAnswer{folder.Path("new.KZI"), false}};
    EXPECT_EQ(SaveEditData(*document, editor), SaveResult::kFailed) << c.what;
    EXPECT_THAT(ui.shownIds(), ElementsAre(c.message)) << c.what;
    EXPECT_EQ(document->session.file(), folder.Path("before.KZI")) << c.what;
    EXPECT_EQ(DataPathSetting(), "") << c.what;
  }
}

// A sound name may take 31 bytes. The too-long name is refused with its text and the limit, and
// the existing file and the unsaved state stay.
TEST_F(EditDataTest, ASoundNameLongerThan31BytesIsRefusedBeforeWriting) {
  StartWithPoses(1);
  const std::string target = folder.Write("keep.KZI", "previous");
  const std::string fits(31, 's');
  // 28 bytes plus ".wav" makes 32 bytes, one past the limit.
  const std::string tooLong = std::string(28, 'e') + ".wav";
  ArrangeMotion(*document).motion().startSound = fits;
  ArrangeMotion(*document).motion().endSound = tooLong;
  MarkUnsaved(*document);
  Choose(target);
  EXPECT_EQ(SaveEditData(*document, editor), SaveResult::kFailed);
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgSoundNameTooLong));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kExclamation);
  EXPECT_THAT(ui.shown[0].args, ElementsAre(tooLong, "31"));
  EXPECT_EQ(folder.Read("keep.KZI"), "previous");
  EXPECT_TRUE(document->session.IsModified());

  ArrangeMotion(*document).motion().endSound = fits;
  Choose(target);
  EXPECT_EQ(SaveEditData(*document, editor), SaveResult::kSaved);
  // The 32 bytes from offset 32 hold the start sound, as the check after the next save also shows:
  // 31 bytes and a terminating zero.
  EXPECT_EQ(folder.Read("keep.KZI").substr(32, 32), fits + '\0');

  // 31 bytes ending in the first byte of a two-byte character fit as well and
  // come back unchanged.
  const std::string halfAtTheEnd = std::string(30, 'h') + "\x83";
  // 30 bytes plus the lone byte 0x83 make 31 bytes. The name must be written and read back whole,
  // not cut back to 30.
  ArrangeMotion(*document).motion().startSound = halfAtTheEnd;
  Choose(target);
  ASSERT_EQ(SaveEditData(*document, editor), SaveResult::kSaved);
  EXPECT_EQ(folder.Read("keep.KZI").substr(32, 32), halfAtTheEnd + '\0');
  // Cleared so the equality after reading can only come from the file.
  ArrangeMotion(*document).motion().startSound.clear();
  ASSERT_TRUE(ReadEditData(*document, editor, target));
  EXPECT_EQ(document->session.motion().startSound, halfAtTheEnd);
}

// A directory stands at the chosen path, so the write fails. The directory's contents stay as they
// were, DATA/PATH stays empty and the edits stay unsaved.
TEST_F(EditDataTest, AFailedWriteShowsMessage132AndLeavesWhatWasThere) {
  StartWithPoses(1);
  MarkUnsaved(*document);
  std::filesystem::create_directory(folder.Path("taken.KZI"));
  folder.Write("taken.KZI/inside", "x");
  Choose(folder.Path("taken.KZI"));
  EXPECT_EQ(SaveEditData(*document, editor), SaveResult::kFailed);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgEditDataWriteFailed));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
  EXPECT_EQ(folder.Read("taken.KZI/inside"), "x");
  EXPECT_TRUE(document->session.IsModified());
  EXPECT_EQ(DataPathSetting(), "");
  // rfind with position 0 tests for the prefix "taken.KZI.": no file of that name may remain in
  // the folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    EXPECT_EQ(entry.path().filename().string().rfind("taken.KZI.", 0), std::string::npos)
        << "a temporary file was left behind: " << entry.path();
}

// The folder is made read-only so the save cannot write there. The existing file must still hold
// its old bytes afterwards.
TEST_F(EditDataTest, AFailedSaveNeverTruncatesThePreviousFile) {
  StartWithPoses(1);
  std::filesystem::create_directory(folder.Path("locked"));
  const std::string target = folder.Write("locked/walk.KZI", "previous motion");
  ::chmod(folder.Path("locked").c_str(), 0555);
  // When the folder stays writable anyway, as it does for root, permissions are restored and the
  // test is skipped.
  if (::access(folder.Path("locked").c_str(), W_OK) == 0) {
    ::chmod(folder.Path("locked").c_str(), 0755);
    GTEST_SKIP() << "the folder stays writable for this user (root)";
  }
  Choose(target);
  EXPECT_EQ(SaveEditData(*document, editor), SaveResult::kFailed);
  ::chmod(folder.Path("locked").c_str(), 0755);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgEditDataWriteFailed));
  EXPECT_EQ(folder.Read("locked/walk.KZI"), "previous motion");
}

// SaveEditDataTo gets the path directly, so no dialog is opened. It writes the motion as held, and
// the window's loop count of 9 and servo value of -100 are ignored.
TEST_F(EditDataTest, SavingToAPathTakesTheMotionAsItStands) {
  StartWithPoses(2);
  ArrangeMotion(*document).motion().loopCount = 3;
  MarkUnsaved(*document);
  // The window's fields are not read: the motion holds what is saved.
  ui.SetText(ctl::kLoopCount, "9");
  ui.SetText(ctl::ServoField(0), "-100");
  const std::string target = folder.Path("to.KZI");
  ASSERT_EQ(SaveEditDataTo(*document, ui, target), SaveResult::kSaved);
  EXPECT_EQ(folder.Read("to.KZI"), EncodeEditData(document->session.motion()));
  // Decoding the written bytes with room for 180 poses gives back the loop count of 3.
  EXPECT_EQ(DecodeEditData(folder.Read("to.KZI"), 180)->loopCount, 3);
  EXPECT_EQ(PoseAt(0).servo[0], 0);
  EXPECT_EQ(document->session.file(), target);
  EXPECT_EQ(DataPathSetting(), target);
  EXPECT_FALSE(document->session.IsModified());
  EXPECT_THAT(ui.fileRequests, IsEmpty());
  EXPECT_THAT(ui.shown, IsEmpty());
}

}  // namespace
}  // namespace kz::testing
