// The editing session: every edit checked once, one undo step each, a refused
// edit changing nothing, and unsaved edits derived from what the file holds.
#include "model/edit_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/messages.h"

namespace kz {
namespace {

// The pose capacity passed to AddPose and InsertPoses, large enough for these tests; the
// full-motion test passes 2 instead.
constexpr int kRoom = 180;

// Servo k of pose i is 100 * i + k, so pose 1 has servo 1 at 101.
Pose Numbered(int i) {
  Pose pose;
  pose.travelTime = 60;
  pose.holdTime = 30;
  pose.label = "P" + std::to_string(i);
  for (std::size_t k = 0; k < pose.servo.size(); ++k)
    pose.servo[k] = static_cast<std::int16_t>(100 * i + static_cast<int>(k));
  return pose;
}

// A session on a saved motion of `count` poses P1.., the first shown, no step.
EditSession SavedSession(int count, std::string file = "walk.KZI") {
  Motion motion;
  for (int i = 1; i <= count; ++i) motion.poses.push_back(Numbered(i));
  EditSession session;
  // kSaved marks the motion as what the file holds. ResetHistory then empties the undo history, so
  // tests start with no step.
  session.PutMotion(std::move(motion), 0, std::move(file), FileMark::kSaved);
  session.ResetHistory();
  return session;
}

std::vector<std::string> Labels(const EditSession& session) {
  std::vector<std::string> labels;
  for (const Pose& pose : session.motion().poses) labels.push_back(pose.label);
  return labels;
}

TEST(EditSession, NumbersOfThePoseAreTakenWithinTheirRangesOrAsHeld) {
  const struct {
    const char* what;
    PoseNumber number;
    bool speedCheck;
    int value;
    bool taken;
  } cases[] = {
      {"servo at the upper end", {PoseNumber::kServo, 19}, true, 1500, true},
      {"servo past it", {PoseNumber::kServo, 19}, true, 1501, false},
      {"servo at the lower end", {PoseNumber::kServo, 0}, true, -1500, true},
      {"travel below the checked least", {PoseNumber::kTravelTime}, true, 19, false},
      {"travel of 1 unchecked", {PoseNumber::kTravelTime}, false, 1, true},
      {"travel of 0", {PoseNumber::kTravelTime}, false, 0, false},
      {"travel past 1000", {PoseNumber::kTravelTime}, true, 1001, false},
      {"hold of 0", {PoseNumber::kHoldTime}, true, 0, true},
      {"hold past 3000", {PoseNumber::kHoldTime}, true, 3001, false},
      {"start time at its end", {PoseNumber::kStartTime}, true, 32767, true},
      {"negative start time", {PoseNumber::kStartTime}, true, -1, false},
  };
  for (const auto& c : cases) {
    EditSession session = SavedSession(1);
    const Motion before = session.motion();
    const EditResult result = session.SetPoseNumber(c.number, c.value, c.speedCheck);
    // An empty result means the value was taken; a refusal carries a message.
    EXPECT_EQ(!result.has_value(), c.taken) << c.what;
    EXPECT_EQ(session.IsModified(), c.taken) << c.what;
    // A taken value leaves exactly one undo step; a refusal leaves none.
    EXPECT_EQ(session.history().CanUndo(), c.taken) << c.what << ": one step when taken";
    if (result) {
      EXPECT_EQ(result->messageId, kMsgValueOutOfRange) << c.what;
      EXPECT_EQ(session.motion(), before) << c.what << ": a refusal changes nothing";
    }
  }
}

TEST(EditSession, AValueReadFromAFileStaysUntilRetyped) {
  Motion motion;
  Pose pose = Numbered(1);
  pose.servo[4] = 2000;
  motion.poses.push_back(pose);
  EditSession session;
  session.PutMotion(motion, 0, "old.KZI", FileMark::kSaved);
  // Setting the out-of-range value the file already holds is accepted and changes nothing. One
  // more, 2001, is refused with the servo range -1500 to 1500 as arguments.
  EXPECT_FALSE(session.SetPoseNumber({PoseNumber::kServo, 4}, 2000, true));
  EXPECT_FALSE(session.IsModified());
  const EditResult refused = session.SetPoseNumber({PoseNumber::kServo, 4}, 2001, true);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->args[1], "-1500");
  EXPECT_EQ(refused->args[2], "1500");
}

TEST(EditSession, TheLoopCountAndBackAndForthAreEditsOfTheMotion) {
  EditSession session = SavedSession(2);
  // 11 and 0 are both refused, 10 is taken; the two refusals leave the motion unsaved-free.
  EXPECT_TRUE(session.SetLoopCount(11));
  EXPECT_TRUE(session.SetLoopCount(0));
  EXPECT_FALSE(session.IsModified());
  EXPECT_FALSE(session.SetLoopCount(10));
  session.SetBackAndForth(true);
  EXPECT_EQ(session.motion().loopCount, 10);
  EXPECT_TRUE(session.motion().backAndForth);
  EXPECT_EQ(session.history().UndoName(), "反復動作");
  // Two undos undo the back-and-forth and the loop count, which brings the motion back to what the
  // file holds.
  ASSERT_TRUE(session.Undo());
  ASSERT_TRUE(session.Undo());
  EXPECT_FALSE(session.IsModified()) << "undone back to what the file holds";
}

TEST(EditSession, EditingBackToTheFilesValueLeavesNothingUnsaved) {
  EditSession session = SavedSession(1);
  ASSERT_FALSE(session.SetPoseNumber({PoseNumber::kHoldTime}, 90, true));
  EXPECT_TRUE(session.IsModified());
  ASSERT_FALSE(session.SetPoseNumber({PoseNumber::kHoldTime}, 30, true));
  // IsModified compares the motion with the file's, so going back to 30 reports nothing unsaved
  // although both edits are steps.
  EXPECT_FALSE(session.IsModified()) << "derived from the motion, not from the edits made";
  EXPECT_EQ(session.history().stepCount(), 2u);
}

TEST(EditSession, PosesAreAddedDeletedSwappedAndPastedAroundTheOneShown) {
  EditSession session = SavedSession(3);
  ASSERT_TRUE(session.SelectPose(1));
  EXPECT_FALSE(session.history().CanUndo()) << "showing a pose is no edit";
  // Index 3 is past the three poses, so it is refused and pose 1 stays shown.
  EXPECT_FALSE(session.SelectPose(3));
  EXPECT_EQ(session.currentPose(), 1);

  // Adds after the shown pose a copy of it with the new label, then shows the copy.
  ASSERT_FALSE(session.AddPose("P2-1", kRoom));
  EXPECT_EQ(Labels(session), (std::vector<std::string>{"P1", "P2", "P2-1", "P3"}));
  EXPECT_EQ(session.currentPose(), 2);
  EXPECT_EQ(session.current().servo, session.pose(1).servo) << "a copy";

  // The shown pose trades places with the one before it and stays shown, moving from index 2 to 1.
  session.SwapWithPrevious();
  EXPECT_EQ(Labels(session), (std::vector<std::string>{"P1", "P2-1", "P2", "P3"}));
  EXPECT_EQ(session.currentPose(), 1);

  // The pasted poses go after the shown one, and the first of them is shown.
  ASSERT_FALSE(session.InsertPoses({Numbered(8), Numbered(9)}, kRoom));
  EXPECT_EQ(Labels(session), (std::vector<std::string>{"P1", "P2-1", "P8", "P9", "P2", "P3"}));
  EXPECT_EQ(session.currentPose(), 2) << "the first pasted is shown";

  // After a delete the pose that took its place is shown, so the index stays 2.
  session.DeletePose();
  EXPECT_EQ(Labels(session), (std::vector<std::string>{"P1", "P2-1", "P9", "P2", "P3"}));
  EXPECT_EQ(session.currentPose(), 2);
  ASSERT_TRUE(session.SelectPose(4));
  session.DeletePose();
  EXPECT_EQ(session.currentPose(), 3) << "the last deleted: the one before it shown";

  EXPECT_EQ(session.history().UndoName(), "ポーズ削除");
  // The add, swap, paste and two deletes make five steps; selecting a pose adds none.
  EXPECT_EQ(session.history().stepCount(), 5u) << "one step per edit";
}

TEST(EditSession, AFullMotionRefusesMorePosesAndChangesNothing) {
  EditSession session = SavedSession(2);
  // A capacity of 2 with two poses present refuses both an add and a paste with kMsgPoseListFull,
  // and records no step.
  const EditResult added = session.AddPose("P3", 2);
  ASSERT_TRUE(added);
  EXPECT_EQ(added->messageId, kMsgPoseListFull);
  const EditResult pasted = session.InsertPoses({Numbered(3)}, 2);
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->messageId, kMsgPoseListFull);
  EXPECT_EQ(session.poseCount(), 2);
  EXPECT_FALSE(session.IsModified());
  EXPECT_FALSE(session.history().CanUndo());
}

TEST(EditSession, DeletingTheOnlyPoseLeavesAnEmptyMotionThatNeedsNoSave) {
  EditSession session = SavedSession(1);
  session.SetBackAndForth(true);
  session.DeletePose();
  EXPECT_EQ(session.poseCount(), 0);
  EXPECT_EQ(session.currentPose(), -1);
  // Back-and-forth is cleared along with the last pose.
  EXPECT_FALSE(session.motion().backAndForth) << "an empty motion has no back-and-forth";
  // The empty motion needs no save, and undoing brings back the pose, shown at index 0.
  EXPECT_FALSE(session.IsModified());
  ASSERT_TRUE(session.Undo());
  EXPECT_EQ(session.poseCount(), 1);
  EXPECT_EQ(session.currentPose(), 0);
  // Pose edits without a pose change nothing.
  EditSession empty;
  empty.SetServos({});
  empty.SetMouthLit(true);
  empty.SetStartSynchronised(true);
  empty.DeletePose();
  empty.SwapWithPrevious();
  EXPECT_FALSE(empty.AddPose("P1", kRoom));
  EXPECT_FALSE(empty.SetPoseNumber({PoseNumber::kServo, 0}, 5, true));
  EXPECT_FALSE(empty.history().CanUndo());
}

TEST(EditSession, ServosLedsAndFlagsOfTheCurrentPose) {
  EditSession session = SavedSession(2);
  ServoValues values{};
  values[0] = 1500;
  // Only the out-of-range servo is refused; the others in the same call are taken.
  values[1] = 1501;  // refused alone
  values[2] = -7;
  session.SetServos(values);
  EXPECT_EQ(session.current().servo[0], 1500);
  EXPECT_EQ(session.current().servo[1], 101) << "kept";
  EXPECT_EQ(session.current().servo[2], -7);

  session.SetStartSynchronised(true);
  EXPECT_NE(session.current().flags & kStartSynchronised, 0u);
  session.SetMouthLit(true);
  EXPECT_EQ(session.current().mouth, 255);
  Pose pose = session.current();
  pose.leftEye = 7 << 16;
  session.ReplaceCurrentPose(pose);
  EXPECT_EQ(session.current().leftEye, 7u << 16);
  EXPECT_EQ(session.pose(1), Numbered(2)) << "only the current pose changes";
  // The servos, synchronised start, lit mouth and replaced pose are one step each.
  EXPECT_EQ(session.history().stepCount(), 4u);
}

// Edits inside a StepScope become one step under its name; a nested scope merges into the outer
// one, and the step is recorded on Close.
TEST(EditSession, AStepScopeMakesOneStepNamedByItsCommand) {
  EditSession session = SavedSession(2);
  {
    EditSession::StepScope step(session, "Capture");
    session.SetServos({});
    {
      EditSession::StepScope inner(session, "inner");
      session.SetMouthLit(true);
    }
    EXPECT_FALSE(session.history().CanUndo()) << "recorded when the outer scope ends";
    // Close records the step and returns true because the motion changed.
    EXPECT_TRUE(step.Close());
  }
  EXPECT_EQ(session.history().stepCount(), 1u);
  EXPECT_EQ(session.history().UndoName(), "Capture");
  {
    EditSession::StepScope step(session, "Nothing");
    // A scope that changed nothing records no step and returns false from Close.
    EXPECT_FALSE(step.Close()) << "a scope without a change records nothing";
  }
  ASSERT_TRUE(session.Undo());
  // The single undo restores both the servos and the mouth.
  EXPECT_EQ(session.motion(), SavedSession(2).motion());
}

TEST(EditSession, WhatTheFileHoldsFollowsOpensSavesAndRestores) {
  EditSession session = SavedSession(1, "a.KZI");
  Motion read = session.motion();
  read.poses.push_back(Numbered(2));

  session.PutMotion(read, 5, "b.KZI", FileMark::kSaved);
  EXPECT_FALSE(session.IsModified());
  EXPECT_EQ(session.file(), "b.KZI");
  // Index 5 is past the two poses, so the last one, index 1, is shown.
  EXPECT_EQ(session.currentPose(), 1) << "clamped to the poses there are";

  // kUnsaved marks the motion as differing from the file even when it was just put.
  session.PutMotion(read, 0, "c.KZI", FileMark::kUnsaved);
  EXPECT_TRUE(session.IsModified()) << "corrected on reading, or restored: not what the file holds";
  session.MarkSaved("c.KZI");
  EXPECT_FALSE(session.IsModified());

  session.SetMouthLit(true);
  // kKept keeps the state the session already had, so the lit mouth stays unsaved.
  session.PutMotion(session.motion(), 0, "c.KZI", FileMark::kKept);
  EXPECT_TRUE(session.IsModified()) << "another reading keeps the unsaved edits";

  session.MarkSaved("d.KZI");
  EXPECT_FALSE(session.IsModified());
  EXPECT_EQ(session.file(), "d.KZI");
  ASSERT_TRUE(session.Undo());
  // Undo keeps the file name d.KZI; the motion then differs from what was saved, and Redo matches
  // it again.
  EXPECT_EQ(session.file(), "d.KZI") << "undoing never brings back the name saved over";
  EXPECT_TRUE(session.IsModified());
  ASSERT_TRUE(session.Redo());
  EXPECT_FALSE(session.IsModified());

  // An empty motion shows no pose, whatever index is given.
  session.PutMotion(Motion{}, 3, "", FileMark::kSaved);
  EXPECT_EQ(session.currentPose(), -1);
}

TEST(EditSession, StartAndEndProcessingIsOneEdit) {
  EditSession session = SavedSession(1);
  // The arguments go to start sound, end sound, start wait, end wait, torque on and torque off in
  // that order, and the call records one step.
  session.SetProcessing("a.wav", "b.wav", 1, 2, 1, 0);
  const Motion& motion = session.motion();
  EXPECT_EQ(motion.startSound, "a.wav");
  EXPECT_EQ(motion.endSound, "b.wav");
  EXPECT_EQ(motion.startWait, 1);
  EXPECT_EQ(motion.endWait, 2);
  EXPECT_EQ(motion.startTorqueOn, 1);
  EXPECT_EQ(motion.endTorqueOff, 0);
  EXPECT_EQ(session.history().stepCount(), 1u);
}

}  // namespace
}  // namespace kz
