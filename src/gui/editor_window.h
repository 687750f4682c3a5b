#pragma once

#include <optional>

#include "app/kzmotion_dlg.h"
#include "figure/figure_data.h"
#include "gui/dialog_host.h"
#include "model/motion.h"

class QScrollArea;
class QSplitter;

namespace kz {

class EditorMenuBar;
class EditorStatusBar;
class PreviewPane;

// The main editor window: the host of the editor's logic, its controls on a
// page that scrolls when the window is smaller than they need, a menu bar
// holding every command with its shortcut, and a status bar. Unlike a
// dialog, the keyboard never closes it by accident: Enter takes the typed
// value and Esc does nothing; the Close button, the close box and Ctrl+Q
// close it. The shortcuts work wherever the focus is, inside a number field
// too: there the motion's history is the one undo, not the field's own.
// A .KZI or .KM4 file dropped on it is opened. Beside the page, a preview
// pane shows the pose as it is edited and plays the motion.
class EditorWindow : public DialogHost {
 public:
  EditorWindow(CKZMotionDlg& editor, Dialogs& dialogs);
  // Leaves the application's focus signal first: the page goes before the
  // window does.
  ~EditorWindow() override;

  void ShowAbout();
  // The page holding the template's controls.
  QWidget& page() { return *page_; }
  EditorMenuBar& menus() { return *menus_; }
  EditorStatusBar& status() { return *status_; }
  PreviewPane& preview() { return *preview_; }
  void ShowPreview(bool shown);

  // The clipboard is control ctl::kClipboard.
  std::string Text(int id) const override;
  void SetText(int id, const std::string& text) override;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void RefreshCaption() override;

 private:
  void RunCommand(int id);
  bool CanRun(int id) const;
  QString LinkText() const;
  // Hands the preview what changed: the motion it plays, and the pose being
  // edited, or the pose the live playback sent last.
  void FollowEditor();

  CKZMotionDlg& editor_;
  Dialogs& dialogs_;
  QWidget* page_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  EditorMenuBar* menus_ = nullptr;
  EditorStatusBar* status_ = nullptr;
  QSplitter* split_ = nullptr;
  FigureData figure_;
  PreviewPane* preview_ = nullptr;
  std::optional<Motion> previewedMotion_;
  StandardValues previewedStandard_{};
  std::optional<StandardValues> peekedStandard_;
};

}  // namespace kz
