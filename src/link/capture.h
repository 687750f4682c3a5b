#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/motion_document.h"
#include "model/pose.h"
#include "ui/prompts.h"

namespace kz {

// Capture: the servo positions the robot measured, read back from its
// CAPTURE.LOG.

// The 128-byte capture record from the card drive or the Wi-Fi card;
// nullopt, after message 153 (or, for a card that fails otherwise than by
// not having the file, the transport's 166, which marks the link failed),
// when it could not be read whole.
std::optional<std::string> ReadCaptureRecord(MotionDocument& document, Prompts& prompts);

// A capture that holds servo values: a known simulator is asked to write one
// first (and given REMOTE/WAIT_CAPTURE ms), then the record is read. nullopt
// after a message when it could not be read, or when the robot has captured
// nothing yet (171).
std::optional<std::string> TakeCapture(MotionDocument& document, Prompts& prompts);

// Puts each captured value that fits (ServoValueFits) into `pose`; the
// others keep theirs.
void ApplyCapturedServos(std::string_view record, Pose& pose);

// The capture as a new last pose, made current: a copy of the last pose
// (its synchronised start cleared) holding the captured values that fit
// (message 304 names those that do not), or, in an empty motion, a new pose
// holding them as measured. Labelled with its number. False, after a
// message, when there is no capture, when the motion is full (136), when the
// speed check refuses the new pose's travel time (135), or when a new first
// pose would hold a value the robot must never get (303); the motion is
// then as it was.
bool AppendCapturedPose(MotionDocument& document, Prompts& prompts);

}  // namespace kz
