#include "commands/standard_values.h"

#include "commands/setup_file.h"
#include "dialogs/link_failure_box.h"
#include "formats/setup_file.h"
#include "link/flashair.h"
#include "platform/file_io.h"
#include "platform/program_location.h"
#include "ui/messages.h"

namespace kz {
namespace {

constexpr const char* kCardSetupFile = "STARTUP.XML";

// The setup file named for this run, else the one the settings remember.
std::string NamedSetupPath(const MotionDocument& document) {
  return document.setupOverride.value_or(document.settings().ReadText(setting::kSetupPath));
}

// The file dialog for the setup file, starting at `path`; nullopt when the
// user cancels.
std::optional<std::string> AskSetupFile(const MotionDocument& document, CommandUi ui,
                                        const std::string& path) {
  FileDialogRequest request = SetupFileRequest(document, path);
  // Nothing named yet: an editor, installed or built, offers the sample
  // setup file it carries (a model-1 STARTUP.XML). It is never taken unasked:
  // the standard values are the user's own robot's.
  if (path.empty() && document.kazoModel != 2) request.initialName = SampleSetup().value_or("");
  const auto answer = ui.dialogs.AskFile(request);
  if (!answer) return std::nullopt;
  return answer->path;
}

// The setup file's text from the Wi-Fi card. When the card cannot give it,
// one box says why and the user may pick a file of this computer instead:
// a card that is down never stops offline work.
bool ReadCardSetupFile(MotionDocument& document, CommandUi ui, std::string& contents) {
  const LinkResult read =
      FlashAirFetch(FlashAirCardOf(document), kCardSetupFile, contents, kSetupFileCapacity);
  document.linkFailed = !read && !read.missing();
  if (read) return true;
  ui.prompts.ShowMessage(kMsgCardSetupUnreadable, BoxKind::kInformation, {},
                         LinkFailureText(read.failure()));
  return false;
}

bool ReadLocalSetupFile(MotionDocument& document, CommandUi ui, const std::string& path,
                        std::string& contents) {
  if (!ReadWholeFile(path, contents, kSetupFileCapacity)) {
    ui.prompts.ShowMessage(kMsgSetupReadFailed);
    return false;
  }
  // A file given for this run only is not remembered.
  if (!document.setupOverride) document.settings().WriteText(setting::kSetupPath, path);
  return true;
}

}  // namespace

bool LoadStandardValues(MotionDocument& document, CommandUi ui) {
  std::string path = NamedSetupPath(document);
  std::string contents;
  bool fromCard = false;
  if (path.empty() || !FileExists(path)) {
    if (document.useFlashAir)
      fromCard = ReadCardSetupFile(document, ui, contents);
    else
      ui.prompts.ShowMessage(kMsgSetupNotLoaded, BoxKind::kInformation);
    if (!fromCard) {
      const auto chosen = AskSetupFile(document, ui, path);
      if (!chosen) return false;
      path = *chosen;
      document.setupOverride.reset();
    }
  }
  if (!fromCard && !ReadLocalSetupFile(document, ui, path, contents)) return false;
  // The card's file is the text one, whatever the settings name.
  const auto values = ParseSetupFile(fromCard ? kCardSetupFile : path, contents);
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
  const std::string path = NamedSetupPath(document);
  std::string contents;
  if (path.empty() || !ReadWholeFile(path, contents, kSetupFileCapacity)) return std::nullopt;
  return ParseSetupFile(path, contents);
}

const StandardValues* RequireStandardValues(MotionDocument& document, CommandUi ui) {
  if (!document.standardValues && !LoadStandardValues(document, ui)) return nullptr;
  return &*document.standardValues;
}

}  // namespace kz
