#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/recovery_files.h"
#include "link/link_session.h"
#include "model/motion_document.h"
#include "ui/dialogs.h"
#include "ui/editor_ui.h"
#include "ui/local_text.h"
#include "ui/prompts.h"

namespace kz {

// The main editor window's logic: it owns the motion document, routes every
// control event through its command table, records each change as one undo
// step, tracks changes and closes through one sequence, whatever closes it.
class CKZMotionDlg : public DialogLogic {
 public:
  static constexpr int kTemplateId = 102;

  // Creates the document on the settings file at `iniPath`.
  CKZMotionDlg(std::string iniPath, Prompts& prompts, Dialogs& dialogs);
  // The same on the settings the program read at start.
  CKZMotionDlg(Settings settings, Prompts& prompts, Dialogs& dialogs);

  // A motion (its path) to open when the window starts.
  void OpenOnStart(std::string path) { startupMotion_ = std::move(path); }

  int TemplateId() const override { return kTemplateId; }
  void OnInit(Controls& controls) override;
  bool OnEvent(Controls& controls, int id, ControlEvent event) override;
  void OnTimer(Controls& controls, int timerId) override;
  std::uint32_t SwatchColor(int id) const override;
  // The motion's file name, marked while there are unsaved edits.
  std::string Caption() const override;

  // A file dropped on the window: opened as the open command opens
  // its file, unsaved edits settled first.
  void OpenDroppedFile(Controls& controls, const std::string& path);

  // What the last command did, for the status bar (UTF-8, like the step
  // names: they never leave the window); empty at first.
  const std::string& LastResult() const { return lastResult_; }
  // The recent files of the settings, newest first.
  std::vector<std::string> RecentFiles() const;

  // This editor's recovery file; null when there is no state folder.
  const RecoveryFile* recoveryFile() const { return recovery_.get(); }

  // Null once the editor has closed: closing releases the document.
  MotionDocument* document() { return document_.get(); }
  const MotionDocument* document() const { return document_.get(); }

  // Whether there are edits no file holds: the motion differs from its
  // file, or a field shows other than the motion (typed, or refused).
  bool HasUnsavedEdits() const {
    return document_ && (document_->session.IsModified() || fieldsDiffer_);
  }

  // The window's link: `wake` is called on the link's worker when a request
  // is over (the window then calls DeliverLinkResults on its own thread).
  // Without it, a request is waited for before its command returns.
  void SetLinkWake(std::function<void()> wake);
  // Follows the request that is over, as a step of the command that
  // started it. False when a command is running (a dialog of its own is
  // open): the caller tries again later.
  bool DeliverLinkResults(Controls& controls);
  // What the link is doing (UTF-8); empty when nothing.
  std::string LinkUnderway() const;
  // Ends the request under way; its command then ends without a box.
  void CancelLink();

  // Whether the command table answers this event of this control.
  static bool Routes(int id, ControlEvent event);

  // Whether command `id` has something to act on as the window stands:
  // undo and redo a step, the pose commands a pose, next and previous a
  // neighbour. Other commands always have (paste is the window's to judge:
  // it watches the clipboard).
  bool HasWorkFor(const Controls& controls, int id) const;

 private:
  bool CloseEditor(Controls& controls);
  void RunCommand(Controls& controls, int id, ControlEvent event);
  // Runs a command as one undo step named `stepName`; `doneText` is the
  // status when it reports done.
  void RunStep(Controls& controls, const std::string& stepName, const char* doneText,
               const std::function<bool(MotionDocument&, EditorUi&)>& run);
  void OpenFileAsStep(Controls& controls, const std::string& path);
  // Runs a command that reaches the robot, refused while the link is busy.
  void RunLinkCommand(Controls& controls, int id, const LocalText& stepName,
                      const LocalText& doneText,
                      const std::function<bool(MotionDocument&, EditorUi&, LinkSession&)>& run);
  // What follows every change: a motion as saved is a recent file and needs
  // no recovery.
  void AfterChange();
  // Offers the motions editors that ended without closing left; true when
  // one was restored.
  bool OfferRecovery(Controls& controls);
  // Writes the recovery file while the motion is modified, removes it once
  // the motion is as saved.
  void KeepRecoveryFile(const Controls& controls);
  // After an event: the fields whose text cannot be taken are marked, and
  // the caption follows whether the window shows other than the motion.
  void FollowFields(Controls& controls);

  std::unique_ptr<MotionDocument> document_;
  LinkSession link_;  // the robot link of this window, ended in the close sequence
  // The step whose request is under way, followed when it is over.
  struct LinkFollowUp {
    std::string stepName;
    LocalText doneText{nullptr};
  };
  LinkFollowUp following_;
  Prompts& prompts_;
  Dialogs& dialogs_;
  std::string startupMotion_;
  std::string lastResult_;
  std::unique_ptr<RecoveryFile> recovery_;
  std::string lastRecentFile_;  // put first among the recent files by this editor
  // A command is running: a field left meanwhile (to a message box) is no
  // edit of its own.
  bool running_ = false;
  // Some field shows other than the motion holds (typed, or refused).
  bool fieldsDiffer_ = false;
};

}  // namespace kz
