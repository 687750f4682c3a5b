/*
 * Derives the per-record options from the document's slow-playback and torque settings.
 */
#include "link/pose_record_options.h"

namespace kz {

PoseRecordOptions PoseRecordOptionsOf(const MotionDocument& document) {
  PoseRecordOptions options;
  if (document.slowCheck) options.travelFactor = static_cast<std::uint32_t>(document.slowRatio);
  if (document.kazoModel == 2)
    options.torque =
        static_cast<std::uint8_t>(document.powerCheck ? 0 : document.programTorque & 0xFF);
  return options;
}

}  // namespace kz
