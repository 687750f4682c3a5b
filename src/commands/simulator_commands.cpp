#include "commands/simulator_commands.h"

#include <string>

#include "commands/robot_link.h"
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
  if (path.empty() || !LaunchSimulator(link, ui.prompts, path)) {
    ui.controls.SetChecked(ctl::kSimulator, false);
    return;
  }
  RememberSimulator(document, link, path);
  SetSimulatorControls(document, ui.controls, true);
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
