#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// Checks the twenty values of one imported servo log, named `logName`
// (UTF-8), in place. A value outside -1500..1500 asks once per import
// (message 308, naming the log, the servo and the value) whether to correct
// such values to the standard values; false rejects the log, after message
// 307 names its first such value.
bool CheckLogServoValues(MotionDocument& document, CommandUi ui,
                         std::array<std::int16_t, kServoCount>& values, const std::string& logName);

}  // namespace kz
