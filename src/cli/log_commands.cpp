/*
 * Registers the import-logs command, which reads a robot's series of servo logs, from a card
 * folder or a FlashAir host, into an edit-data file. AddImportLogsCommand shares one ImportWords
 * between the option bindings and the run lambda, so RunImportLogs sees the parsed words. Its
 * callback rejects having both or neither of FOLDER and --flashair. RunImportLogs checks the
 * words, opens a CliSession and reads the series into its document. It saves only when a whole
 * series with at least one pose was read and the travel time is accepted.
 */
#include "cli/log_commands.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "cli/card_options.h"
#include "cli/exit_codes.h"
#include "commands/edit_data_commands.h"
#include "commands/motion_file_commands.h"
#include "commands/servo_log_commands.h"
#include "formats/edit_data.h"
#include "formats/records.h"
#include "formats/servo_logs.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace kz {
namespace {

struct ImportWords {
  std::string folder;
  std::string host;
  std::string output;
};

std::string FirstLogName() { return "サーボ01.LOG"; }

// The robot records its logs in the card's ADDON folder: the card's own
// folder is taken for it, as is ADDON itself or any folder holding a series.
std::string LogFolder(const std::string& folder) {
  const std::string addon = JoinPath(folder, kAddonFolderName);
  // A folder holding the first log is used as it is; otherwise its ADDON is used when it exists,
  // else the folder itself. Example: "card" holding only ADDON/サーボ01.LOG gives "card/ADDON".
  if (FileExists(JoinPath(folder, FirstLogName())) || !FolderExists(addon)) return folder;
  return addon;
}

int RunImportLogs(Settings settings, const GlobalOptions& options,
                  const std::shared_ptr<const ImportWords>& words) {
  if (!CommandLineHost("import-logs", words->host)) return kBadCommandLine;
  const auto output = CommandLinePath(words->output);
  if (!output) return kBadCommandLine;
  // Left empty on the FlashAir route, and that emptiness is what selects useFlashAir below.
  std::optional<std::string> folder;
  if (!words->folder.empty()) {
    folder = CommandLinePath(words->folder);
    if (!folder) return kBadCommandLine;
  }

  CliSession session(std::move(settings), options);
  MotionDocument& document = session.document;
  // The command line, not the settings, says where the logs are; the series
  // replaces the (empty) motion.
  document.useFlashAir = !folder;
  ServoLogSeries series;
  if (folder) {
    series.firstLog = JoinPath(LogFolder(*folder), FirstLogName());
  } else {
    document.flashAirHost = words->host;
  }
  // Anything short of a whole series exits with 1, so a partly read series is never saved.
  if (ReadServoLogSeries(document, session.ui, series) != LogSeriesRead::kWhole) return kFailed;
  // A whole read with no pose still fails, before the save, so the output file is never written
  // with nothing in it.
  if (document.poseCount() == 0) {
    std::fputs("kzmotion-cli import-logs: no servo log could be read\n", stderr);
    return kFailed;
  }
  // What taking over the window's editor refuses before it saves.
  if (!TravelTimeAccepted(document, session.prompts)) return kFailed;
  if (SaveEditDataTo(document, session.prompts, *output) != SaveResult::kSaved) return kFailed;
  std::printf("%d poses read from the servo logs\n", document.poseCount());
  return kDone;
}

}  // namespace

void AddImportLogsCommand(CommandLine& line) {
  // Shared rather than local: the option bindings point into its fields, and both lambdas keep it
  // alive after this function returns.
  const auto words = std::make_shared<ImportWords>();
  CLI::App& command =
      line.Add("import-logs",
               {{"(FOLDER | --flashair HOST) -o MOTION.KZI",
                 "read the servo logs サーボ01.LOG ... of a card folder (or\n"
                 "its ADDON) or a FlashAir card into edit data"}},
               "Reads the series of servo logs サーボ01.LOG, サーボ02.LOG ... the robot recorded\n"
               "into an edit-data file, one pose a log: from FOLDER when サーボ01.LOG is there,\n"
               "else from FOLDER/ADDON, or from a FlashAir card's ADDON.",
               [words](Settings settings, const GlobalOptions& options) {
                 return RunImportLogs(std::move(settings), options, words);
               });
  command.add_option("FOLDER", words->folder, "the card's folder, its ADDON or a folder of logs");
  AddTextOption(command, "--flashair", words->host, "HOST",
                "the FlashAir card's name or host:port");
  AddTextOption(command, "-o", words->output, "MOTION.KZI", "the edit-data file to write")
      ->required();
  // Runs after the words are parsed; equal emptiness means both sources or neither were given.
  command.callback([words] {
    if (words->folder.empty() == words->host.empty())
      throw CLI::ValidationError("needs a FOLDER or --flashair HOST");
  });
}

}  // namespace kz
