// The editor window as the user meets it: built from its template, typed
// into, clicked and closed, headless.
#include "gui/editor_window.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGlyphRun>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextLayout>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "app/recovery_offer.h"
#include "commands/recovery_files.h"
#include "fakes/arrange_motion.h"
#include "fakes/gui/editor_window_fixture.h"
#include "fakes/motion_pieces.h"
#include "fakes/scoped_env.h"
#include "fakes/scoped_language.h"
#include "fakes/scripted_ui.h"
#include "fakes/temp_folder.h"
#include "formats/edit_data.h"
#include "gui/editor_menu_bar.h"
#include "gui/editor_status_bar.h"
#include "gui/preview_pane.h"
#include "gui/swatch_button.h"
#include "gui/tab_row.h"
#include "gui/up_down.h"
#include "gui/window_geometry.h"
#include "model/settings.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/program_location.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/messages.h"

namespace kz::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(EditorWindowGuiTest, TheTemplateBuildsEveryControlInItsInitialState) {
  Start();
  EXPECT_EQ(window->windowTitle(), QString("カゾモーションエディター"));
  // These ids are expected to be disabled when there is no pose yet. Every other id in the four
  // lists below is expected to be enabled.
  const std::vector<int> off = {5, 8, 1061, 10, 11, 13, 15, 14, 1049, 1050, 18, 19, 20, 21};
  const std::vector<int> buttons = {2,  4,  5,  7,  8,  16, 12, 9,  10, 11,
                                    13, 17, 15, 14, 22, 6,  18, 19, 20, 21};
  const std::vector<int> boxes = {1054, 1064, 1063, 1061, 1068, 1056};
  std::vector<int> fields = {1052, 1044, 1046, 1049};
  std::vector<int> spins = {1053, 1045, 1048, 1050};
  // Each servo k from 0 to kServoCount − 1 adds one field and one spin.
  for (int k = 0; k < ctl::kServoCount; ++k) {
    fields.push_back(ctl::ServoField(k));
    spins.push_back(ctl::ServoSpin(k));
  }
  const auto isOff = [&](int id) { return std::count(off.begin(), off.end(), id) > 0; };
  // EXPECT_NO_THROW makes a missing or wrongly typed control fail with its id instead of ending
  // the test.
  for (int id : buttons) EXPECT_NO_THROW(Get<QPushButton>(id)) << id;
  for (int id : boxes) EXPECT_NO_THROW(Get<QCheckBox>(id)) << id;
  for (int id : fields) EXPECT_NO_THROW(Get<QLineEdit>(id)) << id;
  for (int id : spins) EXPECT_NO_THROW(Get<UpDown>(id)) << id;
  EXPECT_NO_THROW(Get<TabRow>(ctl::kPoseTabs));
  EXPECT_NO_THROW(Get<SwatchButton>(ctl::kEyeSwatch));
  // Enabled state is checked across all four lists together against the off list.
  for (const std::vector<int>& list : {buttons, boxes, fields, spins})
    for (int id : list) EXPECT_EQ(window->IsEnabled(id), !isOff(id)) << id;

  EXPECT_EQ(window->Text(ctl::kOriginPose), "原点ポーズ");
  EXPECT_EQ(window->Text(ctl::kLoopCount), "1");
  // The bounds 1..10 and 0..32767 are the same ranges the loop count and start time fields report
  // when they refuse text.
  const struct {
    int spin, lower, upper;
  } ranges[] = {{1005, -1500, 1500}, {1043, -1500, 1500}, {1045, 20, 1000},
                {1048, 0, 3000},     {1053, 1, 10},       {1050, 0, 32767}};
  for (const auto& range : ranges) {
    EXPECT_EQ(Get<UpDown>(range.spin).lower(), range.lower) << range.spin;
    EXPECT_EQ(Get<UpDown>(range.spin).upper(), range.upper) << range.spin;
  }
}

// What a control paints, in window coordinates: a check box only as far as
// its box and text reach, a label only as far as its lines do.
QRect PaintedRect(QWidget& widget) {
  QRect rect = widget.geometry();
  // Unlike the dialog tests' version, only check boxes are cut to their size hint. Radio buttons
  // get no special case.
  if (auto* box = qobject_cast<QCheckBox*>(&widget)) rect.setWidth(box->sizeHint().width());
  if (auto* label = qobject_cast<QLabel*>(&widget)) {
    // The tall 100000 box lets the label wrap freely, so the rect is just the height its lines
    // need.
    const QRect text = label->fontMetrics().boundingRect(QRect(0, 0, rect.width(), 100000),
                                                         Qt::TextWordWrap, label->text());
    rect.setSize(text.size());
  }
  return rect;
}

// Every text of the window's page fits its control and no control covers
// another.
void ExpectEveryTextFitsAndNothingOverlaps(QWidget& page) {
  std::vector<QWidget*> painted;
  // Direct children of the page only. Any class not handled below is neither measured nor checked
  // for overlap.
  for (QWidget* widget : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect rect = widget->geometry();
    EXPECT_TRUE(page.rect().contains(rect)) << widget->metaObject()->className();
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      EXPECT_LE(label->heightForWidth(rect.width()), rect.height()) << label->text().toStdString();
      painted.push_back(widget);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
      EXPECT_LE(box->sizeHint().width(), rect.width()) << box->text().toStdString();
      painted.push_back(widget);
    } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
      if (!dynamic_cast<SwatchButton*>(button)) {
        // The same 6 px allowance beside a button's text as in the dialog tests.
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 6, rect.width())
            << button->text().toStdString();
      }
      painted.push_back(widget);
    } else if (qobject_cast<QLineEdit*>(widget) || dynamic_cast<UpDown*>(widget)) {
      painted.push_back(widget);
    }
  }
  for (std::size_t i = 0; i < painted.size(); ++i)
    for (std::size_t j = i + 1; j < painted.size(); ++j)
      EXPECT_FALSE(PaintedRect(*painted[i]).intersects(PaintedRect(*painted[j])))
          << painted[i]->metaObject()->className() << " " << painted[j]->metaObject()->className()
          << " at " << painted[i]->x() << "," << painted[i]->y() << " and " << painted[j]->x()
          << "," << painted[j]->y();
}

TEST_F(EditorWindowGuiTest, EveryTextFitsAndNothingOverlaps) {
  // StartWithPoses(2) leaves three poses, tabs 0 to 2.
  StartWithPoses(2);
  ExpectEveryTextFitsAndNothingOverlaps(window->page());
}

// Built in English, the window shows no Japanese but the pose labels, which
// are the motion's own (saved in its file), and its texts fit as well.
TEST_F(EditorWindowGuiTest, BuiltInEnglishTheWindowSpeaksEnglishAndItsTextsFit) {
  ScopedLanguage english(Language::kEnglish);
  StartWithPoses(2);
  ExpectEveryTextFitsAndNothingOverlaps(window->page());
  // Every UTF-16 code unit must be below 0x80. Kana and surrogate pairs both fail.
  const auto isAscii = [](const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
  };
  QStringList texts = {window->windowTitle()};
  // Buttons and labels anywhere in the window, including nested ones, then every menu action
  // below.
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) texts.append(button->text());
    if (auto* label = qobject_cast<QLabel*>(widget)) texts.append(label->text());
  }
  for (QAction* action : window->menus().findChildren<QAction*>()) texts.append(action->text());
  for (const QString& text : texts) EXPECT_TRUE(isAscii(text)) << text.toStdString();
  EXPECT_EQ(window->windowTitle().toStdString(), "Untitled* - Kazo Motion Editor");

  QStringList titles;
  for (QAction* menu : window->menus().actions()) titles.append(menu->text());
  EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Pose", "&Robot", "&View", "&Help"}));
  EXPECT_EQ(Get<QPushButton>(ctl::kWriteProgram).text(), "Write program");
  // Adding a fourth pose puts the count and the action's name into the status bar.
  Click(ctl::kAddPose);
  QStringList status;
  for (QLabel* label : window->status().findChildren<QLabel*>()) status.append(label->text());
  EXPECT_TRUE(status.contains("Pose 4 / 4")) << status.join('|').toStdString();
  EXPECT_TRUE(status.contains("Add pose")) << status.join('|').toStdString();
  QTabBar& tabs = Get<TabRow>(ctl::kPoseTabs).bar();
  EXPECT_EQ(tabs.tabText(3), "ポーズ4") << "a pose's label is saved with it: never translated";
}

// Text being typed is the window's: an unsaved edit in the title, taken
// into the motion once the edit is finished.
TEST_F(EditorWindowGuiTest, TypingIsAnUnsavedEditTakenWhenTheEditIsFinished) {
  for (const int id : {ctl::kStartTime, ctl::ServoField(7)}) {
    // Each pass rebuilds the window. Clicking kStartSync enables the start time field so it can
    // take typing.
    StartWithPoses(0);
    Click(ctl::kStartSync);
    ASSERT_TRUE(Field(ctl::kStartTime).isEnabled());
    // MarkAsSaved clears the modified flag, so the next change shows.
    MarkAsSaved(*document());
    Field(id).selectAll();
    QTest::keyClicks(&Field(id), "5");
    // The title's * follows the field text at once, while the session stays unmodified until
    // Return finishes the edit.
    EXPECT_TRUE(window->windowTitle().contains("*")) << id;
    EXPECT_FALSE(document()->session.IsModified()) << id << ": not taken while typed";
    QTest::keyClick(&Field(id), Qt::Key_Return);
    EXPECT_TRUE(document()->session.IsModified()) << id;
  }
}

TEST_F(EditorWindowGuiTest, ClosingAnUnmodifiedEditorAsksNothing) {
  Start();
  EXPECT_TRUE(window->close());
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(document(), nullptr) << "the document goes with the window";
}

TEST_F(EditorWindowGuiTest, TheCloseButtonTheCloseBoxAndCtrlQCloseThroughMessage116) {
  StartWithPoses(0);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClicks(&Field(ctl::ServoField(0)), "0");  // 30 becomes 300

  // Three Cancel answers, one for each route: close(), the Close button and Ctrl+Q. Each asks
  // kMsgSaveChanges and leaves the window open.
  ui.answers = {Button::kCancel, Button::kCancel, Button::kCancel};
  EXPECT_FALSE(window->close());
  Click(ctl::kClose);
  QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges, kMsgSaveChanges, kMsgSaveChanges));
  EXPECT_TRUE(window->isVisible());
  // Cancel keeps the typed 300 in the field.
  EXPECT_EQ(Field(ctl::ServoField(0)).text(), "300");

  // No discards the edit. The window closes and the document goes, after four questions in all.
  ui.answers = {Button::kNo};
  QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_THAT(ui.shownIds(), ::testing::SizeIs(4));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(document(), nullptr);
}

TEST_F(EditorWindowGuiTest, EnterTakesTheTypedValueAndEscDoesNothing) {
  StartWithPoses(1);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QLineEdit& field = Field(ctl::ServoField(3));
  field.setFocus();
  // Enter trims the leading space, takes 123 into the pose, rewrites the field as 123 and selects
  // it.
  field.setText(" 123");
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_THAT(ui.shown, IsEmpty()) << "Enter closes nothing and asks nothing";
  ASSERT_NE(document(), nullptr);
  EXPECT_EQ(document()->current().servo[3], 123) << "Enter takes the value into the pose";
  EXPECT_EQ(field.text(), "123");
  EXPECT_EQ(field.selectedText(), "123");
  EXPECT_TRUE(document()->session.IsModified());

  // Esc in the field and on the window neither closes nor asks.
  QTest::keyClick(&field, Qt::Key_Escape);
  QTest::keyClick(window.get(), Qt::Key_Escape);
  EXPECT_THAT(ui.shown, IsEmpty());
  EXPECT_TRUE(window->isVisible());
  EXPECT_NE(document(), nullptr);
}

TEST_F(EditorWindowGuiTest, EnterRefusesAValueThatIsNoNumberAndKeepsTheFocusOnIt) {
  StartWithPoses(1);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  const std::int16_t before = document()->current().servo[7];
  QLineEdit& field = Field(ctl::ServoField(7));
  QLineEdit& other = Field(ctl::kHoldTime);
  // 12a is set without focus. Return in another field still checks servo field 7, refuses it, and
  // sends the focus back with the text selected.
  field.setText("12a");
  other.setFocus();
  QTest::keyClick(&other, Qt::Key_Return);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgValueOutOfRange));
  // The caption's number is the servo index plus 2: index 7 is ID9, index 0 is ID2, index 16 is
  // ID18.
  EXPECT_EQ(ui.shown[0].args[0], "ID9(ヒザ)");
  EXPECT_EQ(QApplication::focusWidget(), &field);
  EXPECT_EQ(field.selectedText(), "12a") << "ready to be typed over";
  EXPECT_EQ(document()->current().servo[7], before);
  EXPECT_TRUE(window->isVisible());
}

// The user's own steps in a field: select what it holds, type, leave with Tab.
class TypedValuesGuiTest : public EditorWindowGuiTest {
 protected:
  // The origin pose (its start synchronised when asked) saved as walk.KZI,
  // the window active.
  void StartSaved(const std::string& ini = "", bool synchronised = false) {
    Start(ini);
    // Yes answers the origin pose question.
    ui.answers.push_back(Button::kYes);
    Click(ctl::kOriginPose);
    if (synchronised) Click(ctl::kStartSync);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The motion has no file yet, so Ctrl+S asks for a name. This single answer supplies walk.KZI.
    ui.fileAnswers = {FileDialogAnswer{folder.Path("walk.KZI"), false}};
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(window->windowTitle(), kSavedTitle);
    // Messages shown while setting up are cleared, so each test sees only its own.
    ui.shown.clear();
  }
  void TypeAndLeave(int id, const QString& text) {
    // Select-all makes the typed text replace the value. Tab leaves the field, which is when the
    // value is taken or marked.
    QLineEdit& field = Field(id);
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, text);
    QTest::keyClick(&field, Qt::Key_Tab);
  }
  // What the field's frame is painted in, left of its text.
  QColor FrameColour(int id) {
    QLineEdit& field = Field(id);
    // The pixel at x 0 and mid-height lies on the frame's left edge, left of the text.
    return field.grab().toImage().pixelColor(0, field.height() / 2);
  }
  // 444 taken into ID18, then `abc` typed into ID2: the user's steps.
  void TypeAGoodAndABadValue() {
    TypeAndLeave(ctl::ServoField(16), "444");
    TypeAndLeave(ctl::ServoField(0), "abc");
  }
  // The motion as written on disk, not as held in the session.
  Motion SavedMotion() { return *DecodeEditData(folder.Read("walk.KZI"), 180); }

  static constexpr const char* kSavedTitle = "walk.KZI - カゾモーションエディター";
  static constexpr const char* kEditedTitle = "walk.KZI* - カゾモーションエディター";
};

TEST_F(TypedValuesGuiTest, LeavingAFieldTakesItsValueAndMarksTextThatIsNoValueWithoutLosingAny) {
  StartSaved();
  // Taken before any typing, as the colour a field without a mark shows.
  const QColor plainFrame = FrameColour(ctl::ServoField(0));
  // Only the good value adds a history step. The refused text adds none.
  const std::size_t stepsBefore = document()->session.history().stepCount();
  TypeAndLeave(ctl::ServoField(16), "444");
  EXPECT_EQ(document()->current().servo[16], 444) << "taken when the field is left";
  EXPECT_EQ(window->windowTitle(), kEditedTitle);

  TypeAndLeave(ctl::ServoField(0), "abc");
  EXPECT_THAT(ui.shown, IsEmpty()) << "leaving a field asks nothing";
  EXPECT_EQ(Field(ctl::ServoField(0)).text(), "abc") << "the text stays for correcting";
  EXPECT_EQ(Field(ctl::ServoField(16)).text(), "444");
  EXPECT_EQ(document()->current().servo[16], 444) << "what was taken stays taken";
  // 30 is the value the origin pose gave servo 0.
  EXPECT_EQ(document()->current().servo[0], 30) << "the text is never taken";
  EXPECT_EQ(window->windowTitle(), kEditedTitle);
  EXPECT_EQ(Field(ctl::ServoField(0)).toolTip(), "ID2(股横回転): -1500～1500の整数");
  // A refused text gets the red frame 0xD0, 0, 0 and a tooltip naming the caption and range.
  EXPECT_EQ(FrameColour(ctl::ServoField(0)), QColor(0xD0, 0x00, 0x00));
  EXPECT_EQ(FrameColour(ctl::ServoField(16)), plainFrame);
  EXPECT_EQ(document()->session.history().stepCount(), stepsBefore + 1) << "one step, no step back";
  ASSERT_FALSE(window->preview().isHidden());
  // The preview shows each angle less the saved pose's value: 30 − 30 = 0 for ID2, and 444 less
  // the saved ID18 value for index 16.
  EXPECT_EQ(window->preview().shownAngles()[0], 0) << "the preview shows the pose as taken";
  EXPECT_EQ(window->preview().shownAngles()[16], 444 - SavedMotion().poses[0].servo[16]);

  // Undo first drops the text that was never taken, then the value that was.
  const QString standardId18 = QString::number(SavedMotion().poses[0].servo[16]);
  // The first Ctrl+Z drops only the untaken text. The field returns to 30 with its mark cleared,
  // and the title stays edited because 444 stands.
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Field(ctl::ServoField(0)).text(), "30");
  EXPECT_EQ(Field(ctl::ServoField(0)).toolTip(), "");
  EXPECT_EQ(FrameColour(ctl::ServoField(0)), plainFrame);
  EXPECT_EQ(Field(ctl::ServoField(16)).text(), "444");
  EXPECT_EQ(window->windowTitle(), kEditedTitle);
  // The second Ctrl+Z undoes the one history step. ID18 returns to its saved value and the title
  // loses its *.
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Field(ctl::ServoField(16)).text(), standardId18);
  EXPECT_EQ(window->windowTitle(), kSavedTitle);
  // Ctrl+Shift+Z redoes the step, and 444 is back in both the field and the pose.
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Field(ctl::ServoField(16)).text(), "444");
  EXPECT_EQ(document()->current().servo[16], 444);
  EXPECT_THAT(ui.shown, IsEmpty());
}

TEST_F(TypedValuesGuiTest, TheMarkNamesTheRangeInEnglishToo) {
  ScopedLanguage english(Language::kEnglish);
  StartWithPoses(0);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // 2000 is a number but above 1500, so it is marked the same way as text that is no number.
  TypeAndLeave(ctl::ServoField(0), "2000");
  EXPECT_EQ(Field(ctl::ServoField(0)).toolTip(),
            "ID2 (hip roll): a whole number from -1500 to 1500");
  EXPECT_EQ(window->windowTitle(), "Untitled* - Kazo Motion Editor");
}

// A screen reader finds a field, and a list, by the caption before it.
TEST_F(TypedValuesGuiTest, FieldsAreNamedByTheirCaptionsInEitherLanguage) {
  for (const auto& [language, id2, loops] :
       {std::tuple{Language::kJapanese, "ID2(股横回転)", "繰り返し回数"},
        std::tuple{Language::kEnglish, "ID2 (hip roll)", "Loops"}}) {
    ScopedLanguage chosen(language);
    window.reset();  // the window goes before the logic it shows
    // logic is reset after window, keeping the order set by the comment above.
    logic.reset();
    Start();
    EXPECT_EQ(Field(ctl::ServoField(0)).accessibleName(), QString::fromUtf8(id2));
    EXPECT_EQ(Field(ctl::kLoopCount).accessibleName(), QString::fromUtf8(loops));
  }
}

TEST_F(TypedValuesGuiTest, ATabChangeWithTextThatIsNoValueIsRefusedAndKeepsEverything) {
  StartSaved();
  // A second pose makes tab 1 current, so tab 0 can be clicked.
  Click(ctl::kAddPose);
  QTabBar& tabs = Get<TabRow>(ctl::kPoseTabs).bar();
  TypeAGoodAndABadValue();
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
  ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgValueOutOfRange));
  EXPECT_THAT(ui.shown[0].args, ElementsAre("ID2(股横回転)", "-1500", "1500"));
  // The refused change leaves tab and pose at 1 and moves the focus to the bad field. The 444
  // already taken stays.
  EXPECT_EQ(tabs.currentIndex(), 1);
  EXPECT_EQ(document()->session.currentPose(), 1);
  EXPECT_EQ(QApplication::focusWidget(), &Field(ctl::ServoField(0)));
  EXPECT_EQ(Field(ctl::ServoField(0)).text(), "abc");
  EXPECT_EQ(document()->current().servo[16], 444);
}

TEST_F(TypedValuesGuiTest, ClosingWithTextThatIsNoValueAsksAndNothingIsLostUnlessTheUserSaysSo) {
  StartSaved();
  TypeAGoodAndABadValue();
  ui.answers = {Button::kCancel};
  QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges));
  EXPECT_TRUE(window->isVisible()) << "Cancel keeps everything";
  EXPECT_EQ(Field(ctl::ServoField(0)).text(), "abc");
  EXPECT_EQ(Field(ctl::ServoField(16)).text(), "444");
  EXPECT_EQ(window->windowTitle(), kEditedTitle);

  // Yes: the save is refused, for a field that cannot be taken; the window stays.
  ui.shown.clear();
  // Yes tries to save, but the bad field refuses it. Nothing is written, other.KZI stays missing,
  // and the title still names walk.KZI.
  ui.answers = {Button::kYes};
  ui.fileAnswers = {FileDialogAnswer{folder.Path("other.KZI"), false}};
  QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges, kMsgValueOutOfRange));
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), kEditedTitle) << "the refused save names no other file";
  EXPECT_EQ(folder.Read("other.KZI"), "<missing>");
  EXPECT_EQ(Field(ctl::ServoField(0)).text(), "abc");

  // No closes without saving, so walk.KZI still holds the saved ID18 rather than 444.
  ui.answers = {Button::kNo};
  QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
  EXPECT_NE(SavedMotion().poses[0].servo[16], 444) << "No discards the edits";
}

TEST_F(TypedValuesGuiTest, ARefusedSaveKeepsTheMotionsFileNameAndTitle) {
  StartWithPoses(0);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  TypeAndLeave(ctl::ServoField(0), "abc");
  ui.fileAnswers = {FileDialogAnswer{folder.Path("new.KZI"), false}};
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgValueOutOfRange));
  // A refused save leaves the motion with no file name and the untitled, modified title.
  EXPECT_EQ(document()->session.file(), "");
  EXPECT_EQ(window->windowTitle(), "無題* - カゾモーションエディター");
  EXPECT_EQ(folder.Read("new.KZI"), "<missing>");
}

TEST_F(TypedValuesGuiTest, AutosaveHoldsEveryValueTakenBesideTextThatIsNoValue) {
  TempFolder state;
  // The recovery file is written under a temporary folder for this test.
  ScopedEnv stateHome("XDG_STATE_HOME", state.Path(""));
  // A 1 s autosave lets the file be written within the 5000 ms wait below.
  StartSaved("[EDITOR]\nAUTOSAVE_SECONDS=1\n");
  TypeAGoodAndABadValue();
  const RecoveryFile& kept = *logic->recoveryFile();
  ASSERT_TRUE(QTest::qWaitFor([&] { return kept.written(); }, 5000));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(kept.path(), bytes));
  const auto recovered = DecodeEditData(bytes, 180);
  ASSERT_TRUE(recovered);
  // The recovery file keeps the taken 444 and the untouched 30. The text abc is not in it.
  EXPECT_EQ(recovered->poses[0].servo[16], 444);
  EXPECT_EQ(recovered->poses[0].servo[0], 30);
}

// The loop count and the start time take only what their spins allow.
TEST_F(TypedValuesGuiTest, TheLoopCountAndStartTimeRefuseTextOutsideTheirRange) {
  // Each row gives a field, the typed text, its caption and the range it reports. 11 and 0 fall
  // just outside 1..10; 32768 and -1 fall just outside 0..32767.
  const struct {
    int field;
    const char* typed;
    const char* name;
    const char* lower;
    const char* upper;
  } cases[] = {
      {ctl::kLoopCount, "abc", "繰り返し回数", "1", "10"},
      {ctl::kLoopCount, "11", "繰り返し回数", "1", "10"},
      {ctl::kLoopCount, "0", "繰り返し回数", "1", "10"},
      {ctl::kStartTime, "32768", "開始時間(60/秒)", "0", "32767"},
      {ctl::kStartTime, "-1", "開始時間(60/秒)", "0", "32767"},
  };
  for (const auto& c : cases) {
    // Start time cases synchronise the start, which enables that field.
    StartSaved("", c.field == ctl::kStartTime);
    const Motion before = document()->session.motion();
    TypeAndLeave(c.field, c.typed);
    EXPECT_EQ(Field(c.field).toolTip(), QString("%1: %2～%3の整数").arg(c.name, c.lower, c.upper))
        << c.typed;
    EXPECT_EQ(window->windowTitle(), kEditedTitle) << c.typed;
    // Ctrl+S is refused with the same caption and bounds as the tooltip. The focus returns to the
    // field, the session motion is unchanged, and the file keeps loop count 1.
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_THAT(ui.shownIds(), ElementsAre(kMsgValueOutOfRange)) << c.typed;
    EXPECT_THAT(ui.shown[0].args, ElementsAre(c.name, c.lower, c.upper)) << c.typed;
    EXPECT_EQ(QApplication::focusWidget(), &Field(c.field)) << c.typed;
    EXPECT_EQ(document()->session.motion(), before) << c.typed;
    EXPECT_EQ(SavedMotion().loopCount, 1) << c.typed;
    // The next StartSaved builds a fresh window.
    window.reset();
  }
}

TEST_F(EditorWindowGuiTest, ModelTwoStartsWithoutLogReadingAndStartSynchronisation) {
  Start("[GENERAL]\nKAZO_MODEL=2\n");
  // KAZO_MODEL=2 in the ini disables both controls from the first build.
  EXPECT_FALSE(window->IsEnabled(ctl::kReadLogs));
  EXPECT_FALSE(window->IsEnabled(ctl::kStartSync));
}

TEST_F(EditorWindowGuiTest, PoseButtonsAndTabsWork) {
  StartWithPoses(2);
  QTabBar& tabs = Get<TabRow>(ctl::kPoseTabs).bar();
  // Three tabs from StartWithPoses(2), with the last one current.
  ASSERT_EQ(tabs.count(), 3);
  EXPECT_EQ(tabs.tabText(2), "ポーズ3");
  EXPECT_EQ(tabs.currentIndex(), 2);

  // 999 is set without Enter, yet changing tab still takes it into pose 2.
  Field(ctl::ServoField(2)).setText("999");
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
  EXPECT_EQ(document()->session.currentPose(), 0);
  EXPECT_EQ(document()->session.motion().poses[2].servo[2], 999) << "the pose left keeps its edit";
  EXPECT_FALSE(window->IsEnabled(ctl::kSwapPose)) << "the first pose has nothing to swap with";

  // Deleting while on pose 0 leaves two tabs.
  Click(ctl::kDeletePose);
  EXPECT_EQ(tabs.count(), 2);
}

TEST_F(EditorWindowGuiTest, ATabChangeWithTravelTime19ShowsMessage135AndStays) {
  StartWithPoses(1);
  QTabBar& tabs = Get<TabRow>(ctl::kPoseTabs).bar();
  // 19 is one below the travel time's least value of 20. The tab change is refused with
  // kMsgTravelTimeTooShort and stays on 1.
  Field(ctl::kTravelTime).setText("19");
  QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgTravelTimeTooShort));
  EXPECT_EQ(tabs.currentIndex(), 1);
  EXPECT_EQ(document()->session.currentPose(), 1);
}

TEST_F(EditorWindowGuiTest, SpinsStepTheirFieldWithinTheRange) {
  StartWithPoses(0);
  QLineEdit& field = Field(ctl::ServoField(0));
  // arrows[0] steps up and arrows[1] steps down, as the clicks below show.
  const auto arrows = Get<UpDown>(ctl::ServoSpin(0)).findChildren<QToolButton*>();
  ASSERT_EQ(arrows.size(), 2);
  MarkAsSaved(*document());
  QTest::mouseClick(arrows[0], Qt::LeftButton);
  EXPECT_EQ(field.text(), "31");
  EXPECT_TRUE(document()->session.IsModified());
  // The Down key in the field also steps: 31 becomes 29 after two presses.
  QTest::keyClick(&field, Qt::Key_Down);
  QTest::keyClick(&field, Qt::Key_Down);
  EXPECT_EQ(field.text(), "29");

  field.setText("-1500");
  // At the lower bound -1500, the down arrow leaves the value as it is.
  QTest::mouseClick(arrows[1], Qt::LeftButton);
  EXPECT_EQ(field.text(), "-1500");
  QLineEdit& travel = Field(ctl::kTravelTime);
  travel.setText("20");
  QTest::keyClick(&travel, Qt::Key_Down);
  EXPECT_EQ(travel.text(), "20") << "the speed check keeps 20 as the least";
}

QColor CentreOf(QWidget& widget) {
  // Samples the centre pixel of the widget's own rendering.
  return widget.grab().toImage().pixelColor(widget.width() / 2, widget.height() / 2);
}

TEST_F(EditorWindowGuiTest, TheSwatchShowsTheLeftEyeOrGreyWithoutAPose) {
  // Without a pose the swatch is grey F0F0F0. LED_COLOR from the ini colours the eye of the origin
  // pose.
  Start("[POSE]\nLED_COLOR=#204060\n");
  EXPECT_EQ(CentreOf(Get<SwatchButton>(ctl::kEyeSwatch)), QColor(0xF0, 0xF0, 0xF0));
  ui.answers.push_back(Button::kYes);
  Click(ctl::kOriginPose);
  EXPECT_EQ(CentreOf(Get<SwatchButton>(ctl::kEyeSwatch)), QColor(0x20, 0x40, 0x60));
}

TEST_F(EditorWindowGuiTest, F1ShowsTheAboutBox) {
  Start();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The next modal dialog is answered with kIdOk. 100 is the template id the fake records for the
  // box that F1 opened.
  ui.modalCommands = {kIdOk};
  QTest::keyClick(window.get(), Qt::Key_F1);
  EXPECT_THAT(ui.modalTemplates, ElementsAre(100));
}

TEST_F(EditorWindowGuiTest, CtrlSSavesAndTheTitleFollowsTheFileAndItsEdits) {
  StartWithPoses(0);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ui.fileAnswers = {FileDialogAnswer{folder.Path("歩く.KZI"), false}};
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  // A saved edit file starts with "kazo".
  EXPECT_EQ(folder.Read("歩く.KZI").substr(0, 4), "kazo");
  EXPECT_EQ(window->windowTitle(), "歩く.KZI - カゾモーションエディター");
  // The field is not focused, so keyClicks appends. Hold time 60 becomes 600, and the title gains
  // its *.
  QTest::keyClicks(&Field(ctl::kHoldTime), "0");
  EXPECT_EQ(window->windowTitle(), "歩く.KZI* - カゾモーションエディター");

  // Ctrl+O settles the unsaved edit first, then opens.
  ui.answers = {Button::kNo};
  ui.fileAnswers = {FileDialogAnswer{folder.Path("歩く.KZI"), false}};
  // No discards the 600. The file reopens with 60 and the title loses its *.
  QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges));
  EXPECT_EQ(Field(ctl::kHoldTime).text(), "60");
  EXPECT_EQ(window->windowTitle(), "歩く.KZI - カゾモーションエディター");
}

// A motion in a folder whose name no Shift_JIS holds, under a name with an
// emoji: saved there, named by the title, the status bar and the recent
// files, and opened again from them.
TEST_F(EditorWindowGuiTest, AMotionWhosePathNoShiftJisHoldsIsSavedListedAndOpened) {
  StartWithPoses(1);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // CreateFolders makes both nested folders.
  ASSERT_TRUE(CreateFolders(folder.Path("Müller/café")));
  const std::string path = folder.Path("Müller/café/ダンス🎵.KZI");
  ui.fileAnswers = {FileDialogAnswer{path, false}};
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  const std::string saved = folder.Read("Müller/café/ダンス🎵.KZI");
  EXPECT_EQ(saved.substr(0, 4), "kazo");
  EXPECT_EQ(window->windowTitle(), "ダンス🎵.KZI - カゾモーションエディター");
  QStringList status;
  for (QLabel* label : window->status().findChildren<QLabel*>()) status.append(label->text());
  EXPECT_TRUE(status.contains("ダンス🎵.KZI")) << status.join(" | ").toStdString();

  // Deleting a pose makes the motion modified, so opening the recent file asks, and No discards.
  // The reopened motion has the two saved poses.
  Click(ctl::kDeletePose);
  ui.answers = {Button::kNo};
  QMenu* file = window->menus().actions().at(0)->menu();
  ASSERT_NE(file, nullptr);
  // The menu is never opened, so aboutToShow is emitted by hand. The test relies on it to fill the
  // recent files list.
  emit file->aboutToShow();
  QAction* recent = nullptr;
  for (QAction* action : window->menus().findChildren<QAction*>())
    if (action->toolTip() == QString::fromStdString(path)) recent = action;
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(recent->text(), "&1 ダンス🎵.KZI");
  recent->trigger();
  EXPECT_EQ(document()->session.file(), path);
  EXPECT_EQ(document()->poseCount(), 2);
  // Re-encoding the reopened motion must give exactly the bytes that were saved.
  EXPECT_EQ(EncodeEditData(document()->session.motion()), saved);
}

TEST_F(EditorWindowGuiTest, TheShortcutsWorkWithTheFocusInANumberField) {
  StartWithPoses(2);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QLineEdit& field = Field(ctl::ServoField(0));
  field.setFocus();
  const QString before = field.text();
  // Each key goes to whichever widget has the focus, so every shortcut is tried from inside the
  // field.
  auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
  };

  QTest::keyClicks(&field, "7");
  // The first Ctrl+Z drops the untaken 7. Ctrl+Shift+Z brings it back, and Ctrl+Z then Ctrl+Y
  // return to the same text, now taken into servo 0.
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(field.text(), before) << "the motion's undo, not the field's";
  press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(field.text(), before + "7");
  press(Qt::Key_Z, Qt::ControlModifier);
  press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(field.text(), before + "7");
  EXPECT_EQ(document()->current().servo[0], (before + "7").toInt());

  // Starting on pose 2, the last of three: Ctrl+PageUp moves to 1 and Ctrl+PageDown back to 2.
  press(Qt::Key_PageUp, Qt::ControlModifier);
  EXPECT_EQ(document()->session.currentPose(), 1);
  press(Qt::Key_PageDown, Qt::ControlModifier);
  EXPECT_EQ(document()->session.currentPose(), 2);
  press(Qt::Key_PageUp, Qt::ControlModifier);
  // Back on pose 1, Insert adds a pose after it, giving four poses with 2 current.
  press(Qt::Key_Insert);
  EXPECT_EQ(document()->poseCount(), 4);
  EXPECT_EQ(document()->session.currentPose(), 2);
  // Ctrl+Shift+Delete deletes the current pose, leaving three.
  press(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(document()->poseCount(), 3);

  // Ctrl+C puts the pose on the clipboard as text. Ctrl+V inserts it after pose 2, making it pose
  // 3 of four.
  press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("KZMOTION-POSE"));
  press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(document()->poseCount(), 4);
  EXPECT_EQ(document()->session.currentPose(), 3);
  EXPECT_THAT(ui.shown, IsEmpty());
}

TEST_F(EditorWindowGuiTest, CtrlSSavesInPlaceOnceTheMotionHasAFileAndCtrlShiftSAsks) {
  StartWithPoses(0);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ui.fileAnswers = {FileDialogAnswer{folder.Path("歩く.KZI"), false}};
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  // The first Ctrl+S asks once for the name.
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  QLineEdit& hold = Field(ctl::kHoldTime);
  hold.setText("77");
  // Ctrl+S from inside the field takes 77 and saves in place without a second request.
  QTest::keyClick(&hold, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ui.fileRequests.size(), 1u) << "saved in place, without asking";
  EXPECT_EQ(DecodeEditData(folder.Read("歩く.KZI"), 180)->poses[0].holdTime, 77);
  EXPECT_EQ(window->windowTitle(), "歩く.KZI - カゾモーションエディター");

  // An empty answer means no file is chosen. Only the count of requests is checked.
  ui.fileAnswers = {std::nullopt};
  QTest::keyClick(&hold, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(ui.fileRequests.size(), 2u) << "save as asks";
}

TEST_F(EditorWindowGuiTest, TheMenuBarAndStatusBarFollowTheMotionAndTheWindowFitsTheScreen) {
  StartWithPoses(2);
  QStringList titles;
  for (QAction* menu : window->menus().actions()) titles.append(menu->text());
  EXPECT_EQ(titles, QStringList({"ファイル(&F)", "編集(&E)", "ポーズ(&P)", "ロボット(&R)",
                                 "表示(&V)", "ヘルプ(&H)"}));
  auto statusTexts = [this] {
    QStringList texts;
    for (QLabel* label : window->status().findChildren<QLabel*>()) texts.append(label->text());
    return texts;
  };
  // Three poses from StartWithPoses(2), shown as pose 3 of 3.
  EXPECT_TRUE(statusTexts().contains("ポーズ 3 / 3"));
  EXPECT_TRUE(statusTexts().contains("未接続"));
  Click(ctl::kAddPose);
  EXPECT_TRUE(statusTexts().contains("ポーズ 4 / 4"));
  EXPECT_TRUE(statusTexts().contains("ポーズ追加"));
  QAction* undo = nullptr;
  for (QAction* action : window->menus().findChildren<QAction*>())
    if (action->text().startsWith("元に戻す")) undo = action;
  ASSERT_NE(undo, nullptr);
  // The undo item names the last action, the pose just added.
  EXPECT_EQ(undo->text(), "元に戻す(&U) (ポーズ追加)");

  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The width may be at most the larger of the screen width and 1366. The height may be at most
  // the smaller of the screen height and 768.
  EXPECT_LE(window->width(), std::max(screen.width(), 1366));
  EXPECT_LE(window->height(), std::min(screen.height(), 768));
  window->resize(500, 400);
  EXPECT_EQ(window->size(), QSize(500, 400)) << "the window can be made smaller: the page scrolls";
}

TEST_F(EditorWindowGuiTest, APoseCopiedInOneEditorIsPastedInAnother) {
  StartWithPoses(1);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // -444 is set without Enter. Ctrl+C takes it before copying.
  Field(ctl::ServoField(4)).setText("-444");
  QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);

  TempFolder otherFolder;
  otherFolder.Write("KZMotion.ini", "");
  ScriptedUi otherUi;
  // A second logic and window with their own ini and fake UI in the same process. They share the
  // system clipboard.
  CKZMotionDlg otherLogic(otherFolder.Path("KZMotion.ini"), otherUi, otherUi);
  EditorWindow other(otherLogic, otherUi);
  other.Initialise();
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QTest::keyClick(&other, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(otherLogic.document()->poseCount(), 1);
  EXPECT_EQ(otherLogic.document()->current().servo[4], -444);
  // The paste makes the empty motion untitled and modified.
  EXPECT_EQ(other.windowTitle(), "無題* - カゾモーションエディター");
}

TEST_F(EditorWindowGuiTest,
       AnEditIsKeptForRecoveryAndOfferedAtTheNextStartOnlyOnceItsEditorIsGone) {
  TempFolder state;
  ScopedEnv stateHome("XDG_STATE_HOME", state.Path(""));
  const std::string autosave = "[EDITOR]\nAUTOSAVE_SECONDS=1\n";
  Start(autosave);
  ui.answers.push_back(Button::kYes);
  Click(ctl::kOriginPose);
  Field(ctl::ServoField(6)).setText("606");
  const RecoveryFile& kept = *logic->recoveryFile();
  // qWaitFor polls for up to 5000 ms while processing events, so the 1 s autosave timer can fire.
  EXPECT_TRUE(QTest::qWaitFor([&] { return kept.written(); }, 5000));

  // A second editor at the same time keeps its own file and is offered nothing.
  TempFolder otherFolder;
  otherFolder.Write("KZMotion.ini", autosave);
  ScriptedUi otherUi;
  CKZMotionDlg otherLogic(otherFolder.Path("KZMotion.ini"), otherUi, otherUi);
  // The second editor is given the sample setup, so its origin pose below needs no setup file.
  otherLogic.document()->setupOverride = KZ_SOURCE_DIR "/samples/STARTUP.XML";
  EditorWindow other(otherLogic, otherUi);
  other.Initialise();
  // While the first editor is alive, Initialise offers the second editor no recovery: no message
  // and no modal.
  EXPECT_THAT(otherUi.shown, IsEmpty());
  EXPECT_THAT(otherUi.modalTemplates, IsEmpty());
  otherUi.answers.push_back(Button::kYes);
  QTest::mouseClick(other.Widget(ctl::kOriginPose), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherLogic.recoveryFile()->written(); }, 5000));
  // Each editor keeps its own recovery file.
  EXPECT_NE(otherLogic.recoveryFile()->path(), kept.path());

  // The first editor is killed: its window and logic go without closing.
  window.reset();
  logic.reset();
  ui.shown.clear();
  // kIdOk answers the recovery question that the restart asks.
  ui.modalCommands.push_back(kIdOk);
  Start(autosave);
  EXPECT_THAT(ui.modalTemplates, ElementsAre(CRecoveryDlg::kTemplateId));
  EXPECT_THAT(ui.shown, IsEmpty());
  ASSERT_EQ(document()->poseCount(), 1);
  // 606 comes back from the killed editor's file, with the motion untitled and modified.
  EXPECT_EQ(Field(ctl::ServoField(6)).text(), "606");
  EXPECT_EQ(window->windowTitle(), "無題* - カゾモーションエディター");
}

TEST_F(EditorWindowGuiTest, ADroppedMotionFileOpensThroughTheUnsavedEditsQuestion) {
  StartWithPoses(1);
  const std::string path = folder.Write("two.KZI", EncodeEditData(NumberedMotion(2)));
  folder.Write("notes.txt", "");
  auto drop = [this](const std::string& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    // The enter event starts out unaccepted. The drop is sent only if the window accepts the file.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    QApplication::sendEvent(window.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &dropped);
    return true;
  };
  // A .txt is refused at enter, so no drop follows.
  EXPECT_FALSE(drop(folder.Path("notes.txt"))) << "only motion files are taken";

  // 99 is set without Enter, yet the drop still asks about unsaved edits.
  Field(ctl::kHoldTime).setText("99");
  ui.answers = {Button::kCancel};
  EXPECT_TRUE(drop(path));
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges));
  EXPECT_EQ(document()->poseCount(), 2) << "Cancel keeps the motion";
  ui.answers = {Button::kNo};
  EXPECT_TRUE(drop(path));
  EXPECT_EQ(document()->session.file(), path);
  // servo[1] of 1 shows the motion from two.KZI has replaced the one shown before.
  EXPECT_EQ(document()->current().servo[1], 1);
  EXPECT_EQ(window->windowTitle(), "two.KZI - カゾモーションエディター");
}

// The item of the menu bar whose text starts with `text`.
QAction& MenuItem(EditorWindow& window, const QString& text) {
  // Returns the first menu action whose text has the prefix. If none matches it throws, so a
  // missing item fails the test.
  for (QAction* action : window.menus().findChildren<QAction*>())
    if (action->text().startsWith(text)) return *action;
  throw std::runtime_error("no menu item " + text.toStdString());
}

TEST_F(EditorWindowGuiTest, FileNewStartsAnEmptyMotionThroughMessage116) {
  // LOOP_COUNT=3 is the value a new motion takes, as at a start.
  Start("[POSE]\nLOOP_COUNT=3\n");
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ui.answers = {Button::kYes};
  Click(ctl::kOriginPose);
  Click(ctl::kAddPose);
  // Loop count 5 and servo 300 make the motion modified.
  Field(ctl::kLoopCount).setText("5");
  QTest::keyClicks(&Field(ctl::ServoField(0)), "0");
  ASSERT_TRUE(document()->session.IsModified());
  EXPECT_EQ(MenuItem(*window, "新規").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));

  ui.shown.clear();
  ui.answers = {Button::kCancel};
  QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgSaveChanges));
  EXPECT_EQ(document()->poseCount(), 2) << "Cancel keeps the motion";
  EXPECT_EQ(Field(ctl::ServoField(0)).text(), "300");

  ui.answers = {Button::kNo};
  QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
  // After No: no poses, unmodified, a title without a file name, empty servo fields, loop count 3
  // from the ini, and save disabled.
  EXPECT_EQ(document()->poseCount(), 0);
  EXPECT_FALSE(document()->session.IsModified());
  EXPECT_EQ(window->windowTitle(), "カゾモーションエディター");
  EXPECT_EQ(Field(ctl::ServoField(0)).text(), "");
  EXPECT_EQ(Field(ctl::kLoopCount).text(), "3") << "as at a start";
  EXPECT_FALSE(window->IsEnabled(ctl::kSaveEditData));

  // A new motion asks nothing: there is nothing to lose. Undo gives the
  // motion back.
  ui.shown.clear();
  // With nothing to lose, Ctrl+N asks nothing. Ctrl+Z restores two poses and loop count 5, so New
  // is a step that can be undone.
  QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_THAT(ui.shown, IsEmpty());
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(document()->poseCount(), 2);
  EXPECT_EQ(document()->session.motion().loopCount, 5);
}

TEST_F(EditorWindowGuiTest, CommandsWithNothingToActOnAreDisabled) {
  Start();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // Clipboard text that is no pose keeps paste disabled.
  QGuiApplication::clipboard()->setText("not a pose");
  const QStringList poseItems = {"元に戻す",   "やり直し",   "ポーズをコピー", "ポーズを貼り付け",
                                 "ポーズ追加", "ポーズ削除", "ポーズ入替",     "次のポーズ",
                                 "前のポーズ", "左右入替",   "開始時間の同期", "目の色設定",
                                 "口点灯"};
  const auto enabled = [this](const QString& item) { return MenuItem(*window, item).isEnabled(); };
  for (const QString& item : poseItems)
    EXPECT_FALSE(enabled(item)) << "no pose: " << item.toStdString();
  EXPECT_TRUE(enabled("原点ポーズ"));
  EXPECT_TRUE(enabled("LED詳細")) << "it offers the origin pose";
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  // With no pose, undo and paste change nothing.
  QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(document()->poseCount(), 0);

  ui.answers = {Button::kYes};
  Click(ctl::kOriginPose);
  // With one pose: undo is on for the addition, copy is on, and paste, next, previous and swap are
  // off.
  const struct {
    const char* item;
    bool enabled;
  } onePose[] = {{"元に戻す", true},          {"やり直し", false},   {"ポーズをコピー", true},
                 {"ポーズを貼り付け", false}, {"次のポーズ", false}, {"前のポーズ", false},
                 {"ポーズ入替", false},       {"左右入替", true},    {"口点灯", true}};
  for (const auto& c : onePose) EXPECT_EQ(enabled(c.item), c.enabled) << "one pose: " << c.item;

  QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(enabled("ポーズを貼り付け")) << "the clipboard holds a pose";
  QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
  // After the paste there are two poses and the second is current: previous is on, next is off.
  EXPECT_TRUE(enabled("前のポーズ"));
  EXPECT_FALSE(enabled("次のポーズ"));
  // Changing the clipboard disables paste at once.
  QGuiApplication::clipboard()->setText("something else");
  EXPECT_FALSE(enabled("ポーズを貼り付け"));
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(enabled("やり直し"));
  // Typing into a field leaves nothing to redo.
  QTest::keyClicks(&Field(ctl::ServoField(0)), "9");
  EXPECT_FALSE(enabled("やり直し")) << "typing leaves nothing to redo";
}

TEST_F(EditorWindowGuiTest, TheBuiltEditorFindsTheSampleSetupAndAFirstOriginPoseOffersIt) {
  // The lookup of the built kzmotion, from the build tree.
  const auto built = SampleSetupOf(FolderOf(KZ_EDITOR_PATH));
  // The sample found beside the built editor must match the source sample byte for byte.
  ASSERT_TRUE(built.has_value()) << "the build keeps no sample beside " << KZ_EDITOR_PATH;
  std::string sample, kept;
  ASSERT_TRUE(ReadWholeFile(KZ_SOURCE_DIR "/samples/STARTUP.XML", sample, 1 << 20));
  ASSERT_TRUE(ReadWholeFile(*built, kept, 1 << 20));
  EXPECT_EQ(kept, sample);

  // Nothing named yet: the first origin pose says so and offers the sample.
  Start();
  // The fixture's override is cleared, so the setup is looked up as at a first start.
  logic->document()->setupOverride.reset();
  const auto offered = SampleSetup();
  ASSERT_TRUE(offered.has_value());
  ui.answers = {Button::kYes};
  ui.fileAnswers = {FileDialogAnswer{*offered, false}};
  Click(ctl::kOriginPose);
  // Two messages are shown: the origin pose question, then the notice that no setup is loaded. The
  // file dialog opens at the sample, and the path chosen is written to the ini.
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgAddOriginPose, kMsgSetupNotLoaded));
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(ui.fileRequests[0].initialName, *offered);
  EXPECT_EQ(document()->poseCount(), 1);
  EXPECT_EQ(Settings(folder.Path("KZMotion.ini")).ReadText(setting::kSetupPath), *offered);
}

TEST_F(EditorWindowGuiTest, RobotOpenSetupFileTakesItsValuesAndRemembersIt) {
  Start();
  std::string sample;
  ASSERT_TRUE(ReadWholeFile(KZ_SOURCE_DIR "/samples/STARTUP.XML", sample, 1 << 20));
  sample.replace(1229, 4, "0064");  // servo ID2's standard value: 100
  const std::string mine = folder.Write("MY.XML", sample);
  ui.fileAnswers = {FileDialogAnswer{mine, false}};
  // Triggered directly, without opening the menu. The filter is kept in CP932 and converted before
  // comparing.
  MenuItem(*window, "ロボット設定ファイルを開く").trigger();
  ASSERT_EQ(ui.fileRequests.size(), 1u);
  EXPECT_EQ(Cp932ToUtf8(ui.fileRequests[0].filter), "設定ファイル|STARTUP.XML||");
  EXPECT_THAT(ui.shown, IsEmpty());
  ASSERT_TRUE(document()->standardValues.has_value());
  EXPECT_EQ((*document()->standardValues)[0], 100);
  EXPECT_EQ(document()->setupOverride, std::nullopt) << "the file chosen stands from now on";
  EXPECT_EQ(Settings(folder.Path("KZMotion.ini")).ReadText(setting::kSetupPath), mine);

  // The origin pose now takes them without asking.
  ui.answers = {Button::kYes};
  Click(ctl::kOriginPose);
  // servo[0], ID2, takes 100 from the chosen file. Only the origin pose question is shown.
  EXPECT_EQ(document()->current().servo[0], 100);
  EXPECT_THAT(ui.shownIds(), ElementsAre(kMsgAddOriginPose));
}

// Where the window was closed, as the settings keep it.
std::string KeptGeometry(const TempFolder& folder) {
  return Settings(folder.Path("KZMotion.ini")).ReadText(setting::kWindowGeometry);
}

TEST_F(EditorWindowGuiTest, ItsPlaceAndSizeAreRememberedAndRestoredOnlyWhenTheyFit) {
  Start();
  // Closing writes x, y, width and height to the ini as 30,40,700,500.
  window->resize(700, 500);
  window->move(30, 40);
  ASSERT_TRUE(window->close());
  EXPECT_EQ(KeptGeometry(folder), "30,40,700,500");

  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // A geometry is refused when it is too wide or too tall for the window's frame, off screen, of
  // zero size, has the wrong number of fields, holds no number, or holds one too large
  // (9999999999).
  const struct {
    std::string kept;
    bool restored;
  } cases[] = {
      {"30,40,700,500", true},
      {std::to_string(screen.width() - 400) + ",0,320,240", true},
      {"0,0," + std::to_string(screen.width()) + ",500", false},  // no room for its frame
      {"30,40,700," + std::to_string(screen.height()), false},
      {"-2000,40,700,500", false},  // on a screen that is gone
      {"30,40,0,500", false},
      {"30,40,700", false},
      {"30,40,700,500,1", false},
      {"a,40,700,500", false},
      {"30,40,9999999999,500", false},
  };
  for (const auto& c : cases) {
    // The window is reset before the logic each time, then rebuilt from the case's ini.
    window.reset();
    logic.reset();
    Start("[EDITOR]\nWINDOW_GEOMETRY=" + c.kept + "\n");
    const QString shown =
        QString::fromStdString(FormatWindowGeometry(QRect(window->pos(), window->size())));
    if (c.restored) {
      EXPECT_EQ(shown.toStdString(), c.kept);
    } else {
      EXPECT_NE(shown.toStdString(), c.kept);
      // A refused geometry falls back to a start height within kMaxStartHeight.
      EXPECT_LE(window->height(), EditorWindow::kMaxStartHeight) << c.kept;
    }
  }
}

TEST_F(EditorWindowGuiTest, TheWindowManagerPlacesTheWindow) {
  TempFolder otherFolder;
  otherFolder.Write("KZMotion.ini", "");
  ScriptedUi otherUi;
  CKZMotionDlg otherLogic(otherFolder.Path("KZMotion.ini"), otherUi, otherUi);
  EditorWindow small(otherLogic, otherUi);
  small.Initialise();
  small.resize(400, 300);
  small.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&small));
  QWidget plain;
  plain.resize(400, 300);
  plain.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
  // A plain QWidget of the same size is shown the same way. Both land wherever the window manager
  // puts them.
  EXPECT_EQ(small.pos(), plain.pos()) << "where a window nobody placed goes: not centred by us";
}

TEST_F(EditorWindowGuiTest, ItStartsAtMost680TallWithThePoseEditorWholeBesideThePreview) {
  for (const Language language : {Language::kJapanese, Language::kEnglish}) {
    ScopedLanguage chosen(language);
    // 768 − 32 leaves 736 px of height on the smaller screen.
    for (const QRect& screen : {QRect(0, 0, 1280, 1024), QRect(0, 0, 1366, 768 - 32)}) {
      Start();
      // FitTo sizes the window for the given screen. Posted events and an activated layout settle
      // sizes before anything is measured.
      window->FitTo(screen);
      QCoreApplication::sendPostedEvents();
      window->layout()->activate();
      auto* scroll = window->findChild<QScrollArea*>();
      ASSERT_NE(scroll, nullptr);
      QCoreApplication::processEvents();
      const std::string where = std::to_string(screen.width()) + " px wide, " +
                                (language == Language::kEnglish ? "English" : "Japanese");
      EXPECT_LE(window->height(), 680) << where;
      EXPECT_LE(window->width(), screen.width()) << where;
      // A horizontal scroll maximum of 0 means the page is no wider than its viewport.
      EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "the page is cut at " << where;
      EXPECT_FALSE(window->preview().isHidden()) << where;
      // The preview must be at least as wide as its minimum size hint.
      EXPECT_GE(window->preview().width(), window->preview().minimumSizeHint().width()) << where;
      window.reset();
      logic.reset();
    }
  }
}

TEST_F(EditorWindowGuiTest, InEnglishTheWindowIsSetInALatinFaceWithJapaneseFallingBack) {
  // Lays out a single line and joins the face of each glyph run with +. A glyph index of 0 is the
  // font's missing glyph and is reported instead.
  const auto faceOf = [](const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      for (quint32 glyph : run.glyphIndexes())
        if (glyph == 0) return QString("missing glyph");
      faces.append(run.rawFont().familyName());
    }
    return faces.join('+');
  };
  Start();
  // In Japanese the window font resolves to the Japanese face.
  EXPECT_EQ(QFontInfo(window->font()).family(), "IPAPGothic");
  window.reset();
  logic.reset();

  ScopedLanguage english(Language::kEnglish);
  StartWithPoses(0);
  const QFont font = window->font();
  EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
  // ASCII text stays in the Latin face, while kana fall back to the Japanese face.
  EXPECT_EQ(faceOf(font, "C:\\KAZO"), "DejaVu Sans") << "a backslash is a backslash";
  EXPECT_EQ(faceOf(font, "ポーズ"), "IPAPGothic") << "a pose's label still shows";
}
}  // namespace
}  // namespace kz::testing
