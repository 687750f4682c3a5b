#include "gui/red_solids.h"

#include <cmath>

namespace kz {
namespace {

constexpr Rgb kRed{220, 40, 40};
constexpr std::size_t kTrianglesPerSolid = 12;  // a box: six faces of two

// Each servo's solid, by servo index, as the kinematics chains them: the
// hips' two servos turn the thigh, the ankles' two the foot, the neck's
// three the head, the shoulders' two the upper arm.
constexpr std::array<FigurePart, kServoCount> kSolidOfServo = {
    FigurePart::kRightThigh,    FigurePart::kRightThigh,   FigurePart::kRightShin,
    FigurePart::kRightFoot,     FigurePart::kRightFoot,    FigurePart::kLeftThigh,
    FigurePart::kLeftThigh,     FigurePart::kLeftShin,     FigurePart::kLeftFoot,
    FigurePart::kLeftFoot,      FigurePart::kTorso,        FigurePart::kHead,
    FigurePart::kHead,          FigurePart::kHead,         FigurePart::kRightUpperArm,
    FigurePart::kRightUpperArm, FigurePart::kRightForearm, FigurePart::kLeftUpperArm,
    FigurePart::kLeftUpperArm,  FigurePart::kLeftForearm,
};

void MarkNamed(RedSolids& red, const std::string& name) {
  for (std::size_t part = 0; part < kFigurePartCount; ++part)
    if (FigurePartName(static_cast<FigurePart>(part)) == name) red[part] = true;
}

}  // namespace

FigurePart SolidTurnedBy(int servo) { return kSolidOfServo[static_cast<std::size_t>(servo)]; }

RedSolids RedSolidsAt(const std::vector<PhysicalFinding>& findings, double seconds) {
  RedSolids red{};
  // Compared in whole moments: a finding of one moment lasts that moment.
  const auto moment = static_cast<long long>(std::floor(seconds * kCheckMomentsPerSecond + 1e-9));
  for (const PhysicalFinding& finding : findings) {
    if (moment < std::llround(finding.start * kCheckMomentsPerSecond) ||
        moment > std::llround(finding.end * kCheckMomentsPerSecond))
      continue;
    if (finding.kind == FindingKind::kCollision) {
      MarkNamed(red, finding.solidA);
      MarkNamed(red, finding.solidB);
    } else if (finding.kind == FindingKind::kLimit && finding.servoId >= 2 &&
               finding.servoId < 2 + kServoCount) {
      red[static_cast<std::size_t>(SolidTurnedBy(finding.servoId - 2))] = true;
    }
  }
  return red;
}

RedSolids OutOfLimitSolids(const FigureData& data, const ServoAngles& angles) {
  RedSolids red{};
  for (std::size_t k = 0; k < angles.size(); ++k) {
    const double degrees = angles[k] / 10.0;
    if (degrees < data.limits[k].min || degrees > data.limits[k].max)
      red[static_cast<std::size_t>(SolidTurnedBy(static_cast<int>(k)))] = true;
  }
  return red;
}

void PaintSolidsRed(std::vector<FigureTriangle>& mesh, const RedSolids& red) {
  for (std::size_t part = 0; part < kFigurePartCount; ++part) {
    if (!red[part]) continue;
    for (std::size_t i = part * kTrianglesPerSolid;
         i < (part + 1) * kTrianglesPerSolid && i < mesh.size(); ++i)
      mesh[i].colour = kRed;
  }
}

}  // namespace kz
