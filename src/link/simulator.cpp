#include "link/simulator.h"

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/program_location.h"
#include "platform/simulator_channel.h"
#include "platform/temporary_folder.h"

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

void RememberSimulator(MotionDocument& document, LinkSession& link, const std::string& exePath) {
  // The folder is stored without its final separator, also when the path
  // came with two in a row; the root keeps its one.
  std::string chosenFolder = exePath.substr(0, exePath.rfind(kPathSeparator) + 1);
  while (chosenFolder.size() > 1 && chosenFolder.back() == kPathSeparator) chosenFolder.pop_back();
  document.settings().WriteText(setting::kSimulatorFolder, chosenFolder);
  if (link.simulator.exchangeFolder.empty()) link.simulator.exchangeFolder = TemporaryFolder();
}

std::optional<int> SpawnSimulator(const std::string& exePath) {
  const auto pid = SpawnProcess(exePath, {kSimulatorExecutable, "-m"});
  // Reaped whenever it ends: after the close request, or when the user
  // closes it.
  if (pid) ReapWhenEnded(*pid);
  return pid;
}

bool AwaitSimulatorSocket(int pid, const SleepFunction& sleep) {
  for (int attempt = 0; attempt < kSearchTries; ++attempt) {
    sleep(kSearchWaitMs);
    if (SimulatorSocketExists(pid)) return true;
  }
  return false;
}

void CloseSimulator(LinkSession& link) {
  if (!link.simulator.process) return;
  if (link.simulator.found) PostToSimulator(*link.simulator.process, kSimCloseRequest);
  link.simulator.found = false;
}

void NotifySimulator(const LinkSession& link, int value) {
  if (link.simulator.found && link.simulator.process)
    PostToSimulator(*link.simulator.process, static_cast<std::uint16_t>(value));
}

}  // namespace kz
