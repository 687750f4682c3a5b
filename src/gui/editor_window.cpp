/*
 * Hosts the editor's main dialog template as a resizable main window. The template's controls move
 * onto a scrolling page beside a preview pane, below a menu bar and above a status bar. Menu items
 * and window keys reach the editor through RunCommand, which clicks the matching button when one
 * exists, so a command behaves exactly as a click would. After each answered event, RefreshCaption
 * updates the menus, the status bar and the preview through FollowEditor. Link results are woken
 * from the editor through a queued call and delivered here, retried while a command's dialog is
 * open; window geometry is restored from shared settings and saved in done.
 */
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
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "app/about_dlg.h"
#include "commands/figure_file.h"
#include "commands/program_options.h"
#include "commands/standard_values.h"
#include "formats/pose_leds.h"
#include "formats/pose_text.h"
#include "gui/app_icon.h"
#include "gui/editor_menu_bar.h"
#include "gui/editor_status_bar.h"
#include "gui/gui_text.h"
#include "gui/preview_pane.h"
#include "gui/window_geometry.h"
#include "model/pose_fields.h"
#include "model/setting_keys.h"
#include "robot/motion_timeline.h"
#include "ui/control_ids.h"
#include "ui/dialog_template.h"
#include "ui/messages.h"

namespace kz {
namespace {

// The preview's first width beside the page, in pixels.
constexpr int kPreviewWidth = 440;

// Why the pane shows the standard figure rather than the user's own.
QString FigureFileErrorText(const FigureFileError& error) {
  const QString path = QString::fromStdString(error.path);
  switch (error.fault) {
    case FigureFileFault::kUnreadable:
      return UiText({"%1 を読めないため、標準のフィギュアを表示しています。",
                     "Cannot read %1; showing the standard figure."})
          .arg(path);
    case FigureFileFault::kTooLarge:
      return UiText({"%1 が大きすぎるため、標準のフィギュアを表示しています。",
                     "%1 is too large; showing the standard figure."})
          .arg(path);
    case FigureFileFault::kNotUnderstood:
      break;
  }
  if (error.line > 0)
    return UiText({"%1 の %2 行目が読めないため、標準のフィギュアを表示しています。",
                   "Line %2 of %1 is not understood; showing the standard figure."})
        .arg(path, QString::number(error.line));
  return UiText({"%1 に足りない項目があるため、標準のフィギュアを表示しています。",
                 "%1 lacks an entry; showing the standard figure."})
      .arg(path);
}

// When the message text is empty, both F1 and the context menu do nothing.
QString AboutItemText() { return QString::fromUtf8(MessageText(kMsgAboutMenuItem)); }

// The motion files a drop may bring: edit data and program text.
bool IsMotionFile(const QString& path) {
  // Only the last suffix counts, and case is ignored, so "walk.kzi" is accepted.
  const QString suffix = QFileInfo(path).suffix().toUpper();
  return suffix == QStringLiteral("KZI") || suffix == QStringLiteral("KM4");
}

QString DroppedMotionFile(const QMimeData* data) {
  // Exactly one URL is required: dropping two files yields an empty path, and the drag is refused.
  if (!data || !data->hasUrls() || data->urls().size() != 1) return QString();
  // A URL that is not a local file gives an empty path, and an empty suffix fails IsMotionFile.
  const QString path = data->urls().front().toLocalFile();
  return IsMotionFile(path) ? path : QString();
}

}  // namespace

// The template looked up by id is dereferenced without a check, so it must exist.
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
  // The page takes the size the host gave the dialog and is fixed at it, so a smaller window
  // scrolls the page instead of squeezing the controls.
  page_ = new QWidget;
  page_->setFixedSize(pageSize);
  // At this point the only direct children are the template's controls. The hidden flag is read
  // before reparenting because setParent hides a widget; setVisible then restores its earlier
  // state.
  for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const bool hidden = control->isHidden();
    control->setParent(page_);
    control->setVisible(!hidden);
    if (auto* field = qobject_cast<QLineEdit*>(control)) {
      // The filter lets the window's shortcuts and undo keys beat the field's own editing; see
      // eventFilter.
      field->installEventFilter(this);
      field->setAcceptDrops(false);                    // a dropped file opens, it is not typed in
      field->setContextMenuPolicy(Qt::NoContextMenu);  // its own undo is not offered
    }
  }
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(page_);
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Whichever page control gets the keyboard focus is scrolled into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && page_->isAncestorOf(now)) scroll_->ensureWidgetVisible(now);
  });

  EditorMenuBar::Hooks hooks;
  hooks.run = [this](int id) { RunCommand(id); };
  hooks.enabled = [this](int id) { return CanRun(id); };
  hooks.checked = [this](int id) { return IsChecked(id); };
  hooks.recentFiles = [this] {
    QStringList files;
    for (const std::string& path : editor_.RecentFiles())
      files.append(QString::fromStdString(path));
    return files;
  };
  hooks.undoName = [this] {
    const MotionDocument* document = editor_.document();
    return document ? QString::fromStdString(document->session.history().UndoName()) : QString();
  };
  hooks.redoName = [this] {
    const MotionDocument* document = editor_.document();
    return document ? QString::fromStdString(document->session.history().RedoName()) : QString();
  };
  hooks.about = [this] {
    // F1 matches the context menu: no About dialog when its item text is empty.
    if (!AboutItemText().isEmpty()) ShowAbout();
  };
  hooks.previewShown = [this] { return preview_ && !preview_->isHidden(); };
  hooks.showPreview = [this](bool shown) { ShowPreview(shown); };
  hooks.balanceShown = [this] { return preview_ && preview_->balanceShown(); };
  hooks.showBalance = [this](bool shown) { ShowBalance(shown); };

  const MotionDocument* document = editor_.document();
  // Without a document, the standard figure is shown with no error notice.
  const FigureFile figure =
      document ? LoadFigureFile(document->iniPath) : FigureFile{StandardFigure(), {}, {}};
  figure_ = figure.data;
  preview_ = new PreviewPane(figure_);
  if (figure.error) preview_->ShowNotice(FigureFileErrorText(*figure.error));
  split_ = new QSplitter(this);
  split_->addWidget(scroll_);
  split_->addWidget(preview_);
  // The page column keeps its width, so any extra width from resizing goes to the preview.
  split_->setStretchFactor(0, 0);
  split_->setStretchFactor(1, 1);
  split_->setChildrenCollapsible(false);
  // Without a document, the preview and its balance overlay both start on.
  preview_->setVisible(!document || document->settings().ReadBool(setting::kShowPreview));
  preview_->ShowBalance(!document || document->settings().ReadBool(setting::kShowBalance));

  // The menu bar is made after preview_, because its constructor calls Refresh, which asks
  // previewShown and balanceShown.
  menus_ = new EditorMenuBar(this, std::move(hooks));
  status_ = new EditorStatusBar(this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(menus_);
  layout->addWidget(split_, 1);
  layout->addWidget(status_);

  setMinimumSize(320, 240);
  // Lifts any maximum size so that the window can grow freely.
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // Without a document, settings_ stays empty and RestoreGeometry fails. The window then fits the
  // primary screen, or 1366 by 768 when there is no screen.
  if (document) settings_ = document->sharedSettings();
  if (!RestoreGeometry()) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    FitTo(screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768));
  }
  setAcceptDrops(true);
  // Each clipboard change updates whether Paste pose can run.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
          &EditorWindow::FollowClipboard);
  FollowClipboard();
  FollowEditor();

  // The robot link's requests run on its worker; their outcome comes back
  // through this window's event loop, which never waits for the robot.
  connect(&status_->cancelButton(), &QPushButton::clicked, this, [this] {
    editor_.CancelLink();
    RefreshCaption();
  });
  // The wake hook may be called off this thread. The queued invokeMethod runs DeliverLinkResults
  // in this window's event loop instead.
  editor_.SetLinkWake([this] {
    QMetaObject::invokeMethod(
        this, [this] { DeliverLinkResults(); }, Qt::QueuedConnection);
  });
}

EditorWindow::~EditorWindow() {
  // The hook is cleared first so that the editor keeps no callback into a destroyed window.
  editor_.SetLinkWake(nullptr);
  // Drops the focusChanged connection, whose lambda uses page_ and scroll_.
  disconnect(qApp, nullptr, this, nullptr);
}

void EditorWindow::DeliverLinkResults() {
  // A command's own dialog is open: its outcome follows once that is done.
  constexpr int kRetryMs = 50;
  // While delivery is refused, it is retried every 50 ms until the editor takes it.
  if (!editor_.DeliverLinkResults(*this)) {
    QTimer::singleShot(kRetryMs, this, [this] { DeliverLinkResults(); });
    return;
  }
  if (editor_.document()) RefreshCaption();
}

int EditorWindow::PageColumnWidth() const {
  // Reserving room for both frames and a scroll bar keeps a vertical scroll bar from covering the
  // page.
  return page_->width() + 2 * scroll_->frameWidth() +
         style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

void EditorWindow::SplitColumns(int width) {
  if (preview_->isHidden()) return;
  const int handle = split_->handleWidth();
  // The preview gets the rest of the width, but never less than its minimum hint. For a width of
  // 1200, a page column of 700 and a 5 px handle, the preview gets 495. For a width of 800 with a
  // 300 px minimum, it gets 300 and the page column narrows to 495, so the page scrolls.
  const int previewWidth =
      std::max(width - PageColumnWidth() - handle, preview_->minimumSizeHint().width());
  split_->setSizes({width - handle - previewWidth, previewWidth});
}

void EditorWindow::FitTo(const QRect& available) {
  const QSize room = available.size() - kWindowFrameRoom;
  const int bars = menus_->sizeHint().height() + status_->sizeHint().height();
  // The height is the smallest of the full page with frames and bars, kMaxStartHeight, and the
  // screen room; the width is likewise capped by the room.
  const int height = std::min(
      {page_->height() + 2 * scroll_->frameWidth() + bars, kMaxStartHeight, room.height()});
  const int previewColumn = preview_->isHidden() ? 0 : split_->handleWidth() + kPreviewWidth;
  const int width = std::min(PageColumnWidth() + previewColumn, room.width());
  resize(width, height);
  SplitColumns(width);
}

bool EditorWindow::RestoreGeometry() {
  // Fails when there are no settings, the stored text does not parse, or the rectangle fits on no
  // screen; the caller then fits the primary screen.
  if (!settings_) return false;
  const auto geometry = ParseWindowGeometry(settings_->ReadText(setting::kWindowGeometry));
  QList<QRect> screens;
  for (const QScreen* screen : QGuiApplication::screens())
    screens.append(screen->availableGeometry());
  if (!geometry || !FitsOnAScreen(*geometry, screens)) return false;
  resize(geometry->size());
  move(geometry->topLeft());
  SplitColumns(width());
  return true;
}

void EditorWindow::done(int result) {
  // A hidden window saves nothing, so a window that never showed keeps the stored geometry.
  if (settings_ && isVisible()) {
    // A maximised window is remembered as it was before, its frame where
    // the frame was.
    const QRect content = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
    // geometry() is the content and pos() is the frame. For content at (108, 131) and a frame at
    // (100, 100), the offset is (8, 31). The stored rectangle starts at the frame's corner with
    // the content's size, which matches restoring with move and resize.
    const QPoint frame = geometry().topLeft() - pos();
    settings_->WriteText(setting::kWindowGeometry,
                         FormatWindowGeometry(QRect(content.topLeft() - frame, content.size())));
  }
  DialogHost::done(result);
}

// Goes straight to QWidget's handler, passing over QDialog's.
void EditorWindow::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

void EditorWindow::ShowAbout() {
  CAboutDlg about;
  dialogs_.RunModal(about);
}

// The checks run in order: the editor's own test, then Paste by the clipboard, then Save by the
// save-as button. Any other id with a widget follows that widget's enabled state, and an id
// without one may run.
bool EditorWindow::CanRun(int id) const {
  if (!editor_.HasWorkFor(*this, id)) return false;
  if (id == ctl::kPastePose) return clipboardHoldsPose_;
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
  // An id with no button, or no widget at all, is routed as a click directly.
  Route(id, ControlEvent::kClicked);
}

std::string EditorWindow::Text(int id) const {
  // kClipboard is a control with no widget. Its text is the system clipboard, converted to the
  // logic's text and back.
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

void EditorWindow::FollowClipboard() {
  // The clipboard holds a pose only if its text decodes as one.
  clipboardHoldsPose_ =
      DecodePoseText(ToSystemText(QGuiApplication::clipboard()->text())).has_value();
  if (menus_ && editor_.document()) menus_->Refresh();
}

QString EditorWindow::LinkText() const {
  // The simulator wins over the remote link, and the failure text shows only when neither is
  // ticked. This reads the document without a check, which relies on its caller having one.
  if (IsChecked(ctl::kSimulator)) return UiText({"シミュレーター接続中", "Simulator linked"});
  if (IsChecked(ctl::kRemoteConnection)) return UiText({"リモート接続中", "Remote link on"});
  if (editor_.document()->linkFailed) return UiText({"接続失敗", "Link failed"});
  return UiText({"未接続", "Not linked"});
}

void EditorWindow::RefreshCaption() {
  DialogHost::RefreshCaption();
  // Nothing more is done while the menus are not yet made or there is no document.
  if (!menus_ || !editor_.document()) return;
  FollowEditor();
  menus_->Refresh();
  status_->Show(editor_, LinkText());
}

void EditorWindow::ShowPreview(bool shown) {
  // Asking for the state the pane is already in does nothing, so the window is never resized
  // twice.
  if (shown == !preview_->isHidden()) return;
  // The window grows or shrinks by the pane, so that the page keeps its room.
  const int width = preview_->isHidden() ? kPreviewWidth : preview_->width();
  preview_->setVisible(shown);
  resize(this->width() + (shown ? width : -width), height());
  if (MotionDocument* document = editor_.document())
    document->settings().WriteBool(setting::kShowPreview, shown);
  // Forgets the shown motion so that FollowEditor sends it again to the pane.
  previewedMotion_.reset();
  FollowEditor();
  menus_->Refresh();
}

void EditorWindow::ShowBalance(bool shown) {
  preview_->ShowBalance(shown);
  if (MotionDocument* document = editor_.document())
    document->settings().WriteBool(setting::kShowBalance, shown);
  menus_->Refresh();
}

void EditorWindow::FollowEditor() {
  const MotionDocument* document = editor_.document();
  if (!preview_ || preview_->isHidden() || !document) return;
  // Before a command has loaded the standard values, the setup file's own,
  // read once; without one, the fields' values stand for the angles.
  if (!document->standardValues && !peekedStandard_) {
    peekedStandard_ = PeekStandardValues(*document).value_or(StandardValues{});
  }
  const StandardValues standard =
      document->standardValues.value_or(peekedStandard_.value_or(StandardValues{}));
  // As the fields stand, but for text that cannot be taken: that is never
  // in the motion.
  const Motion motion = MotionAsTyped(*document, *this);
  // The pane's timeline is rebuilt only when the motion or the standard values change; otherwise
  // only the pose below is updated.
  if (motion != previewedMotion_ || standard != previewedStandard_) {
    ProgramOptions options = DocumentProgramOptions(*document);
    options.standardValues = standard;
    preview_->SetMotion(MotionTimeline(motion, options), standard);
    previewedMotion_ = motion;
    previewedStandard_ = standard;
  }

  // The pose the robot was sent while it plays the motion live, else the
  // pose being edited.
  Pose pose;
  // A sent pose counts only while the motion plays and its index lies within the pose count.
  if (document->playing && document->sentPose >= 0 && document->sentPose < document->poseCount()) {
    pose = motion.poses[static_cast<std::size_t>(document->sentPose)];
  } else if (document->hasCurrentPose()) {
    pose = motion.poses[static_cast<std::size_t>(document->session.currentPose())];
  } else {
    return;
  }
  ServoAngles angles{};
  // Angles are offsets from the standard values: a servo value of 1600 with a standard of 1500
  // gives 100.
  for (std::size_t k = 0; k < angles.size(); ++k) angles[k] = pose.servo[k] - standard[k];
  preview_->ShowPose(angles, PoseLedWords(pose));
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
      // Matching runs against the platform's standard key bindings, not one fixed key.
      if (key->matches(standard)) {
        RunCommand(id);
        return true;
      }
    }
  }
  return DialogHost::eventFilter(watched, event);
}

// The context menu offers only About, and does not appear when its text is empty.
void EditorWindow::contextMenuEvent(QContextMenuEvent* event) {
  const QString item = AboutItemText();
  if (item.isEmpty()) return;
  QMenu menu(this);
  menu.addAction(item, this, &EditorWindow::ShowAbout);
  menu.exec(event->globalPos());
}

void EditorWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // Escape is swallowed, so the base handler never sees it and the main window does not close on
    // it.
    case Qt::Key_Escape:
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The logic takes the value; the text is selected so that the next
      // value replaces it, also when the value was refused.
      Route(kIdOk, ControlEvent::kClicked);
      // The text is selected after the logic has taken it, so the next keystroke replaces it.
      if (auto* field = qobject_cast<QLineEdit*>(focusWidget())) field->selectAll();
      return;
    default:
      DialogHost::keyPressEvent(event);
  }
}

void EditorWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Without acceptance, the drag is refused and the cursor shows that the window cannot take it.
  if (!DroppedMotionFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void EditorWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedMotionFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  // The path is passed on as UTF-8.
  editor_.OpenDroppedFile(*this, path.toStdString());
  // The title, menus and status bar then follow the newly opened file.
  RefreshCaption();
}

}  // namespace kz
