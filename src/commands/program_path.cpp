#include "commands/program_path.h"

#include <cstdlib>
#include <optional>

#include "platform/paths.h"

namespace kz {
namespace {

// The user's home folder with its final separator; empty when unknown.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return std::string();
  return JoinPath(home, "");
}

// POSE/PATH; nullopt while it holds the built-in default.
std::optional<std::string> RememberedProgramPath(const MotionDocument& document) {
  const std::string builtIn = "\\6\\545えへ９.KM4";
  std::string last = document.settings().ReadText(setting::kProgramPath, builtIn);
  if (last == builtIn) return std::nullopt;
  return last;
}

// The motion's own file with `extension` for its own, or the home folder for
// a motion never saved.
std::string MotionProgramPath(const MotionDocument& document, std::string_view extension) {
  const std::string& motion = document.session.file();
  if (motion.empty()) return HomeFolder();
  const std::string name = FileNameOf(motion);
  const std::size_t dot = name.rfind('.');
  return FolderOf(motion) + (dot == std::string::npos ? name : name.substr(0, dot)) +
         std::string(extension);
}

}  // namespace

std::string LastProgramPath(const MotionDocument& document) {
  return RememberedProgramPath(document).value_or(MotionProgramPath(document, ".KM4"));
}

std::string ProgramPathToOffer(const MotionDocument& document, std::string_view extension) {
  const auto last = RememberedProgramPath(document);
  if (last && HasExtension(*last, extension)) return *last;
  return MotionProgramPath(document, extension);
}

}  // namespace kz
