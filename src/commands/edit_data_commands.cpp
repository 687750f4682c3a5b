#include "commands/edit_data_commands.h"

#include <optional>
#include <utility>

#include "commands/motion_file_commands.h"
#include "formats/edit_data.h"
#include "model/editor.h"
#include "model/pose_guard.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

// The first sound name that does not fit its header field, if any.
const std::string* OverlongSoundName(const Motion& motion) {
  for (const std::string* name : {&motion.startSound, &motion.endSound})
    if (name->size() > kEditDataSoundNameMax) return name;
  return nullptr;
}

// The window's values into the motion; false when one cannot be taken (its
// message shown): the save is refused before a file is asked for or named.
bool TakeEditor(MotionDocument& document, EditorUi& ui) {
  return CommitEditor(document, ui) && TakeLoopSettingsForCommand(document, ui);
}

}  // namespace

bool ReadEditData(MotionDocument& document, CommandUi ui, const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes, kMaxEditDataBytes + 1)) {
    ui.prompts.ShowMessage(kMsgEditDataReadFailed);
    return false;
  }
  auto motion =
      bytes.size() > kMaxEditDataBytes ? std::nullopt : DecodeEditData(bytes, document.maxPose);
  if (!motion) {
    ui.prompts.ShowMessage(kMsgEditDataWrong);
    return false;
  }
  const FilePoses poses = AcceptFilePoses(motion->poses, path, ui.prompts);
  if (poses == FilePoses::kRefused) return false;
  // Corrected values are an edit of what the file holds.
  document.session.PutMotion(
      std::move(*motion), 0, path,
      poses == FilePoses::kCorrected ? FileMark::kUnsaved : FileMark::kSaved);
  return true;
}

bool OpenEditData(MotionDocument& document, EditorUi& ui) {
  FileDialogRequest request;
  request.open = true;
  request.defaultExtension = "KZI";
  request.initialName = document.settings().ReadText(setting::kEditDataPath);
  request.filter = SystemText(Localized({"モーションデータ|*.KZI|プログラム(KM4)|*.KM4||",
                                         "Motion data|*.KZI|Program (KM4)|*.KM4||"}));
  const auto answer = ui.dialogs.AskFile(request);
  if (!answer) return true;
  // The same steps as opening a file named on the command line.
  return OpenMotionFile(document, ui, answer->path);
}

SaveResult SaveEditData(MotionDocument& document, EditorUi& ui) {
  if (!TakeEditor(document, ui)) return SaveResult::kFailed;
  FileDialogRequest request;
  request.open = false;
  request.defaultExtension = "KZI";
  request.initialName = document.session.file();
  request.filter = SystemText(Localized({"ﾓｰｼｮﾝﾃﾞｰﾀﾌｧｲﾙ|*.KZI||", "Motion data file|*.KZI||"}));
  request.overwritePrompt = true;
  const auto answer = ui.dialogs.AskFile(request);
  if (!answer) return SaveResult::kCancelled;
  const SaveResult saved = SaveEditDataTo(document, ui.prompts, answer->path);
  if (saved == SaveResult::kSaved) {
    ui.controls.Enable(ctl::kWriteProgram, true);
    ui.controls.Enable(ctl::kSaveEditData, true);
  }
  return saved;
}

SaveResult SaveEditDataInPlace(MotionDocument& document, EditorUi& ui) {
  const std::string path = document.session.file();
  if (path.empty() || IsProgramTextPath(path)) return SaveEditData(document, ui);
  if (!TakeEditor(document, ui)) return SaveResult::kFailed;
  return SaveEditDataTo(document, ui.prompts, path);
}

SaveResult SaveEditDataTo(MotionDocument& document, Prompts& prompts, const std::string& path) {
  // A longer name does not fit its header field: refuse rather than store a
  // name the file cannot give back.
  if (const std::string* name = OverlongSoundName(document.session.motion())) {
    prompts.ShowMessage(kMsgSoundNameTooLong, BoxKind::kExclamation,
                        {ShownFromCp932(*name), std::to_string(kEditDataSoundNameMax)});
    return SaveResult::kFailed;
  }
  if (!WriteFileAtomically(path, EncodeEditData(document.session.motion()))) {
    prompts.ShowMessage(kMsgEditDataWriteFailed);
    return SaveResult::kFailed;
  }
  // The motion is the file's only once the file holds it: a refused or
  // failed save leaves the motion's file, and the title naming it, as it was.
  document.session.MarkSaved(path);
  document.settings().WriteText(setting::kEditDataPath, path);
  return SaveResult::kSaved;
}

}  // namespace kz
