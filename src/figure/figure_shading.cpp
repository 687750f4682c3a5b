/*
 * Shades flat faces: Brightness maps a normal in the eye's frame to a value from kAmbient up to 1,
 * and Shaded scales a colour by it, rounding each channel.
 */
#include "figure/figure_shading.h"

#include <algorithm>

namespace kz {

double Brightness(const Vec3& normalSeen) {
  // A face turned away from the light counts as 0 facing, so it gets kAmbient, 0.35.
  const double facing = std::max(0.0, normalSeen.Normalised().Dot(kLightTowards.Normalised()));
  return kAmbient + (1 - kAmbient) * facing;
}

Rgb Shaded(Rgb colour, double brightness) {
  const auto channel = [&](std::uint8_t c) {
    return static_cast<std::uint8_t>(std::clamp(c * brightness + 0.5, 0.0, 255.0));
  };
  return {channel(colour.r), channel(colour.g), channel(colour.b)};
}

}  // namespace kz
