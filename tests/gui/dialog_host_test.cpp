// The generic host on the smaller windows: the about box and message boxes.
#include "gui/dialog_host.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/about_dlg.h"
#include "fakes/gui/modal_dialogs.h"
#include "gui/qt_prompts.h"
#include "ui/dialog_template.h"
#include "ui/messages.h"

namespace kz {
namespace {

// A logic that only records what reaches it.
class RecordingLogic : public DialogLogic {
 public:
  // The host below receives kChoiceDialog directly, so this id is never used for a lookup. OnInit
  // does nothing, so every control starts as the template leaves it.
  int TemplateId() const override { return 0; }
  void OnInit(Controls&) override {}
  // Each forwarded event is appended in arrival order, and false is returned for every one. The
  // tests only look at the recorded order, never at the result.
  bool OnEvent(Controls&, int id, ControlEvent event) override {
    events.emplace_back(id, event);
    return false;
  }
  // Holds (control id, event) pairs. They are compared as a whole at the end of the first test.
  std::vector<std::pair<int, ControlEvent>> events;
};

// Radios 10, 11 and 12 act as one group: checking 12 clears 10. Then come drop-down 20 and text
// field 30. The four numbers place and size each control, and the radios step down 12 apart so
// none overlap.
constexpr ControlTemplate kChoiceControls[] = {
    {10, ControlKind::kRadioButton, "両目", 10, 10, 40, 10},
    {11, ControlKind::kRadioButton, "左目", 10, 22, 40, 10},
    {12, ControlKind::kRadioButton, "右目", 10, 34, 40, 10},
    {20, ControlKind::kDropDownList, "", 60, 10, 60, 60},
    {30, ControlKind::kTextField, "", 60, 30, 60, 12},
};
// A bare template built in the test, not one looked up by id.
constexpr DialogTemplate kChoiceDialog{0, "choices", 130, 60, kChoiceControls};

// Only SetChecked, IsChecked, the list calls and the text calls are used here. The template has no
// handler behind it, so each event the host raises shows up in logic.events.
TEST(DialogHost, RadioGroupsListsAndTextFields) {
  // Each event the host forwards lands in logic.events. The final comparison is exact, so one
  // extra event raised by a programmatic call fails the test.
  RecordingLogic logic;
  DialogHost host(logic, kChoiceDialog);
  host.show();
  host.SetChecked(10, true);
  // Checking 12 after 10 turns 10 off, as a radio group requires.
  host.SetChecked(12, true);
  EXPECT_FALSE(host.IsChecked(10)) << "one radio of a group is on";
  // Unchecking the checked radio from code leaves the whole group off, which a user's click cannot
  // do.
  host.SetChecked(12, false);
  EXPECT_FALSE(host.IsChecked(12)) << "the program may clear the whole group";
  // A real mouse click: of the steps in this test, it and SetText are the ones that reach the
  // logic.
  QTest::mouseClick(host.Widget(11), Qt::LeftButton);
  EXPECT_TRUE(host.IsChecked(11));

  // Two items at indexes 0 and 1. SelectListItem(20, -1) and ClearList both leave the selection at
  // -1.
  host.AddListItem(20, "パターン0");
  host.AddListItem(20, "パターン1");
  host.SelectListItem(20, 1);
  EXPECT_EQ(host.SelectedListItem(20), 1);
  host.SelectListItem(20, -1);
  EXPECT_EQ(host.SelectedListItem(20), -1);
  host.ClearList(20);
  EXPECT_EQ(host.SelectedListItem(20), -1);

  // Text returns the same bytes SetText was given, backslash included. SetText is also what puts
  // {30, kTextChanged} into the events.
  host.SetText(30, "voice\\303.wav");
  EXPECT_EQ(host.Text(30), "voice\\303.wav");
  using E = ControlEvent;
  // Only two events are expected: the click on 11 and the text set on 30. SetChecked,
  // SelectListItem and ClearList add nothing.
  EXPECT_EQ(logic.events,
            (std::vector<std::pair<int, E>>{{11, E::kClicked}, {30, E::kTextChanged}}))
      << "programmatic checks and list picks raise nothing";
}

// A path CP932 cannot hold shows whole in a list and in a field, and reads
// back as it was.
TEST(DialogHost, ListsAndFieldsShowAPathWithCharactersBeyondShiftJisWhole) {
  // UTF-8 bytes holding a Latin letter with an umlaut, kana and an emoji outside the Basic
  // Multilingual Plane. The widgets must show the QString decoded from them, and Text must give
  // the bytes back unchanged.
  const std::string path = "/home/u/Müller/ダンス🎵.KZI";
  RecordingLogic logic;
  DialogHost host(logic, kChoiceDialog);
  host.show();
  host.AddListItem(20, path);
  EXPECT_EQ(qobject_cast<QComboBox*>(host.Widget(20))->itemText(0),
            QStringLiteral("/home/u/Müller/ダンス🎵.KZI"));
  host.SetText(30, path);
  EXPECT_EQ(qobject_cast<QLineEdit*>(host.Widget(30))->text(),
            QStringLiteral("/home/u/Müller/ダンス🎵.KZI"));
  EXPECT_EQ(host.Text(30), path);
}

TEST(AboutBox, ShowsTheIconTheVersionAndOk) {
  CAboutDlg about;
  // The about box is built from the template registered under its own id. Initialise is called
  // before show, as in the other dialog tests.
  DialogHost host(about, *FindDialogTemplate(CAboutDlg::kTemplateId));
  host.Initialise();
  host.show();
  EXPECT_EQ(host.windowTitle(), QString("バージョン情報 KZMotion"));
  EXPECT_EQ(host.Text(1000), "KZMotion, Version 4.22");
  bool hasIcon = false;
  // Any label with a non-null pixmap counts as the icon; which label it is does not matter.
  for (QLabel* label : host.findChildren<QLabel*>()) hasIcon |= !label->pixmap().isNull();
  EXPECT_TRUE(hasIcon);
  auto* ok = qobject_cast<QPushButton*>(host.Widget(kIdOk));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->text(), "OK");

  // Return activates the default button. The dialog hides, and its result is kIdOk, the OK
  // button's control id.
  QTest::keyClick(&host, Qt::Key_Return);
  EXPECT_FALSE(host.isVisible());
  EXPECT_EQ(host.result(), kIdOk);
}

TEST(MessageBoxes, EachKindHasItsIconAndButtons) {
  using B = QMessageBox;
  // One row per BoxKind: the icon and buttons the box must show, the button the fake presses, and
  // the Button that ShowMessage must return. For example, kYesNoQuestion shows Question with
  // Yes|No, the fake presses No, and the result is kNo.
  const struct {
    BoxKind kind;
    B::Icon icon;
    B::StandardButtons buttons;
    B::StandardButton press;
    Button answer;
  } cases[] = {
      {BoxKind::kOk, B::NoIcon, B::Ok, B::Ok, Button::kOk},
      {BoxKind::kInformation, B::Information, B::Ok, B::Ok, Button::kOk},
      {BoxKind::kError, B::Critical, B::Ok, B::Ok, Button::kOk},
      {BoxKind::kExclamation, B::Warning, B::Ok, B::Ok, Button::kOk},
      {BoxKind::kOkCancel, B::NoIcon, B::Ok | B::Cancel, B::Cancel, Button::kCancel},
      {BoxKind::kYesNoQuestion, B::Question, B::Yes | B::No, B::No, Button::kNo},
      {BoxKind::kYesNoCancelQuestion, B::Question, B::Yes | B::No | B::Cancel, B::Yes,
       Button::kYes},
      {BoxKind::kYesNoCancelExclamation, B::Warning, B::Yes | B::No | B::Cancel, B::Cancel,
       Button::kCancel},
  };
  QtPrompts prompts;
  for (const auto& c : cases) {
    // A fresh SeenMessageBox for each case, so nothing carries over from the previous box.
    // AnswerNextMessageBox arms the fake for the next box shown.
    testing::SeenMessageBox seen;
    testing::AnswerNextMessageBox(c.press, seen);
    EXPECT_EQ(prompts.ShowMessage(kMsgPoseListFull, c.kind, {}), c.answer);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.buttons, c.buttons);
    // The message takes no arguments here, so the box text must equal MessageText of the id
    // unchanged.
    EXPECT_EQ(seen.text.toStdString(), MessageText(kMsgPoseListFull));
  }
}

// A path CP932 cannot hold shows whole, its umlaut and emoji as they are.
TEST(MessageBoxes, ArgumentsShowWhole) {
  QtPrompts prompts;
  testing::SeenMessageBox seen;
  testing::AnswerNextMessageBox(QMessageBox::Ok, seen);
  // The third argument fills the message text. The fourth becomes the box's details and is
  // compared whole.
  prompts.ShowMessage(kMsgNotAMotionProgram, BoxKind::kOk, {"/home/u/Müller/ダンス🎵.KZI"},
                      "Müller 🎵");
  EXPECT_TRUE(seen.text.contains(QStringLiteral("/home/u/Müller/ダンス🎵.KZI")))
      << seen.text.toStdString();
  EXPECT_EQ(seen.details, QStringLiteral("Müller 🎵"));
}

TEST(MessageBoxes, DetailsGoBehindTheBoxNotIntoItsText) {
  QtPrompts prompts;
  testing::SeenMessageBox withDetails;
  testing::AnswerNextMessageBox(QMessageBox::Ok, withDetails);
  prompts.ShowMessage(kMsgFlashAirFailed, BoxKind::kOk, {"接続できません"},
                      "Failed to connect to flashair port 80: Connection refused");
  // The argument appears in brackets right after the message text. The longer reason string
  // appears only in details.
  EXPECT_EQ(withDetails.text, "FlashAirとの通信に失敗しました[接続できません]")
      << withDetails.text.toStdString();
  EXPECT_EQ(withDetails.details, "Failed to connect to flashair port 80: Connection refused");

  testing::SeenMessageBox plain;
  testing::AnswerNextMessageBox(QMessageBox::Ok, plain);
  // No fourth argument, so details stay empty.
  prompts.ShowMessage(kMsgPoseListFull, BoxKind::kOk, {});
  EXPECT_TRUE(plain.details.isEmpty());
}

}  // namespace
}  // namespace kz
