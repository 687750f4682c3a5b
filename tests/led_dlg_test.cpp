// The LED detail dialog on the current pose: its opening state, colours,
// patterns, the brightness limit and the live send; the main window's
// "詳細" button; how limited LED bytes reach a program.
#include "dialogs/led_dlg.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "commands/led_commands.h"
#include "fakes/editor_fixture.h"
#include "fakes/loopback_server.h"
#include "formats/program_writer.h"
#include "formats/records.h"
#include "link/pose_record_options.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Step = ScriptedUi::ModalStep;

// The third byte of kOrange, which the tests read as an eye's pattern number, is 0. At opening,
// though, an eye holding it counts as a colour, so the list selects nothing and conversion is off.
constexpr std::uint32_t kOrange = 0x000080FF;

// A step with no action on the controls: the dialog only receives the command of control id.
Step Click(int id) { return Step{nullptr, id}; }
// Close ends the modal dialog, so any step after it is left over and Run's emptiness check reports
// it.
Step Close() { return Click(led::kClose); }
// The check box is set to on before the dialog hears the click, so the handler reads the state the
// user asked for.
Step Tick(int id, bool on) {
  return Step{[id, on](ScriptedControls& c) { c.SetChecked(id, on); }, id};
}
// A radio button of the eye group as the user clicks it: the others go off.
Step Radio(int id) {
  // Each of the three eye radios is set to whether it is the clicked one, leaving exactly one
  // checked as the dialog expects.
  return Step{[id](ScriptedControls& c) {
                for (int radio : {led::kBothEyes, led::kLeftOnly, led::kRightOnly})
                  c.SetChecked(radio, radio == id);
              },
              id};
}
// Selects the list item and then sends kSelectionChanged on the list, the event the dialog reacts
// to, instead of a plain click.
Step Pick(int pattern) {
  return Step{[pattern](ScriptedControls& c) { c.SelectListItem(led::kPatterns, pattern); },
              led::kPatterns, ControlEvent::kSelectionChanged};
}
// Checks the dialog's controls at this point of the script.
Step Expect(std::function<void(ScriptedControls&)> check) { return Step{std::move(check), 0}; }

// Adds the one-pose setup and the scripted run that every test in the dialog's suite uses.
class LedDlgTest : public EditorFixture {
 protected:
  // Resets to one pose and writes both eyes and the flags straight into it. Flags default to 0,
  // which is no brightness limit.
  void StartWithEyes(std::uint32_t left, std::uint32_t right, std::uint32_t flags = 0) {
    StartWithPoses(1);
    ArrangeMotion arrange(*document);
    arrange.current().leftEye = left;
    arrange.current().rightEye = right;
    arrange.current().flags = flags;
  }

  // The scripted UI plays the steps in order while LedDetails runs its modal loop. Steps still
  // queued afterwards mean the dialog ended early.
  void Run(std::deque<Step> steps) {
    ui.modalSteps = std::move(steps);
    LedDetails(*document, editor, link);
    EXPECT_THAT(ui.modalSteps, IsEmpty()) << "the dialog closed before the script ended";
  }

  // The controls of the last modal dialog as it closed, so checks made after Run see its final
  // state.
  const ScriptedControls& dialog() const { return ui.modalControls; }
  const Pose& pose() { return document->current(); }
};

TEST_F(LedDlgTest, OpeningShowsTheCurrentPosesPatterns) {
  // Pattern n is stored in an eye as n<<16. Equal patterns check 両目 and select n. Different
  // patterns check the right-only radio and select the right eye's pattern, 5 here. A colour in
  // either eye selects nothing and disables conversion. A pattern past the 64-entry list selects
  // nothing but leaves conversion on.
  const struct {
    const char* name;
    std::uint32_t left, right, flags;
    int checkedRadio, selected;
    bool convertible;
  } cases[] = {
      {"patterns 3 and 3", 3 << 16, 3 << 16, 0, led::kBothEyes, 3, true},
      {"patterns 3 and 5", 3 << 16, 5 << 16, 0, led::kRightOnly, 5, true},
      {"orange eyes, limited", kOrange, kOrange, kBrightnessLimit, led::kBothEyes, -1, false},
      {"one eye a colour", 3 << 16, kOrange, 0, led::kBothEyes, -1, false},
      {"pattern beyond the list", 3 << 16, 64 << 16, 0, led::kRightOnly, -1, true},
  };
  // Each case starts a fresh document, so no case sees the dialog state of the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartWithEyes(c.left, c.right, c.flags);
    Run({Close()});
    for (int radio : {led::kBothEyes, led::kLeftOnly, led::kRightOnly})
      EXPECT_EQ(dialog().IsChecked(radio), radio == c.checkedRadio) << radio;
    EXPECT_EQ(dialog().SelectedListItem(led::kPatterns), c.selected);
    EXPECT_EQ(dialog().IsEnabled(led::kConvert), c.convertible);
    // The limit box mirrors the flags: it is ticked exactly for the case that has kBrightnessLimit
    // set.
    EXPECT_EQ(dialog().IsChecked(led::kLimit), c.flags != 0);
    EXPECT_FALSE(dialog().IsChecked(led::kLiveSend));
    // Only opening and closing, with no change, must leave the session unmodified.
    EXPECT_FALSE(document->session.IsModified());
  }
  // The list comes from the last case's run: by default it has 64 entries, named パターン0 to パターン63.
  const auto& list = dialog().lists.at(led::kPatterns);
  ASSERT_EQ(list.size(), 64u);
  EXPECT_EQ(list[0], "パターン0");
  EXPECT_EQ(list[63], "パターン63");
}

// PATTERN_COUNT sets the list length, but never above 256: 5 gives 5 entries, 0 gives an empty
// list, and 1000 is cut to 256.
TEST_F(LedDlgTest, ThePatternListFollowsTheSettingWithinWhatAnEyeCanHold) {
  const struct {
    const char* setting;
    std::size_t entries;
  } cases[] = {{"5", 5}, {"0", 0}, {"1000", 256}};
  for (const auto& c : cases) {
    // The settings are written before each start, so each round's document begins from that value.
    WriteSettings(std::string("[POSE]\nPATTERN_COUNT=") + c.setting + "\n");
    StartWithEyes(kOrange, kOrange);
    Run({Close()});
    EXPECT_EQ(dialog().lists.at(led::kPatterns).size(), c.entries) << c.setting;
  }
}

// 両目 with no pattern chosen leaves both colours. Left-only plus pattern 2 writes 2<<16 = 131072
// into the left eye, clears the flags and unticks the limit. Right-only then shows the right eye's
// pattern read from orange, which is 0. Back on left-only the list shows 2 again. The last 両目
// copies pattern 2 to both eyes.
TEST_F(LedDlgTest, APatternGoesToTheChosenEyesAndLiftsTheLimit) {
  StartWithEyes(kOrange, kOrange, kBrightnessLimit);
  Run({Radio(led::kBothEyes), Expect([this](ScriptedControls&) {
         EXPECT_EQ(pose().leftEye, kOrange) << "両目 without a pattern keeps the colours";
       }),
       Radio(led::kLeftOnly), Pick(2), Expect([this](ScriptedControls& c) {
         EXPECT_EQ(pose().leftEye, 131072u);
         EXPECT_EQ(pose().rightEye, kOrange);
         EXPECT_EQ(pose().flags, 0u);
         EXPECT_FALSE(c.IsChecked(led::kLimit));
         EXPECT_TRUE(c.IsEnabled(led::kConvert));
       }),
       Radio(led::kRightOnly), Expect([](ScriptedControls& c) {
         EXPECT_EQ(c.SelectedListItem(led::kPatterns), 0) << "orange has no blue: pattern 0";
       }),
       Radio(led::kLeftOnly),
       Expect([](ScriptedControls& c) { EXPECT_EQ(c.SelectedListItem(led::kPatterns), 2); }),
       Radio(led::kBothEyes), Close()});
  EXPECT_EQ(pose().leftEye, 131072u);
  EXPECT_EQ(pose().rightEye, 131072u) << "両目 with pattern 2 chosen";
  // The pose changed, so the session is modified.
  EXPECT_TRUE(document->session.IsModified()) << "the pose changed: closing must offer to save it";
}

// While both eyes hold pattern 3, ticking the limit shows an OK box, the tick is undone and the
// flags stay 0. With colours, ticking sets kBrightnessLimit at once, unticking clears it, and no
// box is shown.
TEST_F(LedDlgTest, TheLimitIsRefusedWhileAPatternIsChosen) {
  StartWithEyes(3 << 16, 3 << 16);
  Run({Tick(led::kLimit, true), Close()});
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgPatternNoLimit));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kOk);
  EXPECT_FALSE(dialog().IsChecked(led::kLimit));
  EXPECT_EQ(pose().flags, 0u);
  EXPECT_FALSE(document->session.IsModified());

  StartWithEyes(kOrange, kOrange);
  // Cleared so the second half checks only its own boxes.
  ui.shown.clear();
  Run({Tick(led::kLimit, true),
       Expect([this](ScriptedControls&) { EXPECT_EQ(pose().flags, kBrightnessLimit); }),
       Tick(led::kLimit, false), Close()});
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_EQ(pose().flags, 0u);
}

// Colour answers are used in click order. The left eye takes 0x00112233. The right eye's dialog is
// cancelled (nullopt), so it keeps 3<<16. The mouth takes only the low byte of 0x000A32C8, which
// is 0xC8 = 200. Only the swatches that changed are redrawn.
TEST_F(LedDlgTest, ColoursGoIntoThePoseAndTheMouthTakesItsRed) {
  StartWithEyes(3 << 16, 3 << 16);
  ui.colorAnswers = {0x00112233, std::nullopt, 0x000A32C8};
  Run({Click(led::kLeftEye), Click(led::kRightEye), Click(led::kMouth), Close()});
  EXPECT_EQ(pose().leftEye, 0x00112233u);
  EXPECT_EQ(pose().rightEye, 3u << 16) << "a cancelled colour dialog changes nothing";
  EXPECT_EQ(pose().mouth, 200);
  EXPECT_EQ(dialog().at(led::kLeftEye).redraws, 1);
  EXPECT_EQ(dialog().at(led::kRightEye).redraws, 0);
  EXPECT_EQ(dialog().at(led::kMouth).redraws, 1);
  EXPECT_TRUE(document->session.IsModified());
  // The main window takes the outcome when the dialog closes.
  EXPECT_TRUE(ui.IsChecked(ctl::kMouth));
  // After closing, the main window ticks its mouth box and redraws its eye swatch to match the
  // pose.
  EXPECT_GE(ui.at(ctl::kEyeSwatch).redraws, 1);
}

// The card folder is a temporary folder holding ADDON. Live send writes ADDON/SERVO.LOG, which
// Sent reads, and PoseNow builds the record the send should hold.
class LedLiveSendTest : public LedDlgTest {
 protected:
  void SetUp() override {
    // ADDON must exist before the dialog runs, so the live send has a folder to write SERVO.LOG
    // in.
    std::filesystem::create_directories(folder.Path("card/ADDON"));
    StartWithEyes(kOrange, kOrange);
    document->cardFolder = folder.Path("card/");
  }
  std::string Sent() const { return folder.Read("card/ADDON/SERVO.LOG"); }
  std::string PoseNow() { return PoseRecord(document->current(), PoseRecordOptionsOf(*document)); }
};

// Pick(4) before ticking writes nothing, which the test reads as "<missing>". Ticking sends the
// current pose at once. The mouth colour 0x10 sends again and keeps pattern 4 on show. The left
// eye colour 0xFF makes the eyes differ, so the list shows -1. Pick(6) puts 6<<16 into the left
// eye and sends again.
TEST_F(LedLiveSendTest, TheCurrentPoseIsSentAfterEachChangeWhileTicked) {
  ui.colorAnswers = {0x00000010, 0x000000FF};
  Run({Pick(4), Expect([this](ScriptedControls&) { EXPECT_EQ(Sent(), "<missing>"); }),
       Tick(led::kLiveSend, true),
       Expect([this](ScriptedControls&) { EXPECT_EQ(Sent(), PoseNow()); }), Click(led::kMouth),
       Expect([this](ScriptedControls& c) {
         EXPECT_EQ(Sent(), PoseNow());
         EXPECT_EQ(c.SelectedListItem(led::kPatterns), 4) << "the eyes still show pattern 4";
       }),
       Click(led::kLeftEye), Expect([this](ScriptedControls& c) {
         EXPECT_EQ(Sent(), PoseNow());
         EXPECT_EQ(c.SelectedListItem(led::kPatterns), -1);
       }),
       Pick(6), Expect([this](ScriptedControls&) { EXPECT_EQ(Sent(), PoseNow()); }), Close()});
  EXPECT_EQ(pose().leftEye, 6u << 16);
  EXPECT_EQ(pose().mouth, 0x10);
  EXPECT_THAT(ui.shown, IsEmpty());
}

// A travel time of 10 on the main window is refused with the too-short box when live send is
// ticked, and the card file is never written.
TEST_F(LedLiveSendTest, ARefusedTravelTimeSendsNothing) {
  ui.SetText(ctl::kTravelTime, "10");
  Run({Tick(led::kLiveSend, true), Close()});
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgTravelTimeTooShort));
  EXPECT_EQ(Sent(), "<missing>");
}

// With the card host pointing at a port that fails, ticking live send shows one failure box and
// unticks itself. The later pattern and mouth changes still change the pose but send nothing more,
// and the main window's link box goes off.
TEST_F(LedLiveSendTest, ACardThatFailsIsReportedOnceAndEndsTheLiveSendAndTheLink) {
  LoopbackPort gone(false);
  document->useFlashAir = true;
  document->flashAirHost = gone.host();
  ui.SetChecked(ctl::kRemoteConnection, true);
  ui.colorAnswers = {0x00000010};
  Run({Tick(led::kLiveSend, true),
       Expect([](ScriptedControls& c) { EXPECT_FALSE(c.IsChecked(led::kLiveSend)); }), Pick(4),
       Click(led::kMouth), Close()});
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgFlashAirFailed)) << "one box, not one per change";
  EXPECT_FALSE(ui.shown[0].details.empty());
  EXPECT_EQ(pose().mouth, 0x10) << "the changes still go into the pose";
  EXPECT_FALSE(ui.IsChecked(ctl::kRemoteConnection)) << "the window shows the link ended";
}

// There are no poses at the start. Answering No to the question adds nothing and opens no dialog.
// Answering Yes adds one origin pose and opens the LED dialog. The two boxes are the question from
// each call. Then a colour with no red (0x0000FF00) gives the mouth 0, and the main window's mouth
// box goes off.
TEST_F(LedDlgTest, TheDetailsButtonOffersTheOriginPoseFirst) {
  Start();
  document->setupOverride = KZ_SOURCE_DIR "/samples/STARTUP.XML";
  ui.answers = {Button::kNo};
  LedDetails(*document, editor, link);
  EXPECT_THAT(ui.modalTemplates, IsEmpty());
  EXPECT_EQ(document->poseCount(), 0);

  ui.answers = {Button::kYes};
  ui.colorAnswers = {0x000000C8};
  Run({Click(led::kMouth), Close()});
  // One question per call to LedDetails.
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgLedNeedsPose, kMsgLedNeedsPose));
  EXPECT_EQ(ui.shown[0].kind, BoxKind::kYesNoQuestion);
  EXPECT_EQ(document->poseCount(), 1);
  EXPECT_THAT(ui.modalTemplates, ElementsAre(CLedDlg::kTemplateId));
  EXPECT_TRUE(ui.IsChecked(ctl::kMouth));

  ui.colorAnswers = {0x0000FF00};  // no red: the mouth goes dark
  Run({Click(led::kMouth), Close()});
  EXPECT_FALSE(ui.IsChecked(ctl::kMouth));
}

// Under the limit each LED byte b is written as (b AND 0xFC)/5: 255 gives 252/5 = 50 = 0x32, 10
// gives 8/5 = 1, and 7 gives 4/5 = 0.
TEST_F(LedDlgTest, LimitedLedBytesAreWrittenDimmed) {
  StartWithEyes(0x000A07FF, 0x00FF0A07, kBrightnessLimit);
  ArrangeMotion(*document).current().mouth = 10;
  // BuildProgramText gives an optional text. It is dereferenced without a check, because this
  // motion is expected to build.
  const std::string program = *BuildProgramText(document->session.motion(), ProgramOptions{});
  // Left 255 7 10, right 7 10 255, mouth 10: (b AND 0xFC) / 5.
  EXPECT_NE(program.find("0x0000,0x0032,0x0000,0x0001,0x0000,0x0001,0x0032,0x0001,0x0000,\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace kz::testing
