/*
 * Builds the open dialog for the robot's setup file and runs the command that picks one. The
 * chosen file is read up to kSetupFileCapacity and parsed. Only on success does it replace the
 * document's standard values and the remembered path.
 */
#include "commands/setup_file.h"

#include "formats/setup_file.h"
#include "platform/file_io.h"
#include "platform/program_location.h"
#include "platform/text_encoding.h"
#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {

FileDialogRequest SetupFileRequest(const MotionDocument& document, std::string initialName) {
  // Only model 2 gets STARTUP.BIN; any other model value gets the STARTUP.XML filter and
  // extension.
  const bool binary = document.kazoModel == 2;
  FileDialogRequest request;
  request.open = true;
  request.filter = SystemText(Localized(
      binary ? LocalText{"バイナリプログラム|STARTUP.BIN||", "Binary program|STARTUP.BIN||"}
             : LocalText{"設定ファイル|STARTUP.XML||", "Setup file|STARTUP.XML||"}));
  request.defaultExtension = binary ? "BIN" : "XML";
  request.initialName = std::move(initialName);
  return request;
}

bool OpenSetupFile(MotionDocument& document, CommandUi ui) {
  Settings& settings = document.settings();
  // A path given for this run comes before the remembered one; if both are empty the dialog starts
  // with no name.
  std::string inUse = document.setupOverride.value_or(settings.ReadText(setting::kSetupPath));
  // The sample is a model-1 STARTUP.XML: offered only where one is asked for.
  if (inUse.empty() && document.kazoModel != 2) inUse = SampleSetup().value_or("");
  const auto answer = ui.dialogs.AskFile(SetupFileRequest(document, std::move(inUse)));
  if (!answer) return false;
  std::string contents;
  // A failed read and a failed parse both end as nullopt, so the one message covers both.
  const auto values = ReadWholeFile(answer->path, contents, kSetupFileCapacity)
                          ? ParseSetupFile(answer->path, contents)
                          : std::nullopt;
  if (!values) {
    ui.prompts.ShowMessage(kMsgSetupReadFailed);
    return false;
  }
  document.standardValues = values;
  // Dropping the override and writing SETUP/PATH makes later loads, which prefer the override, use
  // the file just chosen.
  document.setupOverride.reset();
  settings.WriteText(setting::kSetupPath, answer->path);
  return true;
}

}  // namespace kz
