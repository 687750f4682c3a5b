#pragma once

#include <string_view>

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// The capture button (15) of the main window.

// Puts the captured servo values into the editor, or into a new first pose
// when the motion is empty; asks first whether to add a pose for them when
// the last pose is shown (155) or there is none (154). Values outside
// -1500..1500 leave their fields as they were (message 304 names them); a
// new first pose holding one is refused (303) before 154 is asked. False
// when nothing was captured yet (171) or nothing was taken.
bool CapturePose(MotionDocument& document, EditorUi& ui);

// Takes each captured value within -1500..1500 into the current pose and
// shows it in its servo field; a value out of that range leaves its servo
// and its field as they were.
void ApplyCapturedServos(std::string_view record, MotionDocument& document, Controls& controls);

}  // namespace kz
