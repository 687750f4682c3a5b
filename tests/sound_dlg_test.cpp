// The start and end processing dialog: one set of controls switched between
// the two sides, OK and Cancel, and the browse for a sound on the card.
#include "dialogs/sound_dlg.h"

#include <gmock/gmock.h>

#include "fakes/editor_fixture.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::IsEmpty;
using Step = ScriptedUi::ModalStep;

// A step with no action, only the control id, so the dialog sees a plain command from that
// control.
Step Click(int id) { return Step{nullptr, id}; }
// Sets the text first and then reports kTextChanged from the control, so the dialog reacts the way
// it would while the user types.
Step Type(int id, std::string text) {
  return Step{[id, text](ScriptedControls& c) { c.SetText(id, text); }, id,
              ControlEvent::kTextChanged};
}
// Sets the check state before reporting the click, so the dialog reads the new state when it
// handles it.
Step Tick(int id, bool on) {
  return Step{[id, on](ScriptedControls& c) { c.SetChecked(id, on); }, id};
}
// Sets both side buttons so exactly one of kShowStart and kShowEnd is checked, then reports the
// click from the chosen one. The dialog switches sides on that click.
Step Radio(int id) {
  return Step{[id](ScriptedControls& c) {
                c.SetChecked(sound::kShowStart, id == sound::kShowStart);
                c.SetChecked(sound::kShowEnd, id == sound::kShowEnd);
              },
              id};
}
// A step that only runs a check on the controls at that point in the script. Its control id is 0.
Step Expect(std::function<void(ScriptedControls&)> check) { return Step{std::move(check), 0}; }

// What the controls show: sound, wait, torque box and its text (UTF-8).
struct Shown {
  std::string sound;
  std::string wait;
  bool torque;
  std::string torqueText;
  // The defaulted comparison covers all four fields, so one EXPECT_EQ on ShownIn tests the whole
  // side. The stream operator below lets gtest print both sides on a mismatch.
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << s.sound << " " << s.wait << " " << s.torque << " " << s.torqueText;
}
// Reads the torque box twice, once for its check state and once for its caption, because the
// caption differs between the start and end sides.
Shown ShownIn(const ScriptedControls& c) {
  return {c.Text(sound::kSound), c.Text(sound::kWait), c.IsChecked(sound::kTorque),
          c.Text(sound::kTorque)};
}

// The document's six values.
auto Six(const MotionDocument& d) {
  // Gathers the six start and end fields into one tuple, so a single comparison catches a change
  // to any of them.
  return std::tuple(d.session.motion().startSound, d.session.motion().endSound,
                    d.session.motion().startWait, d.session.motion().endWait,
                    d.session.motion().startTorqueOn, d.session.motion().endTorqueOff);
}

class SoundDlgTest : public EditorFixture {
 protected:
  // Gives the end side values unlike the start side (torque-off flag 1, wait 120), so switching
  // sides visibly changes the controls. The start side keeps wait 100 and the default sound from
  // the settings.
  void SetUp() override {
    Start();
    ArrangeMotion(*document).motion().endTorqueOff = 1;
    ArrangeMotion(*document).motion().endWait = 120;
  }
  // Queues the script, runs the dialog modally and returns whether it closed with OK. Steps left
  // in the queue mean the dialog closed early.
  bool Run(std::deque<Step> steps) {
    ui.modalSteps = std::move(steps);
    const bool ok = EditStartEndProcessing(*document, editor);
    EXPECT_THAT(ui.modalSteps, IsEmpty()) << "the dialog closed before the script ended";
    return ok;
  }
};

// After typing 7 and pressing Cancel, the test checks the dialog's opening state: start side
// chosen, spin range 0 to 3000, document unchanged and not marked modified.
TEST_F(SoundDlgTest, OpensOnTheStartValuesAndCancelKeepsTheDocument) {
  const auto before = Six(*document);
  EXPECT_FALSE(Run({Type(sound::kWait, "7"), Click(kIdCancel)}));
  const ScriptedControls& dialog = ui.modalControls;
  EXPECT_TRUE(dialog.IsChecked(sound::kShowStart));
  EXPECT_FALSE(dialog.IsChecked(sound::kShowEnd));
  EXPECT_EQ(dialog.at(sound::kWaitSpin).lower, 0);
  EXPECT_EQ(dialog.at(sound::kWaitSpin).upper, 3000);
  EXPECT_EQ(Six(*document), before);
  EXPECT_EQ(document->session.motion().startSound, "voice\\303.wav") << "the settings' default";
  EXPECT_FALSE(document->session.IsModified());
}

TEST_F(SoundDlgTest, SwitchingKeepsBothSidesAndOkStoresThem) {
  const Shown start{"voice\\303.wav", "100", false, "サーボトルクON"};
  const Shown end{"voice\\Y153.wav", "120", true, "サーボトルクOFF"};
  const auto shows = [](const Shown& expected) {
    return Expect([expected](ScriptedControls& c) { EXPECT_EQ(ShownIn(c), expected); });
  };
  // Trace: the start side is edited to a.wav, wait 0, torque on. The end side then shows its own
  // stored values (wait 120, ticked), is edited to 45 and unticked. Returning to start shows the
  // earlier edits were kept. Clicking start again while it is shown must not reload stored values
  // over b.wav. OK stores both sides.
  EXPECT_TRUE(
      Run({shows(start), Type(sound::kSound, "a.wav"), Type(sound::kWait, "0"),
           Tick(sound::kTorque, true), Radio(sound::kShowEnd), shows(end), Type(sound::kWait, "45"),
           Tick(sound::kTorque, false), Radio(sound::kShowStart),
           shows({"a.wav", "0", true, "サーボトルクON"}), Type(sound::kSound, "b.wav"),
           Radio(sound::kShowStart), shows({"b.wav", "0", true, "サーボトルクON"}), Click(kIdOk)}));
  // Start: b.wav, wait 0, torque on 1. End: sound unchanged, wait 45, torque-off 0.
  EXPECT_EQ(Six(*document),
            std::tuple(std::string("b.wav"), std::string("voice\\Y153.wav"), 0, 45, 1, 0));
  EXPECT_TRUE(document->session.IsModified());
}

// OK while the end side is shown stores its wait. The start wait keeps the 100 it opened with.
TEST_F(SoundDlgTest, OkStoresTheSideShown) {
  EXPECT_TRUE(Run({Radio(sound::kShowEnd), Type(sound::kWait, "300"), Click(kIdOk)}));
  EXPECT_EQ(document->session.motion().endWait, 300);
  EXPECT_EQ(document->session.motion().startWait, 100);
}

TEST_F(SoundDlgTest, ASoundNameNoProgramCanCarryIsRefusedAtOk) {
  const auto before = Six(*document);
  const auto shows = [](int side, const std::string& sound) {
    return Expect([side, sound](ScriptedControls& c) {
      EXPECT_TRUE(c.IsChecked(side));
      EXPECT_EQ(c.Text(sound::kSound), sound);
      EXPECT_EQ(c.focus, sound::kSound);
    });
  };
  // The end side holds the bad name while the start side is shown: OK turns
  // to the end side to show it.
  EXPECT_TRUE(
      Run({Type(sound::kSound, "a\"b.wav"), Click(kIdOk), shows(sound::kShowStart, "a\"b.wav"),
           Type(sound::kSound, "a.wav"), Radio(sound::kShowEnd), Type(sound::kSound, "<c>.wav"),
           Radio(sound::kShowStart), Click(kIdOk), shows(sound::kShowEnd, "<c>.wav"),
           Type(sound::kSound, "c.wav"), Click(kIdOk)}));
  // One message per refused OK. The second message's argument is the end side's bad name.
  EXPECT_THAT(ui.shownIds(), ::testing::ElementsAre(kMsgSoundNameUnfit, kMsgSoundNameUnfit));
  EXPECT_THAT(ui.shown[1].args, ::testing::ElementsAre("<c>.wav"));
  EXPECT_EQ(document->session.motion().startSound, "a.wav");
  EXPECT_EQ(document->session.motion().endSound, "c.wav");
  EXPECT_NE(Six(*document), before);
}

TEST_F(SoundDlgTest, AWaitTypedOutOfRangeStaysAsTypedAndOkTurnsToItsSide) {
  const auto before = Six(*document);
  const auto shows = [](int side, const std::string& wait) {
    return Expect([side, wait](ScriptedControls& c) {
      EXPECT_TRUE(c.IsChecked(side));
      EXPECT_EQ(c.Text(sound::kWait), wait);
      EXPECT_EQ(c.focus, sound::kWait);
    });
  };
  // Trace: start holds "abc", end holds 45. OK turns back to start, where "abc" is still shown
  // with focus. Then end gets 3001, one above the spin's upper bound, and start gets 12. OK turns
  // to end, where 3001 is still as typed. Cancel then leaves the document untouched.
  EXPECT_FALSE(Run({Type(sound::kWait, "abc"), Radio(sound::kShowEnd), Type(sound::kWait, "45"),
                    Click(kIdOk), shows(sound::kShowStart, "abc"), Radio(sound::kShowEnd),
                    Type(sound::kWait, "3001"), Radio(sound::kShowStart), Type(sound::kWait, "12"),
                    Click(kIdOk), shows(sound::kShowEnd, "3001"), Click(kIdCancel)}));
  EXPECT_THAT(ui.shownIds(), ::testing::ElementsAre(kMsgValueOutOfRange, kMsgValueOutOfRange));
  EXPECT_EQ(Six(*document), before);

  // 3000, the spin's upper bound, is accepted, as is 12.
  EXPECT_TRUE(Run({Type(sound::kWait, "12"), Radio(sound::kShowEnd), Type(sound::kWait, "3000"),
                   Click(kIdOk)}));
  EXPECT_EQ(document->session.motion().startWait, 12);
  EXPECT_EQ(document->session.motion().endWait, 3000);
}

// The browse, on a card whose file system starts at card/.
class BrowseSoundTest : public SoundDlgTest {
 protected:
  // The card's root is the test folder's card/ with a trailing separator, so paths on the card
  // start with it.
  std::string Card() const { return folder.Path("card/"); }
  // Runs CSoundDlg directly so cardRootOf can be replaced: a path under Card() is taken as being
  // on the card, and any other path gets "/" as its root. Returns the sound box's text once the
  // dialog closes.
  std::string Browse(std::deque<Step> steps) {
    CSoundDlg dialog(*document, ui, ui);
    dialog.cardRootOf = [this](std::string_view path) {
      return path.starts_with(Card()) ? Card() : std::string("/");
    };
    ui.modalSteps = std::move(steps);
    ui.RunModal(dialog);
    return ui.modalControls.Text(sound::kSound);
  }
};

TEST_F(BrowseSoundTest, OpensInTheCardsVoiceFolderAndTakesThePathFromTheCardsRoot) {
  // A log path on the card sets where the browse starts. The initial name is the start side's
  // default sound placed under the card, with its backslash turned into a slash.
  document->logPath = Card() + "サーボ01.LOG";
  ui.fileAnswers = {FileDialogAnswer{Card() + "voice/Y200.wav", false}};
  // The chosen file is named from the card root, with backslashes. Cancel closes the dialog
  // afterwards, so the box text is read from the controls.
  EXPECT_EQ(Browse({Click(sound::kBrowse), Click(kIdCancel)}), "voice\\Y200.wav");
  const FileDialogRequest& request = ui.fileRequests.at(0);
  EXPECT_TRUE(request.open);
  EXPECT_EQ(request.initialName, Card() + "voice/303.wav");
  EXPECT_EQ(request.initialFolder, Card() + "voice");
  EXPECT_EQ(request.defaultExtension, "wav");
  // The filter is compared after SystemText, the form the dialog hands to the file request.
  EXPECT_EQ(request.filter, SystemText("音声ファイル|*.wav||"));
}

TEST_F(BrowseSoundTest, WithoutALogTheNameIsBareAndTheEndSideUsesItsOwnCopy) {
  // ソ ends in the byte of "\": it is no separator.
  ArrangeMotion(*document).motion().endSound = SystemText("voice\\ソ.wav");
  // A nullopt answer cancels the file dialog.
  ui.fileAnswers = {std::nullopt};
  Browse({Radio(sound::kShowEnd), Type(sound::kSound, "typed.wav"), Click(sound::kBrowse),
          Click(kIdCancel)});
  const FileDialogRequest& request = ui.fileRequests.at(0);
  // With no log path the name has no folder in front. The request shows the end side's stored
  // voice/ソ.wav, not the typed.wav in the box, and the trailing byte of ソ is not turned into a
  // slash.
  EXPECT_EQ(request.initialName, "voice/ソ.wav");
  EXPECT_EQ(request.initialFolder, "voice");
  EXPECT_FALSE(document->session.IsModified()) << "a cancelled browse changes nothing";
}

// Outside the card, cardRootOf gives "/", so the name is the whole path without its leading slash,
// using backslashes.
TEST_F(BrowseSoundTest, AFileElsewhereIsNamedFromItsOwnRoot) {
  ui.fileAnswers = {FileDialogAnswer{"/media/other/voice/a.wav", false}};
  EXPECT_EQ(Browse({Click(sound::kBrowse), Click(kIdCancel)}), "media\\other\\voice\\a.wav");
}

// The robot reads sound names in Shift_JIS: a chosen file is named so, and
// one whose name Shift_JIS cannot hold is refused, naming it.
TEST_F(BrowseSoundTest, AFileNameIsTakenInShiftJisOrRefused) {
  // ソ has a Shift_JIS form, so the name is taken with no message.
  ui.fileAnswers = {FileDialogAnswer{Card() + "voice/ソ.wav", false}};
  EXPECT_EQ(Browse({Click(sound::kBrowse), Click(kIdCancel)}), "voice\\ソ.wav");
  EXPECT_THAT(ui.shown, ::testing::IsEmpty());

  // The emoji has no Shift_JIS form. The box keeps the typed a.wav, and the message names the
  // refused file in backslash form.
  ui.fileAnswers = {FileDialogAnswer{Card() + "voice/ダンス🎵.wav", false}};
  EXPECT_EQ(Browse({Type(sound::kSound, "a.wav"), Click(sound::kBrowse), Click(kIdCancel)}),
            "a.wav");
  ASSERT_THAT(ui.shownIds(), ::testing::ElementsAre(kMsgSoundNameNotShiftJis));
  EXPECT_EQ(ui.shown[0].args.at(0), "voice\\ダンス🎵.wav");
}

// Cancel after a browse leaves the browsed name in the box but stores nothing and leaves the
// document unmodified.
TEST_F(SoundDlgTest, CancelAfterABrowseKeepsTheValuesAndTheMotion) {
  const auto before = Six(*document);
  ui.fileAnswers = {FileDialogAnswer{"/voice/Y200.wav", false}};
  EXPECT_FALSE(Run({Click(sound::kBrowse), Click(kIdCancel)}));
  EXPECT_EQ(ui.modalControls.Text(sound::kSound), "voice\\Y200.wav");
  EXPECT_EQ(Six(*document), before);
  EXPECT_FALSE(document->session.IsModified());
}

}  // namespace
}  // namespace kz::testing
