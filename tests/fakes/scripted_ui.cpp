/*
 * Answers the editor's prompts and dialogs from queues the test fills, logging every message box.
 * It drives modal dialog logic through scripted steps on fresh in-memory controls. A prompt with
 * no queued answer fails the test and returns a cancel-like result, so the test runs on.
 */
#include "fakes/scripted_ui.h"

#include <gtest/gtest.h>

namespace kz::testing {
namespace {

// The next queued answer; `unanswered` (and a test failure) when the test
// queued none.
template <typename Answer>
Answer Next(std::deque<Answer>& queue, Answer unanswered, const std::string& what) {
  // ADD_FAILURE records the failure without stopping the test, which then continues with
  // `unanswered`.
  if (queue.empty()) {
    ADD_FAILURE() << what << " that the test did not expect";
    return unanswered;
  }
  Answer answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

}  // namespace

Button ScriptedUi::ShowMessage(int messageId, BoxKind kind, const std::vector<std::string>& args,
                               const std::string& details) {
  shown.push_back({messageId, kind, args, details});
  // The four notice kinds take no queued answer and give OK; any other kind pops one from
  // `answers`, or Cancel when none is queued.
  switch (kind) {
    case BoxKind::kOk:
    case BoxKind::kInformation:
    case BoxKind::kError:
    case BoxKind::kExclamation:
      return Button::kOk;
    default:
      break;
  }
  return Next(answers, Button::kCancel,
              "message " + std::to_string(messageId) + " asked a question");
}

Button ScriptedUi::ShowMessageWithCheckBox(int messageId, BoxKind kind,
                                           const std::vector<std::string>& args, int checkBoxTextId,
                                           bool& checked) {
  // The tick is consumed before the box is shown, even if no answer is queued for the question;
  // the logged entry is then tagged with the check box text id.
  checked = false;
  if (!checkBoxAnswers.empty()) {
    checked = checkBoxAnswers.front();
    checkBoxAnswers.pop_front();
  }
  const Button answer = ShowMessage(messageId, kind, args);
  shown.back().checkBoxTextId = checkBoxTextId;
  return answer;
}

std::optional<FileDialogAnswer> ScriptedUi::AskFile(const FileDialogRequest& request) {
  fileRequests.push_back(request);
  return Next<std::optional<FileDialogAnswer>>(fileAnswers, std::nullopt, "a file dialog opened");
}

std::optional<std::uint32_t> ScriptedUi::AskColor(std::uint32_t) {
  return Next<std::optional<std::uint32_t>>(colorAnswers, std::nullopt, "a colour dialog opened");
}

int ScriptedUi::RunModal(DialogLogic& logic) {
  modalTemplates.push_back(logic.TemplateId());
  // Each modal run starts on fresh controls, so an earlier dialog's state never carries over.
  modalControls = ScriptedControls();
  logic.OnInit(modalControls);
  // Steps run before plain commands, and the first event OnEvent reports as closing returns that
  // control's id.
  while (!modalSteps.empty()) {
    const ModalStep step = modalSteps.front();
    modalSteps.pop_front();
    if (step.change) step.change(modalControls);
    if (logic.OnEvent(modalControls, step.id, step.event)) return step.id;
  }
  while (!modalCommands.empty()) {
    const int id = modalCommands.front();
    modalCommands.pop_front();
    if (logic.OnEvent(modalControls, id, ControlEvent::kClicked)) return id;
  }
  ADD_FAILURE() << "modal dialog " << logic.TemplateId() << " was never closed";
  return 0;
}

std::vector<int> ScriptedUi::shownIds() const {
  std::vector<int> ids;
  for (const Shown& entry : shown) ids.push_back(entry.id);
  return ids;
}

}  // namespace kz::testing
