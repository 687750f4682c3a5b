#pragma once

#include <QKeySequence>
#include <QList>
#include <QMenuBar>
#include <functional>
#include <map>

namespace kz {

// The main window's menu bar: every command of the window, with its
// shortcut. An item runs its command by control id, as the button of that
// id would; items of commands without a button run the command directly.
class EditorMenuBar : public QMenuBar {
 public:
  struct Hooks {
    std::function<void(int id)> run;
    std::function<bool(int id)> enabled;  // the command can run now
    std::function<bool(int id)> checked;  // the command's check box is ticked
    std::function<QStringList()> recentFiles;
    std::function<QString()> undoName;  // empty when there is nothing to undo
    std::function<QString()> redoName;
    std::function<void()> about;
    std::function<bool()> previewShown;
    std::function<void(bool)> showPreview;
    // The preview's centre of mass and support polygon.
    std::function<bool()> balanceShown;
    std::function<void(bool)> showBalance;
  };

  EditorMenuBar(QWidget* parent, Hooks hooks);

  // Follows the buttons' states and the history's step names.
  void Refresh();
  // Every key sequence of the items: the window keeps them from the fields.
  const QList<QKeySequence>& shortcuts() const { return shortcuts_; }

 private:
  QAction* Add(QMenu* menu, const QString& text, int id, const QList<QKeySequence>& keys = {});
  void FillRecentFiles(QMenu* menu);

  Hooks hooks_;
  std::map<int, QAction*> actions_;
  QList<QKeySequence> shortcuts_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* preview_ = nullptr;
  QAction* balance_ = nullptr;
};

}  // namespace kz
