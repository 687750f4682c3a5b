/*
 * Builds a command's session from the settings and global options, and refuses command-line paths
 * that hold a NUL character.
 */
#include "cli/cli_session.h"

#include <cstdio>

#include "model/editor.h"
#include "platform/text_encoding.h"

namespace kz {

// The --setup override is stored only after the editor settings are loaded into the document.
CliSession::CliSession(Settings settings, const GlobalOptions& options, std::FILE* messages)
    : document(std::move(settings)), prompts(options.yes, messages) {
  LoadEditorSettings(document);
  document.setupOverride = options.setupPath;
}

std::optional<std::string> CommandLinePath(const std::string& path) {
  if (path.find('\0') == std::string::npos) return path;
  std::fprintf(stderr, "kzmotion-cli: cannot use a path holding a NUL character\n");
  return std::nullopt;
}

}  // namespace kz
