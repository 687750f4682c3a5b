#include "cli/motion_commands.h"

#include <cstdio>
#include <memory>

#include "cli/exit_codes.h"
#include "cli/motion_findings.h"
#include "commands/binary_program_commands.h"
#include "commands/edit_data_commands.h"
#include "commands/motion_file_commands.h"
#include "commands/program_commands.h"
#include "commands/program_name_checks.h"
#include "commands/standard_values.h"
#include "dialogs/ninshiki_dlg.h"
#include "formats/binary_program.h"
#include "formats/edit_data.h"
#include "formats/motion_json.h"
#include "ui/messages.h"

namespace kz {
namespace {

// The words of `read` and `dump`: the input file and, for `read`, -o OUT.
struct CommandWords {
  std::string input;
  std::string output;
};

// The words of the write command: a motion program (model 1) to -o, or a
// binary program (model 2) as a new image to -o or patched into --image for
// recognition number --word.
struct WriteWords {
  std::string input;
  std::string output;
  std::string image;
  bool perPosture = false;
  std::optional<int> model;
  std::optional<int> word;
};

// Whether the words fit the model; says what is wrong when not.
bool WordsFitModel(const WriteWords& words, int model) {
  const bool patch = !words.image.empty() || words.word;
  const char* problem = nullptr;
  if (model != 2 && (patch || words.output.empty()))
    problem = "a motion program needs -o OUT.KM4 (--image and --word are for --model 2)";
  else if (model == 2 && words.perPosture)
    problem = "--per-posture is for motion programs of model 1";
  else if (model == 2 && patch == !words.output.empty())
    problem = "--model 2 needs either -o NEW.BIN or --image IMAGE.BIN";
  else if (model == 2 && patch && (words.image.empty() || !words.word))
    problem = "--image IMAGE.BIN and --word N go together";
  if (problem) std::fprintf(stderr, "kzmotion-cli write: %s\n", problem);
  return problem == nullptr;
}

// A binary program as a new image or patched into an existing one.
int WriteBinary(CliSession& session, const WriteWords& words) {
  const auto target = CommandLinePath(words.output.empty() ? words.image : words.output);
  if (!target) return kBadCommandLine;
  MotionDocument& document = session.document;
  if (!document.standardValues && !LoadStandardValues(document, session.ui)) return kFailed;
  if (words.output.empty())
    return WriteBinaryProgram(document, session.ui, *target, kDispatchMode, words.word) ? kDone
                                                                                        : kFailed;
  return WriteNewBinaryImage(document, session.ui, *target) ? kDone : kFailed;
}

// Loads the input of `read` and `dump`, which turn a motion into something
// else: a motion without a pose (an empty edit-data file) is refused like a
// program without one, so that no existing file is replaced by nothing.
bool LoadMotionWithPoses(CliSession& session, const std::string& path) {
  if (!LoadMotionFile(session.document, session.ui, path)) return false;
  if (session.document.poseCount() > 0) return true;
  session.prompts.ShowMessage(kMsgNotAMotionProgram, BoxKind::kExclamation, {path});
  return false;
}

int RunWrite(Settings settings, const GlobalOptions& options,
             const std::shared_ptr<const WriteWords>& words) {
  const auto input = CommandLinePath(words->input);
  if (!input) return kBadCommandLine;
  CliSession session(std::move(settings), options);
  MotionDocument& document = session.document;
  // The settings' model unless the command line names one.
  if (words->model) document.kazoModel = *words->model;
  const int model = document.kazoModel == 2 ? 2 : 1;
  if (!WordsFitModel(*words, model)) return kBadCommandLine;
  if (!LoadMotionFile(document, session.ui, *input)) return kFailed;
  if (model == 2) {
    const int written = WriteBinary(session, *words);
    if (written == kDone) WarnAboutFindings("write", MotionFindings(session, "write"));
    return written;
  }
  const auto output = CommandLinePath(words->output);
  if (!output) return kBadCommandLine;
  // What the window refuses before it asks for the file, then what taking
  // over its editor refuses.
  if (!SoundNamesFitProgram(document, session.prompts) ||
      !PoseLabelsFitProgram(document, session.prompts) ||
      !TravelTimeAccepted(document, session.prompts))
    return kFailed;
  if (!WriteMotionProgramTo(document, session.ui, *output, words->perPosture)) return kFailed;
  // Written as asked: the findings only warn.
  WarnAboutFindings("write", MotionFindings(session, "write"));
  return kDone;
}

int RunRead(Settings settings, const GlobalOptions& options,
            const std::shared_ptr<const CommandWords>& words) {
  const auto input = CommandLinePath(words->input);
  const auto output = CommandLinePath(words->output);
  if (!input || !output) return kBadCommandLine;
  CliSession session(std::move(settings), options);
  if (!LoadMotionWithPoses(session, *input)) return kFailed;
  // What taking over the window's editor refuses before it saves.
  if (!TravelTimeAccepted(session.document, session.prompts)) return kFailed;
  return SaveEditDataTo(session.document, session.prompts, *output) == SaveResult::kSaved ? kDone
                                                                                          : kFailed;
}

int RunDump(Settings settings, const GlobalOptions& options,
            const std::shared_ptr<const CommandWords>& words) {
  const auto input = CommandLinePath(words->input);
  if (!input) return kBadCommandLine;
  // Messages would spoil the JSON on standard output.
  CliSession session(std::move(settings), options, stderr);
  if (!LoadMotionWithPoses(session, *input)) return kFailed;
  const std::string json = MotionJson(session.document.session.motion());
  std::fputs(json.c_str(), stdout);
  return kDone;
}

}  // namespace

void AddMotionCommands(CommandLine& line) {
  const auto write = std::make_shared<WriteWords>();
  CLI::App& writing = line.Add(
      "write",
      {{"MOTION.KZI -o OUT.KM4 [--per-posture]", "write the motion program of an edit-data file"},
       {"MOTION.KZI --model 2 -o NEW.BIN",
        "write the binary program of an edit-data file as a new image"},
       {"MOTION.KZI --model 2 --image IMAGE.BIN --word N",
        "append it to an image and start it for recognition number N (1-472)"}},
      "Writes the program of an edit-data file: the motion program text for model 1,\n"
      "the binary program for model 2 (the settings' model unless --model names one).",
      [write](Settings settings, const GlobalOptions& options) {
        return RunWrite(std::move(settings), options, write);
      });
  AddFileArgument(writing, "MOTION.KZI", write->input, "the edit-data file");
  AddTextOption(writing, "-o", write->output, "OUT", "the program to write (.KM4, or .BIN)");
  writing.add_flag("--per-posture", write->perPosture,
                   "a program with a section for each posture the robot may be in");
  AddNumberOption(writing, "--model", write->model, 1, 2, "the robot's model, 1 or 2");
  AddTextOption(writing, "--image", write->image, "IMAGE.BIN",
                "the binary image to append the program to (in place)");
  AddNumberOption(writing, "--word", write->word, CNinshikiDlg::kLowestNumber,
                  CNinshikiDlg::kHighestNumber, "the recognition number that starts it, 1 to 472");

  const auto read = std::make_shared<CommandWords>();
  CLI::App& reading = line.Add(
      "read", {{"PROGRAM.KM4 -o OUT.KZI", "read the poses of a motion program into edit data"}},
      "Reads a motion program back into an edit-data file.",
      [read](Settings settings, const GlobalOptions& options) {
        return RunRead(std::move(settings), options, read);
      });
  AddFileArgument(reading, "PROGRAM.KM4", read->input, "the motion program");
  AddTextOption(reading, "-o", read->output, "OUT.KZI", "the edit-data file to write")->required();

  const auto dump = std::make_shared<CommandWords>();
  CLI::App& dumping = line.Add("dump", {{"FILE", "show a .KZI or .KM4 as JSON"}},
                               "Shows the motion of an edit-data file or a motion program as JSON.",
                               [dump](Settings settings, const GlobalOptions& options) {
                                 return RunDump(std::move(settings), options, dump);
                               });
  AddFileArgument(dumping, "FILE", dump->input, "the edit-data file or motion program");
}

}  // namespace kz
