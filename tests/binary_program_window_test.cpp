// "プログラム書出し" of a model-2 robot from the main window's logic: a .BIN
// that holds no image yet becomes a new image of its own, the same bytes
// kzmotion-cli writes; a card's image is patched through the
// recognition-word dialog, which says itself when "Ninshiki.csv" is missing.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "app/kzmotion_dlg.h"
#include "commands/binary_program_commands.h"
#include "dialogs/dry_run_dlg.h"
#include "dialogs/ninshiki_dlg.h"
#include "fakes/binary_image.h"
#include "fakes/cli_run.h"
#include "fakes/scripted_ui.h"
#include "fakes/temp_folder.h"
#include "formats/binary_program.h"
#include "model/settings.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;

constexpr const char* kSampleSetup = KZ_SOURCE_DIR "/samples/STARTUP.XML";

// A model-2 editor holding a two-pose motion that loops back and forth,
// saved as WALK.KZI and edited since.
class BinaryProgramWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The motion would tip the robot over: the fall question is tested on its own.
    folder.Write("KZMotion.ini", "[GENERAL]\nKAZO_MODEL=2\n[EDITOR]\nASK_BEFORE_FALL=0\n");
    window = std::make_unique<CKZMotionDlg>(folder.Path("KZMotion.ini"), ui, ui);
    ui.onTextChanged = [this](int id) { window->OnEvent(ui, id, ControlEvent::kTextChanged); };
    window->OnInit(ui);
    document().setupOverride = kSampleSetup;

    ui.answers.push_back(Button::kYes);
    Click(ctl::kOriginPose);
    Click(ctl::kAddPose);
    ui.SetText(ctl::ServoField(0), "-120");
    ui.SetText(ctl::kHoldTime, "300");
    ui.SetText(ctl::kLoopCount, "2");
    ui.SetChecked(ctl::kBackAndForth, true);
    Click(ctl::kBackAndForth);
    ui.fileAnswers = {FileDialogAnswer{folder.Path("WALK.KZI"), false}};
    Click(ctl::kSaveEditData);
    ASSERT_NE(folder.Read("WALK.KZI"), "<missing>");
    ASSERT_FALSE(document().session.IsModified());
    ui.SetText(ctl::ServoField(1), "75");  // an edit not saved yet
    ui.shown.clear();
    ui.fileRequests.clear();
  }

  MotionDocument& document() { return *window->document(); }
  void Click(int id) { window->OnEvent(ui, id, ControlEvent::kClicked); }

  // Presses "プログラム書出し" and picks `path`; the dry run that follows is
  // closed.
  void WriteProgramTo(const std::string& path) {
    ui.fileAnswers = {FileDialogAnswer{path, false}};
    ui.modalCommands.push_back(kIdOk);
    Click(ctl::kWriteProgram);
  }

  // The program of the motion as it stands, with its first byte at `base`.
  std::string Program(std::uint32_t base) {
    return BuildBinaryProgram(document().session.motion(), BinaryProgramOptionsOf(document()), base)
        .value_or("<refused>");
  }

  TempFolder folder;
  ScriptedUi ui;
  std::unique_ptr<CKZMotionDlg> window;
};

TEST_F(BinaryProgramWindowTest, ANewBinIsTheImageTheToolWrites) {
  WriteProgramTo(folder.Path("WALK.BIN"));

  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].initialName, folder.Path("WALK.BIN")) << "the motion's own name";
  EXPECT_EQ(ui.fileRequests[0].defaultExtension, "BIN");
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgBinaryWritten));
  EXPECT_THAT(ui.modalTemplates, ElementsAre(CDryRunDlg::kTemplateId)) << "no word is asked";
  EXPECT_TRUE(document().session.IsModified()) << "a program is not the motion's file";
  EXPECT_EQ(Settings(folder.Path("KZMotion.ini")).ReadText("POSE", "PATH", "", 260),
            folder.Path("WALK.BIN"));

  // The tool, on the motion as the window holds it once saved.
  ui.fileAnswers = {FileDialogAnswer{folder.Path("WALK.KZI"), false}};
  Click(ctl::kSaveEditData);
  const ProcessRun run =
      RunCli({.settings = folder.Path("KZMotion.ini"), .setup = kSampleSetup},
             "write " + folder.Path("WALK.KZI") + " --model 2 -o " + folder.Path("TOOL.BIN"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string written = folder.Read("WALK.BIN");
  EXPECT_EQ(written, folder.Read("TOOL.BIN"));
  EXPECT_EQ(written, Program(kDirectExecBase));
  EXPECT_NE(written.find(Bytes({0xC0, 0xC4, 0x02, 0x00, 0x00, 0x00, 0xCD, 0xF0, 0x0E})),
            std::string::npos)
      << "the loop of 2";
  EXPECT_GT(written.size(), 3 * 147u) << "there and back";
}

TEST_F(BinaryProgramWindowTest, AnImageWrittenBeforeIsWrittenAnewWithoutAWord) {
  WriteProgramTo(folder.Path("WALK.BIN"));
  ui.SetText(ctl::ServoField(2), "-30");
  ui.modalTemplates.clear();
  ui.shown.clear();

  WriteProgramTo(folder.Path("WALK.BIN"));
  EXPECT_EQ(ui.fileRequests.back().initialName, folder.Path("WALK.BIN")) << "chosen last";
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgBinaryWritten));
  EXPECT_THAT(ui.modalTemplates, ElementsAre(CDryRunDlg::kTemplateId));
  EXPECT_EQ(folder.Read("WALK.BIN"), Program(kDirectExecBase));
  EXPECT_EQ(document().session.motion().poses[1].servo[2], -30);
}

TEST_F(BinaryProgramWindowTest, ACardsImageIsPatchedForTheWordTypedWithoutTheWordFile) {
  std::string image = DispatchImage(57, 0x28100, 0x1000);
  image[0x100A] = '\x82';
  folder.Write("STARTUP.BIN", image);

  std::string note;
  bool listEnabled = true;
  ui.modalSteps.push_back({[&](ScriptedControls& dialog) {
                             note = dialog.Text(ctl::kRecognitionWordNote);
                             listEnabled = dialog.IsEnabled(ctl::kRecognitionWordList);
                             dialog.SetText(ctl::kRecognitionNumber, "57");
                           },
                           kIdOk});
  WriteProgramTo(folder.Path("STARTUP.BIN"));

  EXPECT_THAT(ui.modalTemplates, ElementsAre(CNinshikiDlg::kTemplateId, CDryRunDlg::kTemplateId));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgBinaryWritten)) << "no box about the word file";
  EXPECT_FALSE(listEnabled);
  const std::string said(MessageText(kMsgWordsReadFailed));
  EXPECT_EQ(note.find(said), 0u) << note;
  EXPECT_EQ(note.find(said, 1), std::string::npos) << "said once";
  EXPECT_NE(note.find(folder.Path("Ninshiki.csv")), std::string::npos) << "the file is named";

  std::string expected = image;
  expected.replace(0x100B, 4, Bytes({0x00, 0x00, 0x03, 0x00}));  // the old length
  EXPECT_EQ(folder.Read("STARTUP.BIN"), expected + Program(0x30000));
  EXPECT_TRUE(document().session.IsModified()) << "a program is not the motion's file";
}

}  // namespace
}  // namespace kz::testing
