// The dry-run dialog on its real template, headless: the timeline is
// read-only text that follows the posture picked.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "dialogs/dry_run_dlg.h"
#include "formats/program_writer.h"
#include "gui/dialog_host.h"
#include "platform/text_encoding.h"

namespace kz::testing {
namespace {

using ::testing::HasSubstr;

TEST(DryRunDlgGui, TheTimelineFollowsThePosturePicked) {
  Motion motion;
  Pose pose;
  // Travel time 30 with start and end waits of 100 gives 230 units. At 60 per second that is the
  // 3.83 s the summary shows.
  pose.travelTime = 30;
  pose.label = SystemText("ポーズ1");
  motion.poses = {pose};  // with the start and end waits of 100 each
  ProgramOptions options;
  // perPosture makes the program depend on posture, so the timeline names the posture it was built
  // for.
  options.perPosture = true;
  // value_or("") turns a failed build into an empty program instead of ending the test.
  CDryRunDlg dialog(ProgramToRun{BuildProgramText(motion, options).value_or(""), false, 0, 0},
                    Posture::kStanding, true);
  const DialogTemplate* dialogTemplate = FindDialogTemplate(CDryRunDlg::kTemplateId);
  ASSERT_NE(dialogTemplate, nullptr);
  DialogHost host(dialog, *dialogTemplate);
  host.Initialise();
  host.show();
  EXPECT_EQ(host.windowTitle(), QString("動作確認"));

  auto* timeline = qobject_cast<QPlainTextEdit*>(host.Widget(ctl::kDryRunTimeline));
  auto* posture = qobject_cast<QComboBox*>(host.Widget(ctl::kDryRunPosture));
  auto* summary = qobject_cast<QLabel*>(host.Widget(ctl::kDryRunSummary));
  auto* again = qobject_cast<QCheckBox*>(host.Widget(ctl::kDryRunShowAfterWrite));
  ASSERT_TRUE(timeline && posture && summary && again);
  EXPECT_TRUE(timeline->isReadOnly());
  EXPECT_TRUE(again->isChecked());
  // Three postures. Key_Down moves from the first to the second, and the timeline is rebuilt to
  // name it.
  ASSERT_EQ(posture->count(), 3);
  EXPECT_THAT(timeline->toPlainText().toStdString(), HasSubstr("立ち姿勢 ポーズ1"));
  EXPECT_THAT(summary->text().toStdString(), HasSubstr("最後まで 3.83 秒"));

  posture->setFocus();
  QTest::keyClick(posture, Qt::Key_Down);
  EXPECT_THAT(timeline->toPlainText().toStdString(), HasSubstr("座り姿勢 ポーズ1"));

  // click() turns the check box off. Return accepts the dialog, and showAfterWrite then holds
  // false.
  again->click();
  QTest::keyClick(&host, Qt::Key_Return);
  EXPECT_FALSE(dialog.showAfterWrite);
}

}  // namespace
}  // namespace kz::testing
