#include "dialogs/dry_run_timeline.h"

#include <cstdio>

#include "platform/text_encoding.h"
#include "robot/dry_run_report.h"
#include "ui/local_text.h"

namespace kz {
namespace {

// A timeline's time column: seconds right-aligned in eight places.
std::string TimeColumn(std::int64_t ticks) {
  const std::string seconds = SecondsText(ticks);
  return std::string(seconds.size() < 8 ? 8 - seconds.size() : 0, ' ') + seconds;
}

// The targets and LED words of `move` that differ from `before`'s: every
// one for the first move.
std::string Changes(const RobotEvent& move, const RobotEvent* before) {
  std::string text;
  char piece[32];
  for (int k = 0; k < kServoCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (before && before->servos[i] == move.servos[i]) continue;
    std::snprintf(piece, sizeof piece, " ID%d=%d", k + 2, move.servos[i]);
    text += piece;
  }
  const LocalText ledNames[kLedWords] = {
      {"左目R", "LeftR"},  {"左目G", "LeftG"},  {"左目B", "LeftB"}, {"右目R", "RightR"},
      {"右目G", "RightG"}, {"右目B", "RightB"}, {"口", "Mouth"}};
  for (int k = 0; k < kLedWords; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (before && before->leds[i] == move.leds[i]) continue;
    std::snprintf(piece, sizeof piece, "=%u", move.leds[i]);
    text += " " + SystemText(Localized(ledNames[i])) + piece;
  }
  return text;
}

}  // namespace

std::string DryRunTimeline(const DryRun& run) {
  std::string text;
  const RobotEvent* lastMove = nullptr;
  for (const RobotEvent& event : run.events) {
    text += TimeColumn(event.time) + SystemText(Localized({" 秒  ", " s  "}));
    switch (event.kind) {
      case RobotEvent::Kind::kTorque:
        text += SystemText(Localized(event.on ? LocalText{"トルク オン", "torque on"}
                                              : LocalText{"トルク オフ", "torque off"}));
        break;
      case RobotEvent::Kind::kSound:
        text += SystemText(Localized({"音声 ", "sound "})) + event.file;
        break;
      case RobotEvent::Kind::kMove:
        text += SystemText(Localized({"移動 ", "move "})) +
                (event.block.empty() ? "" : event.block + " ") + "(" + SecondsText(event.travel) +
                SystemText(Localized({" 秒)", " s)"})) + Changes(event, lastMove);
        lastMove = &event;
        break;
    }
    text += "\n";
  }
  text += TimeColumn(run.endTime) +
          SystemText(Localized(run.error ? LocalText{" 秒  中断", " s  stopped"}
                                         : LocalText{" 秒  終了", " s  end"})) +
          "\n";
  return text;
}

}  // namespace kz
