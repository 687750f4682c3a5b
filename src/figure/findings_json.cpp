/*
 * Writes physical findings as text: FindingsJson gives a JSON array with one object per finding,
 * and FindingLine gives one readable line. Kind, times, pose and detail always appear. Each kind
 * adds its own field. Strings go through JsonUtf8String, and numbers are written to a fixed number
 * of decimals.
 */
#include "figure/findings_json.h"

#include <cstdio>

#include "formats/json_string.h"

namespace kz {
namespace {

std::string Fixed(double value, int decimals) {
  char text[48];
  // The %.*f format takes its number of decimals from the argument, so 24.345 at 1 decimal gives
  // "24.3".
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string FindingsJson(const std::vector<PhysicalFinding>& findings) {
  std::string json = "[";
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const PhysicalFinding& f = findings[i];
    // Every entry but the first starts on its own line after a comma.
    json += i ? ",\n  " : "";
    json += "{\"kind\": " + JsonUtf8String(FindingKindName(f.kind)) +
            ", \"start\": " + Fixed(f.start, 3) + ", \"end\": " + Fixed(f.end, 3) +
            ", \"pose\": " + JsonUtf8String(f.pose) + ", \"detail\": " + JsonUtf8String(f.detail);
    // The field added depends on the kind: the margin for balance, the two solids for a collision,
    // and the servo for limit and speed.
    switch (f.kind) {
      case FindingKind::kBalance:
        json += ", \"margin_mm\": " + Fixed(f.marginMm, 1);
        break;
      case FindingKind::kCollision:
        json +=
            ", \"solids\": [" + JsonUtf8String(f.solidA) + ", " + JsonUtf8String(f.solidB) + "]";
        break;
      case FindingKind::kLimit:
      case FindingKind::kSpeed:
        json += ", \"servo\": " + std::to_string(f.servoId);
        break;
    }
    json += "}";
  }
  return json + "]";
}

std::string FindingLine(const PhysicalFinding& finding) {
  // Times are written to two decimals here, where the JSON uses three.
  std::string line = std::string(FindingKindName(finding.kind)) + " " + Fixed(finding.start, 2) +
                     "-" + Fixed(finding.end, 2) + " s";
  // The " in" part is left out when the pose is empty.
  if (!finding.pose.empty()) line += " in " + finding.pose;
  return line + ": " + finding.detail;
}

}  // namespace kz
