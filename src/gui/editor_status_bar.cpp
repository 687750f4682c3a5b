/*
 * Shows, in one row, the motion's file, the current pose, the link state, any request under way
 * with its cancel button, and the last command's result. Show refills every field from the editor
 * each time it is called.
 */
#include "gui/editor_status_bar.h"

#include <QLabel>
#include <QPushButton>

#include "app/kzmotion_dlg.h"
#include "gui/gui_text.h"
#include "platform/paths.h"

namespace kz {

EditorStatusBar::EditorStatusBar(QWidget* parent)
    : QStatusBar(parent),
      file_(new QLabel(this)),
      pose_(new QLabel(this)),
      link_(new QLabel(this)),
      underway_(new QLabel(this)),
      cancel_(new QPushButton(this)),
      result_(new QLabel(this)) {
  setSizeGripEnabled(true);
  // Stretch factors 2, 1, 1, 2 and 3 share the width; the cancel button keeps its natural size.
  addWidget(file_, 2);
  addWidget(pose_, 1);
  addWidget(link_, 1);
  addWidget(underway_, 2);
  addWidget(cancel_);
  addWidget(result_, 3);
  underway_->hide();
  cancel_->hide();
  cancel_->setFocusPolicy(Qt::NoFocus);  // the fields keep the keyboard
}

void EditorStatusBar::Show(const CKZMotionDlg& editor, const QString& linkText) {
  const MotionDocument* document = editor.document();
  // Without a document, every field keeps what it last showed.
  if (!document) return;
  const std::string name = FileNameOf(document->session.file());
  file_->setText(name.empty() ? UiText({"無題", "Untitled"}) : QString::fromStdString(name));
  file_->setToolTip(QString::fromStdString(document->session.file()));
  // The pose is shown counting from one: current pose 0 of 5 reads "Pose 1 / 5".
  pose_->setText(document->hasCurrentPose() ? UiText({"ポーズ %1 / %2", "Pose %1 / %2"})
                                                  .arg(document->session.currentPose() + 1)
                                                  .arg(document->poseCount())
                                            : UiText({"ポーズなし", "No pose"}));
  link_->setText(linkText);
  const std::string underway = editor.LinkUnderway();
  underway_->setText(QString::fromStdString(underway) + QStringLiteral("..."));
  // The text is set in every case, but the label and the button appear only while LinkUnderway
  // returns a non-empty name.
  underway_->setVisible(!underway.empty());
  cancel_->setText(UiText({"取消", "Cancel"}));
  cancel_->setAccessibleName(cancel_->text());
  cancel_->setToolTip(UiText(
      {"ロボットとのやり取りを取り消します", "Stops the exchange with the robot under way"}));
  cancel_->setVisible(!underway.empty());
  result_->setText(QString::fromStdString(editor.LastResult()));
}

}  // namespace kz
