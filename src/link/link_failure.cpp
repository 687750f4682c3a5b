#include "link/link_failure.h"

#include "platform/text_encoding.h"
#include "ui/messages.h"

namespace kz {

void ShowLinkFailure(Prompts& prompts, const LinkFailure& failure) {
  prompts.ShowMessage(failure.messageId, failure.box, failure.args, failure.details);
}

std::string LinkFailureText(const LinkFailure& failure) {
  std::vector<std::string> args;
  for (const std::string& arg : failure.args) args.push_back(Cp932ToUtf8(arg).value_or(arg));
  std::string text = SystemText(FormatMessage(failure.messageId, args));
  if (!failure.details.empty()) text += "\n" + failure.details;
  return text;
}

}  // namespace kz
