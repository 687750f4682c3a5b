#include "app/startup_options.h"

namespace kz {
namespace {

// A path from the command line, UTF-8 as the system keeps paths; the reason
// in `error` when the system could not open it at all.
std::optional<std::string> SystemPath(const std::string& path, std::string& error) {
  if (path.find('\0') == std::string::npos) return path;
  error = "cannot use a path holding a NUL character";
  return std::nullopt;
}

}  // namespace

std::optional<StartupOptions> ParseStartupOptions(const std::vector<std::string>& args,
                                                  std::string& error) {
  StartupOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--settings" || arg == "--setup") {
      if (i + 1 == args.size()) {
        error = arg + " needs a file";
        return std::nullopt;
      }
      auto path = SystemPath(args[++i], error);
      if (!path) return std::nullopt;
      (arg == "--settings" ? options.settingsPath : options.setupPath) = std::move(path);
    } else if (arg.starts_with("-")) {
      error = "unknown option " + arg;
      return std::nullopt;
    } else if (options.motionPath) {
      error = "only one motion can be opened";
      return std::nullopt;
    } else {
      options.motionPath = SystemPath(arg, error);
      if (!options.motionPath) return std::nullopt;
    }
  }
  return options;
}

}  // namespace kz
