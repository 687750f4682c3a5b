#include "commands/standard_values.h"

#include "commands/setup_file.h"
#include "formats/setup_file.h"
#include "platform/file_io.h"
#include "platform/program_location.h"
#include "ui/messages.h"

namespace kz {
namespace {

bool ReadSetupFile(MotionDocument& document, CommandUi ui, std::string& path,
                   std::string& contents) {
  Settings settings = document.settings();
  path = document.setupOverride.value_or(settings.ReadText(setting::kSetupPath));
  if (path.empty() || !FileExists(path)) {
    ui.prompts.ShowMessage(kMsgSetupNotLoaded, BoxKind::kInformation);
    const bool binary = document.kazoModel == 2;
    FileDialogRequest request = SetupFileRequest(document, path);
    // Nothing named yet: an editor, installed or built, offers the sample
    // setup file it carries (a model-1 STARTUP.XML). It is never taken unasked: the
    // standard values are the user's own robot's.
    if (path.empty() && !binary) request.initialName = SampleSetup().value_or("");
    const auto answer = ui.dialogs.AskFile(request);
    if (!answer) return false;
    path = answer->path;
    document.setupOverride.reset();
  }
  if (!ReadWholeFile(path, contents, kSetupFileCapacity)) {
    ui.prompts.ShowMessage(kMsgSetupReadFailed);
    return false;
  }
  // A file given for this run only is not remembered.
  if (!document.setupOverride) settings.WriteText(setting::kSetupPath, path);
  return true;
}

// The card's file is STARTUP.XML, whatever the local one is called.
std::optional<StandardValues> ParsedStandardValues(const std::string& path,
                                                   const std::string& contents, bool flashAir) {
  return ParseSetupFile(flashAir ? "STARTUP.XML" : path, contents);
}

}  // namespace

bool LoadStandardValues(MotionDocument& document, CommandUi ui) {
  std::string contents;
  std::string path;
  if (document.useFlashAir) {
    // A failed download leaves no text, which then fails to parse below.
    if (!document.flashAirDownload ||
        !document.flashAirDownload(document, "STARTUP.XML", contents, kSetupFileCapacity))
      contents.clear();
  } else if (!ReadSetupFile(document, ui, path, contents)) {
    return false;
  }
  const auto values = ParsedStandardValues(path, contents, document.useFlashAir);
  if (!values) {
    ui.prompts.ShowMessage(kMsgSetupReadFailed);
    document.standardValues.reset();
    return false;
  }
  document.standardValues = values;
  return true;
}

std::optional<StandardValues> PeekStandardValues(const MotionDocument& document) {
  if (document.standardValues) return document.standardValues;
  const std::string path =
      document.setupOverride.value_or(document.settings().ReadText(setting::kSetupPath));
  std::string contents;
  if (path.empty() || !ReadWholeFile(path, contents, kSetupFileCapacity)) return std::nullopt;
  return ParsedStandardValues(path, contents, false);
}

const StandardValues* RequireStandardValues(MotionDocument& document, CommandUi ui) {
  if (!document.standardValues && !LoadStandardValues(document, ui)) return nullptr;
  return &*document.standardValues;
}

}  // namespace kz
