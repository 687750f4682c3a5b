/*
 * Checks an imported servo log and either replaces each out-of-range value with its standard value
 * or rejects the log. The user's answer is kept in document.logFixAnswer, so only the first bad
 * value of an import asks. A value of 0 there means not yet asked.
 */
#include "commands/log_servo_check.h"

#include "commands/standard_values.h"
#include "model/pose_check.h"
#include "ui/messages.h"

namespace kz {
namespace {

constexpr int kCorrectToOrigin = 1;
constexpr int kReject = 2;

}  // namespace

bool CheckLogServoValues(MotionDocument& document, CommandUi ui,
                         std::array<std::int16_t, kServoCount>& values,
                         const std::string& logName) {
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (ServoValueFits(values[k])) continue;
    const std::vector<std::string> named{logName, std::to_string(k + 2), std::to_string(values[k])};
    if (document.logFixAnswer == 0) {
      const Button answer =
          ui.prompts.ShowMessage(kMsgFixServoLogValue, BoxKind::kYesNoQuestion, named);
      document.logFixAnswer = answer == Button::kYes ? kCorrectToOrigin : kReject;
    }
    const StandardValues* standard =
        document.logFixAnswer == kCorrectToOrigin ? RequireStandardValues(document, ui) : nullptr;
    if (!standard) {
      ui.prompts.ShowMessage(kMsgServoLogValueSkipped, BoxKind::kOk, named);
      return false;
    }
    // Only the offending servo takes its standard value, and the loop goes on to check the rest.
    values[k] = static_cast<std::int16_t>((*standard)[k]);
  }
  return true;
}

}  // namespace kz
