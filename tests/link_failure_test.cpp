// A Wi-Fi card that stops working under the live commands: each failure
// shows one box, with the HTTP client's words in its details, and the robot
// controls show the link as it is.
#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <optional>

#include "commands/capture_commands.h"
#include "commands/direct_execute_commands.h"
#include "commands/playback_commands.h"
#include "commands/remote_connection_commands.h"
#include "fakes/editor_fixture.h"
#include "fakes/loopback_server.h"
#include "fakes/setup_file_pieces.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The robot controls as (1063 set, 1063 on, 1064 on, 14 on, 1061 on, 15 on, 16 on).
std::vector<bool> RobotControls(const ScriptedUi& ui) {
  return {ui.IsChecked(ctl::kRemoteConnection), ui.IsEnabled(ctl::kRemoteConnection),
          ui.IsEnabled(ctl::kSimulator),        ui.IsEnabled(ctl::kRemoteSend),
          ui.IsEnabled(ctl::kReplay),           ui.IsEnabled(ctl::kCapture),
          ui.IsEnabled(ctl::kDirectExecute)};
}

const std::vector<bool> kIdle = {false, true, true, false, false, false, true};
const std::vector<bool> kConnected = {true, true, false, true, true, true, false};

// How the card stops working.
enum class Breakage {
  kGone,     // nobody listens at its address any more
  kFailing,  // it answers every request with status 500
};

// A FlashAir card on loopback that takes every upload and holds a capture,
// until the test breaks it.
class BreakableCard {
 public:
  BreakableCard() {
    card_.emplace([this](const CannedCard::Request& request) { return Answer(request); });
    host_ = card_->host();
  }
  const std::string& host() const { return host_; }
  void Break(Breakage how) {
    if (how == Breakage::kGone)
      card_.reset();
    else
      failing_ = true;
  }

 private:
  std::string Answer(const CannedCard::Request& request) {
    if (failing_) return CannedCard::Reply(500, "Internal Server Error");
    if (request.target == "/ADDON/CAPTURE.LOG") {
      std::string capture(128, '\0');
      capture[0] = 2;  // servo values taken
      return CannedCard::Reply(200, capture);
    }
    return CannedCard::Reply(200, "SUCCESS");
  }

  std::atomic<bool> failing_{false};
  std::optional<CannedCard> card_;
  std::string host_;
};

class LinkFailureTest : public EditorFixture {
 protected:
  // Two poses, the card ticked in the settings and reached at `card`.
  void StartOn(int model, const BreakableCard& card, const std::string& extra = "") {
    WriteSettings("[GENERAL]\nKAZO_MODEL=" + std::to_string(model) +
                  "\n[REMOTE]\nFLASH_AIR=1\nFLASH_AIR_HOST=" + card.host() + "\n" + extra +
                  std::string(kNoFallQuestion));
    StartWithPoses(2);
    ui.shown.clear();
    ui.timers.clear();
    ui.SetChecked(ctl::kRemoteConnection, false);
    ui.SetChecked(ctl::kReplay, false);
  }

  // The click on 1063 that sets it.
  void Connect() {
    ui.SetChecked(ctl::kRemoteConnection, true);
    ToggleRemoteConnection(*document, editor, link);
  }

  // The one box of a failure of the card itself, with the client's words.
  void ExpectOneCardFailureBox(const char* kind) {
    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgFlashAirFailed));
    EXPECT_EQ(ui.shown[0].args.at(0).rfind(kind, 0), 0u);
    EXPECT_FALSE(ui.shown[0].details.empty()) << "the HTTP client's words";
    EXPECT_TRUE(document->linkFailed);
  }
};

const struct {
  Breakage how;
  const char* kind;  // the start of the failure's kind in message 166
} kBreakages[] = {{Breakage::kGone, "接続できません"}, {Breakage::kFailing, "HTTPステータス500"}};

TEST_F(LinkFailureTest, SendPlaybackAndCaptureShowOneBoxAndEndTheLink) {
  const struct {
    const char* what;
    std::function<void(MotionDocument&, EditorUi&, ScriptedUi&)> run;
  } commands[] = {
      {"send", [this](MotionDocument& d, EditorUi& ui,
                      ScriptedUi&) { RemoteSendCurrentPose(d, ui, link); }},
      {"playback",
       [this](MotionDocument& d, EditorUi& ui, ScriptedUi& controls) {
         controls.SetChecked(ctl::kReplay, true);
         TogglePlayback(d, ui, link);
       }},
      {"capture",
       [this](MotionDocument& d, EditorUi& ui, ScriptedUi&) { CapturePose(d, ui, link); }},
  };
  for (const auto& breakage : kBreakages) {
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(command.what) + " " + breakage.kind);
      BreakableCard card;
      StartOn(1, card);
      Connect();
      ASSERT_EQ(RobotControls(ui), kConnected);
      ASSERT_THAT(ui.shown, IsEmpty());

      card.Break(breakage.how);
      command.run(*document, editor, ui);
      ExpectOneCardFailureBox(breakage.kind);
      EXPECT_EQ(RobotControls(ui), kIdle) << "the link is shown as it is: not on";
      EXPECT_FALSE(ui.IsChecked(ctl::kReplay));
      EXPECT_FALSE(document->playing);
      EXPECT_THAT(ui.timers, IsEmpty()) << "no further step";
    }
  }
}

TEST_F(LinkFailureTest, AFailedConnectShowsOneBoxOnEitherModel) {
  for (const auto& breakage : kBreakages) {
    for (const int model : {1, 2}) {
      SCOPED_TRACE("model " + std::to_string(model) + " " + breakage.kind);
      BreakableCard card;
      StartOn(model, card);
      card.Break(breakage.how);
      Connect();
      ExpectOneCardFailureBox(breakage.kind);
      EXPECT_FALSE(ui.IsChecked(ctl::kRemoteConnection));
    }
  }
}

TEST_F(LinkFailureTest, ACardThatGivesNoAnswerIsAskedOnlyOnceWhenConnectingModelTwo) {
  // It takes each request and hangs up without a word, as a card in trouble
  // may; a silent one would keep the window waiting that often.
  CannedCard card([](int, const CannedCard::Request&, const std::atomic<bool>&) {});
  WriteSettings("[GENERAL]\nKAZO_MODEL=2\n[REMOTE]\nFLASH_AIR=1\nFLASH_AIR_HOST=" + card.host() +
                "\n");
  StartWithPoses(1);
  Connect();
  EXPECT_EQ(card.requests().size(), 1u) << "the first model-2 file's request, and no other";
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgFlashAirFailed));
  EXPECT_FALSE(ui.IsChecked(ctl::kRemoteConnection));
}

TEST_F(LinkFailureTest, ALinkThatFailedConnectsAgainOnceTheCardIsBack) {
  auto card = std::make_unique<BreakableCard>();
  StartOn(1, *card);
  Connect();
  card->Break(Breakage::kFailing);
  RemoteSendCurrentPose(*document, editor, link);
  ASSERT_TRUE(document->linkFailed);

  // A card that works, where the settings now say.
  card = std::make_unique<BreakableCard>();
  document->flashAirHost = card->host();
  ui.shown.clear();
  Connect();
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_EQ(RobotControls(ui), kConnected);
  EXPECT_FALSE(document->linkFailed);
  ui.SetChecked(ctl::kRemoteConnection, false);
  ToggleRemoteConnection(*document, editor, link);
  EXPECT_FALSE(document->linkFailed) << "ended by the user: not linked, not failed";
}

TEST_F(LinkFailureTest, DirectExecutionOverADeadCardShowsOneBox) {
  const std::string program = folder.Write("walk.KM4", "PROGRAM TEXT\r\n");
  const std::string setup = folder.Write("STARTUP.XML", SetupText("0000"));
  for (const auto& breakage : kBreakages) {
    for (const int model : {1, 2}) {
      SCOPED_TRACE("model " + std::to_string(model) + " " + breakage.kind);
      BreakableCard card;
      StartOn(model, card, "[SETUP]\nPATH=" + setup + "\n");
      card.Break(breakage.how);
      ui.fileAnswers.push_back(FileDialogAnswer{program, false});  // model 1 asks for it
      EXPECT_FALSE(DirectExecute(*document, editor, link));
      ExpectOneCardFailureBox(breakage.kind);
    }
  }
}

}  // namespace
}  // namespace kz::testing
