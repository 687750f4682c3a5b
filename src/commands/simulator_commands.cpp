#include "commands/simulator_commands.h"

#include <memory>
#include <optional>
#include <string>

#include "dialogs/link_failure_box.h"
#include "link/simulator.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "ui/control_ids.h"
#include "ui/local_text.h"

namespace kz {
namespace {

void SetSimulatorControls(MotionDocument& document, Controls& controls, bool on) {
  if (document.poseCount() > 0) {
    controls.Enable(ctl::kRemoteSend, on);
    controls.Enable(ctl::kReplay, on);
  }
  controls.Enable(ctl::kCapture, on);
  controls.Enable(ctl::kDirectExecute, !on);
  controls.Enable(ctl::kRemoteConnection, !on);
}

void SwitchOn(MotionDocument& document, EditorUi& ui, LinkSession& link) {
  std::string path = SimulatorPath(document);
  if (!FileExists(path)) {
    FileDialogRequest request;
    request.open = true;
    request.initialName = path;
    request.filter =
        SystemText(Localized({"シミュレーター|", "Simulator|"})) + kSimulatorExecutable + "||";
    const auto answer = ui.dialogs.AskFile(request);
    path = answer ? answer->path : std::string();
  }
  const std::optional<int> pid = path.empty() ? std::nullopt : SpawnSimulator(path);
  if (!pid) {
    if (!path.empty()) ShowLinkFailure(ui.prompts, Failed(LinkFault::kSimulatorNotStarted));
    ui.controls.SetChecked(ctl::kSimulator, false);
    return;
  }
  link.simulator.process = *pid;
  link.simulator.found = false;
  // The search for its socket runs on the worker: the window goes on
  // answering meanwhile, and the user may cancel it.
  auto found = std::make_shared<bool>(false);
  Controls& controls = ui.controls;
  link.Run(
      Localized({"シミュレーター起動中", "Starting the simulator"}),
      [pid = *pid, found, sleep = link.Sleep()] {
        *found = AwaitSimulatorSocket(pid, sleep);
        return LinkResult();
      },
      [&document, &controls, &link, path, found](const LinkResult& started) {
        // Cancelled: the box goes back; the process, never found, is left
        // for the user to close.
        if (!started) {
          controls.SetChecked(ctl::kSimulator, false);
          return false;
        }
        // A socket that never appeared still leaves the simulator on.
        link.simulator.found = *found;
        RememberSimulator(document, link, path);
        SetSimulatorControls(document, controls, true);
        return true;
      });
}

}  // namespace

void ToggleSimulator(MotionDocument& document, EditorUi& ui, LinkSession& link) {
  if (ui.controls.IsChecked(ctl::kSimulator)) {
    SwitchOn(document, ui, link);
    return;
  }
  CloseSimulator(link);
  SetSimulatorControls(document, ui.controls, false);
}

}  // namespace kz
