#include "gui/editor_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "app/about_dlg.h"
#include "gui/app_icon.h"
#include "gui/editor_menu_bar.h"
#include "gui/editor_status_bar.h"
#include "gui/gui_text.h"
#include "ui/control_ids.h"
#include "ui/dialog_template.h"
#include "ui/messages.h"

namespace kz {
namespace {

QString AboutItemText() { return QString::fromUtf8(MessageText(kMsgAboutMenuItem)); }

// The motion files a drop may bring: edit data and program text.
bool IsMotionFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toUpper();
  return suffix == QStringLiteral("KZI") || suffix == QStringLiteral("KM4");
}

QString DroppedMotionFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return QString();
  const QString path = data->urls().front().toLocalFile();
  return IsMotionFile(path) ? path : QString();
}

}  // namespace

EditorWindow::EditorWindow(CKZMotionDlg& editor, Dialogs& dialogs)
    : DialogHost(editor, *FindDialogTemplate(CKZMotionDlg::kTemplateId)),
      editor_(editor),
      dialogs_(dialogs) {
  setWindowIcon(AppIcon());
  // A main window, not a passing dialog: it can be minimised and resized.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);

  // The template's controls move onto a page that scrolls.
  const QSize pageSize = size();
  page_ = new QWidget;
  page_->setFixedSize(pageSize);
  for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const bool hidden = control->isHidden();
    control->setParent(page_);
    control->setVisible(!hidden);
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
      field->installEventFilter(this);
      field->setAcceptDrops(false);                    // a dropped file opens, it is not typed in
      field->setContextMenuPolicy(Qt::NoContextMenu);  // its own undo is not offered
    }
  }
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(page_);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && page_->isAncestorOf(now)) scroll_->ensureWidgetVisible(now);
  });

  EditorMenuBar::Hooks hooks;
  hooks.run = [this](int id) { RunCommand(id); };
  hooks.enabled = [this](int id) { return CanRun(id); };
  hooks.checked = [this](int id) { return IsChecked(id); };
  hooks.recentFiles = [this] {
    QStringList files;
    for (const std::string& path : editor_.RecentFiles()) files.append(FromSystemText(path));
    return files;
  };
  hooks.undoName = [this] {
    const MotionDocument* document = editor_.document();
    return document ? QString::fromStdString(document->history.UndoName()) : QString();
  };
  hooks.redoName = [this] {
    const MotionDocument* document = editor_.document();
    return document ? QString::fromStdString(document->history.RedoName()) : QString();
  };
  hooks.about = [this] {
    if (!AboutItemText().isEmpty()) ShowAbout();
  };
  menus_ = new EditorMenuBar(this, std::move(hooks));
  status_ = new EditorStatusBar(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menus_);
  layout->addWidget(scroll_);
  layout->addWidget(status_);

  // As large as the page needs, within the screen (a 1366x768 one too).
  setMinimumSize(320, 240);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const int frame = 2 * scroll_->frameWidth();
  QSize wanted(
      pageSize.width() + frame + style()->pixelMetric(QStyle::PM_ScrollBarExtent),
      pageSize.height() + frame + menus_->sizeHint().height() + status_->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Room for the window manager's title bar and a panel.
    const QSize room = screen->availableGeometry().size() - QSize(16, 48);
    wanted = wanted.boundedTo(room);
  }
  resize(wanted);
  setAcceptDrops(true);
}

EditorWindow::~EditorWindow() { disconnect(qApp, nullptr, this, nullptr); }

void EditorWindow::ShowAbout() {
  CAboutDlg about;
  dialogs_.RunModal(about);
}

bool EditorWindow::CanRun(int id) const {
  if (!editor_.document()) return false;
  // Ctrl+S saves as the save button does, only while there is a motion.
  if (id == ctl::kSaveInPlace) return IsEnabled(ctl::kSaveEditData);
  return Widget(id) ? IsEnabled(id) : true;
}

void EditorWindow::RunCommand(int id) {
  if (!CanRun(id)) return;
  // A button's item presses the button: the same event, the same checks.
  if (auto* button = qobject_cast<QAbstractButton*>(Widget(id))) {
    button->click();
    return;
  }
  Route(id, ControlEvent::kClicked);
}

std::string EditorWindow::Text(int id) const {
  if (id == ctl::kClipboard) return ToSystemText(QGuiApplication::clipboard()->text());
  return DialogHost::Text(id);
}

void EditorWindow::SetText(int id, const std::string& text) {
  if (id == ctl::kClipboard) {
    QGuiApplication::clipboard()->setText(FromSystemText(text));
    return;
  }
  DialogHost::SetText(id, text);
}

QString EditorWindow::LinkText() const {
  if (IsChecked(ctl::kSimulator)) return UiText({"シミュレーター接続中", "Simulator linked"});
  if (IsChecked(ctl::kRemoteConnection)) return UiText({"リモート接続中", "Remote link on"});
  return UiText({"未接続", "Not linked"});
}

void EditorWindow::RefreshCaption() {
  DialogHost::RefreshCaption();
  if (!menus_ || !editor_.document()) return;
  menus_->Refresh();
  status_->Show(editor_, LinkText());
}

bool EditorWindow::eventFilter(QObject* watched, QEvent* event) {
  // A field would take these keys for its own text editing; the window's
  // shortcuts come first.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& shortcut : menus_->shortcuts())
      if (shortcut == pressed) return true;
  }
  // The platform's other undo and redo keys (Alt+Backspace ...) are the
  // motion's too: a field has no undo of its own.
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    for (auto [standard, id] :
         {std::pair{QKeySequence::Undo, ctl::kUndo}, std::pair{QKeySequence::Redo, ctl::kRedo}}) {
      if (key->matches(standard)) {
        RunCommand(id);
        return true;
      }
    }
  }
  return DialogHost::eventFilter(watched, event);
}

void EditorWindow::contextMenuEvent(QContextMenuEvent* event) {
  const QString item = AboutItemText();
  if (item.isEmpty()) return;
  QMenu menu(this);
  menu.addAction(item, this, &EditorWindow::ShowAbout);
  menu.exec(event->globalPos());
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The logic takes the value; the text is selected so that the next
      // value replaces it, also when the value was refused.
      Route(kIdOk, ControlEvent::kClicked);
      if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) field->selectAll();
      return;
    default:
      DialogHost::keyPressEvent(event);
  }
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedMotionFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void EditorWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedMotionFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  editor_.OpenDroppedFile(*this, ToSystemText(path));
  RefreshCaption();
}

}  // namespace kz
