/*
 * Finds the running program's folder through /proc/self/exe, the current folder, the data folder
 * and sample setup file reached from the program's folder, and the user's XDG configuration and
 * state folders. It also creates nested folders. Each lookup gives nullopt rather than a guess
 * when a link, variable, folder or file is missing. The sample setup is sought first in an
 * installed data folder, then in the build's data folder beside the program.
 */
#include "platform/program_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "install_layout.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace kz {

std::optional<std::string> ProgramFolder() {
  char buffer[PATH_MAX];
  // readlink writes no terminator, so the view is bounded by the returned length instead.
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return std::nullopt;
  return FolderOf(std::string_view(buffer, static_cast<std::size_t>(length)));
}

std::optional<std::string> CurrentFolder() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return std::nullopt;
  // Appending an empty name adds the trailing separator: "/home/u" becomes "/home/u/".
  return JoinPath(buffer, "");
}

namespace {

constexpr const char* kSampleSetupName = "STARTUP.XML";

// The folder `dataFromProgram` leads to from `programFolder`, with its
// trailing separator, when it stands.
std::optional<std::string> DataFolderOf(std::string_view programFolder,
                                        std::string_view dataFromProgram) {
  if (programFolder.empty() || dataFromProgram.empty()) return std::nullopt;
  std::string folder = JoinPath(programFolder, dataFromProgram);
  // JoinPath puts a separator only between the parts, so one that `dataFromProgram` lacks at its
  // end is added here.
  if (folder.back() != kPathSeparator) folder += kPathSeparator;
  if (!FolderExists(folder)) return std::nullopt;
  return folder;
}

std::optional<std::string> SampleSetupIn(const std::optional<std::string>& folder) {
  if (!folder) return std::nullopt;
  std::string path = JoinPath(*folder, kSampleSetupName);
  if (!FileExists(path)) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::string> InstalledDataFolderOf(std::string_view programFolder,
                                                 std::string_view programFolderName,
                                                 std::string_view dataFromProgram) {
  std::string_view name = programFolder;
  while (!name.empty() && name.back() == kPathSeparator) name.remove_suffix(1);
  // A folder of only separators, such as "/", strips to empty and has no name to match.
  if (name.empty() || FileNameOf(name) != programFolderName) return std::nullopt;
  return DataFolderOf(programFolder, dataFromProgram);
}

std::optional<std::string> InstalledDataFolder() {
  const auto programFolder = ProgramFolder();
  if (!programFolder) return std::nullopt;
  return InstalledDataFolderOf(*programFolder, kProgramFolderName, kDataFolderFromProgram);
}

std::optional<std::string> SampleSetupOf(std::string_view programFolder) {
  if (auto installed = SampleSetupIn(
          InstalledDataFolderOf(programFolder, kProgramFolderName, kDataFolderFromProgram)))
    return installed;
  // The build's data folder is accepted whatever the program's folder is called.
  return SampleSetupIn(DataFolderOf(programFolder, kBuildDataFolderFromProgram));
}

std::optional<std::string> SampleSetup() {
  const auto programFolder = ProgramFolder();
  if (!programFolder) return std::nullopt;
  return SampleSetupOf(*programFolder);
}

namespace {

// The XDG base folder named by `variable`, else `underHome` in the home
// folder; only absolute settings count, as the XDG rules say.
std::optional<std::string> XdgFolder(const char* variable, std::string_view underHome) {
  const char* xdg = std::getenv(variable);
  // An empty or relative value is ignored, and HOME is used instead.
  if (xdg && *xdg == '/') return std::string(xdg);
  const char* home = std::getenv("HOME");
  if (!home || *home != '/') return std::nullopt;
  return JoinPath(home, underHome);
}

}  // namespace

std::optional<std::string> UserConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::optional<std::string> UserStateFolder() { return XdgFolder("XDG_STATE_HOME", ".local/state"); }

bool CreateFolders(const std::string& path) {
  const auto native = NativePath(path);
  if (!native) return false;
  // Each prefix ending just before a '/' and then the whole path is made in turn: "/a/b" makes
  // "/a" and then "/a/b". Starting at 1 skips the empty prefix before a leading '/'.
  for (std::size_t cut = 1; cut <= native->size(); ++cut) {
    if (cut != native->size() && (*native)[cut] != '/') continue;
    const std::string prefix = native->substr(0, cut);
    // EEXIST is accepted for any existing entry, even a file; the final check rejects a path that
    // is not a folder.
    if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return FolderExists(path);
}

}  // namespace kz
