#pragma once

#include <array>
#include <vector>

#include "figure/figure_mesh.h"
#include "figure/physical_check.h"

namespace kz {

// Which of the figure's solids the preview colours red, by FigurePart.
using RedSolids = std::array<bool, kFigurePartCount>;

// The solid a servo turns (index 0 to 19): the one its joint carries.
FigurePart SolidTurnedBy(int servo);

// The solids wrong at `seconds` into the run: both solids of a collision,
// and the solid a servo past its limit turns, while the finding lasts (from
// its first moment to its last, each moment a sixtieth of a second long).
// Balance and speed findings colour nothing: they are no one solid's.
RedSolids RedSolidsAt(const std::vector<PhysicalFinding>& findings, double seconds);

// The solids of a pose on its own, not at a moment of a run: those a servo
// past its limit in `data` turns. (Collisions are found over a run.)
RedSolids OutOfLimitSolids(const FigureData& data, const ServoAngles& angles);

// Colours the red solids of a figure's mesh, as FigureMesh made it: its
// solids first, twelve triangles each, in the order of FigurePart.
void PaintSolidsRed(std::vector<FigureTriangle>& mesh, const RedSolids& red);

}  // namespace kz
