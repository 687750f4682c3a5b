#pragma once

#include <string>
#include <string_view>

#include "link/link_session.h"
#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// The capture button (15) of the main window.

// Puts the captured servo values into the editor, or into a new first pose
// when the motion is empty; asks first whether to add a pose for them when
// the last pose is shown (155) or there is none (154). Values outside
// -1500..1500 leave their fields as they were (message 304 names them); a
// new first pose holding one is refused (303) before 154 is asked. False
// when nothing was captured yet (171) or nothing was taken. The capture is
// read on the link's worker (LinkSession::Run).
bool CapturePose(MotionDocument& document, EditorUi& ui, LinkSession& link);

// The capture `record` (128 bytes, holding servo values) taken into the
// window as CapturePose does.
bool TakeCaptureIntoWindow(MotionDocument& document, EditorUi& ui, const std::string& record);

// The capture as a new last pose, made current: a copy of the last pose
// (its synchronised start cleared) holding the captured values that fit
// (message 304 names those that do not), or, in an empty motion, a new pose
// holding them as measured. Labelled with its number. False, after a
// message, when there is no capture, when the motion is full (136), when the
// speed check refuses the new pose's travel time (135), or when a new first
// pose would hold a value the robot must never get (303); the motion is
// then as it was.
bool AppendCapturedPose(MotionDocument& document, const LinkSession& link, Prompts& prompts);

// Takes each captured value within -1500..1500 into the current pose and
// shows it in its servo field; a value out of that range leaves its servo
// and its field as they were.
void ApplyCapturedServos(std::string_view record, MotionDocument& document, Controls& controls);

}  // namespace kz
