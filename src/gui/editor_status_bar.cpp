#include "gui/editor_status_bar.h"

#include <QLabel>

#include "app/kzmotion_dlg.h"
#include "gui/gui_text.h"
#include "platform/paths.h"

namespace kz {

EditorStatusBar::EditorStatusBar(QWidget* parent)
    : QStatusBar(parent),
      file_(new QLabel(this)),
      pose_(new QLabel(this)),
      link_(new QLabel(this)),
      result_(new QLabel(this)) {
  setSizeGripEnabled(true);
  addWidget(file_, 2);
  addWidget(pose_, 1);
  addWidget(link_, 1);
  addWidget(result_, 3);
}

void EditorStatusBar::Show(const CKZMotionDlg& editor, const QString& linkText) {
  const MotionDocument* document = editor.document();
  if (!document) return;
  const std::string name = FileNameOf(document->session.file());
  file_->setText(name.empty() ? UiText({"無題", "Untitled"}) : QString::fromStdString(name));
  file_->setToolTip(QString::fromStdString(document->session.file()));
  pose_->setText(document->hasCurrentPose() ? UiText({"ポーズ %1 / %2", "Pose %1 / %2"})
                                                  .arg(document->session.currentPose() + 1)
                                                  .arg(document->poseCount())
                                            : UiText({"ポーズなし", "No pose"}));
  link_->setText(linkText);
  result_->setText(QString::fromStdString(editor.LastResult()));
}

}  // namespace kz
