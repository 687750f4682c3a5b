/*
 * Decides where the settings file lives and whether an existing one can be read.
 */
#include "model/settings_location.h"

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/program_location.h"

namespace kz {

std::optional<std::string> ChooseSettingsPath(const std::optional<std::string>& programFolder,
                                              bool programFolderWritable,
                                              const std::optional<std::string>& configFolder) {
  if (programFolder && programFolderWritable) return JoinPath(*programFolder, kSettingsFileName);
  if (!configFolder) return std::nullopt;
  const std::string folder = JoinPath(*configFolder, "KZMotion");
  // When the folder cannot be created no path is given, rather than one that could not be written.
  if (!CreateFolders(folder)) return std::nullopt;
  return JoinPath(folder, kSettingsFileName);
}

std::optional<std::string> LocateSettingsFile(const std::optional<std::string>& overridePath) {
  // An override is returned unchecked; IsUsableSettingsFile is the separate test for it.
  if (overridePath) return overridePath;
  const auto programFolder = ProgramFolder();
  // An installed editor never keeps its settings among the installed
  // programs, even in a prefix the user may write (~/.local).
  const bool writable = programFolder && !InstalledDataFolder() && IsWritableFolder(*programFolder);
  return ChooseSettingsPath(programFolder, writable, UserConfigFolder());
}

bool IsUsableSettingsFile(const std::string& path) {
  std::string text;
  // A missing file passes at once; an existing one must be read whole, and its contents are
  // discarded.
  return !PathExists(path) || ReadWholeFile(path, text);
}

std::string UnusableSettingsFileText(const std::string& path) {
  // The shift turns the byte limit into whole MiB, rounding down: 1048576 gives 1.
  return "cannot read the settings file " + path +
         ": it must be a readable regular file of at most " +
         std::to_string(kMaxWholeFileBytes >> 20) + " MiB";
}

}  // namespace kz
