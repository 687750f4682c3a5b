/*
 * Turns a physical-check finding into one line in the language in use. The line gives the time or
 * time range, the pose when one is named, and what is wrong. Solid names from the check are
 * translated through kSolidNames.
 */
#include "dialogs/finding_text.h"

#include <array>
#include <cstdio>

#include "ui/local_text.h"

namespace kz {
namespace {

// The solids by FigurePart, in the words of the window.
constexpr std::array<LocalText, kFigurePartCount> kSolidNames = {{
    {"腰", "pelvis"},
    {"胴", "torso"},
    {"頭", "head"},
    {"右もも", "right thigh"},
    {"右すね", "right shin"},
    {"右足", "right foot"},
    {"左もも", "left thigh"},
    {"左すね", "left shin"},
    {"左足", "left foot"},
    {"右上腕", "right upper arm"},
    {"右前腕", "right forearm"},
    {"左上腕", "left upper arm"},
    {"左前腕", "left forearm"},
}};

// A solid named as the check names it; the name itself when none is.
std::string SolidName(const std::string& name) {
  // The check's name is matched against FigurePartName for each part, so kSolidNames must follow
  // FigurePart order.
  for (std::size_t part = 0; part < kFigurePartCount; ++part)
    if (FigurePartName(static_cast<FigurePart>(part)) == name) return Localized(kSolidNames[part]);
  return name;
}

// The caller must match the format to the values given; snprintf cuts text past 255 characters.
std::string Printed(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string WhatIsWrong(const PhysicalFinding& finding) {
  switch (finding.kind) {
    case FindingKind::kBalance:
      return Printed(
          Localized({"転倒: 支持多角形の外 %.0f mm", "balance: %.0f mm outside the feet"}),
          finding.marginMm);
    case FindingKind::kCollision:
      return Printed(Localized({"衝突: %s と %s", "collision: %s with %s"}),
                     SolidName(finding.solidA).c_str(), SolidName(finding.solidB).c_str());
    case FindingKind::kLimit:
      return Printed(Localized({"可動範囲外: ID%d", "limit: ID%d past its range"}),
                     finding.servoId);
    case FindingKind::kSpeed:
      return Printed(Localized({"速度超過: ID%d", "speed: ID%d faster than it turns"}),
                     finding.servoId);
  }
  // A kind outside the cases gives an empty description.
  return std::string();
}

}  // namespace

std::string FindingLine(const PhysicalFinding& finding) {
  // A range is shown only when end is after start: 1.5 and 2 give "1.50-2.00 s", while equal times
  // give "1.50 s".
  std::string line =
      finding.end > finding.start
          ? Printed(Localized({"%.2f～%.2f 秒", "%.2f-%.2f s"}), finding.start, finding.end)
          : Printed(Localized({"%.2f 秒", "%.2f s"}), finding.start);
  // The pose name is added only when the finding has one.
  if (!finding.pose.empty()) line += "  " + finding.pose;
  return line + "  " + WhatIsWrong(finding);
}

}  // namespace kz
