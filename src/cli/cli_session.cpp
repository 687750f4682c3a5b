#include "cli/cli_session.h"

#include <cstdio>

#include "model/editor.h"
#include "platform/text_encoding.h"

namespace kz {

CliSession::CliSession(Settings settings, const GlobalOptions& options, std::FILE* messages)
    : document(std::move(settings)), prompts(options.yes, messages) {
  LoadEditorSettings(document);
  document.setupOverride = options.setupPath;
}

std::optional<std::string> CommandLinePath(const std::string& utf8) {
  auto path = Utf8ToCp932(utf8);
  if (!path)
    std::fprintf(stderr, "kzmotion-cli: cannot use %s: it has characters outside Shift_JIS\n",
                 utf8.c_str());
  return path;
}

}  // namespace kz
