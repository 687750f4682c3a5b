// The undo history as a value: steps, their names, the bounds and the mark
// of the saved motion.
#include "model/motion_history.h"

#include <gtest/gtest.h>

#include "fakes/motion_pieces.h"

namespace kz::testing {
namespace {

// A motion of the given pose count, with current pose 0 and an optional file name.
EditState StateOf(int poses, std::string file = "") {
  return EditState{NumberedMotion(poses), 0, std::move(file)};
}

// History: reset at one pose, then records at two and three. A repeat of three records no step.
// Undo gives two, then one, then nullptr. Redo gives two. Recording four then drops the redo of
// three, so undo returns to two.
TEST(MotionHistory, StepsAreUndoneAndRedoneInOrderAndANewStepDropsTheRedoSteps) {
  MotionHistory history;
  history.Reset(StateOf(1));
  EXPECT_FALSE(history.CanUndo());
  EXPECT_TRUE(history.Record("two", StateOf(2)));
  EXPECT_TRUE(history.Record("three", StateOf(3)));
  EXPECT_FALSE(history.Record("same", StateOf(3))) << "no change, no step";
  EXPECT_EQ(history.UndoName(), "three");

  EXPECT_EQ(history.Undo()->motion, NumberedMotion(2));
  EXPECT_EQ(history.RedoName(), "three");
  EXPECT_EQ(history.Undo()->motion, NumberedMotion(1));
  EXPECT_EQ(history.Undo(), nullptr);
  EXPECT_EQ(history.Redo()->motion, NumberedMotion(2));

  history.Record("four", StateOf(4));
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Undo()->motion, NumberedMotion(2));
}

// Only the current pose differs, so Record adds no step and returns false, yet the present state
// takes the new pose.
TEST(MotionHistory, OnlyTheShownPoseChangingReplacesThePresentsPose) {
  MotionHistory history;
  history.Reset(StateOf(3));
  EditState moved = StateOf(3);
  moved.currentPose = 2;
  EXPECT_FALSE(history.Record("move", moved));
  EXPECT_EQ(history.present().currentPose, 2);
}

// The mark is compared by motion: marked at two, then three, then two again reads saved. Undoing
// to three reads unsaved, and undoing to two reads saved.
TEST(MotionHistory, TheSavedMarkFollowsTheMotionNotTheStep) {
  MotionHistory history;
  history.Reset(StateOf(1));
  EXPECT_TRUE(history.IsSaved());
  history.Record("two", StateOf(2));
  EXPECT_FALSE(history.IsSaved());
  history.MarkSaved();
  history.Record("three", StateOf(3));
  history.Record("back to two", StateOf(2));
  EXPECT_TRUE(history.IsSaved()) << "the same motion as the saved one";
  history.Undo();
  EXPECT_FALSE(history.IsSaved());
  history.Undo();
  EXPECT_TRUE(history.IsSaved());
}

// RenameFile rewrites the stored states, so undoing gives back the new name.
TEST(MotionHistory, ARenamedFileIsWhatUndoingGivesBack) {
  MotionHistory history;
  history.Reset(StateOf(1, "old.KZI"));
  history.Record("edit", StateOf(2, "old.KZI"));
  history.RenameFile("old.KZI", "new.KZI");
  EXPECT_EQ(history.Undo()->file, "new.KZI");
}

// The loop counts go from 1 to kMaxSteps+50 after the reset at 0. Only kMaxSteps steps are kept,
// so undoing all of them stops at loop count 50 and no undo name remains.
TEST(MotionHistory, TheStepCountIsBounded) {
  MotionHistory history;
  history.Reset(StateOf(0));
  const std::size_t recorded = MotionHistory::kMaxSteps + 50;
  for (std::size_t i = 1; i <= recorded; ++i) {
    EditState state = StateOf(0);
    state.motion.loopCount = static_cast<int>(i);
    history.Record("step", state);
  }
  EXPECT_EQ(history.stepCount(), MotionHistory::kMaxSteps);
  EXPECT_GE(MotionHistory::kMaxSteps, 500u);
  while (history.CanUndo()) history.Undo();
  EXPECT_EQ(history.present().motion.loopCount, 50) << "the oldest steps went first";
  EXPECT_EQ(history.UndoName(), "");
}

// With 5000 poses per state, the byte limit holds after every record and keeps more than 10 but
// fewer than 250 steps. The last record has i = 249, which gives loop count 251.
TEST(MotionHistory, TheMemoryIsBoundedForHugeMotions) {
  MotionHistory history;
  EditState huge = StateOf(5000);
  history.Reset(huge);
  for (int i = 0; i < 250; ++i) {
    huge.motion.loopCount = i + 2;
    history.Record("step", huge);
    ASSERT_LE(history.bytes(), MotionHistory::kMaxBytes);
  }
  EXPECT_GT(history.stepCount(), 10u);
  EXPECT_LT(history.stepCount(), 250u);
  EXPECT_EQ(history.present().motion.loopCount, 251);
}

}  // namespace
}  // namespace kz::testing
