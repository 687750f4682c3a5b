// Adding, deleting, swapping, the origin pose, mirroring and start-time
// synchronisation.
#include "commands/pose_editing.h"

#include <gmock/gmock.h>

#include "fakes/editor_fixture.h"
#include "model/pose_label.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PoseEditingTest : public EditorFixture {
 protected:
  // Standard value k is 10 * k.
  void GiveStandardValues() {
    // The values start zeroed and are then filled as 10 * k, so servo 19 gets 190, the value the
    // origin-pose test expects in pose 0 and field 19.
    StandardValues values{};
    for (std::size_t k = 0; k < kServoCount; ++k) values[k] = static_cast<int>(10 * k);
    document->standardValues = values;
  }
  // Reads servo field k as a number through the scripted UI; the mirroring tests rely on an empty
  // field reading 0.
  int Field(int k) const { return ui.ReadNumber(ctl::ServoField(k)); }
};

// The inserted label appends -1, or steps the last suffix after a dash, with 9 followed by A
// (ポーズ2-9 gives ポーズ2-A); a label that is only "-5" still gets -1 appended.
TEST(PoseLabel, NumberedAndInsertedLabels) {
  const struct {
    const char* from;
    const char* inserted;
  } cases[] = {
      {"ポーズ3", "ポーズ3-1"},
      {"ポーズ3-1", "ポーズ3-2"},
      {"ポーズ2-9", "ポーズ2-A"},
      {"ポーズ2-A", "ポーズ2-B"},
      {"-5", "-5-1"},
      {"x", "x-1"},
  };
  // Each label is turned into system text, derived, and turned back into UTF-8 for the comparison.
  for (const auto& c : cases)
    EXPECT_EQ(Cp932ToUtf8(InsertedPoseLabel(SystemText(c.from))), c.inserted) << c.from;
  EXPECT_EQ(Cp932ToUtf8(NumberedPoseLabel(1)), "ポーズ1");
  // 1000 keeps all four digits, so NumberedPoseLabel does not cut long numbers.
  EXPECT_EQ(Cp932ToUtf8(NumberedPoseLabel(1000)), "ポーズ1000") << "numbers are never cut";
}

TEST_F(PoseEditingTest, AddingAfterTheLastPoseNumbersTheNewPose) {
  StartWithPoses(3);
  ui.SelectTab(ctl::kPoseTabs, 2);
  ASSERT_TRUE(CommitEditor(*document, editor));
  ui.SetText(ctl::ServoField(0), "77");
  // The 77 typed after the commit is not yet in pose 2, so the first expectation below shows that
  // AddPose commits the editor before it copies the current pose.
  AddPose(*document, editor);
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ1", "ポーズ2", "ポーズ3", "ポーズ4"));
  EXPECT_EQ(document->session.currentPose(), 3);
  EXPECT_EQ(ui.SelectedTab(ctl::kPoseTabs), 3);
  EXPECT_EQ(document->session.motion().poses[2].servo[0], 77) << "the editor was committed first";
  EXPECT_EQ(document->session.motion().poses[3].servo[0], 77) << "the new pose is a copy";
  EXPECT_TRUE(document->session.IsModified());
}

// The inner block ends arrange's lifetime before AddPose runs, so the copy is made from the
// arranged first pose.
TEST_F(PoseEditingTest, AddingInsideTheMotionDerivesTheLabelAndMovesTheRestOn) {
  StartWithPoses(3);
  {
    ArrangeMotion arrange(*document);
    Pose& first = arrange.pose(0);
    // Start synchronisation and start time are set here to show that the copy drops them, while
    // the reserved byte and eye value are set to show that they are kept.
    first.flags |= kStartSynchronised;
    first.startTime = 45;
    first.reserved[4] = 9;
    first.leftEye = 3 << 16;
  }
  AddPose(*document, editor);
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ1", "ポーズ1-1", "ポーズ2", "ポーズ3"));
  const Pose& added = document->session.motion().poses[1];
  EXPECT_EQ(added.flags & kStartSynchronised, 0u) << "a copy never starts synchronised";
  EXPECT_EQ(added.startTime, 0);
  EXPECT_EQ(added.reserved[4], 9);
  EXPECT_EQ(added.leftEye, 3u << 16);
  // The shifted pose keeps its own values (100 at servo 0), which shows that the rest moved one
  // place on rather than being overwritten.
  EXPECT_EQ(document->session.motion().poses[2].servo[0], 100) << "ポーズ2 moved one place on";
  EXPECT_EQ(document->session.currentPose(), 1);
  EXPECT_TRUE(ui.IsEnabled(ctl::kSwapPose));

  // The second add copies ポーズ1-1, the current pose, so its label becomes ポーズ1-2 and it lands at
  // index 2.
  AddPose(*document, editor);
  EXPECT_EQ(LabelOf(2), "ポーズ1-2");
}

TEST_F(PoseEditingTest, AddingAtCapacityShowsMessage136) {
  // MAX_POSE=2 caps the motion at the two poses it already has, so AddPose only shows the message
  // and leaves the session unmodified.
  WriteSettings("[POSE]\nMAX_POSE=2\n");
  StartWithPoses(2);
  AddPose(*document, editor);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgPoseListFull));
  EXPECT_EQ(document->poseCount(), 2);
  EXPECT_FALSE(document->session.IsModified());
}

TEST_F(PoseEditingTest, AddingStopsWhenTheTravelTimeIsRefused) {
  StartWithPoses(1);
  // A travel time of 19 is refused when the editor is committed, and that refusal stops the add.
  ui.SetText(ctl::kTravelTime, "19");
  AddPose(*document, editor);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgTravelTimeTooShort));
  EXPECT_EQ(document->poseCount(), 1);
}

TEST_F(PoseEditingTest, PoseCommandsDoNothingWithoutAPose) {
  Start();
  AddPose(*document, editor);
  DeletePose(*document, editor);
  SwapPose(*document, editor);
  EXPECT_EQ(document->poseCount(), 0);
  EXPECT_THAT(ui.shown, IsEmpty());
}

// The motion is marked unsaved first, yet emptying it leaves the session unmodified; the commands,
// including remote send with the connection checked, are then disabled.
TEST_F(PoseEditingTest, DeletingTheOnlyPoseEmptiesTheMotion) {
  StartWithPoses(1);
  MarkUnsaved(*document);
  ui.SetChecked(ctl::kRemoteConnection, true);
  DeletePose(*document, editor);
  EXPECT_EQ(document->poseCount(), 0);
  EXPECT_EQ(document->session.currentPose(), -1);
  EXPECT_THAT(Tabs(), IsEmpty());
  EXPECT_FALSE(document->session.IsModified());
  for (int id : {ctl::kWriteProgram, ctl::kSaveEditData, ctl::kAddPose, ctl::kDeletePose,
                 ctl::kSwapPose, ctl::kMirrorLegs, ctl::kRemoteSend, ctl::kReplay})
    EXPECT_FALSE(ui.IsEnabled(id)) << id;
  EXPECT_EQ(ui.Text(ctl::ServoField(0)), "");
  EXPECT_GT(ui.at(ctl::kEyeSwatch).redraws, 0);
}

TEST_F(PoseEditingTest, DeletingMakesTheFollowingOrElseThePreviousPoseCurrent) {
  StartWithPoses(3);
  ui.SelectTab(ctl::kPoseTabs, 1);
  ASSERT_TRUE(CommitEditor(*document, editor));
  // ポーズ3 holds 200 at servo 0, so the field shows 200 after the delete and not the discarded 999.
  ui.SetText(ctl::ServoField(0), "999");  // not committed: deleting discards it
  DeletePose(*document, editor);
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ1", "ポーズ3"));
  EXPECT_EQ(document->session.currentPose(), 1);
  EXPECT_EQ(ui.Text(ctl::ServoField(0)), "200");
  EXPECT_TRUE(document->session.IsModified());

  // With no following pose left, the previous one at index 0 becomes current and its tab is
  // selected.
  DeletePose(*document, editor);  // the last one
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ1"));
  EXPECT_EQ(document->session.currentPose(), 0);
  EXPECT_EQ(ui.SelectedTab(ctl::kPoseTabs), 0);
}

TEST_F(PoseEditingTest, SwappingMovesTheCurrentPoseEarlierWithItsLabel) {
  StartWithPoses(3);
  ui.SelectTab(ctl::kPoseTabs, 1);
  ASSERT_TRUE(CommitEditor(*document, editor));
  // The typed hold time reaches the moved pose, which shows that SwapPose commits the editor
  // before it swaps.
  ui.SetText(ctl::kHoldTime, "75");
  SwapPose(*document, editor);
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ2", "ポーズ1", "ポーズ3"));
  EXPECT_EQ(document->session.currentPose(), 0);
  EXPECT_EQ(ui.SelectedTab(ctl::kPoseTabs), 0);
  EXPECT_EQ(document->session.motion().poses[0].holdTime, 75) << "committed before the swap";
  EXPECT_EQ(document->session.motion().poses[0].servo[0], 100);
  EXPECT_FALSE(ui.IsEnabled(ctl::kSwapPose));
  EXPECT_TRUE(document->session.IsModified());

  // Marking the motion saved first lets the unmodified session show that the refused swap at index
  // 0 changed nothing.
  MarkAsSaved(*document);
  SwapPose(*document, editor);  // the first cannot move
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ2", "ポーズ1", "ポーズ3"));
  EXPECT_FALSE(document->session.IsModified());
}

TEST_F(PoseEditingTest, OriginPoseWithoutPosesCreatesTheFirstPose) {
  Start();
  GiveStandardValues();
  // The scripted answers are consumed in order, one for each question shown; here Yes agrees to
  // create the first pose.
  ui.answers = {Button::kYes};
  OriginPose(*document, editor, true);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgAddOriginPose));
  ASSERT_EQ(document->poseCount(), 1);
  EXPECT_THAT(Tabs(), ElementsAre("ポーズ1"));
  EXPECT_EQ(document->session.motion().poses[0].servo[19], 190);
  EXPECT_EQ(document->session.motion().poses[0].travelTime, 60);
  EXPECT_EQ(ui.Text(ctl::ServoField(19)), "190");
  EXPECT_TRUE(ui.IsEnabled(ctl::kAddPose));
  EXPECT_TRUE(document->session.IsModified());
}

TEST_F(PoseEditingTest, OriginPoseWithPosesPutsTheStandardValuesIntoTheCurrentPose) {
  StartWithPoses(2);
  GiveStandardValues();
  // The first call gets No and the second gets Yes, so the first call must leave field 3 at its
  // old value of 3.
  ui.answers = {Button::kNo, Button::kYes};
  OriginPose(*document, editor, true);
  EXPECT_EQ(Field(3), 3) << "No leaves the editor alone";
  EXPECT_FALSE(document->session.IsModified());

  OriginPose(*document, editor, true);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgReplaceWithOriginPose, kMsgReplaceWithOriginPose));
  EXPECT_EQ(Field(3), 30);
  // The pose takes the standard value 30 at once, before any commit.
  EXPECT_EQ(document->session.motion().poses[0].servo[3], 30) << "the pose takes them at once";
  EXPECT_TRUE(document->session.IsModified());
  ASSERT_TRUE(CommitEditor(*document, editor));
  EXPECT_EQ(document->session.motion().poses[0].servo[3], 30);
}

TEST_F(PoseEditingTest, OriginPoseWithoutStandardValuesChangesNothing) {
  Start();
  // A nullopt file answer cancels the file dialog, which is opened when the third argument is
  // false.
  ui.fileAnswers.push_back(std::nullopt);
  OriginPose(*document, editor, false);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSetupNotLoaded));
  EXPECT_EQ(document->poseCount(), 0);
  EXPECT_FALSE(document->session.IsModified());
}

TEST_F(PoseEditingTest, MirroringTheLegsSwapsDeviationsWithOppositeSign) {
  StartWithPoses(1);
  GiveStandardValues();
  // Deviations: servo 0 is +50 from its standard 0, and servo 5 is -20 from its standard 50.
  ui.SetText(ctl::ServoField(0), std::to_string(0 + 50));   // right hip roll: standard + 50
  ui.SetText(ctl::ServoField(5), std::to_string(50 - 20));  // left hip roll: standard - 20
  MarkAsSaved(*document);
  MirrorServos(*document, editor, MirrorGroup::kLegs);
  // Servo 5 gets servo 0's deviation with the sign turned (50 - 50 = 0), and servo 0 gets 0 + 20 =
  // 20.
  EXPECT_EQ(Field(5), 50 - 50);
  EXPECT_EQ(Field(0), 0 + 20);
  EXPECT_TRUE(document->session.IsModified());
  EXPECT_EQ(document->session.motion().poses[0].servo[0], 20) << "the pose takes them at once";
}

TEST_F(PoseEditingTest, MirroringTheHeadReflectsTwoServosAndKeepsId15) {
  StartWithPoses(1);
  GiveStandardValues();
  ui.SetText(ctl::ServoField(11), "200");  // standard 110
  ui.SetText(ctl::ServoField(12), "100");  // standard 120
  ui.SetText(ctl::ServoField(13), "555");
  // The head servos are each reflected about their own standard rather than swapped: 2*110 - 200 =
  // 20 and 2*120 - 100 = 140.
  MirrorServos(*document, editor, MirrorGroup::kHead);
  EXPECT_EQ(Field(11), 20);
  EXPECT_EQ(Field(12), 140);
  EXPECT_EQ(Field(13), 555);
}

TEST_F(PoseEditingTest, MirroringArmsAndWaistTouchesOnlyTheirServos) {
  StartWithPoses(1);
  GiveStandardValues();
  ui.SetText(ctl::ServoField(16), "");  // an empty field reads 0
  MirrorServos(*document, editor, MirrorGroup::kArms);
  EXPECT_EQ(Field(19), 190 - (0 - 160)) << "ID21 takes ID18's deviation, sign turned";
  // Field 19 started at 19, so field 16 gets 160 - (19 - 190) = 331, the negated deviation of
  // field 19.
  EXPECT_EQ(Field(16), 160 - (19 - 190));
  EXPECT_EQ(Field(14), 140 - (17 - 170));
  MirrorServos(*document, editor, MirrorGroup::kWaist);
  // The waist servo is reflected about its own standard: 2*100 - 10 = 190.
  EXPECT_EQ(Field(10), 2 * 100 - 10);
  EXPECT_EQ(Field(9), 9) << "legs untouched";
}

TEST_F(PoseEditingTest, MirroringNeverWrapsATypedValueAndTheCommitRefusesIt) {
  StartWithPoses(1);
  GiveStandardValues();
  ui.SetText(ctl::ServoField(0), "70000");  // standard 0; 70000 - 0 wraps to 4464 in 16 bits
  MirrorServos(*document, editor, MirrorGroup::kLegs);
  // The result of 50 - 70000 is written into field 5 exactly as computed, and the commit then
  // refuses it as out of range.
  EXPECT_EQ(Field(5), 50 - 70000);
  EXPECT_FALSE(CommitEditor(*document, editor));
  EXPECT_EQ(ui.shownIds().back(), kMsgValueOutOfRange);
}

TEST_F(PoseEditingTest, StartSyncFollowsTheCheckBox) {
  Start();
  ui.SetChecked(ctl::kStartSync, false);
  ToggleStartSync(*document, ui);
  EXPECT_FALSE(ui.IsEnabled(ctl::kStartTime));
  EXPECT_FALSE(ui.IsEnabled(ctl::kStartTimeSpin));
  EXPECT_FALSE(document->session.IsModified()) << "without a pose only the fields change";

  StartWithPoses(2);
  ui.SetChecked(ctl::kStartSync, true);
  ToggleStartSync(*document, ui);
  // Only kStartSynchronised is added next to the existing kBrightnessLimit, and unchecking the box
  // clears that bit alone.
  EXPECT_EQ(document->session.motion().poses[0].flags, kBrightnessLimit | kStartSynchronised);
  EXPECT_TRUE(ui.IsEnabled(ctl::kStartTime));
  EXPECT_TRUE(document->session.IsModified());
  ui.SetChecked(ctl::kStartSync, false);
  ToggleStartSync(*document, ui);
  EXPECT_EQ(document->session.motion().poses[0].flags, kBrightnessLimit);
}

}  // namespace
}  // namespace kz::testing
