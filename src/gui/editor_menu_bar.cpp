/*
 * Builds the editor window's menus and keeps their items in step with the command state that the
 * hooks report. Each command item is made by Add, which records the action under its control id
 * and appends its keys to one shortcut list; triggering the item calls hooks_.run with that id.
 * Refresh walks the recorded actions, asking the hooks whether each can run now and, for checkable
 * ones, whether it is ticked, then retitles Undo and Redo with the history's step names. The
 * recent-files submenu is rebuilt each time the File menu is about to open. Preview, Balance and
 * About are wired to their own hooks rather than to ids.
 */
#include "gui/editor_menu_bar.h"

#include <QFileInfo>

#include "gui/gui_text.h"
#include "ui/control_ids.h"

namespace kz {
namespace {

// Check boxes of the window: their items tick as the boxes do.
bool IsCheckBox(int id) {
  // Checkability is fixed here when Add makes the item. An id left out of this list gets an item
  // that never shows a tick, because Refresh sets the tick only on checkable actions.
  return id == ctl::kRemoteConnection || id == ctl::kSimulator || id == ctl::kReplay ||
         id == ctl::kStartSync || id == ctl::kMouth || id == ctl::kBackAndForth;
}

// An empty step name leaves the item's own text. A step named "Typing" gives "&Undo (Typing)", and
// the mnemonic of the base text is kept.
QString WithStep(const LocalText& text, const QString& step) {
  const QString item = UiText(text);
  return step.isEmpty() ? item : item + QStringLiteral(" (") + step + QStringLiteral(")");
}

}  // namespace

EditorMenuBar::EditorMenuBar(QWidget* parent, Hooks hooks)
    : QMenuBar(parent), hooks_(std::move(hooks)) {
  using Keys = QList<QKeySequence>;
  QMenu* file = addMenu(UiText({"ファイル(&F)", "&File"}));
  Add(file, UiText({"新規(&N)", "&New"}), ctl::kNewMotion, {QKeySequence(Qt::CTRL | Qt::Key_N)});
  Add(file, UiText({"開く(&O)...", "&Open..."}), ctl::kOpenEditData,
      {QKeySequence(Qt::CTRL | Qt::Key_O)});
  QMenu* recent = file->addMenu(UiText({"最近使ったファイル(&R)", "&Recent files"}));
  // The submenu is refilled when its parent File menu is about to show, so it is current before
  // the user can reach it. The direct call below fills it once so that it starts with the right
  // enabled state.
  connect(file, &QMenu::aboutToShow, this, [this, recent] { FillRecentFiles(recent); });
  FillRecentFiles(recent);
  Add(file, UiText({"保存(&S)", "&Save"}), ctl::kSaveInPlace, {QKeySequence(Qt::CTRL | Qt::Key_S)});
  Add(file, UiText({"名前を付けて保存(&A)...", "Save &as..."}), ctl::kSaveEditData,
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  file->addSeparator();
  Add(file, UiText({"プログラム書出し(&W)...", "&Write program..."}), ctl::kWriteProgram);
  Add(file, UiText({"ログファイル読込み(&L)...", "Read &logs..."}), ctl::kReadLogs);
  Add(file, UiText({"アドレス調整(&J)...", "Adjust &jumps..."}), ctl::kAdjustAddresses);
  file->addSeparator();
  Add(file, UiText({"閉じる(&X)", "E&xit"}), ctl::kClose, {QKeySequence(Qt::CTRL | Qt::Key_Q)});

  QMenu* edit = addMenu(UiText({"編集(&E)", "&Edit"}));
  // Undo and Redo are kept apart so that Refresh can retitle them. The texts passed here must
  // match the ones Refresh passes to WithStep, or the titles change on the first Refresh.
  undo_ = Add(edit, UiText({"元に戻す(&U)", "&Undo"}), ctl::kUndo,
              {QKeySequence(Qt::CTRL | Qt::Key_Z)});
  // Both sequences go into shortcuts_, so a focused field gives up either of them to the menu.
  redo_ =
      Add(edit, UiText({"やり直し(&R)", "&Redo"}), ctl::kRedo,
          Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  edit->addSeparator();
  Add(edit, UiText({"ポーズをコピー(&C)", "&Copy pose"}), ctl::kCopyPose,
      {QKeySequence(Qt::CTRL | Qt::Key_C)});
  Add(edit, UiText({"ポーズを貼り付け(&P)", "&Paste pose"}), ctl::kPastePose,
      {QKeySequence(Qt::CTRL | Qt::Key_V)});
  edit->addSeparator();
  Add(edit, UiText({"反復動作(&K)", "&To and fro"}), ctl::kBackAndForth);
  Add(edit, UiText({"前後処理(&B)...", "Start/&end processing..."}), ctl::kStartEndProcessing);
  Add(edit, UiText({"パラメーター設定(&M)...", "Para&meters..."}), ctl::kParameters);

  QMenu* pose = addMenu(UiText({"ポーズ(&P)", "&Pose"}));
  // Insert has no modifier, yet it still reaches the menu from inside a field because it is listed
  // in shortcuts_.
  Add(pose, UiText({"ポーズ追加(&A)", "&Add pose"}), ctl::kAddPose, {QKeySequence(Qt::Key_Insert)});
  Add(pose, UiText({"ポーズ削除(&D)", "&Delete pose"}), ctl::kDeletePose,
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)});
  Add(pose, UiText({"ポーズ入替(&S)", "&Swap poses"}), ctl::kSwapPose);
  Add(pose, UiText({"原点ポーズ(&O)", "&Origin pose"}), ctl::kOriginPose);
  pose->addSeparator();
  Add(pose, UiText({"次のポーズ(&N)", "&Next pose"}), ctl::kNextPose,
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
  Add(pose, UiText({"前のポーズ(&V)", "Pre&vious pose"}), ctl::kPreviousPose,
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
  pose->addSeparator();
  Add(pose, UiText({"左右入替 (右足↔左足)", "Mirror legs"}), ctl::kMirrorLegs);
  Add(pose, UiText({"左右入替 (右手↔左手)", "Mirror arms"}), ctl::kMirrorArms);
  Add(pose, UiText({"左右入替 (頭)", "Mirror head"}), ctl::kMirrorHead);
  Add(pose, UiText({"左右入替 (腰)", "Mirror waist"}), ctl::kMirrorWaist);
  pose->addSeparator();
  Add(pose, UiText({"開始時間の同期をとる", "Synchronise start time"}), ctl::kStartSync);
  Add(pose, UiText({"目の色設定(&C)...", "Eye &colour..."}), ctl::kEyeSwatch);
  Add(pose, UiText({"口点灯(&M)", "&Mouth on"}), ctl::kMouth);
  Add(pose, UiText({"LED詳細(&L)...", "&LED details..."}), ctl::kLedDetails);

  QMenu* robot = addMenu(UiText({"ロボット(&R)", "&Robot"}));
  Add(robot, UiText({"シミュレーター(&S)", "&Simulator"}), ctl::kSimulator);
  Add(robot, UiText({"リモート接続(&R)", "&Remote link"}), ctl::kRemoteConnection);
  Add(robot, UiText({"再生(&P)", "&Play"}), ctl::kReplay);
  robot->addSeparator();
  Add(robot, UiText({"リモート送信(&T)", "Sen&d pose"}), ctl::kRemoteSend);
  Add(robot, UiText({"キャプチャー(&C)", "&Capture"}), ctl::kCapture);
  Add(robot, UiText({"直接実行(&E)...", "Run dir&ectly..."}), ctl::kDirectExecute);
  robot->addSeparator();
  Add(robot, UiText({"ロボット設定ファイルを開く(&O)...", "&Open robot setup file..."}),
      ctl::kOpenSetupFile);

  QMenu* view = addMenu(UiText({"表示(&V)", "&View"}));
  // Preview is not added through Add: it has no control id and is not in actions_. Refresh
  // therefore sets its tick from previewShown rather than from checked(id). Its shortcut is
  // appended by hand so that fields give up F9 too.
  preview_ = view->addAction(UiText({"プレビュー(&P)", "&Preview"}));
  preview_->setCheckable(true);
  preview_->setShortcut(QKeySequence(Qt::Key_F9));
  shortcuts_.append(preview_->shortcut());
  connect(preview_, &QAction::triggered, this, [this](bool shown) { hooks_.showPreview(shown); });
  // Balance has no shortcut. Refresh enables it only while the preview is shown.
  balance_ = view->addAction(UiText({"重心と支持多角形(&B)", "&Balance"}));
  balance_->setCheckable(true);
  balance_->setToolTip(UiText({"プレビューに重心、その床上の点と両足の支持多角形を描きます",
                               "Draws the centre of mass, its point on the floor and the feet's "
                               "support polygon in the preview"}));
  connect(balance_, &QAction::triggered, this, [this](bool shown) { hooks_.showBalance(shown); });

  QMenu* help = addMenu(UiText({"ヘルプ(&H)", "&Help"}));
  // About goes straight to its hook. F1 is appended to the shortcut list as well, so that fields
  // let it through.
  QAction* about = help->addAction(UiText({"バージョン情報(&A)...", "&About..."}));
  about->setShortcut(QKeySequence(Qt::Key_F1));
  shortcuts_.append(about->shortcut());
  connect(about, &QAction::triggered, this, [this] { hooks_.about(); });
  // Every item starts in the state the hooks report, so each hook must be callable by the time the
  // menu bar is built.
  Refresh();
}

// Every key sequence given here, including the second one of an item, ends up in shortcuts_.
QAction* EditorMenuBar::Add(QMenu* menu, const QString& text, int id,
                            const QList<QKeySequence>& keys) {
  QAction* action = menu->addAction(text);
  action->setShortcuts(keys);
  shortcuts_.append(keys);
  action->setCheckable(IsCheckBox(id));
  connect(action, &QAction::triggered, this, [this, id] { hooks_.run(id); });
  actions_[id] = action;
  return action;
}

// The menu is emptied before each refill. Entry i gets the mnemonic i + 1 and runs
// kFirstRecentFile + i: the third file reads "&3 name" and runs kFirstRecentFile + 2. The full
// path is shown only as the tooltip.
void EditorMenuBar::FillRecentFiles(QMenu* menu) {
  menu->clear();
  const QStringList files = hooks_.recentFiles();
  for (int i = 0; i < files.size(); ++i) {
    const QFileInfo info(files[i]);
    QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(info.fileName()));
    action->setToolTip(files[i]);
    connect(action, &QAction::triggered, this,
            [this, i] { hooks_.run(ctl::kFirstRecentFile + i); });
  }
  // With no recent files the submenu is disabled rather than opening empty.
  menu->setEnabled(!files.isEmpty());
}

// Only items made by Add are in actions_, so the four kept actions are handled separately below.
void EditorMenuBar::Refresh() {
  for (const auto& [id, action] : actions_) {
    action->setEnabled(hooks_.enabled(id));
    if (action->isCheckable()) action->setChecked(hooks_.checked(id));
  }
  undo_->setText(WithStep({"元に戻す(&U)", "&Undo"}, hooks_.undoName()));
  redo_->setText(WithStep({"やり直し(&R)", "&Redo"}, hooks_.redoName()));
  preview_->setChecked(hooks_.previewShown());
  balance_->setChecked(hooks_.balanceShown());
  // The balance overlay belongs to the preview, so its item is greyed out while the pane is
  // hidden.
  balance_->setEnabled(hooks_.previewShown());
}

}  // namespace kz
