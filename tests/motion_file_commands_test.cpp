// Loading a motion file without showing it, and what the tool checks in
// place of the window's editor.
#include "commands/motion_file_commands.h"

#include <gmock/gmock.h>

#include "fakes/editor_fixture.h"
#include "formats/edit_data.h"
#include "model/settings.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MotionFileTest : public EditorFixture {};

// A path counts as a program only when it ends in .KM4 in any letter case. ".KM4" alone qualifies,
// while "a.KM4.KZI" and a bare "KM4" do not.
TEST_F(MotionFileTest, ProgramsAreNamedByTheirExtensionInAnyCase) {
  for (const char* path : {"a.KM4", "a.km4", "/x/y.Km4", ".KM4"})
    EXPECT_TRUE(IsProgramTextPath(path)) << path;
  for (const char* path : {"a.KZI", "a.KM4.KZI", "KM4", "a.KM", ""})
    EXPECT_FALSE(IsProgramTextPath(path)) << path;
}

// Loading replaces the session's motion, sets the current pose to 0, records the file in the
// session and under DATA/PATH in the settings, and clears the modified mark. The tabs stay as they
// were. Opening the same file then rebuilds the tabs.
TEST_F(MotionFileTest, LoadingReadsTheMotionWithoutShowingIt) {
  StartWithPoses(3);
  Motion saved = document->session.motion();
  saved.poses.resize(2);
  saved.loopCount = 4;
  const std::string path = folder.Write("walk.KZI", EncodeEditData(saved));
  // Marked unsaved first, so the load's clearing of the modified mark can be seen.
  MarkUnsaved(*document);
  const std::vector<std::string> tabsBefore = Tabs();

  ASSERT_TRUE(LoadMotionFile(*document, editor, path));
  EXPECT_EQ(document->session.motion(), saved);
  EXPECT_EQ(document->session.currentPose(), 0);
  EXPECT_EQ(document->session.file(), path);
  EXPECT_EQ(Settings(SettingsPath()).ReadText("DATA", "PATH", "", 260), path);
  EXPECT_FALSE(document->session.IsModified());
  EXPECT_EQ(Tabs(), tabsBefore) << "the tabs still show the motion before";

  // Opening shows it.
  ASSERT_TRUE(OpenMotionFile(*document, editor, path));
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ1", "ポーズ2"));
  EXPECT_FALSE(document->session.IsModified());
}

// An empty motion loads with current pose -1. backAndForth is reset to false, while the loop count
// of 3 is kept. Opening the same file gives the same state and no tabs.
TEST_F(MotionFileTest, AnEmptyMotionLoadsAsAnEmptyEditorHasIt) {
  StartWithPoses(2);
  Motion empty;
  empty.backAndForth = true;
  empty.loopCount = 3;
  const std::string path = folder.Write("empty.KZI", EncodeEditData(empty));
  ASSERT_TRUE(LoadMotionFile(*document, editor, path));
  EXPECT_EQ(document->poseCount(), 0);
  EXPECT_EQ(document->session.currentPose(), -1);
  EXPECT_FALSE(document->session.motion().backAndForth);
  EXPECT_EQ(document->session.motion().loopCount, 3);

  // Opening it leaves the document the same.
  StartWithPoses(2);
  ASSERT_TRUE(OpenMotionFile(*document, editor, path));
  EXPECT_EQ(document->session.currentPose(), -1);
  EXPECT_FALSE(document->session.motion().backAndForth);
  EXPECT_EQ(document->session.motion().loopCount, 3);
  EXPECT_THAT(Tabs(), IsEmpty());
}

// An unreadable file shows the edit-data box and leaves the pose count and file name untouched.
TEST_F(MotionFileTest, AFileNotReadLeavesTheDocument) {
  StartWithPoses(2);
  ArrangeMotion(*document).file() = "mine.KZI";
  EXPECT_FALSE(LoadMotionFile(*document, editor, folder.Write("bad.KZI", "kazi")));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgEditDataWrong));
  EXPECT_EQ(document->poseCount(), 2);
  EXPECT_EQ(document->session.file(), "mine.KZI");
}

// What committing the editor refuses when the current pose is shown: its
// travel time under 20 with the speed check on, or an empty travel time
// when there is no pose.
TEST_F(MotionFileTest, TheTravelTimeIsCheckedAsTheEditorChecksIt) {
  // With the speed check on, 20 is accepted, 19 and -3 are refused, and no pose at all is refused.
  // With it off, every case passes.
  const struct {
    bool speedCheck;
    int poses;
    int travelTime;
    bool accepted;
  } cases[] = {
      {true, 1, 20, true}, {true, 1, 19, false}, {true, 1, -3, false}, {true, 0, 60, false},
      {false, 1, 1, true}, {false, 1, -3, true}, {false, 0, 60, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.speedCheck << " " << c.poses << " " << c.travelTime);
    StartWithPoses(2);
    document->speedCheck = c.speedCheck;
    // The poses are cut to the case's count, and the shown pose is 0 or, with none, -1, before the
    // travel time is written.
    ArrangeMotion(*document).motion().poses.resize(static_cast<std::size_t>(c.poses));
    ArrangeMotion(*document).shown() = c.poses > 0 ? 0 : -1;
    if (c.poses > 0) ArrangeMotion(*document).motion().poses[0].travelTime = c.travelTime;
    ui.shown.clear();
    EXPECT_EQ(TravelTimeAccepted(*document, ui), c.accepted);
    EXPECT_EQ(ui.shownIds(),
              c.accepted ? std::vector<int>{} : std::vector<int>{kMsgTravelTimeTooShort});

    // The window's commit with the pose shown gives the same answer.
    if (c.poses > 0) {
      // The editor is made to show the same state, so CommitEditor judges what TravelTimeAccepted
      // judged.
      ShowPose(*document, ui);
    } else {
      ClearEditor(ui);
    }
    ui.shown.clear();
    EXPECT_EQ(CommitEditor(*document, editor), c.accepted);
    EXPECT_EQ(ui.shownIds(),
              c.accepted ? std::vector<int>{} : std::vector<int>{kMsgTravelTimeTooShort});
  }
}

}  // namespace
}  // namespace kz::testing
