#pragma once

#include "figure/figure_mesh.h"

namespace kz {

// How bright a face turned this way is, seen through the view: a light
// from over the eye's shoulder, and an ambient part so that no face goes
// black. The OpenGL view's shader computes the same.
inline constexpr Vec3 kLightTowards{0.0, 0.45, 1.0};  // in the eye's frame, towards the light
inline constexpr double kAmbient = 0.35;

double Brightness(const Vec3& normalSeen);
Rgb Shaded(Rgb colour, double brightness);

// The picture's background.
inline constexpr Rgb kBackground{246, 247, 250};

}  // namespace kz
