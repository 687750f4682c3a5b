#pragma once

#include <memory>
#include <optional>

#include "app/kzmotion_dlg.h"
#include "figure/figure_data.h"
#include "gui/dialog_host.h"
#include "model/motion.h"
#include "model/settings.h"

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
  // The preview's centre of mass and support polygon, remembered in the
  // settings.
  void ShowBalance(bool shown);

  // The clipboard is control ctl::kClipboard.
  std::string Text(int id) const override;
  void SetText(int id, const std::string& text) override;

  // The tallest the content starts, menu and status bar included: with a
  // title bar and a panel it fits a screen 768 pixels high.
  static constexpr int kMaxStartHeight = 680;
  // Sizes the window for a screen whose free area is `available`: the page
  // of the pose editor whole where the screen allows, the preview in what is
  // left (never narrower than it can be drawn), at most kMaxStartHeight tall.
  void FitTo(const QRect& available);
  // Remembers where the window stands and its size, for the next start.
  void done(int result) override;

 protected:
  // The window manager places the window: a dialog's centring would ask for
  // a place of its own, at the screen's top edge when the window is tall.
  void showEvent(QShowEvent* event) override;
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
  void FollowClipboard();
  // The last place and size, when they fit one of the screens as they are now.
  bool RestoreGeometry();
  // The width the page needs beside the preview, its scroll bar included.
  int PageColumnWidth() const;
  // Splits the window's width: the page first, the preview what is left.
  void SplitColumns(int width);
  // Hands the preview what changed: the motion it plays, and the pose being
  // edited, or the pose the live playback sent last.
  void FollowEditor();
  // Follows the link's request that is over, on the window's thread.
  void DeliverLinkResults();

  CKZMotionDlg& editor_;
  Dialogs& dialogs_;
  // Where the window's place is kept: the document is gone when it closes.
  // The editor's settings, where the window is remembered as it closes,
  // after the document has gone.
  std::shared_ptr<Settings> settings_;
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
  // Read when the clipboard changes, not at every refresh of the menus: a
  // clipboard another program holds answers slowly.
  bool clipboardHoldsPose_ = false;
};

}  // namespace kz
