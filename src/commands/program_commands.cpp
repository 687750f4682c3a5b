#include "commands/program_commands.h"

#include <optional>
#include <utility>

#include "commands/binary_program_commands.h"
#include "commands/dry_run_commands.h"
#include "commands/program_file.h"
#include "commands/program_name_checks.h"
#include "commands/program_options.h"
#include "commands/program_path.h"
#include "commands/stand_check_question.h"
#include "commands/standard_values.h"
#include "formats/own_program_reader.h"
#include "formats/program_reader.h"
#include "formats/program_writer.h"
#include "model/editor.h"
#include "model/pose_guard.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

// A per-posture program of a looping motion cannot be written, and one of a
// motion read back from a per-posture program would nest the postures.
bool PerPostureFits(const MotionDocument& document, Prompts& prompts) {
  if (document.session.motion().loopCount > 1) {
    prompts.ShowMessage(kMsgLoopPerPosture, BoxKind::kOk);
    return false;
  }
  // The labels of a per-posture program read back begin with "立ち".
  const std::string standing = SystemText("立ち姿勢").substr(0, 4);
  if (!document.session.motion().poses.empty() &&
      document.session.motion().poses.front().label.starts_with(standing)) {
    prompts.ShowMessage(kMsgAlreadyPerPosture, BoxKind::kOk);
    return false;
  }
  return true;
}

void OfferSound(const std::string& name, Motion& motion, Prompts& prompts) {
  const bool asStart = motion.startSound.empty();
  const Button answer = prompts.ShowMessage(asStart ? kMsgUseAsStartSound : kMsgUseAsEndSound,
                                            BoxKind::kYesNoQuestion, {ShownFromCp932(name)});
  if (answer != Button::kYes) return;
  (asStart ? motion.startSound : motion.endSound) = name;
}

// Corrected values are an edit of what the file holds.
FileMark FileMarkOf(FilePoses poses) {
  return poses == FilePoses::kCorrected ? FileMark::kUnsaved : FileMark::kSaved;
}

void TellOfPosesLeftOut(const MotionDocument& document, Prompts& prompts) {
  prompts.ShowMessage(kMsgPosesBeyondLimitNotRead, BoxKind::kExclamation,
                      {std::to_string(document.maxPose)});
}

}  // namespace

bool WriteMotionProgram(MotionDocument& document, EditorUi& ui) {
  const bool binary = document.kazoModel == 2;
  // Refused before a file is asked for: such a program would not run.
  if (!SoundNamesFitProgram(document, ui.prompts)) return false;
  if (!binary && !PoseLabelsFitProgram(document, ui.prompts)) return false;
  if (!MotionMayGoOn(document, ui)) return false;
  FileDialogRequest request;
  request.open = false;
  request.initialName = ProgramPathToOffer(document, binary ? ".BIN" : ".KM4");
  request.overwritePrompt = true;
  if (binary) {
    request.filter =
        SystemText(Localized({"バイナリプログラム|*.BIN||", "Binary program|*.BIN||"}));
    request.defaultExtension = "BIN";
  } else {
    request.filter = SystemText(Localized({"ブログラム(KM4)|*.KM4||", "Program (KM4)|*.KM4||"}));
    request.defaultExtension = "KM4";
    request.optionText = SystemText(Localized({"姿勢毎のモーションを出力する(判定判定を行う)",
                                               "Write a motion per posture (checks the posture)"}));
  }
  const auto answer = ui.dialogs.AskFile(request);
  if (!answer) return false;
  if (!CommitEditor(document, ui) || !TakeLoopSettingsForCommand(document, ui)) return false;
  if (!binary) {
    if (!WriteMotionProgramTo(document, ui, answer->path, answer->optionChecked)) return false;
    ReviewProgramText(document, ui, answer->path);
    return true;
  }

  if (!document.standardValues && !LoadStandardValues(document, ui)) return false;
  if (answer->optionChecked) {
    if (!PerPostureFits(document, ui.prompts)) return false;
    ui.prompts.ShowMessage(kMsgModelTwoIgnoresPerPosture, BoxKind::kOk);
  }
  // A card's image gets the motion patched in for a recognition word; a
  // name that holds no image yet gets one of its own, as the tool writes it.
  if (!IsDispatchImage(answer->path)) {
    if (!WriteNewBinaryImage(document, ui, answer->path)) return false;
    ReviewNewBinaryImage(document, ui, answer->path);
    return true;
  }
  if (!WriteBinaryProgram(document, ui, answer->path, kDispatchMode)) return false;
  ReviewBinaryProgram(document, ui, answer->path,
                      document.settings().ReadInt(setting::kBinaryDispatch));
  return true;
}

bool WriteMotionProgramTo(MotionDocument& document, CommandUi ui, const std::string& path,
                          bool perPosture) {
  if (!PosesFitRobot(document.session.motion().poses, ui.prompts)) return false;
  if (!document.standardValues && !LoadStandardValues(document, ui)) return false;
  if (perPosture && !PerPostureFits(document, ui.prompts)) return false;

  ProgramOptions options = DocumentProgramOptions(document);
  options.perPosture = perPosture;
  // The whole program is built before the file is touched, so an abandoned
  // program leaves no partial file and the previous file stays as it was.
  const auto text = BuildProgramText(document.session.motion(), options);
  if (!text) {
    ui.prompts.ShowMessage(kMsgSynchronisedPerPosture, BoxKind::kOk);
    return false;
  }
  if (!WriteFileAtomically(path, *text)) {
    ui.prompts.ShowMessage(kMsgProgramWriteFailed, BoxKind::kOk);
    return false;
  }
  document.settings().WriteText(setting::kProgramPath, path);
  ui.prompts.ShowMessage(kMsgProgramWritten, BoxKind::kInformation);
  return true;
}

bool ReadMotionProgram(MotionDocument& document, CommandUi ui, const std::string& path,
                       bool* loopSettingsRead) {
  const bool hadStandardValues = document.standardValues.has_value();
  if (!hadStandardValues && !LoadStandardValues(document, ui)) return false;

  const auto raw = ReadProgramFile(path);
  if (!raw) {
    ui.prompts.ShowMessage(kMsgProgramReadFailed);
    return false;
  }
  // A program of ours that nobody changed comes back whole, as it was
  // written: no sound to ask about. (A motion with no room for a pose is
  // refused below, as every program is then.)
  auto own = ReadOwnProgram(*raw, *document.standardValues);
  if (own && document.maxPose > 0) {
    // A motion holds at most maxPose poses.
    const auto room = static_cast<std::size_t>(document.maxPose);
    const bool posesLeftOut = own->motion.poses.size() > room;
    if (posesLeftOut) own->motion.poses.resize(room);
    const FilePoses poses = AcceptFilePoses(own->motion.poses, path, ui.prompts);
    if (poses == FilePoses::kRefused) return false;
    if (hadStandardValues) LoadPoseSettings(document);
    // Corrected values are an edit of what the file holds.
    document.session.PutMotion(std::move(own->motion), 0, path, FileMarkOf(poses));
    if (posesLeftOut) TellOfPosesLeftOut(document, ui.prompts);
    if (loopSettingsRead) *loopSettingsRead = true;
    return true;
  }
  // Refused before the motion or its settings are touched.
  ParsedProgramText parsed = ParseProgramText(*raw, *document.standardValues, document.maxPose);
  if (parsed.failure) {
    ui.prompts.ShowMessage(kMsgNotAMotionProgram, BoxKind::kExclamation, {path});
    return false;
  }
  const FilePoses poses = AcceptFilePoses(parsed.poses, path, ui.prompts);
  if (poses == FilePoses::kRefused) return false;
  // Ours once, changed since: say why its loop, holds and waits are lost.
  if (CarriesCreatorBlock(*raw))
    ui.prompts.ShowMessage(kMsgProgramChangedSinceWritten, BoxKind::kInformation, {path});

  // Read by the tolerant scan before the standard values were loaded, the
  // motion keeps its loop settings and start and end processing.
  if (hadStandardValues) LoadPoseSettings(document);
  Motion motion = hadStandardValues ? MotionFromSettings(document) : document.session.motion();
  for (const std::string& sound : parsed.sounds) OfferSound(sound, motion, ui.prompts);
  motion.poses = std::move(parsed.poses);
  document.session.PutMotion(std::move(motion), 0, path, FileMarkOf(poses));
  if (parsed.posesLeftOut) TellOfPosesLeftOut(document, ui.prompts);
  if (loopSettingsRead) *loopSettingsRead = hadStandardValues;
  return true;
}

}  // namespace kz
