/*
 * Shows the program's prompts as modal Qt message boxes over the active window. LookOf turns a box
 * kind into an icon, a button set and the button that Esc answers. Fill applies these together
 * with the formatted message text. Each Show method runs the box with exec, and ButtonOf maps the
 * button pressed back to the program's Button.
 */
#include "gui/qt_prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>

#include "ui/messages.h"

namespace kz {
namespace {

struct BoxLook {
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton escape;  // what Esc and the close box answer
};

BoxLook LookOf(BoxKind kind) {
  using B = QMessageBox;
  switch (kind) {
    case BoxKind::kOk:
      return {B::NoIcon, B::Ok, B::Ok};
    case BoxKind::kInformation:
      return {B::Information, B::Ok, B::Ok};
    case BoxKind::kError:
      return {B::Critical, B::Ok, B::Ok};
    case BoxKind::kExclamation:
      return {B::Warning, B::Ok, B::Ok};
    case BoxKind::kOkCancel:
      return {B::NoIcon, B::Ok | B::Cancel, B::Cancel};
    case BoxKind::kYesNoQuestion:
      return {B::Question, B::Yes | B::No, B::No};
    case BoxKind::kYesNoCancelQuestion:
      return {B::Question, B::Yes | B::No | B::Cancel, B::Cancel};
    case BoxKind::kYesNoCancelExclamation:
      return {B::Warning, B::Yes | B::No | B::Cancel, B::Cancel};
  }
  // Reached only for a value outside the enumerators; it gives a plain OK box.
  return {B::NoIcon, B::Ok, B::Ok};
}

// exec returns the StandardButton pressed; Ok and any other value map to kOk.
Button ButtonOf(int chosen) {
  switch (chosen) {
    case QMessageBox::Yes:
      return Button::kYes;
    case QMessageBox::No:
      return Button::kNo;
    case QMessageBox::Cancel:
      return Button::kCancel;
    default:
      return Button::kOk;
  }
}

// The box of message `messageId`, its texts and arguments UTF-8.
void Fill(QMessageBox& box, int messageId, BoxKind kind, const std::vector<std::string>& args) {
  const BoxLook look = LookOf(kind);
  box.setIcon(look.icon);
  box.setWindowTitle(QStringLiteral("KZMotion"));
  box.setText(QString::fromStdString(FormatMessage(messageId, args)));
  box.setStandardButtons(look.buttons);
  // Esc and the close box give Cancel or No where the box has one, so closing it is never taken as
  // a yes.
  box.setEscapeButton(look.escape);
}

}  // namespace

Button QtPrompts::ShowMessage(int messageId, BoxKind kind, const std::vector<std::string>& args,
                              const std::string& details) {
  // The active window may be null when none is active; the box then has no parent.
  QMessageBox box(QApplication::activeWindow());
  Fill(box, messageId, kind, args);
  if (!details.empty()) box.setDetailedText(QString::fromStdString(details));
  return ButtonOf(box.exec());
}

Button QtPrompts::ShowMessageWithCheckBox(int messageId, BoxKind kind,
                                          const std::vector<std::string>& args, int checkBoxTextId,
                                          bool& checked) {
  QMessageBox box(QApplication::activeWindow());
  Fill(box, messageId, kind, args);
  // setCheckBox gives the box ownership of the check box, so it is read after exec, while the box
  // still exists.
  auto* check = new QCheckBox(QString::fromUtf8(MessageText(checkBoxTextId)));
  box.setCheckBox(check);
  const Button answer = ButtonOf(box.exec());
  checked = check->isChecked();
  return answer;
}

}  // namespace kz
