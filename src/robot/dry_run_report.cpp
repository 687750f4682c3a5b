/*
 * Turns a DryRun into JSON text. EventJson renders each RobotEvent as one object. WriteDryRunJson
 * sends the document to a callback in pieces: the header, then each event on its own, then the
 * end. DryRunJson gathers those pieces into one string. Strings pass through JsonString, and the
 * findings text is inserted as given.
 */
#include "robot/dry_run_report.h"

#include <cstdio>

#include "formats/json_string.h"

namespace kz {
namespace {

// Joins any indexable sequence of numbers as a JSON array: {1, 2} gives "[1, 2]", and an empty one
// gives "[]".
std::string Numbers(const auto& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i)
    text += (i ? ", " : "") + std::to_string(values[i]);
  return text + "]";
}

// Every event gets "t" and "kind". Torque and sound return their one extra field from inside the
// switch, while a move breaks out to the line after it, where an empty block name is written as
// null.
std::string EventJson(const RobotEvent& event) {
  std::string json = "{\"t\": " + std::to_string(event.time) + ", \"kind\": ";
  switch (event.kind) {
    case RobotEvent::Kind::kTorque:
      return json + "\"torque\", \"on\": " + (event.on ? "true" : "false") + "}";
    case RobotEvent::Kind::kSound:
      return json + "\"sound\", \"file\": " + JsonString(event.file) + "}";
    case RobotEvent::Kind::kMove:
      break;
  }
  return json + "\"move\", \"block\": " + (event.block.empty() ? "null" : JsonString(event.block)) +
         ", \"servos\": " + Numbers(event.servos) + ", \"leds\": " + Numbers(event.leds) +
         ", \"travel\": " + std::to_string(event.travel) + "}";
}

}  // namespace

std::string SecondsText(std::int64_t ticks) {
  char text[32];
  // %.2f rounds to two decimals: 100 ticks at 60 a second are 1.666…, printed "1.67".
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(ticks) / kTicksPerSecond);
  return text;
}

void WriteDryRunJson(const DryRun& run, const std::function<void(std::string_view)>& write,
                     std::string_view findings) {
  write("{\"ticks_per_second\": " + std::to_string(kTicksPerSecond) + ",\n");
  write(" \"events\": [");
  // Each event is a separate write, so the callback never receives the whole list at once; every
  // event after the first starts with a comma and an indent that lines up under the first.
  for (std::size_t i = 0; i < run.events.size(); ++i)
    write((i ? ",\n            " : "") + EventJson(run.events[i]));
  std::string end = "],\n \"end\": {\"t\": " + std::to_string(run.endTime) + "}";
  // The message comes from DryRunErrorText and the offset is written as a number.
  if (run.error) {
    end += ",\n \"error\": {\"offset\": " + std::to_string(run.error->offset) +
           ", \"message\": " + JsonString(DryRunErrorText(*run.error)) + "}";
  }
  // Findings are copied in unchanged, so they must already be JSON.
  if (!findings.empty()) end += ",\n \"findings\": " + std::string(findings);
  write(end + "}\n");
}

std::string DryRunJson(const DryRun& run, std::string_view findings) {
  std::string json;
  WriteDryRunJson(
      run, [&](std::string_view piece) { json += piece; }, findings);
  return json;
}

}  // namespace kz
