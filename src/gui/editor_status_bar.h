#pragma once

#include <QStatusBar>

class QLabel;

namespace kz {

class CKZMotionDlg;

// The main window's status bar: the motion's file, the pose shown of how
// many, the robot link, and what the last command did.
class EditorStatusBar : public QStatusBar {
 public:
  explicit EditorStatusBar(QWidget* parent);

  // `linkText` names the link in use, or says there is none.
  void Show(const CKZMotionDlg& editor, const QString& linkText);

 private:
  QLabel* file_;
  QLabel* pose_;
  QLabel* link_;
  QLabel* result_;
};

}  // namespace kz
