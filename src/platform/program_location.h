#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kz {

// Folder of the running program, with its trailing separator; nullopt when
// it cannot be found.
std::optional<std::string> ProgramFolder();

// The process's current folder, with its trailing separator; nullopt when
// it cannot be found.
std::optional<std::string> CurrentFolder();

// The data folder of an installed KZMotion (the sample setup file, the
// figure data): `share/kzmotion` of the install prefix, found from the
// program's own folder (`bin`) so that an install into any prefix works.
// With its trailing separator; nullopt when the program does not run from an
// installed tree, as in a build folder.
std::optional<std::string> InstalledDataFolder();

// The same for a program in `programFolder`: the folder `dataFromProgram`
// leads to from there, when it stands and the program's folder is named
// `programFolderName` (an install's `bin`; a build keeps its programs
// elsewhere, even with an install into the build folder beside them).
std::optional<std::string> InstalledDataFolderOf(std::string_view programFolder,
                                                 std::string_view programFolderName,
                                                 std::string_view dataFromProgram);

// The sample robot setup file (STARTUP.XML) the running program offers:
// an installed program's in InstalledDataFolder(), a built one's in the
// data folder its build keeps beside its programs; nullopt when there is none.
std::optional<std::string> SampleSetup();

// The same for a program in `programFolder`.
std::optional<std::string> SampleSetupOf(std::string_view programFolder);

// `$XDG_CONFIG_HOME`, else `$HOME/.config`, without a trailing separator;
// nullopt when neither is set.
std::optional<std::string> UserConfigFolder();

// `$XDG_STATE_HOME`, else `$HOME/.local/state`, without a trailing
// separator; nullopt when neither is set.
std::optional<std::string> UserStateFolder();

// Creates the folder and its missing parents.
bool CreateFolders(const std::string& path);

}  // namespace kz
