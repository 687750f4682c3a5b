// The recognition-word dialog on its real template, headless, alone and as
// the window's program write opens it.
#include <gmock/gmock.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "app/kzmotion_dlg.h"
#include "commands/binary_program_commands.h"
#include "dialogs/ninshiki_dlg.h"
#include "fakes/gui/modal_dialogs.h"
#include "fakes/scoped_language.h"
#include "fakes/scripted_ui.h"
#include "fakes/temp_folder.h"
#include "gui/dialog_host.h"
#include "gui/editor_window.h"
#include "gui/qt_dialogs.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test gets a temp folder holding an empty KZMotion.ini and a two-word Ninshiki.csv beside
// it, a document built on that ini, and a scripted UI that records every message box shown.
class NinshikiDlgGuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.Write("KZMotion.ini", "");
    // The word file is written in the system encoding under a header line; each row carries its
    // word in the second field and its number in the fifth (15 and 40).
    folder.Write("Ninshiki.csv", SystemText("h\n32,こんにちは,x,y,15,z,w\n32,歩いて,x,y,40,z,w\n"));
    document = std::make_unique<MotionDocument>(folder.Path("KZMotion.ini"));
  }
  TempFolder folder;
  ScriptedUi ui;
  std::unique_ptr<MotionDocument> document;
};

TEST_F(NinshikiDlgGuiTest, TheListFillsInTheNumberAndOkChecksIt) {
  CNinshikiDlg dialog(*document, ui);
  // The number is set before Initialise, so the field starts at 15 while the list starts at its
  // first entry.
  dialog.recognitionNumber = 15;
  const DialogTemplate* dialogTemplate = FindDialogTemplate(CNinshikiDlg::kTemplateId);
  ASSERT_NE(dialogTemplate, nullptr);
  DialogHost host(dialog, *dialogTemplate);
  host.Initialise();
  host.show();
  EXPECT_EQ(host.windowTitle(), QString("音声認識語入力"));
  QStringList labels;
  for (QLabel* label : host.findChildren<QLabel*>()) labels << label->text();
  EXPECT_TRUE(labels.contains("置き替えるプログラムの認識語を指定してください"));

  auto* list = qobject_cast<QComboBox*>(host.Widget(ctl::kRecognitionWordList));
  auto* number = qobject_cast<QLineEdit*>(host.Widget(ctl::kRecognitionNumber));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(number, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(1), QString("歩いて"));
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(number->text(), "15");

  list->setFocus();
  // Down moves to the second word, 歩いて, and its number 40 replaces whatever the field held.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(number->text(), "40") << "the user's pick fills in its number";

  number->setFocus();
  number->selectAll();
  // 473 is refused: the dialog stays open and shows one out-of-range box; 472 is then accepted and
  // written back to recognitionNumber.
  QTest::keyClicks(number, "473");
  QTest::keyClick(&host, Qt::Key_Return);
  EXPECT_TRUE(host.isVisible());
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgValueOutOfRange));
  number->selectAll();
  QTest::keyClicks(number, "472");
  QTest::keyClick(&host, Qt::Key_Return);
  EXPECT_FALSE(host.isVisible());
  EXPECT_EQ(host.result(), kIdOk);
  EXPECT_EQ(dialog.recognitionNumber, 472);
}

TEST_F(NinshikiDlgGuiTest, TheBinaryWriterAsksThroughTheRealDialog) {
  // A zero-filled image is seeded with a fixed byte run and one set byte, and WriteBinaryProgram
  // is expected to accept it as an existing program.
  std::string image(0x30000, '\0');
  image.replace(0x28100 - 7, 11, std::string("\x28\x00\x00\x00\xD1\xD9\xE0\x00\x10\x00\x00", 11));
  image[0x100A] = '\x82';
  const std::string path = folder.Write("STARTUP.BIN", image);
  // One pose is added so there is a motion to write.
  document->session.InsertPoses({Pose{}}, document->maxPose);

  QtDialogs dialogs;
  EditorUi editor{ui, ui, dialogs};
  QString shownNumber;
  // The script runs when the writer's modal DialogHost opens, and it reads the number field before
  // any pick is made.
  WhenModalOpens<DialogHost>([&](DialogHost& host) {
    auto* list = qobject_cast<QComboBox*>(host.Widget(ctl::kRecognitionWordList));
    shownNumber = qobject_cast<QLineEdit*>(host.Widget(ctl::kRecognitionNumber))->text();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);  // from no selection to the first word
    QTest::keyClick(list, Qt::Key_Down);  // 歩いて, number 40
    QTest::keyClick(&host, Qt::Key_Return);
  });
  ASSERT_TRUE(WriteBinaryProgram(*document, editor, path, kDispatchMode));
  EXPECT_EQ(shownNumber, "23") << "the default number";
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgBinaryWritten));
  // Only the four bytes at 0x100B are compared once the write is done.
  EXPECT_EQ(folder.Read("STARTUP.BIN").substr(0x100B, 4), std::string("\x00\x00\x03\x00", 4));
}

// With the word file removed, the note must name the missing path and fit inside the dialog in
// both languages, and no message box is raised.
TEST_F(NinshikiDlgGuiTest, TheNoteOnAMissingWordFileFitsInEitherLanguage) {
  std::filesystem::remove(folder.Path("Ninshiki.csv"));
  for (const Language language : {Language::kJapanese, Language::kEnglish}) {
    ScopedLanguage shown(language);
    CNinshikiDlg dialog(*document, ui);
    DialogHost host(dialog, *FindDialogTemplate(CNinshikiDlg::kTemplateId));
    host.Initialise();
    host.show();
    auto* note = qobject_cast<QLabel*>(host.Widget(ctl::kRecognitionWordNote));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->text().contains(QString::fromStdString(folder.Path("Ninshiki.csv"))));
    // heightForWidth is the height the wrapped text needs at the label's current width; if it is
    // no more than the label's height, no line is cut off.
    EXPECT_LE(note->heightForWidth(note->width()), note->height()) << note->text().toStdString();
    EXPECT_TRUE(host.rect().contains(note->geometry()));
  }
  EXPECT_THAT(ui.shown, IsEmpty());
}

// File dialogs answered by the script, the editor's own dialogs shown for
// real.
class ScriptedFilesRealDialogs : public Dialogs {
 public:
  explicit ScriptedFilesRealDialogs(ScriptedUi& script) : script_(script) {}
  std::optional<FileDialogAnswer> AskFile(const FileDialogRequest& request) override {
    return script_.AskFile(request);
  }
  std::optional<std::uint32_t> AskColor(std::uint32_t initial) override {
    return script_.AskColor(initial);
  }
  int RunModal(DialogLogic& logic) override { return real_.RunModal(logic); }

 private:
  ScriptedUi& script_;
  QtDialogs real_;
};

TEST_F(NinshikiDlgGuiTest, FromTheWindowTheDialogItselfSaysTheWordFileIsMissing) {
  // The ini is rewritten before CKZMotionDlg is built, so the logic reads these settings when it
  // starts.
  folder.Write("KZMotion.ini", "[GENERAL]\nKAZO_MODEL=2\n[PROGRAM]\nSHOW_DRY_RUN=0\n");
  std::filesystem::remove(folder.Path("Ninshiki.csv"));
  std::string image(0x30000, '\0');
  image.replace(0x28100 - 7, 11, std::string("\x17\x00\x00\x00\xD1\xD9\xE0\x00\x10\x00\x00", 11));
  image[0x100A] = '\x82';
  folder.Write("STARTUP.BIN", image);
  ScriptedFilesRealDialogs dialogs(ui);
  // The logic and the window share one dialogs object, so the write's file prompt reads
  // ui.fileAnswers and the word dialog opens as a real DialogHost.
  CKZMotionDlg logic(folder.Path("KZMotion.ini"), ui, dialogs);
  EditorWindow window(logic, dialogs);
  window.Initialise();
  window.show();
  logic.document()->setupOverride = KZ_SOURCE_DIR "/samples/STARTUP.XML";
  // Yes answers the box that the origin-pose click raises; shown is then cleared so later checks
  // see only the boxes from the write.
  ui.answers.push_back(Button::kYes);
  QTest::mouseClick(window.Widget(ctl::kOriginPose), Qt::LeftButton);
  ui.shown.clear();

  QString note;
  bool noteShown = false;
  bool listEnabled = true;
  WhenModalOpens<DialogHost>([&](DialogHost& host) {
    if (auto* label = qobject_cast<QLabel*>(host.Widget(ctl::kRecognitionWordNote))) {
      note = label->text();
      // isVisible alone can be true for a label that is covered or outside the window; a non-empty
      // visibleRegion requires that part of it is actually on screen.
      noteShown = label->isVisible() && !label->visibleRegion().isEmpty();
    }
    listEnabled = host.Widget(ctl::kRecognitionWordList)->isEnabled();
    QTest::keyClick(&host, Qt::Key_Return);  // the number preset, 23
  });
  ui.fileAnswers = {FileDialogAnswer{folder.Path("STARTUP.BIN"), false}};
  QTest::mouseClick(window.Widget(ctl::kWriteProgram), Qt::LeftButton);

  // The missing word file is reported only in the dialog's note, and no box appears before the
  // dialog.
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgBinaryWritten)) << "no box before the dialog";
  EXPECT_FALSE(listEnabled);
  EXPECT_TRUE(noteShown);
  const QString said = QString::fromUtf8(MessageText(kMsgWordsReadFailed));
  // The failure text appears exactly once in the note, and the note names the path that could not
  // be read.
  EXPECT_EQ(note.count(said), 1) << note.toStdString();
  EXPECT_TRUE(note.contains(QString::fromStdString(folder.Path("Ninshiki.csv"))));
  EXPECT_EQ(folder.Read("STARTUP.BIN").substr(0x100B, 4), std::string("\x00\x00\x03\x00", 4));

  // A name that holds no image yet needs no word.
  ui.shown.clear();
  // A path with no file yet skips the word dialog, and the file written must equal
  // BuildBinaryProgram's output at kDirectExecBase; "<refused>" makes a refused build fail the
  // comparison.
  ui.fileAnswers = {FileDialogAnswer{folder.Path("NEW.BIN"), false}};
  QTest::mouseClick(window.Widget(ctl::kWriteProgram), Qt::LeftButton);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgBinaryWritten));
  EXPECT_EQ(folder.Read("NEW.BIN"),
            BuildBinaryProgram(logic.document()->session.motion(),
                               BinaryProgramOptionsOf(*logic.document()), kDirectExecBase)
                .value_or("<refused>"));
}

}  // namespace
}  // namespace kz::testing
