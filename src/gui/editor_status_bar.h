#pragma once

#include <QStatusBar>

class QLabel;
class QPushButton;

namespace kz {

class CKZMotionDlg;

// The main window's status bar: the motion's file, the pose shown of how
// many, the robot link, what the link is doing with a button that cancels
// it, and what the last command did.
class EditorStatusBar : public QStatusBar {
 public:
  explicit EditorStatusBar(QWidget* parent);

  // `linkText` names the link in use, or says there is none.
  void Show(const CKZMotionDlg& editor, const QString& linkText);

  // Shown while a request to the robot is under way.
  QPushButton& cancelButton() { return *cancel_; }

 private:
  QLabel* file_;
  QLabel* pose_;
  QLabel* link_;
  QLabel* underway_;
  QPushButton* cancel_;
  QLabel* result_;
};

}  // namespace kz
