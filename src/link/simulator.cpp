#include "link/simulator.h"

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/program_location.h"
#include "platform/simulator_channel.h"
#include "platform/temporary_folder.h"
#include "ui/messages.h"

namespace kz {
namespace {

constexpr int kSearchTries = 100;
constexpr int kSearchWaitMs = 100;

}  // namespace

std::string SimulatorPath(const MotionDocument& document) {
  // The settings file's folder, made absolute: a settings file named without
  // a folder lies in the current folder, which a bare separator would turn
  // into the root.
  std::string defaultFolder = FolderOf(document.iniPath);
  if (defaultFolder.empty() || defaultFolder.front() != kPathSeparator)
    defaultFolder = JoinPath(CurrentFolder().value_or("./"), defaultFolder);
  // An installed editor keeps its settings apart from its programs.
  if (InstalledDataFolder()) defaultFolder = ProgramFolder().value_or(defaultFolder);
  // Unset or empty, the key names no folder: the root would be a surprise.
  // The default is taken whole, not cut to the key's length.
  std::string folder = document.settings().ReadText(setting::kSimulatorFolder);
  if (folder.empty()) folder = defaultFolder;
  // A folder given with its final separator gives two in a row; the file
  // system takes that as one.
  return folder + kPathSeparator + kSimulatorExecutable;
}

void RememberSimulator(MotionDocument& document, const std::string& exePath) {
  // The folder is stored without its final separator, also when the path
  // came with two in a row; the root keeps its one.
  std::string chosenFolder = exePath.substr(0, exePath.rfind(kPathSeparator) + 1);
  while (chosenFolder.size() > 1 && chosenFolder.back() == kPathSeparator) chosenFolder.pop_back();
  document.settings().WriteText(setting::kSimulatorFolder, chosenFolder);
  if (document.remoteFolder.empty()) document.remoteFolder = TemporaryFolder();
}

bool LaunchSimulator(MotionDocument& document, Prompts& prompts, const std::string& exePath,
                     const SleepFunction& sleep) {
  const auto pid = SpawnProcess(exePath, {kSimulatorExecutable, "-m"});
  if (!pid) {
    prompts.ShowMessage(kMsgSimulatorFailed, BoxKind::kOk);
    return false;
  }
  // Reaped whenever it ends: after the close request, or when the user
  // closes it.
  ReapWhenEnded(*pid);
  document.simProcess = *pid;
  for (int attempt = 0; attempt < kSearchTries && !document.simulatorFound; ++attempt) {
    sleep(kSearchWaitMs);
    document.simulatorFound = SimulatorSocketExists(*pid);
  }
  return true;
}

void CloseSimulator(MotionDocument& document) {
  if (!document.simProcess) return;
  if (document.simulatorFound) PostToSimulator(*document.simProcess, kSimCloseRequest);
  document.simulatorFound = false;
}

void NotifySimulator(const MotionDocument& document, int value) {
  if (document.simulatorFound && document.simProcess)
    PostToSimulator(*document.simProcess, static_cast<std::uint16_t>(value));
}

}  // namespace kz
