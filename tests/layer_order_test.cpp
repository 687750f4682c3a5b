// Every include under src/ keeps to the layer order, and only src/platform
// talks to the operating system: the per-layer libraries only catch an upward
// call at link time, and not at all when it lives in an inline function.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace kz {
namespace {

namespace fs = std::filesystem;

// The layers, lowest first: each may include its own folder and those before it.
constexpr std::array<std::string_view, 11> kLayers = {"platform", "ui",       "model", "formats",
                                                      "link",     "tools",    "robot", "figure",
                                                      "dialogs",  "commands", "app"};

// The programs on top, side by side: each may include its own folder and the
// layers up to `uses`, but not each other.
struct Top {
  std::string_view folder;
  std::string_view uses;
};
constexpr std::array<Top, 2> kTops = {{{"gui", "app"}, {"cli", "commands"}}};

// Bytes to values and back: these layers ask the user nothing and read no
// control, so that a tool, a test or a fuzzer can run them without a window.
constexpr std::array<std::string_view, 4> kPureLayers = {"formats", "tools", "robot", "figure"};

// The robot link describes what went wrong and shows nothing: the commands
// turn its failures into boxes. No prompts, no message ids (ui/).
constexpr std::array<std::string_view, 1> kSilentLayers = {"link"};

// Files, processes, sockets and signals: only src/platform may include these.
// A trailing '/' stands for the whole folder.
constexpr std::array<std::string_view, 17> kOsHeaders = {
    "unistd.h", "fcntl.h",   "dirent.h", "poll.h",   "signal.h", "csignal",
    "spawn.h",  "termios.h", "netdb.h",  "wait.h",   "pty.h",    "ifaddrs.h",
    "glob.h",   "sys/",      "arpa/",    "netinet/", "net/"};

std::optional<std::size_t> LayerIndex(std::string_view folder) {
  const auto it = std::find(kLayers.begin(), kLayers.end(), folder);
  if (it == kLayers.end()) return std::nullopt;
  return static_cast<std::size_t>(it - kLayers.begin());
}

// The index of the highest layer `folder` may include; none if it is no layer.
std::optional<std::size_t> HighestUsable(std::string_view folder) {
  if (const auto index = LayerIndex(folder)) {
    if (*index == 0) return std::nullopt;
    return *index - 1;
  }
  for (const Top& top : kTops)
    if (top.folder == folder) return LayerIndex(top.uses);
  return std::nullopt;
}

bool IsPure(std::string_view folder) {
  return std::find(kPureLayers.begin(), kPureLayers.end(), folder) != kPureLayers.end();
}

bool IsSilent(std::string_view folder) {
  return std::find(kSilentLayers.begin(), kSilentLayers.end(), folder) != kSilentLayers.end();
}

bool IsKnownFolder(std::string_view folder) {
  return LayerIndex(folder) || std::any_of(kTops.begin(), kTops.end(),
                                           [&](const Top& top) { return top.folder == folder; });
}

std::string UsableList(std::string_view folder) {
  std::string list = "its own folder";
  if (const auto highest = HighestUsable(folder))
    for (std::size_t i = 0; i <= *highest; ++i)
      if (kLayers[i] != "ui" || (!IsPure(folder) && !IsSilent(folder)))
        list += ", " + std::string(kLayers[i]);
  return list;
}

// The rule `#include "path"` in src/<folder> breaks, or none. `exists` tells
// whether a path relative to the project root names a file.
template <typename Exists>
std::optional<std::string> QuotedIncludeBreaks(std::string_view folder, std::string_view path,
                                               Exists exists) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    // Configured into the build's generated/ folder, for any layer.
    if (exists("src/" + std::string(path) + ".in")) return std::nullopt;
    return "a quoted include starts with a layer's folder or res/, or names a generated header";
  }
  const std::string_view target = path.substr(0, slash);
  if (target == folder) return std::nullopt;
  if (target == "ui" && IsPure(folder))
    return std::string(folder) + " works on values only: no controls, prompts or messages (ui/)";
  if (target == "ui" && IsSilent(folder))
    return std::string(folder) + " returns its failures: no prompts or message ids (ui/)";
  if (target == "res") {
    if (exists(std::string(path))) return std::nullopt;
    return "an include of res/ names a file there";
  }
  const auto index = LayerIndex(target);
  const auto highest = HighestUsable(folder);
  if (index && highest && *index <= *highest) return std::nullopt;
  return std::string(folder) + " may include only " + UsableList(folder);
}

bool IsOsHeader(std::string_view header) {
  return std::any_of(kOsHeaders.begin(), kOsHeaders.end(), [&](std::string_view os) {
    return os.back() == '/' ? header.starts_with(os) : header == os;
  });
}

std::optional<std::string> SystemIncludeBreaks(std::string_view folder, std::string_view header) {
  if (folder == "platform" || !IsOsHeader(header)) return std::nullopt;
  return "files, processes, sockets and signals are reached only through src/platform";
}

struct Include {
  int line;
  char open;  // '"' or '<'
  std::string path;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  std::vector<Include> includes;
  std::ifstream in(file);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::string_view rest = text;
    auto skipBlanks = [&] {
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    };
    skipBlanks();
    if (!rest.starts_with('#')) continue;
    rest.remove_prefix(1);
    skipBlanks();
    if (!rest.starts_with("include")) continue;
    rest.remove_prefix(7);
    skipBlanks();
    if (rest.empty() || (rest.front() != '"' && rest.front() != '<')) continue;
    const char open = rest.front();
    const std::size_t end = rest.find(open == '"' ? '"' : '>', 1);
    if (end == std::string_view::npos) continue;
    includes.push_back({line, open, std::string(rest.substr(1, end - 1))});
  }
  return includes;
}

struct Source {
  fs::path file;
  std::string folder;  // the first folder under src/
};

std::vector<Source> SourcesUnderSrc() {
  const fs::path src = fs::path(KZ_SOURCE_DIR) / "src";
  std::vector<Source> sources;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = entry.path().lexically_relative(src);
    if (std::distance(relative.begin(), relative.end()) < 2) continue;  // src/CMakeLists.txt etc.
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp" && ext != ".inc") continue;
    sources.push_back({entry.path(), relative.begin()->string()});
  }
  std::sort(sources.begin(), sources.end(),
            [](const Source& a, const Source& b) { return a.file < b.file; });
  return sources;
}

// Whether a motion has unsaved edits is derived by the editing session from
// the motion and what its file holds, never set: a line that assigns such a
// flag anywhere else breaks that.
bool AssignsModified(const std::string& line) {
  static const std::regex assignment(R"((^|[^\w])(modified|IsModified\(\))\s*=[^=])");
  return std::regex_search(line, assignment);
}

bool IsEditSession(const fs::path& file) { return file.stem() == "edit_session"; }

bool ExistsInProject(const std::string& path) { return fs::exists(fs::path(KZ_SOURCE_DIR) / path); }

TEST(LayerOrder, RulesTellAllowedFromBroken) {
  const auto exists = [](const std::string& path) {
    return path == "src/version.h.in" || path == "res/string_table.inc";
  };
  struct Case {
    std::string_view folder;
    std::string_view include;
    bool allowed;
  };
  const Case cases[] = {
      {"formats", "formats/edit_data.h", true},
      {"formats", "model/motion.h", true},
      {"formats", "link/records.h", false},
      {"formats", "app/kzmotion_dlg.h", false},
      {"formats", "ui/messages.h", false},
      {"tools", "ui/controls.h", false},
      {"tools", "formats/program_text.h", true},
      {"link", "ui/controls.h", false},
      {"link", "ui/messages.h", false},
      {"link", "model/motion_document.h", true},
      {"dialogs", "ui/messages.h", true},
      {"platform", "ui/controls.h", false},
      {"app", "commands/program_path.h", true},
      {"gui", "app/kzmotion_dlg.h", true},
      {"gui", "cli/exit_codes.h", false},
      {"cli", "commands/program_path.h", true},
      {"cli", "app/startup_options.h", false},
      {"cli", "gui/gui_text.h", false},
      {"app", "cli/exit_codes.h", false},
      {"ui", "res/string_table.inc", true},
      {"ui", "res/missing.inc", false},
      {"ui", "dialogs/about_100.inc", false},
      {"cli", "version.h", true},
      {"model", "pose.h", false},
      {"model", "nowhere/pose.h", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(!QuotedIncludeBreaks(c.folder, c.include, exists).has_value(), c.allowed)
        << c.folder << " including \"" << c.include << '"';

  EXPECT_TRUE(SystemIncludeBreaks("link", "sys/socket.h"));
  EXPECT_TRUE(SystemIncludeBreaks("cli", "csignal"));
  EXPECT_TRUE(SystemIncludeBreaks("gui", "unistd.h"));
  EXPECT_FALSE(SystemIncludeBreaks("platform", "sys/socket.h"));
  EXPECT_FALSE(SystemIncludeBreaks("link", "system_error"));
  EXPECT_FALSE(SystemIncludeBreaks("gui", "QWidget"));
}

TEST(LayerOrder, EveryFolderUnderSrcHasAPlace) {
  std::size_t folders = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(KZ_SOURCE_DIR) / "src")) {
    if (!entry.is_directory()) continue;
    ++folders;
    const std::string folder = entry.path().filename().string();
    EXPECT_TRUE(IsKnownFolder(folder)) << "src/" << folder << " has no place in the layer order";
  }
  EXPECT_EQ(folders, kLayers.size() + kTops.size()) << "a layer's folder is missing";
}

TEST(LayerOrder, IncludesGoOnlyToTheOwnOrALowerLayer) {
  const std::vector<Source> sources = SourcesUnderSrc();
  ASSERT_GT(sources.size(), 100u) << "src/ not found under " << KZ_SOURCE_DIR;
  for (const Source& source : sources) {
    for (const Include& include : IncludesOf(source.file)) {
      const auto broken = include.open == '"'
                              ? QuotedIncludeBreaks(source.folder, include.path, ExistsInProject)
                              : SystemIncludeBreaks(source.folder, include.path);
      if (broken)
        ADD_FAILURE() << source.file.lexically_relative(KZ_SOURCE_DIR).string() << ':'
                      << include.line << ": #include " << include.open << include.path
                      << (include.open == '"' ? '"' : '>')
                      << " breaks a layering rule: " << *broken;
    }
  }
}

TEST(LayerOrder, UnsavedEditsAreSetOnlyByTheEditSession) {
  const struct {
    const char* line;
    bool assigns;
  } cases[] = {
      {"  document.modified = true;", true},
      {"  d->modified=false;", true},
      {"  const bool modified = document.session.IsModified();", true},
      {"  session.IsModified() = true;", true},
      {"  if (document.modified == wasModified) return;", false},
      {"  EXPECT_TRUE(document.session.IsModified());", false},
      {"  bool unmodified = true;", false},
  };
  for (const auto& c : cases) EXPECT_EQ(AssignsModified(c.line), c.assigns) << c.line;

  for (const Source& source : SourcesUnderSrc()) {
    if (IsEditSession(source.file)) continue;
    std::ifstream in(source.file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line)
      if (AssignsModified(text))
        ADD_FAILURE() << source.file.lexically_relative(KZ_SOURCE_DIR).string() << ':' << line
                      << ": only the editing session knows whether a motion is modified: " << text;
  }
}

}  // namespace
}  // namespace kz
