/*
 * Queues answers to modal dialogs so they run once exec() has opened the dialog; message boxes are
 * answered after their contents are recorded.
 */
#include "fakes/gui/modal_dialogs.h"

#include <QAbstractButton>
#include <QTimer>

namespace kz::testing {

void WhenModalOpens(std::function<void()> answer) { QTimer::singleShot(0, std::move(answer)); }

void AnswerNextMessageBox(QMessageBox::StandardButton press, SeenMessageBox& seen) {
  WhenModalOpens<QMessageBox>([press, &seen](QMessageBox& box) {
    seen.icon = box.icon();
    seen.buttons = box.standardButtons();
    seen.text = box.text();
    seen.details = box.detailedText();
    for (QAbstractButton* button : box.buttons())
      seen.buttonTexts.push_back(button->text().toStdString());
    // button() gives null when the box lacks `press`; the assertion then leaves the lambda with
    // the box still open.
    QAbstractButton* button = box.button(press);
    ASSERT_NE(button, nullptr) << "the box has no such button";
    button->click();
  });
}

}  // namespace kz::testing
