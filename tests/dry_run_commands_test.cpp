// The editor runs a program it has just written: a failing one is reported
// with where it fails, and the dry run is shown after a write for as long as
// the user keeps its box ticked.
#include "commands/dry_run_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/program_commands.h"
#include "dialogs/dry_run_dlg.h"
#include "fakes/editor_fixture.h"
#include "formats/program_writer.h"
#include "platform/text_encoding.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each test starts from the settings in kNoFallQuestion, two poses and all-zero standard values,
// so the written program and its dry run depend only on those poses.
class DryRunCommandsTest : public EditorFixture {
 protected:
  void SetUp() override {
    WriteSettings(kNoFallQuestion);
    StartWithPoses(2);
    document->standardValues = StandardValues{};
  }
  std::string Setting() const {
    return document->settings().ReadText("PROGRAM", "SHOW_DRY_RUN", "<none>", 8);
  }
};

// The scripted modal step unticks the show-after-write box and then presses OK. That should store
// "0", and the next write must then open no dialog.
TEST_F(DryRunCommandsTest, AWrittenProgramIsShownUntilTheUserUnticksTheBox) {
  ui.fileAnswers = {FileDialogAnswer{folder.Path("walk.KM4"), false}};
  ui.modalSteps.push_back(
      {[](ScriptedControls& controls) { controls.SetChecked(ctl::kDryRunShowAfterWrite, false); },
       kIdOk});
  // A clean write shows only the written message; the dry-run dialog then lists a move to each of
  // the two poses and a summary that the run reached its end.
  ASSERT_TRUE(WriteMotionProgram(*document, editor));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgProgramWritten)) << "no warning";
  EXPECT_THAT(ui.modalTemplates, ElementsAre(CDryRunDlg::kTemplateId));
  const std::string timeline = ui.modalControls.Text(ctl::kDryRunTimeline);
  EXPECT_THAT(timeline, HasSubstr("移動 ポーズ1"));
  EXPECT_THAT(timeline, HasSubstr("移動 ポーズ2"));
  EXPECT_THAT(ui.modalControls.Text(ctl::kDryRunSummary), HasSubstr("最後まで"));
  EXPECT_EQ(Setting(), "0") << "unticked, remembered";

  ui.fileAnswers = {FileDialogAnswer{folder.Path("walk.KM4"), false}};
  ASSERT_TRUE(WriteMotionProgram(*document, editor));
  // modalTemplates still holds the single entry from the first write.
  EXPECT_THAT(ui.modalTemplates, ElementsAre(CDryRunDlg::kTemplateId)) << "not shown again";
}

// SHOW_DRY_RUN is "0" beforehand, so the dialog that appears is due to the failure alone, and the
// stored setting must not change.
TEST_F(DryRunCommandsTest, AProgramThatFailsInAPostureIsReportedAndShownThere) {
  document->settings().WriteInt("PROGRAM", "SHOW_DRY_RUN", 0);
  ProgramOptions options;
  options.perPosture = true;
  std::string program = BuildProgramText(document->session.motion(), options).value_or("");
  // The ground section's first pose array loses a word to blanks, which
  // keep every jump target where it was.
  const std::size_t ground = program.find("GROUND POSE MOTION");
  // The seven characters ",0x0000" become seven spaces. The text keeps its length, so every offset
  // and jump target stays put, but the ground posture's first pose array is one word short.
  const std::size_t cut = program.find(",0x0000\r\n</mem_w>", ground);
  program.replace(cut, 7, 7, ' ');
  // The failure is expected at the start of that array's store, measured from the start of the
  // whole text.
  const std::uint32_t arrayLine =
      static_cast<std::uint32_t>(program.find("<mem_w size=\"2\" adr=\"0x0a00\">", ground));
  folder.Write("walk.KM4", program);

  ui.modalCommands = {kIdOk};
  ReviewProgramText(*document, editor, folder.Path("walk.KM4"));
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgDryRunFailed));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kExclamation);
  // The buffer holds "0x", eight hex digits and the terminating zero, which is 11 bytes.
  char offset[16];
  std::snprintf(offset, sizeof offset, "0x%08x", arrayLine);
  EXPECT_THAT(ui.shown[0].args.at(0), HasSubstr(offset));
  EXPECT_THAT(ui.modalTemplates, ElementsAre(CDryRunDlg::kTemplateId))
      << "shown despite the setting";
  // Item 1 of the posture list is the ground posture, the one where the run stops.
  EXPECT_EQ(ui.modalControls.SelectedListItem(ctl::kDryRunPosture), 1) << "on the ground posture";
  EXPECT_THAT(ui.modalControls.Text(ctl::kDryRunSummary), HasSubstr("止まります"));
  EXPECT_EQ(Setting(), "0");
}

// The program writes 1 to 0x0b00 and jumps back to offset 0, so it makes moves without end until
// the run stops for keeping too many events.
TEST_F(DryRunCommandsTest, ALongRunListsItsFirstEventsAndHowManyMore) {
  // Moves without waits, until the run keeps no more events.
  folder.Write("moves.KM4", "<mem_w size=\"2\" adr=\"0x0b00\">1</mem_w>\r\n<jump adr=\"0\"/>\r\n");
  ui.modalCommands = {kIdOk};
  ReviewProgramText(*document, editor, folder.Path("moves.KM4"));
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgDryRunFailed));
  const std::string timeline = ui.modalControls.Text(ctl::kDryRunTimeline);
  const auto lines = std::count(timeline.begin(), timeline.end(), '\n');
  // The timeline holds kShownEvents event lines, then one line with the count of the rest, then
  // the stop line.
  EXPECT_EQ(lines, CDryRunDlg::kShownEvents + 2) << "then how many more, and the stop";
  // The run keeps one event past kDryRunEventLimit before it stops, so the rest number
  // kDryRunEventLimit + 1 - kShownEvents.
  EXPECT_THAT(timeline, HasSubstr("… ほか " +
                                  std::to_string(kDryRunEventLimit + 1 - CDryRunDlg::kShownEvents) +
                                  " 件\n"));
  EXPECT_THAT(ui.modalControls.Text(ctl::kDryRunSummary), HasSubstr("動作が 200000 回を超える"));
}

// The file was never written, so nothing is shown: no message box and no dialog.
TEST_F(DryRunCommandsTest, AProgramThatCannotBeReadAgainIsPassedOver) {
  ReviewProgramText(*document, editor, folder.Path("gone.KM4"));
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_THAT(ui.modalTemplates, IsEmpty());
}

}  // namespace
}  // namespace kz::testing
