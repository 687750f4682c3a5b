#include "commands/direct_execute_commands.h"

#include <limits>

#include "commands/binary_program_commands.h"
#include "commands/program_file.h"
#include "commands/program_path.h"
#include "commands/stand_check_question.h"
#include "commands/robot_link.h"
#include "commands/standard_values.h"
#include "dialogs/link_failure_box.h"
#include "formats/program_reader.h"
#include "formats/records.h"
#include "link/direct_execute.h"
#include "link/send_to_robot.h"
#include "model/editor.h"
#include "model/pose_guard.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/private_folder.h"
#include "platform/temporary_folder.h"
#include "platform/text_encoding.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

// System text, as every path handed on; a $TMPDIR that has none is not used.
std::string TemporaryFolderOf(const DirectExecuteEnvironment& environment) {
  if (!environment.temporaryFolder.empty()) return environment.temporaryFolder;
  return TemporaryFolder();
}

// The program's initial name in the dialog: the last one with its
// extension replaced by .KM4.
std::string InitialProgramName(const std::string& last) {
  if (last.ends_with(kPathSeparator)) return last;  // a folder to start in
  const std::size_t dot = last.rfind('.');
  return (dot == std::string::npos ? std::string() : last.substr(0, dot)) + ".KM4";
}

// The standard values, loaded when they are not there yet.
bool HaveStandardValues(MotionDocument& document, CommandUi ui) {
  return document.standardValues || LoadStandardValues(document, ui);
}

// A program from elsewhere may hold poses the robot must never get: its
// servo values are its words added to the standard values, which are
// needed only when it holds a pose at all.
bool ProgramFitsRobot(MotionDocument& document, CommandUi ui, const std::string& programPath) {
  const auto bytes = ReadProgramFile(programPath);
  if (!bytes) return true;  // placing it says that it cannot be read
  if (ParseProgramText(*bytes, StandardValues{}, 1).failure) return true;  // no pose in it
  if (!HaveStandardValues(document, ui)) return false;
  constexpr int kEveryPose = std::numeric_limits<int>::max();
  return PosesFitRobot(ParseProgramText(*bytes, *document.standardValues, kEveryPose).poses,
                       ui.prompts);
}

// Without a card folder (and off Wi-Fi) the user may connect first.
bool CardReachable(MotionDocument& document, CommandUi ui) {
  if (!document.cardFolder.empty() || document.useFlashAir) return true;
  if (ui.prompts.ShowMessage(kMsgStartRemoteConnection, BoxKind::kYesNoQuestion) != Button::kYes)
    return false;
  return LocateCardFolder(document, ui.prompts, ui.dialogs);
}

// Places the program of `run` and writes its command on the link's worker;
// the outcome is shown in its one box.
bool PlaceAndRun(MotionDocument& document, Prompts& prompts, LinkSession& link, DirectRun run) {
  return link.Run(
      Localized({"直接実行のプログラムを転送中", "Placing the program for the robot"}),
      [run = std::move(run), sleep = link.Sleep()] { return RunDirect(run, sleep); },
      [&document, &prompts](const LinkResult& result) {
        FollowDirectRun(document, result);
        if (!result) ShowLinkFailure(prompts, result.failure());
        return result.ok();
      });
}

// The command that makes the robot run what was placed; false after its box.
bool WithRunCommand(const MotionDocument& document, Prompts& prompts, const LinkSession& link,
                    DirectRun& run) {
  RecordSend command;
  if (LinkResult prepared = PrepareRecord(document, link, kCommandExecute, command); !prepared) {
    ShowLinkFailure(prompts, prepared.failure());
    return false;
  }
  run.command = std::move(command);
  return true;
}

// Places the program text file at `programPath` for the robot and tells it
// to run it; the card is reachable.
bool RunProgramFile(MotionDocument& document, CommandUi ui, LinkSession& link,
                    const std::string& programPath) {
  if (!ProgramFitsRobot(document, ui, programPath)) return false;
  document.settings().WriteText(setting::kProgramPath, programPath);
  DirectRun run;
  run.place = document.useFlashAir ? DirectRun::Place::kUpload : DirectRun::Place::kCopy;
  run.card = FlashAirCardOf(document);
  run.cardFolder = document.cardFolder;
  run.cardName = kDirectProgramName;
  ReadProgramInto(run, programPath);
  if (!WithRunCommand(document, ui.prompts, link, run)) return false;
  return PlaceAndRun(document, ui.prompts, link, std::move(run));
}

bool ExecuteProgramText(MotionDocument& document, CommandUi ui, LinkSession& link) {
  if (!CardReachable(document, ui)) return false;

  const std::string last = LastProgramPath(document);
  FileDialogRequest request;
  request.open = true;
  request.defaultExtension = "KM4";
  request.initialName = InitialProgramName(last);
  request.filter = SystemText(Localized({"プログラム(KM4)|*.KM4||", "Program (KM4)|*.KM4||"}));
  const auto answer = ui.dialogs.AskFile(request);
  if (!answer) return false;
  // The program the robot will run is the file's, not the motion edited.
  if (const auto bytes = ReadProgramFile(answer->path);
      bytes && !ProgramMayGoOn(document, ui, ProgramToRun{*bytes, false, 0, 0}))
    return false;
  return RunProgramFile(document, ui, link, answer->path);
}

}  // namespace

bool DirectExecute(MotionDocument& document, EditorUi& ui, LinkSession& link,
                   const DirectExecuteEnvironment& environment) {
  if (document.kazoModel == 2) {
    if (!TakeLoopSettingsForCommand(document, ui) || !MotionMayGoOn(document, ui)) return false;
    return DirectExecuteMotion(document, ui, link, environment);
  }
  return ExecuteProgramText(document, ui, link);
}

bool DirectExecuteProgram(MotionDocument& document, CommandUi ui, LinkSession& link,
                          const std::string& programPath) {
  if (!CardReachable(document, ui)) return false;
  return RunProgramFile(document, ui, link, programPath);
}

bool DirectExecuteMotion(MotionDocument& document, CommandUi ui, LinkSession& link,
                         const DirectExecuteEnvironment& environment) {
  if (!HaveStandardValues(document, ui)) return false;

  if (document.useFlashAir) {
    // A folder of this run's own: at a fixed name in the shared temporary
    // folder someone else could have laid a link to one of the user's files.
    const PrivateFolder folder(TemporaryFolderOf(environment));
    // Without the folder the writer fails on the empty path with its 130.
    const std::string path = folder.IsMade() ? folder.path() + kDirectBinaryName : std::string();
    if (!WriteBinaryProgram(document, ui, path, 0)) return false;
    DirectRun run;
    run.place = DirectRun::Place::kUpload;
    run.card = FlashAirCardOf(document);
    run.cardName = kDirectBinaryName;
    ReadProgramInto(run, path);  // before its folder goes
    // The robot's program takes the file up by itself: no command follows.
    return PlaceAndRun(document, ui.prompts, link, std::move(run));
  }

  // The robot boots from the image at the card's root, whatever folder the
  // card folder names. Without a card folder the writer reports 130.
  std::string path;
  if (!document.cardFolder.empty()) {
    const std::string root = environment.mountPointOf(document.cardFolder);
    if (!root.empty()) path = root + kStartupImageName;
  }
  if (!WriteBinaryProgram(document, ui, path, kDirectExecBase)) return false;
  DirectRun run;
  run.place = DirectRun::Place::kPlacedAlready;
  if (!WithRunCommand(document, ui.prompts, link, run)) return false;
  return PlaceAndRun(document, ui.prompts, link, std::move(run));
}

}  // namespace kz
