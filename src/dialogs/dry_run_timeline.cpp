/*
 * Writes a dry run as text through a callback, one line at a time. TimelineWords looks up the
 * localized words once and converts them to system text. Each event line begins with a
 * right-aligned time column. Each move lists only the servo targets and LEDs that differ from the
 * previous move. DryRunTimeline collects the same lines into one string.
 */
#include "dialogs/dry_run_timeline.h"

#include <array>
#include <cstdio>

#include "platform/text_encoding.h"
#include "robot/dry_run_report.h"
#include "ui/local_text.h"

namespace kz {
namespace {

// The words of a timeline in the language in use, as system text: looked
// up once for all its lines.
struct TimelineWords {
  std::string seconds = Words({" 秒  ", " s  "});
  std::string torqueOn = Words({"トルク オン", "torque on"});
  std::string torqueOff = Words({"トルク オフ", "torque off"});
  std::string sound = Words({"音声 ", "sound "});
  std::string move = Words({"移動 ", "move "});
  std::string travelSeconds = Words({" 秒)", " s)"});
  std::string end = Words({" 秒  終了", " s  end"});
  std::string stopped = Words({" 秒  中断", " s  stopped"});
  std::array<std::string, kLedWords> leds = {Words({"左目R", "LeftR"}),  Words({"左目G", "LeftG"}),
                                             Words({"左目B", "LeftB"}),  Words({"右目R", "RightR"}),
                                             Words({"右目G", "RightG"}), Words({"右目B", "RightB"}),
                                             Words({"口", "Mouth"})};

  // Localized text is converted to system text so that it joins the robot's names, which are
  // already in that encoding.
  static std::string Words(const LocalText& text) { return SystemText(Localized(text)); }
};

// A timeline's time column: seconds right-aligned in eight places.
std::string TimeColumn(std::int64_t ticks) {
  const std::string seconds = SecondsText(ticks);
  // Shorter text is padded to eight places, so "1.5" gets five spaces; longer text is kept whole.
  return std::string(seconds.size() < 8 ? 8 - seconds.size() : 0, ' ') + seconds;
}

// The targets and LED words of `move` that differ from `before`'s: every
// one for the first move.
void AppendChanges(const RobotEvent& move, const RobotEvent* before, const TimelineWords& words,
                   std::string& line) {
  char piece[32];
  for (int k = 0; k < kServoCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // With no earlier move, every servo and LED is listed.
    if (before && before->servos[i] == move.servos[i]) continue;
    // Servo index k prints as ID k+2, so index 0 appears as ID2.
    std::snprintf(piece, sizeof piece, " ID%d=%d", k + 2, move.servos[i]);
    line += piece;
  }
  for (std::size_t i = 0; i < kLedWords; ++i) {
    if (before && before->leds[i] == move.leds[i]) continue;
    std::snprintf(piece, sizeof piece, "=%u", move.leds[i]);
    line += ' ';
    line += words.leds[i];
    line += piece;
  }
}

}  // namespace

void WriteDryRunTimeline(const DryRun& run, const std::function<void(std::string_view)>& write,
                         std::size_t maxEvents) {
  const TimelineWords words;
  std::string line;
  const RobotEvent* lastMove = nullptr;
  for (std::size_t i = 0; i < run.events.size(); ++i) {
    // At maxEvents the remaining count is written instead; with 12 events and a maximum of 10, the
    // line says 2 more, and the end line still follows.
    if (i == maxEvents) {
      char more[96];
      std::snprintf(more, sizeof more, Localized({"… ほか %zu 件", "... %zu more"}),
                    run.events.size() - i);
      write(SystemText(more) + "\n");
      break;
    }
    const RobotEvent& event = run.events[i];
    line = TimeColumn(event.time) + words.seconds;
    switch (event.kind) {
      case RobotEvent::Kind::kTorque:
        line += event.on ? words.torqueOn : words.torqueOff;
        break;
      case RobotEvent::Kind::kSound:
        line += words.sound + event.file;
        break;
      case RobotEvent::Kind::kMove:
        line += words.move;
        if (!event.block.empty()) line += event.block + " ";
        line += '(';
        line += SecondsText(event.travel);
        line += words.travelSeconds;
        AppendChanges(event, lastMove, words, line);
        // lastMove points into run.events and survives torque and sound lines, so each move is
        // compared with the previous move only.
        lastMove = &event;
        break;
    }
    line += '\n';
    write(line);
  }
  // The last line gives the end time, marked stopped when the run has an error.
  write(TimeColumn(run.endTime) + (run.error ? words.stopped : words.end) + "\n");
}

std::string DryRunTimeline(const DryRun& run, std::size_t maxEvents) {
  std::string text;
  WriteDryRunTimeline(
      run, [&](std::string_view line) { text += line; }, maxEvents);
  return text;
}

}  // namespace kz
