#pragma once

#include <string>

#include "model/motion_document.h"
#include "ui/editor_ui.h"

namespace kz {

// Where a series of servo logs is read from, and what becomes of the poses
// there are.
struct ServoLogSeries {
  // Over USB the series' first log, whose folder holds the rest; unused over
  // Wi-Fi (the document's useFlashAir), where the card's ADDON holds them.
  std::string firstLog;
  // Added to the present poses rather than replacing them.
  bool append = false;
};

// The import command: over USB the user picks a log (a later log of a
// series stands for the whole series, appended) and chooses to append or
// replace; over Wi-Fi the card's series replaces the poses. A cancelled
// dialog is true with nothing changed; otherwise as ImportServoLogSeries.
bool ImportServoLogs(MotionDocument& document, EditorUi& ui);

// How much of a series was read.
enum class LogSeriesRead {
  kNothing,   // the first log is missing or not recorded: no pose changed
  kCutShort,  // a log on the Wi-Fi card could not be read; those before it stand
  kWhole,
};

// Reads `series` from its first log and replaces the poses or appends to
// them, without a window: the pose and loop settings are read anew, the
// first pose becomes the current one. The first log missing or not recorded
// is message 129; a log on the Wi-Fi card that could not be read is message
// 249, and the poses read before it are kept and marked unsaved.
LogSeriesRead ReadServoLogSeries(MotionDocument& document, CommandUi ui,
                                 const ServoLogSeries& series);

// ReadServoLogSeries, then the window shows the loop settings and the poses.
// True when the whole series was read.
bool ImportServoLogSeries(MotionDocument& document, EditorUi& ui, const ServoLogSeries& series);

}  // namespace kz
