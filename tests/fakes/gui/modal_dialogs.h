#pragma once

// Answering the modal dialogs a GUI test opens. exec() does not return until
// the dialog is answered, so the answer is queued before and runs on the
// dialog's own event loop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace kz::testing {

// Runs `answer` once the next modal dialog is open, for a dialog the test
// holds already.
void WhenModalOpens(std::function<void()> answer);

// Runs `answer` with the next modal dialog once it is open; fails the test,
// leaving the dialog open, when that dialog is not a Dialog.
template <typename Dialog, typename Answer>
void WhenModalOpens(Answer answer) {
  WhenModalOpens([answer] {
    auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no such modal dialog is open";
    answer(*dialog);
  });
}

// What a message box showed before it was answered.
struct SeenMessageBox {
  QMessageBox::Icon icon{};
  QMessageBox::StandardButtons buttons{};
  QString text;
  QString details;
  std::vector<std::string> buttonTexts;
};

// Answers the next message box with `press`, recording what it showed in `seen`.
void AnswerNextMessageBox(QMessageBox::StandardButton press, SeenMessageBox& seen);

}  // namespace kz::testing
