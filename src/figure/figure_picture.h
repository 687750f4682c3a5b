#pragma once

#include <vector>

#include "figure/figure_mesh.h"
#include "figure/figure_view.h"
#include "formats/png_image.h"

namespace kz {

// Draws the figure's triangles into a picture without a display: each
// triangle flat-shaded, nearer ones over farther ones. The window's OpenGL
// view draws the same triangles through the same projection.
RgbImage RenderFigure(const std::vector<FigureTriangle>& mesh, const ViewAngles& angles,
                      int width, int height, double figureHeight);

}  // namespace kz
