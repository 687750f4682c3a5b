#include "gui/editor_menu_bar.h"

#include <QFileInfo>

#include "ui/control_ids.h"

namespace kz {
namespace {

// Check boxes of the window: their items tick as the boxes do.
bool IsCheckBox(int id) {
  return id == ctl::kRemoteConnection || id == ctl::kSimulator || id == ctl::kReplay ||
         id == ctl::kStartSync || id == ctl::kMouth || id == ctl::kBackAndForth;
}

QString WithStep(const char* text, const QString& step) {
  const QString item = QString::fromUtf8(text);
  return step.isEmpty() ? item : item + QStringLiteral(" (") + step + QStringLiteral(")");
}

}  // namespace

EditorMenuBar::EditorMenuBar(QWidget* parent, Hooks hooks)
    : QMenuBar(parent), hooks_(std::move(hooks)) {
  using Keys = QList<QKeySequence>;
  QMenu* file = addMenu(QStringLiteral("ファイル(&F)"));
  Add(file, QStringLiteral("開く(&O)..."), ctl::kOpenEditData,
      {QKeySequence(Qt::CTRL | Qt::Key_O)});
  QMenu* recent = file->addMenu(QStringLiteral("最近使ったファイル(&R)"));
  connect(file, &QMenu::aboutToShow, this, [this, recent] { FillRecentFiles(recent); });
  FillRecentFiles(recent);
  Add(file, QStringLiteral("保存(&S)"), ctl::kSaveInPlace, {QKeySequence(Qt::CTRL | Qt::Key_S)});
  Add(file, QStringLiteral("名前を付けて保存(&A)..."), ctl::kSaveEditData,
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  file->addSeparator();
  Add(file, QStringLiteral("プログラム書出し(&W)..."), ctl::kWriteProgram);
  Add(file, QStringLiteral("ログファイル読込み(&L)..."), ctl::kReadLogs);
  Add(file, QStringLiteral("アドレス調整(&J)..."), ctl::kAdjustAddresses);
  file->addSeparator();
  Add(file, QStringLiteral("閉じる(&X)"), ctl::kClose, {QKeySequence(Qt::CTRL | Qt::Key_Q)});

  QMenu* edit = addMenu(QStringLiteral("編集(&E)"));
  undo_ =
      Add(edit, QStringLiteral("元に戻す(&U)"), ctl::kUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z)});
  redo_ =
      Add(edit, QStringLiteral("やり直し(&R)"), ctl::kRedo,
          Keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  edit->addSeparator();
  Add(edit, QStringLiteral("ポーズをコピー(&C)"), ctl::kCopyPose,
      {QKeySequence(Qt::CTRL | Qt::Key_C)});
  Add(edit, QStringLiteral("ポーズを貼り付け(&P)"), ctl::kPastePose,
      {QKeySequence(Qt::CTRL | Qt::Key_V)});
  edit->addSeparator();
  Add(edit, QStringLiteral("反復動作(&K)"), ctl::kBackAndForth);
  Add(edit, QStringLiteral("前後処理(&B)..."), ctl::kStartEndProcessing);
  Add(edit, QStringLiteral("パラメーター設定(&M)..."), ctl::kParameters);

  QMenu* pose = addMenu(QStringLiteral("ポーズ(&P)"));
  Add(pose, QStringLiteral("ポーズ追加(&A)"), ctl::kAddPose, {QKeySequence(Qt::Key_Insert)});
  Add(pose, QStringLiteral("ポーズ削除(&D)"), ctl::kDeletePose,
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete)});
  Add(pose, QStringLiteral("ポーズ入替(&S)"), ctl::kSwapPose);
  Add(pose, QStringLiteral("原点ポーズ(&O)"), ctl::kOriginPose);
  pose->addSeparator();
  Add(pose, QStringLiteral("次のポーズ(&N)"), ctl::kNextPose,
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown)});
  Add(pose, QStringLiteral("前のポーズ(&V)"), ctl::kPreviousPose,
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
  pose->addSeparator();
  Add(pose, QStringLiteral("左右入替 (右足↔左足)"), ctl::kMirrorLegs);
  Add(pose, QStringLiteral("左右入替 (右手↔左手)"), ctl::kMirrorArms);
  Add(pose, QStringLiteral("左右入替 (頭)"), ctl::kMirrorHead);
  Add(pose, QStringLiteral("左右入替 (腰)"), ctl::kMirrorWaist);
  pose->addSeparator();
  Add(pose, QStringLiteral("開始時間の同期をとる"), ctl::kStartSync);
  Add(pose, QStringLiteral("目の色設定(&C)..."), ctl::kEyeSwatch);
  Add(pose, QStringLiteral("口点灯(&M)"), ctl::kMouth);
  Add(pose, QStringLiteral("LED詳細(&L)..."), ctl::kLedDetails);

  QMenu* robot = addMenu(QStringLiteral("ロボット(&R)"));
  Add(robot, QStringLiteral("シミュレーター(&S)"), ctl::kSimulator);
  Add(robot, QStringLiteral("リモート接続(&R)"), ctl::kRemoteConnection);
  Add(robot, QStringLiteral("再生(&P)"), ctl::kReplay);
  robot->addSeparator();
  Add(robot, QStringLiteral("リモート送信(&T)"), ctl::kRemoteSend);
  Add(robot, QStringLiteral("キャプチャー(&C)"), ctl::kCapture);
  Add(robot, QStringLiteral("直接実行(&E)..."), ctl::kDirectExecute);

  QMenu* view = addMenu(QStringLiteral("表示(&V)"));
  preview_ = view->addAction(QStringLiteral("プレビュー(&P)"));
  preview_->setCheckable(true);
  preview_->setShortcut(QKeySequence(Qt::Key_F9));
  shortcuts_.append(preview_->shortcut());
  connect(preview_, &QAction::triggered, this, [this](bool shown) { hooks_.showPreview(shown); });

  QMenu* help = addMenu(QStringLiteral("ヘルプ(&H)"));
  QAction* about = help->addAction(QStringLiteral("バージョン情報(&A)..."));
  about->setShortcut(QKeySequence(Qt::Key_F1));
  shortcuts_.append(about->shortcut());
  connect(about, &QAction::triggered, this, [this] { hooks_.about(); });
  Refresh();
}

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
  menu->setEnabled(!files.isEmpty());
}

void EditorMenuBar::Refresh() {
  for (const auto& [id, action] : actions_) {
    action->setEnabled(hooks_.enabled(id));
    if (action->isCheckable()) action->setChecked(hooks_.checked(id));
  }
  undo_->setText(WithStep("元に戻す(&U)", hooks_.undoName()));
  redo_->setText(WithStep("やり直し(&R)", hooks_.redoName()));
  preview_->setChecked(hooks_.previewShown());
}

}  // namespace kz
