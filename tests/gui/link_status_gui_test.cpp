// The window shows the robot link as it is: a card that dies under a send
// unticks "リモート接続" and the status bar says that the link failed.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "fakes/gui/editor_window_fixture.h"
#include "fakes/loopback_server.h"
#include "fakes/scoped_language.h"
#include "gui/editor_status_bar.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LinkStatusGuiTest : public EditorWindowGuiTest {
 protected:
  QStringList StatusTexts() {
    QStringList texts;
    for (QLabel* label : window->status().findChildren<QLabel*>()) texts.append(label->text());
    return texts;
  }
};

TEST_F(LinkStatusGuiTest, ACardThatDiesUnderASendEndsTheLinkInBothLanguages) {
  const struct {
    Language language;
    QString notLinked, on, failed;
  } cases[] = {
      {Language::kJapanese, "未接続", "リモート接続中", "接続失敗"},
      {Language::kEnglish, "Not linked", "Remote link on", "Link failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.failed.toStdString());
    ScopedLanguage language(c.language);
    std::optional<CannedCard> card;
    card.emplace([](const CannedCard::Request&) { return CannedCard::Reply(200, "SUCCESS"); });
    Start("[REMOTE]\nFLASH_AIR=1\nFLASH_AIR_HOST=" + card->host() + "\n");
    // The first pose takes the local setup file's values: the card is not asked.
    ui.answers.push_back(Button::kYes);
    Click(ctl::kOriginPose);
    EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgAddOriginPose));
    EXPECT_THAT(card->requests(), IsEmpty());
    ui.shown.clear();
    EXPECT_TRUE(StatusTexts().contains(c.notLinked)) << StatusTexts().join('|').toStdString();

    Click(ctl::kRemoteConnection);
    SettleLink();
    ASSERT_TRUE(Get<QCheckBox>(ctl::kRemoteConnection).isChecked());
    EXPECT_TRUE(StatusTexts().contains(c.on)) << StatusTexts().join('|').toStdString();

    card.reset();
    Click(ctl::kRemoteSend);
    SettleLink();
    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgFlashAirFailed)) << "one box for the one failure";
    EXPECT_FALSE(ui.shown[0].details.empty());
    EXPECT_FALSE(Get<QCheckBox>(ctl::kRemoteConnection).isChecked());
    EXPECT_FALSE(window->IsEnabled(ctl::kRemoteSend));
    EXPECT_TRUE(window->IsEnabled(ctl::kDirectExecute));
    EXPECT_TRUE(StatusTexts().contains(c.failed)) << StatusTexts().join('|').toStdString();
    ui.shown.clear();
  }
}

// The card is asked on the link's worker: while it takes its time the
// window goes on answering events, says what is under way, and can cancel
// it. A cancelled send shows no box and leaves the link on.
TEST_F(LinkStatusGuiTest, ASlowCardNeverFreezesTheWindowAndASendCanBeCancelled) {
  std::atomic<int> answerAfterMs{0};
  CannedCard card([&](const CannedCard::Request&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(answerAfterMs.load()));
    return CannedCard::Reply(200, "SUCCESS");
  });
  Start("[REMOTE]\nFLASH_AIR=1\nFLASH_AIR_HOST=" + card.host() + "\n");
  ui.answers.push_back(Button::kYes);
  Click(ctl::kOriginPose);
  Click(ctl::kRemoteConnection);
  SettleLink();
  ASSERT_TRUE(Get<QCheckBox>(ctl::kRemoteConnection).isChecked());
  ui.shown.clear();

  answerAfterMs = 2000;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  Click(ctl::kRemoteSend);
  QTest::qWait(500);
  EXPECT_GE(ticks, 5) << "the timer kept firing while the card was asked";
  EXPECT_FALSE(logic->LinkUnderway().empty());
  EXPECT_TRUE(StatusTexts().contains(QString::fromStdString(logic->LinkUnderway()) + "..."))
      << StatusTexts().join('|').toStdString();
  QPushButton& cancel = window->status().cancelButton();
  ASSERT_TRUE(cancel.isVisible());

  // Another request meanwhile waits: the click is refused, the box unticked again.
  Click(ctl::kReplay);
  EXPECT_FALSE(Get<QCheckBox>(ctl::kReplay).isChecked());
  EXPECT_FALSE(document()->playing);

  QTest::mouseClick(&cancel, Qt::LeftButton);
  SettleLink();
  EXPECT_TRUE(logic->LinkUnderway().empty());
  EXPECT_FALSE(cancel.isVisible());
  EXPECT_THAT(ui.shown, IsEmpty()) << "the user ended it: no box";
  EXPECT_NE(logic->LastResult(), "送信しました") << "the send did not complete";
  EXPECT_TRUE(Get<QCheckBox>(ctl::kRemoteConnection).isChecked());
  EXPECT_FALSE(document()->linkFailed);
}

// A simulator whose socket never appears is waited for on the link's
// worker: the window goes on answering events, says what is under way, and
// the wait can be cancelled, the simulator box then cleared again.
TEST_F(LinkStatusGuiTest, ASimulatorStartIsWaitedForOffTheWindowAndCanBeCancelled) {
  // Stands in for the simulator: it runs, tells its process id, and never
  // opens a socket.
  std::filesystem::create_directories(folder.Path("sim"));
  folder.Write("sim/KZSimulator",
               "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 60\n");
  ASSERT_EQ(::chmod(folder.Path("sim/KZSimulator").c_str(), 0755), 0);
  Start("[SIMULATOR]\nFOLDER_PATH=" + folder.Path("sim") + "\n");
  // It never ends by itself: it goes whatever the test's outcome.
  struct EndStandIn {
    const TempFolder& folder;
    ~EndStandIn() {
      const std::string pid = folder.Read("sim/pid");
      if (pid != "<missing>") ::kill(std::stoi(pid), SIGKILL);
    }
  } endStandIn{folder};

  // Ticks counted only while the start is under way.
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (!logic->LinkUnderway().empty()) ++ticks;
  });
  timer.start(10);
  Click(ctl::kSimulator);
  QTest::qWait(500);
  EXPECT_GE(ticks, 5) << "the timer kept firing while the socket was looked for";
  EXPECT_FALSE(logic->LinkUnderway().empty());
  QPushButton& cancel = window->status().cancelButton();
  ASSERT_TRUE(cancel.isVisible());

  // Another link command meanwhile is refused, its box unticked again.
  Click(ctl::kRemoteConnection);
  EXPECT_FALSE(Get<QCheckBox>(ctl::kRemoteConnection).isChecked());

  QTest::mouseClick(&cancel, Qt::LeftButton);
  SettleLink();
  EXPECT_FALSE(cancel.isVisible());
  EXPECT_THAT(ui.shown, IsEmpty()) << "the user ended it: no box";
  EXPECT_FALSE(Get<QCheckBox>(ctl::kSimulator).isChecked());
  EXPECT_TRUE(window->IsEnabled(ctl::kRemoteConnection));
  EXPECT_TRUE(window->IsEnabled(ctl::kDirectExecute));
}

}  // namespace
}  // namespace kz::testing
