#pragma once

#include <string>
#include <vector>

namespace kz {

// The message box kinds the system uses.
enum class BoxKind {
  kOk,                      // OK, no icon
  kInformation,             // OK, information icon
  kError,                   // OK, error (stop) icon
  kExclamation,             // OK, exclamation icon
  kOkCancel,                // OK and Cancel
  kYesNoQuestion,           // Yes and No, question icon
  kYesNoCancelQuestion,     // Yes, No and Cancel, question icon
  kYesNoCancelExclamation,  // Yes, No and Cancel, exclamation icon
};

enum class Button { kOk, kCancel, kYes, kNo };

// Shows string-table messages and returns the button chosen.
class Prompts {
 public:
  virtual ~Prompts() = default;
  // `args` fill "%1", "%2" ...; they are UTF-8, as the table's texts. `details`
  // (UTF-8) is what the user may want to read beyond the message,
  // such as a library's own English description of a failure; a prompt with
  // no place for them shows the message alone.
  virtual Button ShowMessage(int messageId, BoxKind kind, const std::vector<std::string>& args,
                             const std::string& details) = 0;

  Button ShowMessage(int messageId, BoxKind kind, const std::vector<std::string>& args) {
    return ShowMessage(messageId, kind, args, std::string());
  }
  Button ShowMessage(int messageId, BoxKind kind = BoxKind::kOk) {
    return ShowMessage(messageId, kind, {}, std::string());
  }

  // A question with a check box under it, its text message `checkBoxTextId`
  // (such as "do not ask again"); `checked` tells whether the user ticked
  // it. A prompt with no place for a box asks the question alone.
  virtual Button ShowMessageWithCheckBox(int messageId, BoxKind kind,
                                         const std::vector<std::string>& args, int checkBoxTextId,
                                         bool& checked) {
    (void)checkBoxTextId;
    checked = false;
    return ShowMessage(messageId, kind, args);
  }
};

}  // namespace kz
