// A user's figure file on any bytes. A file that is read gives a figure
// whose every size and offset is finite and every axis a unit axis, which
// then poses, turns into triangles and draws into a small picture without
// fault, the way the preview would use it.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "figure/figure_data.h"
#include "figure/figure_mesh.h"
#include "figure/figure_picture.h"
#include "figure/kinematics.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto figure = kz::ParseFigureData(input);
  if (!figure) return 0;
  for (const kz::Vec3& axis : figure->axes) KZ_FUZZ_CHECK(std::abs(axis.Length() - 1) < 1e-12);
  kz::ServoAngles angles{};
  for (std::size_t k = 0; k < angles.size(); ++k) angles[k] = 300.0 * static_cast<double>(k % 5) - 600;
  const kz::FigurePose pose = kz::PoseFigure(*figure, angles);
  for (const kz::Vec3& joint : pose.joints)
    KZ_FUZZ_CHECK(std::isfinite(joint.x) && std::isfinite(joint.y) && std::isfinite(joint.z));
  const auto picture = kz::RenderFigure(kz::FigureMesh(pose, kz::LedWords{}),
                                        kz::AnglesOf(kz::FigureView::kTurned), 48, 32,
                                        kz::StandingHeight(*figure));
  KZ_FUZZ_CHECK(picture.rgb.size() == 48u * 32u * 3u);
  return 0;
}
