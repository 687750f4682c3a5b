// The LED, start/end processing and parameter dialogs on their real
// templates, headless: every control is there, every text fits, the
// controls start as the logic sets them, and a number refused at OK keeps
// the dialog open.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "app/recovery_offer.h"
#include "dialogs/led_dlg.h"
#include "dialogs/param_dlg.h"
#include "dialogs/sound_dlg.h"
#include "fakes/scoped_language.h"
#include "fakes/scripted_ui.h"
#include "fakes/temp_folder.h"
#include "gui/dialog_host.h"
#include "gui/swatch_button.h"
#include "gui/up_down.h"
#include "platform/text_encoding.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

// What a control paints: a check box or radio button only as far as its box
// and text reach, a label only as far as its lines do.
QRect PaintedRect(QWidget& widget) {
  // Starts from the geometry. Check boxes and radio buttons are cut to their size-hint width,
  // because their geometry may be wider than their box and text.
  QRect rect = widget.geometry();
  if (qobject_cast<QCheckBox*>(&widget) || qobject_cast<QRadioButton*>(&widget))
    rect.setWidth(widget.sizeHint().width());
  if (auto* label = qobject_cast<QLabel*>(&widget)) {
    // A height of 100000 gives the text room to wrap without clipping. The bounding rect is then
    // the height the wrapped lines need at the label's own width.
    const QRect text = label->fontMetrics().boundingRect(QRect(0, 0, rect.width(), 100000),
                                                         Qt::TextWordWrap, label->text());
    // setSize keeps the label's top-left and replaces only width and height with what the text
    // takes.
    rect.setSize(text.size());
  }
  return rect;
}

// Looks only at the host's direct children. Each must lie inside the dialog. Each label's wrapped
// text must fit its height, each check box or radio must fit its size hint, and each push button
// other than a swatch must fit its text plus 6 px. No two painted rects may intersect.
void ExpectEveryTextFitsAndNothingOverlaps(DialogHost& host) {
  std::vector<QWidget*> painted;
  // Direct children only, so the parts inside a combo box or an UpDown are measured as their
  // parent.
  for (QWidget* widget : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect rect = widget->geometry();
    EXPECT_TRUE(host.rect().contains(rect)) << widget->metaObject()->className();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      EXPECT_LE(label->heightForWidth(rect.width()), rect.height()) << label->text().toStdString();
    } else if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
      EXPECT_LE(widget->sizeHint().width(), rect.width())
          << qobject_cast<QAbstractButton*>(widget)->text().toStdString();
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      // Swatch buttons show a colour rather than text, so their text width is not checked, but
      // they still take part in the overlap check.
      if (!dynamic_cast<SwatchButton*>(button)) {
        // 6 px is the fixed allowance this check keeps beside a button's text.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 6, rect.width())
            << button->text().toStdString();
      }
    } else if (!qobject_cast<QLineEdit*>(widget) && !qobject_cast<QComboBox*>(widget) &&
               !dynamic_cast<UpDown*>(widget)) {
      continue;  // frames lie beneath what they hold
    }
    painted.push_back(widget);
  }
  // Every pair is compared once (i < j). A failure names both classes and their top-left corners.
  for (std::size_t i = 0; i < painted.size(); ++i)
    for (std::size_t j = i + 1; j < painted.size(); ++j)
      EXPECT_FALSE(PaintedRect(*painted[i]).intersects(PaintedRect(*painted[j])))
          << painted[i]->metaObject()->className() << " at " << painted[i]->x() << ","
          << painted[i]->y() << " and " << painted[j]->metaObject()->className() << " at "
          << painted[j]->x() << "," << painted[j]->y();
}

class DialogsGuiTest : public ::testing::Test {
 protected:
  // The empty ini gives the document its default settings. The single pose inserted gives the
  // dialogs a current pose to read.
  void SetUp() override {
    folder.Write("KZMotion.ini", "");
    document = std::make_unique<MotionDocument>(folder.Path("KZMotion.ini"));
    Pose pose;
    // The eye fields hold their pattern above bit 16: 3 << 16 is pattern 3 for the left eye and 5
    // << 16 is pattern 5 for the right. The LED test checks exactly these numbers.
    pose.leftEye = 3 << 16;
    pose.rightEye = 5 << 16;
    // A mouth value of 200 is what the LED dialog paints as QColor(200, 0, 0).
    pose.mouth = 200;
    pose.travelTime = 60;
    std::vector<Pose> poses{pose};
    // The vector is moved in. maxPose is passed along with it.
    document->session.InsertPoses(std::move(poses), document->maxPose);
  }

  // Builds the dialog of `logic` on its template and shows it.
  void Open(DialogLogic& logic) {
    // ASSERT_NE inside a void helper returns only from Open, not from the test that called it.
    const DialogTemplate* dialog = FindDialogTemplate(logic.TemplateId());
    ASSERT_NE(dialog, nullptr);
    // Assigning a new host destroys the previous one. That lets one test open several dialogs in
    // turn.
    host = std::make_unique<DialogHost>(logic, *dialog);
    // Initialise runs before show, so the controls hold the logic's values when the tests read
    // them.
    host->Initialise();
    host->show();
  }

  template <typename Widget>
  void ExpectControls(std::initializer_list<int> ids) {
    // dynamic_cast yields null both for a missing id and for a control of another class. Either
    // way the failure names the id.
    for (int id : ids) EXPECT_NE(dynamic_cast<Widget*>(host->Widget(id)), nullptr) << id;
  }
  std::string Text(int id) const { return host->Text(id); }
  void Click(int id) { QTest::mouseClick(host->Widget(id), Qt::LeftButton); }

  TempFolder folder;
  ScriptedUi ui;
  // Members are built in declaration order, so ui exists before editor is taken from it.
  EditorUi editor = ui.ui();
  std::unique_ptr<MotionDocument> document;
  // Declared last, so it is destroyed first among the members, before document.
  std::unique_ptr<DialogHost> host;
};

TEST_F(DialogsGuiTest, TheLedDialog) {
  CLedDlg logic(
      *document, editor, [] {}, [] { return true; });
  Open(logic);
  EXPECT_EQ(host->windowTitle(), QString("LED詳細設定"));
  ExpectControls<SwatchButton>({1057, 1058, 1059});
  ExpectControls<QCheckBox>({1062, 1063});
  ExpectControls<QRadioButton>({1067, 1068, 1069});
  ExpectControls<QComboBox>({1065});
  ExpectControls<QPushButton>({1066, 2});
  ExpectEveryTextFitsAndNothingOverlaps(*host);

  EXPECT_TRUE(host->IsChecked(1069)) << "patterns 3 and 5 show the right eye's";
  // The list shows the right eye's pattern, 5 (5 << 16 in the pose).
  EXPECT_EQ(host->SelectedListItem(1065), 5);
  EXPECT_TRUE(host->IsEnabled(1066));
  EXPECT_FALSE(host->IsChecked(1062));
  EXPECT_EQ(Text(1066), "既存プログラムの一括変更");

  // Each swatch shows its LED: the mouth in its red.
  const QImage mouth = host->Widget(1059)->grab().toImage();
  // Sampled at the centre of the swatch's own rendering: the mouth value 200 is painted as red
  // 200.
  EXPECT_EQ(mouth.pixelColor(mouth.rect().center()), QColor(200, 0, 0));

  // A pick in the list reaches the pose.
  auto* list = qobject_cast<QComboBox*>(host->Widget(1065));
  list->setFocus();
  // Key_Down moves the list from pattern 5 to 6. With 1069 checked, only the right eye becomes 6
  // << 16, while the left eye keeps 3 << 16.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(document->current().rightEye, 6u << 16);
  EXPECT_EQ(document->current().leftEye, 3u << 16);
  // Button 2 hides the dialog.
  Click(2);
  EXPECT_FALSE(host->isVisible());
}

TEST_F(DialogsGuiTest, TheStartAndEndProcessingDialog) {
  {
    const Motion& motion = document->session.motion();
    // SystemText converts the UTF-8 literal into the encoding the document stores. Every other
    // value is passed back unchanged except the last argument, which becomes 1.
    document->session.SetProcessing(SystemText("voice\\303.wav"), motion.endSound, motion.startWait,
                                    motion.endWait, motion.startTorqueOn, 1);
  }
  CSoundDlg logic(*document, ui, ui);
  Open(logic);
  EXPECT_EQ(host->windowTitle(), QString("開始/終了処理設定"));
  ExpectControls<QRadioButton>({1058, 1059});
  ExpectControls<QLineEdit>({1060, 1046});
  ExpectControls<UpDown>({1048});
  ExpectControls<QCheckBox>({1063});
  ExpectControls<QPushButton>({3, 1, 2});
  ExpectEveryTextFitsAndNothingOverlaps(*host);

  EXPECT_TRUE(host->IsChecked(1058));
  EXPECT_EQ(Text(1060), "voice\\303.wav");
  EXPECT_EQ(Text(1046), "100");
  // 3000 is the same upper bound the out-of-range test gets back in its message.
  EXPECT_EQ(dynamic_cast<UpDown*>(host->Widget(1048))->upper(), 3000);
  EXPECT_FALSE(host->IsChecked(1063));

  // Switching to the other side relabels 1063, and the box shows that side's value. It is checked
  // because of the 1 given to SetProcessing.
  Click(1059);
  EXPECT_EQ(Text(1063), "サーボトルクOFF");
  EXPECT_TRUE(host->IsChecked(1063));
  // The longer text fits too.
  auto* torque = qobject_cast<QCheckBox*>(host->Widget(1063));
  EXPECT_LE(torque->sizeHint().width(), torque->width());
  Click(1);
  EXPECT_FALSE(host->isVisible());
  EXPECT_EQ(host->result(), kIdOk);
}

TEST_F(DialogsGuiTest, ANumberOutOfRangeKeepsTheDialogOpenOnItsField) {
  CSoundDlg logic(*document, ui, ui);
  Open(logic);
  auto* wait = qobject_cast<QLineEdit*>(host->Widget(1046));
  ASSERT_NE(wait, nullptr);
  wait->setFocus();
  wait->selectAll();
  // 99999 is above the spin's upper bound of 3000.
  QTest::keyClicks(wait, "99999");
  Click(1059);  // the typed text stays with its side
  // OK checks the start side's wait even though the end side is now shown. The refusal switches
  // back to 1058, keeps the text, and puts the focus on the field.
  Click(1);
  EXPECT_TRUE(host->isVisible());
  EXPECT_THAT(ui.shownIds(), ::testing::ElementsAre(kMsgValueOutOfRange));
  // The arguments are the field's caption and its bounds, as text.
  EXPECT_THAT(ui.shown[0].args, ::testing::ElementsAre("待ち時間", "0", "3000"));
  EXPECT_TRUE(host->IsChecked(1058)) << "OK turns back to the side holding it";
  EXPECT_EQ(wait->text(), "99999");
  EXPECT_EQ(host->focusWidget(), wait);

  wait->selectAll();
  QTest::keyClicks(wait, "3000");
  // Return reaches the default button. 3000, the bound itself, is accepted and stored in
  // logic.startWait.
  QTest::keyClick(host.get(), Qt::Key_Return);
  EXPECT_FALSE(host->isVisible());
  EXPECT_EQ(host->result(), kIdOk);
  EXPECT_EQ(logic.startWait, 3000);
}

TEST_F(DialogsGuiTest, TheParameterDialog) {
  CParamDlg logic(*document, editor);
  Open(logic);
  EXPECT_EQ(host->windowTitle(), QString("設定ダイアログ"));
  ExpectControls<QRadioButton>({1073, 1074});
  ExpectControls<QCheckBox>({1064, 1065, 1057, 1062});
  ExpectControls<QLineEdit>({1069, 1071});
  ExpectControls<QPushButton>({14, 1, 2});
  ExpectEveryTextFitsAndNothingOverlaps(*host);

  EXPECT_EQ(Text(1062), "サーボ低速　再生時間");
  EXPECT_TRUE(host->IsChecked(1073));
  // 1071 stays disabled while radio 1073 is checked and is enabled once 1074 is picked.
  EXPECT_FALSE(host->IsEnabled(1071));
  EXPECT_TRUE(host->IsChecked(1057));
  EXPECT_EQ(Text(1069), "5");
  EXPECT_EQ(Text(1071), "80");
  Click(1074);
  EXPECT_TRUE(host->IsEnabled(1071));
  // Picking 1074 changed only the dialog. Esc leaves kazoModel at 1, the value it had at the
  // start.
  QTest::keyClick(host.get(), Qt::Key_Escape);
  EXPECT_FALSE(host->isVisible());
  EXPECT_EQ(document->kazoModel, 1) << "Esc cancels";
}

// The English texts are longer than the Japanese: the host widens the
// controls to them, and the dialogs still hold everything.
TEST_F(DialogsGuiTest, InEnglishEveryTextFitsToo) {
  ScopedLanguage english(Language::kEnglish);
  CLedDlg led(
      *document, editor, [] {}, [] { return true; });
  // Open replaces host each time, so one host at a time holds a dialog while led, sound and param
  // all stay alive.
  Open(led);
  EXPECT_EQ(host->windowTitle(), QString("LED Details"));
  EXPECT_EQ(Text(1066), "Convert a program...");
  ExpectEveryTextFitsAndNothingOverlaps(*host);

  CSoundDlg sound(*document, ui, ui);
  Open(sound);
  EXPECT_EQ(host->windowTitle(), QString("Start/End Processing"));
  ExpectEveryTextFitsAndNothingOverlaps(*host);
  Click(1059);
  EXPECT_EQ(Text(1063), "Servo torque OFF");
  auto* torque = qobject_cast<QCheckBox*>(host->Widget(1063));
  EXPECT_LE(torque->sizeHint().width(), torque->width());

  CParamDlg param(*document, editor);
  Open(param);
  EXPECT_EQ(host->windowTitle(), QString("Parameters"));
  EXPECT_EQ(Text(1062), "Slow replay, time");
  ExpectEveryTextFitsAndNothingOverlaps(*host);
}

// The question about leftovers: the list shows the newest, the line beneath
// counts the rest, and 破棄 takes the picked one out of the list.
TEST_F(DialogsGuiTest, TheRecoveryQuestion) {
  std::vector<Leftover> leftovers;
  // 22 leftovers, each with a .txt and a .KZI file. Their times count down from second 50, so
  // leftover i + 1 is i seconds older than the first.
  for (int i = 0; i < 22; ++i) {
    const std::string base = "recovery-" + std::to_string(i + 1);
    folder.Write(base + ".txt", "original=\nsaved=2026-01-01 12:00:00\n");
    folder.Write(base + ".KZI", "");
    leftovers.push_back(Leftover{base, "/motions/歩く" + std::to_string(i) + ".KZI",
                                 "2026-01-01 12:00:" + std::to_string(50 - i)});
  }
  for (const Language language : {Language::kJapanese, Language::kEnglish}) {
    ScopedLanguage chosen(language);
    // The restore callback always returns false. Neither pass restores anything, so only the list
    // and texts matter.
    CRecoveryDlg question(folder.path(), leftovers, 180, ui,
                          [](Motion, const std::string&) { return false; });
    Open(question);
    ExpectEveryTextFitsAndNothingOverlaps(*host);
    auto* list = qobject_cast<QComboBox*>(host->Widget(ctl::kLeftoverList));
    ASSERT_NE(list, nullptr);
    // Only 20 are listed, newest first. The remaining 22 − 20 = 2 are counted on the line beneath.
    EXPECT_EQ(list->count(), 20);
    // Each item is the time, two spaces, the file name, two spaces, then the folder in brackets.
    EXPECT_EQ(list->itemText(0), "2026-01-01 12:00:50  歩く0.KZI  (/motions/)");
    EXPECT_EQ(Text(ctl::kMoreLeftovers), language == Language::kEnglish
                                             ? "2 older ones are not listed"
                                             : "ほかに古いものが2件あります");
    // The English pass checks texts only and discards nothing, so the Japanese pass that follows
    // still starts from all 22 files.
    if (language == Language::kEnglish) {
      EXPECT_EQ(host->windowTitle(), QString("Recover Edits"));
      EXPECT_EQ(Text(kIdOk), "Restore");
      EXPECT_EQ(Text(ctl::kDiscardAllLeftovers), "Discard all");
      continue;
    }
    // Index 1 is leftover 2, at second 49. Discarding it deletes recovery-2.txt, which Read
    // reports as <missing>. Leftover 3, at second 48, moves up, the 21st fills the last place, and
    // one stays unlisted.
    list->setCurrentIndex(1);
    Click(ctl::kDiscardLeftover);
    EXPECT_EQ(list->count(), 20) << "one of the rest moves up";
    EXPECT_EQ(list->itemText(1), "2026-01-01 12:00:48  歩く2.KZI  (/motions/)");
    EXPECT_EQ(Text(ctl::kMoreLeftovers), "ほかに古いものが1件あります");
    EXPECT_EQ(folder.Read("recovery-2.txt"), "<missing>");
    QTest::keyClick(host.get(), Qt::Key_Escape);
    EXPECT_FALSE(host->isVisible()) << "Esc leaves the rest for the next start";
    EXPECT_FALSE(question.restored());
  }
}

}  // namespace
}  // namespace kz::testing
