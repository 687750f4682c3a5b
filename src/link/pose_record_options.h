#pragma once

#include "formats/records.h"
#include "model/motion_document.h"

namespace kz {

// The pose records this session sends: the travel time scaled by the slow
// ratio while slow playback is on; for model 2 the program torque, or 0
// while the power check keeps the servos limp.
PoseRecordOptions PoseRecordOptionsOf(const MotionDocument& document);

}  // namespace kz
