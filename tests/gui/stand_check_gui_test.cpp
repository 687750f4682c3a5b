// Before the window writes a program or moves the robot, a motion the
// physical check finds fault with asks first; No leaves everything as it
// was, and "do not ask again" stops the question for good.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <optional>
#include <regex>

#include "dialogs/dry_run_dlg.h"
#include "fakes/gui/editor_window_fixture.h"
#include "fakes/loopback_server.h"
#include "figure/figure_data.h"
#include "formats/program_writer.h"
#include "gui/dialog_host.h"
#include "model/setting_keys.h"
#include "platform/text_encoding.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The standard figure with servos that turn one degree a second: any move
// of the motion is too fast, and a motion standing still is not.
std::string SlowServosFigure() {
  static const std::regex kSpeed(R"((^|\n)speed (\d+) [0-9.]+)");
  return std::regex_replace(std::string(StandardFigureText()), kSpeed, "$1speed $2 1");
}

// The window on a FlashAir card that answers every request, linked to it
// (direct execution waits for the link to be off).
class StandCheckGuiTest : public EditorWindowGuiTest {
 protected:
  void StartLinked() {
    folder.Write("kazo_figure.txt", SlowServosFigure());
    Start("[REMOTE]\nFLASH_AIR=1\nFLASH_AIR_HOST=" + card.host() + "\n");
    ui.answers.push_back(Button::kYes);
    Click(ctl::kOriginPose);
    Click(ctl::kAddPose);
    Click(ctl::kRemoteConnection);
    SettleLink();
    ASSERT_TRUE(Get<QCheckBox>(ctl::kRemoteConnection).isChecked());
    ui.shown.clear();
  }

  // The second pose turns the neck 30 degrees: a servo speed finding.
  void TurnTheNeck() {
    const int k = 11;  // ID13
    const int standard = (*document()->standardValues)[k];
    Field(ctl::ServoField(k)).setText(QString::number(standard + (standard > 0 ? -300 : 300)));
    Click(ctl::kAddPose);  // takes the typed value; the third pose holds it
    ui.shown.clear();
  }

  // A program text of the motion, for direct execution.
  std::string ProgramOfMotion() {
    ProgramOptions options;
    options.standardValues = *document()->standardValues;
    return folder.Write("RUN.KM4",
                        BuildProgramText(document()->session.motion(), options).value_or(""));
  }

  std::size_t Requests() { return card.requests().size(); }
  void Unlink() {
    Click(ctl::kRemoteConnection);
    SettleLink();
    ASSERT_FALSE(Get<QCheckBox>(ctl::kRemoteConnection).isChecked());
    ui.shown.clear();
  }

  CannedCard card{[](const CannedCard::Request&) { return CannedCard::Reply(200, "SUCCESS"); }};
};

struct Command {
  const char* name;
  int id;
};
constexpr Command kCommands[] = {{"write", ctl::kWriteProgram},
                                 {"send", ctl::kRemoteSend},
                                 {"play", ctl::kReplay},
                                 {"run", ctl::kDirectExecute}};

TEST_F(StandCheckGuiTest, AMotionThatMayFallAsksFirstAndNoChangesNothing) {
  StartLinked();
  TurnTheNeck();
  const std::string program = ProgramOfMotion();
  for (const Command& command : kCommands) {
    SCOPED_TRACE(command.name);
    if (command.id == ctl::kDirectExecute) Unlink();
    const std::size_t requests = Requests();
    const std::size_t fileDialogs = ui.fileRequests.size();
    const Motion motion = document()->session.motion();
    // Direct execution runs a program file: it is asked for first.
    if (command.id == ctl::kDirectExecute)
      ui.fileAnswers.push_back(FileDialogAnswer{program, false});
    ui.answers.push_back(Button::kNo);
    Click(command.id);

    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgMayFall));
    EXPECT_EQ(ui.shown[0].kind, BoxKind::kYesNoQuestion);
    EXPECT_EQ(ui.shown[0].checkBoxTextId, kMsgDoNotAskAgain);
    EXPECT_THAT(ui.shown[0].args.at(0), HasSubstr("速度超過: ID13"));
    EXPECT_EQ(Requests(), requests) << "nothing reached the card";
    EXPECT_EQ(ui.fileRequests.size(), fileDialogs + (command.id == ctl::kDirectExecute))
        << "no program file was asked for";
    EXPECT_FALSE(Get<QCheckBox>(ctl::kReplay).isChecked());
    EXPECT_FALSE(document()->playing);
    EXPECT_EQ(document()->session.motion(), motion);
    ui.shown.clear();
  }
  EXPECT_TRUE(ui.answers.empty());
}

TEST_F(StandCheckGuiTest, AMotionStandingStillIsNotAsked) {
  StartLinked();
  const std::string program = ProgramOfMotion();

  ui.fileAnswers.push_back(std::nullopt);
  Click(ctl::kWriteProgram);
  EXPECT_EQ(ui.fileRequests.size(), 1u) << "straight to the file dialog";

  const std::size_t requests = Requests();
  Click(ctl::kRemoteSend);
  SettleLink();
  EXPECT_GT(Requests(), requests) << "sent";

  Unlink();
  const std::size_t beforeRun = Requests();
  ui.fileAnswers.push_back(FileDialogAnswer{program, false});
  Click(ctl::kDirectExecute);
  SettleLink();
  EXPECT_EQ(ui.fileRequests.size(), 2u);
  EXPECT_GT(Requests(), beforeRun) << "the program went onto the card";
  EXPECT_THAT(ui.shownIds(), IsEmpty());
}

TEST_F(StandCheckGuiTest, DoNotAskAgainStopsTheQuestionForGood) {
  StartLinked();
  TurnTheNeck();

  // Yes goes on: the file dialog opens (and is cancelled).
  ui.answers.push_back(Button::kYes);
  ui.checkBoxAnswers.push_back(true);
  ui.fileAnswers.push_back(std::nullopt);
  Click(ctl::kWriteProgram);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgMayFall));
  EXPECT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_FALSE(document()->settings().ReadBool(setting::kAskBeforeFall));

  ui.shown.clear();
  ui.fileAnswers.push_back(std::nullopt);
  Click(ctl::kWriteProgram);
  EXPECT_THAT(ui.shownIds(), IsEmpty());
  EXPECT_EQ(ui.fileRequests.size(), 2u);
}

TEST_F(StandCheckGuiTest, NoWithTheBoxTickedStillAsksNextTime) {
  StartLinked();
  TurnTheNeck();
  ui.answers.push_back(Button::kNo);
  ui.checkBoxAnswers.push_back(true);
  Click(ctl::kWriteProgram);
  EXPECT_TRUE(document()->settings().ReadBool(setting::kAskBeforeFall));
  EXPECT_THAT(ui.fileRequests, IsEmpty());
}

TEST(DryRunDlgFindings, TheDialogListsTheRunsFindings) {
  Motion motion;
  Pose still;
  still.travelTime = 30;
  still.label = SystemText("ポーズ1");
  Pose turned = still;
  turned.label = SystemText("ポーズ2");
  turned.servo[11] = 300;  // ID13, 30 degrees
  motion.poses = {still, turned};
  const std::string program = BuildProgramText(motion, ProgramOptions{}).value_or("");
  const FigureData slow = *ParseFigureData(SlowServosFigure());

  for (const auto& [figure, expected] :
       {std::pair{slow, "速度超過: ID13"},
        std::pair{StandardFigure(), "見つかったものはありません。"}}) {
    CDryRunDlg dialog(ProgramToRun{program, false, 0, 0}, Posture::kStanding, true, std::nullopt,
                      figure);
    DialogHost host(dialog, *FindDialogTemplate(CDryRunDlg::kTemplateId));
    host.Initialise();
    auto* findings = qobject_cast<QPlainTextEdit*>(host.Widget(ctl::kDryRunFindings));
    ASSERT_NE(findings, nullptr);
    EXPECT_TRUE(findings->isReadOnly());
    EXPECT_THAT(findings->toPlainText().toStdString(), HasSubstr(expected));
  }
}

}  // namespace
}  // namespace kz::testing
