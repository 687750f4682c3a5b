#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "figure/figure_mesh.h"
#include "figure/figure_view.h"
#include "gui/balance_overlay.h"

namespace kz {

// Where the preview draws its figure: OpenGL where the platform has it, else
// the same picture drawn in software.
class FigureDisplay {
 public:
  virtual ~FigureDisplay() = default;
  virtual void SetMesh(const std::vector<FigureTriangle>& mesh) = 0;
  // Drawn over the figure; none while it is not wanted.
  virtual void SetBalance(const std::optional<BalanceOverlay>& overlay) = 0;
  virtual void SetAngles(const ViewAngles& angles) = 0;
  virtual const ViewAngles& angles() const = 0;
  virtual QWidget& widget() = 0;
};

// The display for this platform, its figure `figureHeight` tall, turned
// about the figure by dragging it with the mouse; its widget belongs to
// whoever it is added to.
FigureDisplay* CreateFigureDisplay(double figureHeight);

}  // namespace kz
