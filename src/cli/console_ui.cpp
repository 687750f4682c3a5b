/*
 * Gives the editor's messages and file dialogs a terminal form. ConsolePrompts prints each message
 * to its stream and answers any question from the --yes setting. PresetDialogs answers file
 * dialogs from a queue filled beforehand.
 */
#include "cli/console_ui.h"

#include "ui/local_text.h"
#include "ui/messages.h"

namespace kz {
namespace {

bool IsQuestion(BoxKind kind) {
  // Only these kinds ask something; every other kind is just printed and answered OK.
  switch (kind) {
    case BoxKind::kOkCancel:
    case BoxKind::kYesNoQuestion:
    case BoxKind::kYesNoCancelQuestion:
    case BoxKind::kYesNoCancelExclamation:
      return true;
    default:
      return false;
  }
}

}  // namespace

Button ConsolePrompts::ShowMessage(int messageId, BoxKind kind,
                                   const std::vector<std::string>& args,
                                   const std::string& details) {
  std::fprintf(out_, "%s\n", FormatMessage(messageId, args).c_str());
  if (!details.empty()) std::fprintf(out_, "  (%s)\n", details.c_str());
  if (!IsQuestion(kind)) return Button::kOk;
  const bool okCancel = kind == BoxKind::kOkCancel;
  // The chosen answer is printed under the message so the output shows what was decided; without
  // --yes, an English question shows "-> No".
  std::fprintf(out_, "-> %s\n",
               Localized(answerYes_ ? (okCancel ? LocalText{"OK"} : LocalText{"はい", "Yes"})
                                    : (okCancel ? LocalText{"キャンセル", "Cancel"}
                                                : LocalText{"いいえ", "No"})));
  if (okCancel) return answerYes_ ? Button::kOk : Button::kCancel;
  return answerYes_ ? Button::kYes : Button::kNo;
}

std::optional<FileDialogAnswer> PresetDialogs::AskFile(const FileDialogRequest&) {
  // Each dialog takes the next queued answer in order; once the queue is empty, every dialog gets
  // nullopt.
  if (files.empty()) return std::nullopt;
  FileDialogAnswer answer = files.front();
  files.pop_front();
  return answer;
}

}  // namespace kz
