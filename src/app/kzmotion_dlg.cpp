#include "app/kzmotion_dlg.h"

#include <array>
#include <functional>

#include "app/recovery_offer.h"
#include "commands/capture_commands.h"
#include "commands/direct_execute_commands.h"
#include "commands/edit_data_commands.h"
#include "commands/jump_commands.h"
#include "commands/led_commands.h"
#include "commands/motion_file_commands.h"
#include "commands/playback_commands.h"
#include "commands/pose_clipboard_commands.h"
#include "commands/pose_editing.h"
#include "commands/program_commands.h"
#include "commands/remote_connection_commands.h"
#include "commands/servo_log_commands.h"
#include "commands/setup_file.h"
#include "commands/simulator_commands.h"
#include "commands/undo_commands.h"
#include "dialogs/led_swatch.h"
#include "dialogs/param_dlg.h"
#include "dialogs/sound_dlg.h"
#include "model/editor.h"
#include "model/pose_fields.h"
#include "model/recent_files.h"
#include "model/setting_keys.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

// True when the command did what it is for (sent, written, saved ...).
using Operation = bool (*)(MotionDocument&, EditorUi&);
// The same for a command that reaches the robot through the window's link.
using LinkOperation = bool (*)(MotionDocument&, EditorUi&, LinkSession&);

// Message 116 for unsaved edits, a field's text that could not be taken
// among them: true when the caller may go on, having saved or discarded
// them. False on Cancel, and also when Yes did not end in a saved file (the
// save dialog cancelled, the save refused or failed): the user asked to keep
// the edits, so they must not be thrown away.
bool SettleUnsavedEdits(MotionDocument& document, EditorUi& ui) {
  if (!document.session.IsModified() && !FieldsDifferFromMotion(document, ui.controls)) return true;
  const Button answer = ui.prompts.ShowMessage(kMsgSaveChanges, BoxKind::kYesNoCancelQuestion);
  if (answer == Button::kCancel) return false;
  return answer == Button::kNo || SaveEditData(document, ui) == SaveResult::kSaved;
}

// The model decides whether servo logs and synchronised starts exist.
bool EditParametersAndRestrictions(MotionDocument& document, EditorUi& ui) {
  if (!EditParameters(document, ui)) return false;
  FollowLinkFailure(document, ui.controls);  // its card check may have found the card gone
  const bool modelOne = document.kazoModel == 1;
  ui.controls.Enable(ctl::kReadLogs, modelOne);
  ui.controls.Enable(ctl::kStartSync, modelOne);
  return true;
}

// A failed import leaves the motion as it was: clearing the editor would
// throw away a motion the user may not have saved.
bool ImportLogs(MotionDocument& document, EditorUi& ui) { return ImportServoLogs(document, ui); }

// Opening replaces the motion, so unsaved edits are settled first. A file
// that cannot be read leaves the motion as it was: the readers check before
// they change anything, and clearing the editor would throw the motion away.
bool OpenMotion(MotionDocument& document, EditorUi& ui) {
  return SettleUnsavedEdits(document, ui) && OpenEditData(document, ui);
}

// File → New: the empty motion a start gives, its start and end processing
// and loop count from the settings, once unsaved edits are settled. Undoing
// it gives back the motion and its file, as undoing an open does.
bool NewMotion(MotionDocument& document, EditorUi& ui) {
  if (!SettleUnsavedEdits(document, ui)) return false;
  LoadPoseSettings(document);
  // As at a start: no back-and-forth, whatever the settings say.
  document.session.PutMotion(MotionFromSettings(document), -1, std::string(), FileMark::kSaved);
  ShowSession(document, ui.controls);
  return true;
}

bool Saved(SaveResult result) { return result == SaveResult::kSaved; }

struct Command {
  int id;
  ControlEvent event;
  Operation run;
  LocalText stepName;  // the undo step it makes when it changes the motion
  LocalText doneText;  // what the status bar says when it did its work; may be null
};

constexpr auto kClicked = ControlEvent::kClicked;

// What each control does. Text changes of the tracked fields are answered
// before this table, by the change tracking; undo and redo are not steps.
constexpr std::array kCommands = {
    Command{ctl::kReadLogs,
            kClicked,
            ImportLogs,
            {"サーボログ読込み", "Read logs"},
            {"読み込みました", "Logs read"}},
    Command{ctl::kWriteProgram,
            kClicked,
            WriteMotionProgram,
            {"プログラム書出し", "Write program"},
            {"書き出しました", "Program written"}},
    Command{ctl::kOpenEditData, kClicked, OpenMotion, {"ファイルを開く", "Open file"}, nullptr},
    Command{ctl::kSaveEditData,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return Saved(SaveEditData(d, ui)); },
            {"名前を付けて保存", "Save as"},
            {"保存しました", "Saved"}},
    Command{ctl::kSaveInPlace,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return Saved(SaveEditDataInPlace(d, ui)); },
            {"保存", "Save"},
            {"保存しました", "Saved"}},
    Command{ctl::kAdjustAddresses,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return AdjustJumpAddresses(d, ui), true; },
            {"アドレス調整", "Adjust jumps"},
            nullptr},
    Command{ctl::kStartEndProcessing,
            kClicked,
            EditStartEndProcessing,
            {"前後処理", "Start/end processing"},
            nullptr},
    Command{ctl::kAddPose,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return AddPose(d, ui), true; },
            {"ポーズ追加", "Add pose"},
            nullptr},
    Command{ctl::kDeletePose,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return DeletePose(d, ui), true; },
            {"ポーズ削除", "Delete pose"},
            nullptr},
    Command{ctl::kSwapPose,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return SwapPose(d, ui), true; },
            {"ポーズ入替", "Swap poses"},
            nullptr},
    Command{ctl::kOriginPose,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return OriginPose(d, ui, true), true; },
            {"原点ポーズ", "Origin pose"},
            nullptr},
    Command{ctl::kParameters,
            kClicked,
            EditParametersAndRestrictions,
            {"パラメーター設定", "Parameters"},
            nullptr},
    Command{ctl::kMirrorLegs,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) {
              return MirrorServos(d, ui, MirrorGroup::kLegs), true;
            },
            {"左右入替 (右足↔左足)", "Mirror legs"},
            nullptr},
    Command{ctl::kMirrorArms,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) {
              return MirrorServos(d, ui, MirrorGroup::kArms), true;
            },
            {"左右入替 (右手↔左手)", "Mirror arms"},
            nullptr},
    Command{ctl::kMirrorHead,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) {
              return MirrorServos(d, ui, MirrorGroup::kHead), true;
            },
            {"左右入替 (頭)", "Mirror head"},
            nullptr},
    Command{ctl::kMirrorWaist,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) {
              return MirrorServos(d, ui, MirrorGroup::kWaist), true;
            },
            {"左右入替 (腰)", "Mirror waist"},
            nullptr},
    Command{ctl::kStartSync,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return ToggleStartSync(d, ui.controls), true; },
            {"開始時間の同期", "Synchronise start time"},
            nullptr},
    Command{ctl::kEyeSwatch,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return ChooseEyeColor(d, ui), true; },
            {"目の色", "Eye colour"},
            nullptr},
    Command{ctl::kMouth,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return ToggleMouth(d, ui.controls), true; },
            {"口点灯", "Mouth on"},
            nullptr},
    Command{ctl::kPoseTabs, ControlEvent::kSelectionChanged, CommitEditor, kFieldEditStepName,
            nullptr},
    Command{ctl::kBackAndForth,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) {
              d.session.SetBackAndForth(ui.controls.IsChecked(ctl::kBackAndForth));
              return true;
            },
            {"反復動作", "To and fro"},
            nullptr},
    Command{ctl::kNextPose, kClicked,
            [](MotionDocument& d, EditorUi& ui) { return ShowNeighbourPose(d, ui, 1), true; },
            kFieldEditStepName, nullptr},
    Command{ctl::kPreviousPose, kClicked,
            [](MotionDocument& d, EditorUi& ui) { return ShowNeighbourPose(d, ui, -1), true; },
            kFieldEditStepName, nullptr},
    Command{ctl::kCopyPose,
            kClicked,
            CopyPose,
            {"コピー", "Copy"},
            {"ポーズをコピーしました", "Pose copied"}},
    Command{ctl::kPastePose, kClicked, PastePose, {"ポーズ貼り付け", "Paste pose"}, nullptr},
    Command{ctl::kNewMotion, kClicked, NewMotion, {"新規", "New motion"}, nullptr},
    Command{ctl::kOpenSetupFile,
            kClicked,
            [](MotionDocument& d, EditorUi& ui) { return OpenSetupFile(d, ui); },
            {"ロボット設定ファイル", "Robot setup file"},
            {"ロボット設定ファイルを読み込みました", "Robot setup file read"}},
};

struct LinkCommand {
  int id;
  ControlEvent event;
  LinkOperation run;
  LocalText stepName;
  LocalText doneText;
};

// The commands that reach the robot or the simulator.
constexpr std::array kLinkCommands = {
    LinkCommand{ctl::kDirectExecute,
                kClicked,
                [](MotionDocument& d, EditorUi& ui, LinkSession& link) {
                  return DirectExecute(d, ui, link);
                },
                {"直接実行", "Run directly"},
                {"実行しました", "Program started"}},
    LinkCommand{ctl::kRemoteConnection,
                kClicked,
                [](MotionDocument& d, EditorUi& ui, LinkSession& link) {
                  return ToggleRemoteConnection(d, ui, link), true;
                },
                {"リモート接続", "Remote link"},
                nullptr},
    LinkCommand{ctl::kSimulator,
                kClicked,
                [](MotionDocument& d, EditorUi& ui, LinkSession& link) {
                  return ToggleSimulator(d, ui, link), true;
                },
                {"シミュレーター", "Simulator"},
                nullptr},
    LinkCommand{ctl::kReplay,
                kClicked,
                [](MotionDocument& d, EditorUi& ui, LinkSession& link) {
                  return TogglePlayback(d, ui, link), true;
                },
                {"再生", "Play"},
                nullptr},
    // Capture may replace the pose shown; it is one step, undone with Ctrl+Z.
    LinkCommand{
        ctl::kCapture,
        kClicked,
        [](MotionDocument& d, EditorUi& ui, LinkSession& link) { return CapturePose(d, ui, link); },
        {"キャプチャー", "Capture"},
        {"キャプチャーしました (Ctrl+Zで元に戻せます)", "Captured (Ctrl+Z undoes it)"}},
    LinkCommand{ctl::kRemoteSend,
                kClicked,
                [](MotionDocument& d, EditorUi& ui, LinkSession& link) {
                  return RemoteSendCurrentPose(d, ui, link);
                },
                {"リモート送信", "Send pose"},
                {"送信しました", "Pose sent"}},
    LinkCommand{ctl::kLedDetails,
                kClicked,
                [](MotionDocument& d, EditorUi& ui, LinkSession& link) {
                  return LedDetails(d, ui, link), true;
                },
                {"LED詳細", "LED details"},
                nullptr},
};

const Command* FindCommand(int id, ControlEvent event) {
  for (const Command& command : kCommands)
    if (command.id == id && command.event == event) return &command;
  return nullptr;
}

const LinkCommand* FindLinkCommand(int id, ControlEvent event) {
  for (const LinkCommand& command : kLinkCommands)
    if (command.id == id && command.event == event) return &command;
  return nullptr;
}

bool IsRecentFile(int id) {
  return id >= ctl::kFirstRecentFile && id < ctl::kFirstRecentFile + ctl::kRecentFileCount;
}

constexpr int kPlaybackTimer = 0;
constexpr int kAutosaveTimer = 1;

// The window's close box presses Cancel: that is the Close button's id.
static_assert(ctl::kClose == kIdCancel);

}  // namespace

CKZMotionDlg::CKZMotionDlg(std::string iniPath, Prompts& prompts, Dialogs& dialogs)
    : CKZMotionDlg(Settings(std::move(iniPath)), prompts, dialogs) {}

CKZMotionDlg::CKZMotionDlg(Settings settings, Prompts& prompts, Dialogs& dialogs)
    : document_(std::make_unique<MotionDocument>(std::move(settings))),
      prompts_(prompts),
      dialogs_(dialogs) {}

void CKZMotionDlg::OnInit(Controls& controls) {
  EditorUi ui{controls, prompts_, dialogs_};
  InitEditor(*document_, ui);
  ResetHistory(*document_);
  if (const auto folder = RecoveryFolder()) recovery_ = std::make_unique<RecoveryFile>(*folder);
  const int autosaveSeconds = document_->settings().ReadInt(setting::kAutosaveSeconds);
  if (recovery_ && autosaveSeconds > 0) controls.StartTimer(kAutosaveTimer, autosaveSeconds * 1000);
  // A restored motion is what the user chose to go on with.
  if (OfferRecovery(controls)) return;
  if (!startupMotion_.empty()) {
    const SettingsChange settingsChange(document_->settings());
    if (OpenMotionFile(*document_, ui, startupMotion_))
      AfterChange();
    else
      ClearEditor(controls);
    // The file named on the command line is where the session starts.
    ResetHistory(*document_);
  }
  FollowFields(controls);
}

bool CKZMotionDlg::Routes(int id, ControlEvent event) {
  if (event == ControlEvent::kTextChanged) return ctl::IsChangeTracked(id);
  if (event == ControlEvent::kEditingFinished) return true;
  if (event == ControlEvent::kClicked && (id == kIdOk || id == ctl::kClose || id == ctl::kUndo ||
                                          id == ctl::kRedo || IsRecentFile(id)))
    return true;
  return FindCommand(id, event) != nullptr || FindLinkCommand(id, event) != nullptr;
}

bool CKZMotionDlg::OnEvent(Controls& controls, int id, ControlEvent event) {
  // Widgets may still report while the window is torn down.
  if (!document_) return true;
  if (event == ControlEvent::kTextChanged) {
    // Marked only once the field is left: the user may be typing still.
    fieldsDiffer_ = FieldsDifferFromMotion(*document_, controls);
    return false;
  }
  if (event == ControlEvent::kEditingFinished) {
    if (!running_) TakeFieldEdits(*document_, controls);
  } else if (event == ControlEvent::kClicked && id == ctl::kClose) {
    // The Close button, the close box and Ctrl+Q all end here; Esc does not.
    if (CloseEditor(controls)) return true;
  } else {
    RunCommand(controls, id, event);
  }
  FollowFields(controls);
  return false;
}

void CKZMotionDlg::FollowFields(Controls& controls) {
  MarkRefusedFields(*document_, controls);
  fieldsDiffer_ = FieldsDifferFromMotion(*document_, controls);
}

void CKZMotionDlg::RunCommand(Controls& controls, int id, ControlEvent event) {
  MotionDocument& document = *document_;
  if (event == ControlEvent::kClicked && (id == ctl::kUndo || id == ctl::kRedo)) {
    running_ = true;
    const bool undo = id == ctl::kUndo;
    TakeFieldEdits(document, controls);  // typing not yet taken is undone first
    const std::string name =
        undo ? document.session.history().UndoName() : document.session.history().RedoName();
    const LocalText undone{"元に戻しました: ", "Undone: "};
    if (undo && DropRefusedText(document, controls)) {
      // Text that was never taken goes first, and alone.
      TakeFieldEdits(document, controls);
      lastResult_ = std::string(Localized(undone)) + Localized(kFieldEditStepName);
    } else if (undo ? UndoStep(document, controls) : RedoStep(document, controls)) {
      lastResult_ = Localized(undo ? undone : LocalText{"やり直しました: ", "Redone: "}) + name;
    }
    AfterChange();
    running_ = false;
    return;
  }
  if (event == ControlEvent::kClicked && id == kIdOk) {
    // Enter takes the typed values into the motion, and so checks them; it
    // never closes the editor, which would throw away what is being typed.
    RunStep(controls, Localized(kFieldEditStepName), nullptr, [](MotionDocument& d, EditorUi& ui) {
      return (!d.hasCurrentPose() || CommitEditor(d, ui)) && TakeLoopSettingsForCommand(d, ui);
    });
  } else if (event == ControlEvent::kClicked && IsRecentFile(id)) {
    const std::vector<std::string> recent = RecentFiles();
    const auto index = static_cast<std::size_t>(id - ctl::kFirstRecentFile);
    if (index < recent.size()) OpenFileAsStep(controls, recent[index]);
  } else if (const Command* command = FindCommand(id, event)) {
    RunStep(controls, Localized(command->stepName), Localized(command->doneText), command->run);
  } else if (const LinkCommand* linked = FindLinkCommand(id, event)) {
    RunLinkCommand(controls, linked->id, linked->stepName, linked->doneText, linked->run);
  }
}

void CKZMotionDlg::RunStep(Controls& controls, const std::string& stepName, const char* doneText,
                           const std::function<bool(MotionDocument&, EditorUi&)>& run) {
  MotionDocument& document = *document_;
  EditorUi ui{controls, prompts_, dialogs_};
  running_ = true;
  // Whatever the command and what follows it remember, the settings file
  // is rewritten once.
  const SettingsChange settingsChange(document.settings());
  // Typed values are a step of their own, taken before the command runs.
  TakeFieldEdits(document, controls);
  EditSession::StepScope step(document.session, stepName);
  const bool done = run(document, ui);
  // The mirrors and the origin pose write the fields: their values are the
  // command's change.
  TakeTypedValues(document, controls);
  const bool recorded = step.Close();
  if (done && doneText)
    lastResult_ = doneText;
  else if (recorded)
    lastResult_ = stepName;
  AfterChange();
  running_ = false;
}

void CKZMotionDlg::RunLinkCommand(
    Controls& controls, int id, const LocalText& stepName, const LocalText& doneText,
    const std::function<bool(MotionDocument&, EditorUi&, LinkSession&)>& run) {
  // One request at a time: while one is under way, the others wait for the
  // user to let it finish or cancel it. Stopping playback never waits.
  const bool stopsPlayback = id == ctl::kReplay && !controls.IsChecked(ctl::kReplay);
  if (link_.Busy() && !stopsPlayback) {
    // A check box the click has just toggled goes back as it was.
    if (id == ctl::kRemoteConnection || id == ctl::kSimulator || id == ctl::kReplay)
      controls.SetChecked(id, !controls.IsChecked(id));
    lastResult_ = Localized({"ロボットとのやり取りが終わるまでお待ちください (取消もできます)",
                             "Wait for the robot link, or cancel it"});
    return;
  }
  const bool wasBusy = link_.Busy();
  RunStep(controls, Localized(stepName), Localized(doneText),
          [this, &run](MotionDocument& d, EditorUi& ui) { return run(d, ui, link_); });
  if (!wasBusy && link_.Busy()) following_ = {Localized(stepName), doneText};
}

bool CKZMotionDlg::DeliverLinkResults(Controls& controls) {
  if (!document_) return true;
  // Not in the middle of a command or its dialog: the caller tries later.
  if (running_) return false;
  const LinkFollowUp followUp = following_;
  RunStep(controls, followUp.stepName, Localized(followUp.doneText),
          [this](MotionDocument&, EditorUi&) { return link_.DeliverFinished().value_or(false); });
  FollowFields(controls);
  return true;
}

void CKZMotionDlg::SetLinkWake(std::function<void()> wake) { link_.SetWake(std::move(wake)); }

std::string CKZMotionDlg::LinkUnderway() const { return link_.Underway(); }

void CKZMotionDlg::CancelLink() { link_.Cancel(); }

void CKZMotionDlg::OpenFileAsStep(Controls& controls, const std::string& path) {
  RunStep(controls, Localized({"ファイルを開く", "Open file"}), Localized({"開きました", "Opened"}),
          [&path](MotionDocument& d, EditorUi& ui) {
            return SettleUnsavedEdits(d, ui) && OpenMotionFile(d, ui, path);
          });
}

void CKZMotionDlg::AfterChange() {
  MotionDocument& document = *document_;
  if (document.session.IsModified()) return;
  // Saved, opened, or back as saved.
  if (!document.session.file().empty() && document.session.file() != lastRecentFile_) {
    RememberRecentFile(document.settings(), document.session.file());
    lastRecentFile_ = document.session.file();
  }
  if (recovery_) recovery_->Discard();
}

bool CKZMotionDlg::OfferRecovery(Controls& controls) {
  if (!recovery_) return false;
  MotionDocument& document = *document_;
  return OfferLeftovers(
      *RecoveryFolder(), document.maxPose, prompts_, dialogs_,
      [&](Motion motion, const std::string& originalPath) {
        {
          EditSession::StepScope step(document.session, Localized({"復元", "Restore"}));
          // Unsaved edits of its file, not what the file holds.
          document.session.PutMotion(std::move(motion), 0, originalPath, FileMark::kUnsaved);
        }
        ShowSession(document, controls);
        lastResult_ = Localized({"復元しました", "Restored"});
        // Kept under this editor's name before the one found goes.
        return recovery_->Write(document.session.motion(), document.session.file());
      });
}

void CKZMotionDlg::KeepRecoveryFile(const Controls& controls) {
  if (!recovery_ || !document_) return;
  // Every value taken, and those typed that can be, never text that cannot.
  const Motion typed = MotionAsTyped(*document_, controls);
  if (document_->session.history().IsSavedMotion(typed)) {
    recovery_->Discard();
    return;
  }
  if (!recovery_->Write(typed, document_->session.file()))
    lastResult_ = Localized({"自動保存に失敗しました", "Autosave failed"});
}

void CKZMotionDlg::OpenDroppedFile(Controls& controls, const std::string& path) {
  if (!document_) return;
  OpenFileAsStep(controls, path);
  FollowFields(controls);
}

std::vector<std::string> CKZMotionDlg::RecentFiles() const {
  return document_ ? ReadRecentFiles(document_->settings()) : std::vector<std::string>();
}

void CKZMotionDlg::OnTimer(Controls& controls, int timerId) {
  if (!document_) return;
  if (timerId == kAutosaveTimer) {
    // Not in the middle of a command (its dialog runs the timers too).
    if (!running_) KeepRecoveryFile(controls);
    return;
  }
  if (timerId != kPlaybackTimer) return;
  // Stopped before each step, so that a slow step never overlaps the next.
  controls.StopTimer(kPlaybackTimer);
  EditorUi ui{controls, prompts_, dialogs_};
  const bool wasBusy = link_.Busy();
  PlaybackStep(*document_, ui, link_);
  if (!wasBusy && link_.Busy()) following_ = {Localized({"再生", "Play"}), LocalText(nullptr)};
}

std::uint32_t CKZMotionDlg::SwatchColor(int id) const {
  return document_ ? LedSwatchColor(*document_, id) : kNoPoseSwatchColor;
}

std::string CKZMotionDlg::Caption() const {
  const std::string title = Localized({"カゾモーションエディター", "Kazo Motion Editor"});
  if (!document_) return title;
  std::string name = FileNameOf(document_->session.file());
  // Unsaved while the motion differs from its file or the window shows other
  // than the motion.
  const bool unsaved = HasUnsavedEdits();
  if (name.empty() && unsaved) name = Localized({"無題", "Untitled"});
  if (unsaved) name += "*";
  return name.empty() ? title : name + " - " + title;
}

bool CKZMotionDlg::HasWorkFor(const Controls& controls, int id) const {
  if (!document_) return false;
  const MotionDocument& document = *document_;
  const int pose = document.session.currentPose();
  switch (id) {
    case ctl::kUndo:
    case ctl::kRedo: {
      // Typing not yet taken is undone first, and leaves nothing to redo.
      const bool typed = FieldsDifferFromMotion(document, controls);
      return id == ctl::kUndo ? document.session.history().CanUndo() || typed
                              : document.session.history().CanRedo() && !typed;
    }
    case ctl::kNextPose:
      return document.hasCurrentPose() && pose + 1 < document.poseCount();
    case ctl::kPreviousPose:
    case ctl::kSwapPose:
      return document.hasCurrentPose() && pose > 0;
    case ctl::kCopyPose:
    case ctl::kAddPose:
    case ctl::kDeletePose:
    case ctl::kMirrorLegs:
    case ctl::kMirrorArms:
    case ctl::kMirrorHead:
    case ctl::kMirrorWaist:
    case ctl::kStartSync:
    case ctl::kEyeSwatch:
    case ctl::kMouth:
    case ctl::kRemoteSend:
      return document.hasCurrentPose();
    default:
      return true;
  }
}

bool CKZMotionDlg::CloseEditor(Controls& controls) {
  EditorUi ui{controls, prompts_, dialogs_};
  // What is typed and not yet taken counts: it differs from the file or not.
  TakeFieldEdits(*document_, controls);
  // The link's outcome waits while the question is open: it follows a
  // command, not the middle of closing.
  running_ = true;
  const bool settled = SettleUnsavedEdits(*document_, ui);
  running_ = false;
  if (!settled) return false;
  // Saved or given up by the user: nothing is left to recover.
  if (recovery_) recovery_->Discard();
  // The link ends before the document goes: the card's pose file is
  // cleared and a simulator this editor started is asked to close.
  link_.Close(*document_);
  document_.reset();
  return true;
}

}  // namespace kz
