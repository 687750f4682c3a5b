#pragma once

#include <QWidget>

#include "gui/figure_display.h"

namespace kz {

// The figure drawn by the software renderer the command line uses, for
// platforms without OpenGL.
class FigurePictureView : public QWidget, public FigureDisplay {
 public:
  explicit FigurePictureView(double figureHeight, QWidget* parent = nullptr);

  void SetMesh(const std::vector<FigureTriangle>& mesh) override;
  void SetBalance(const std::optional<BalanceOverlay>& overlay) override;
  void SetAngles(const ViewAngles& angles) override;
  const ViewAngles& angles() const override { return angles_; }
  QWidget& widget() override { return *this; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double figureHeight_;
  ViewAngles angles_;
  std::vector<FigureTriangle> mesh_;
  std::optional<BalanceOverlay> balance_;
};

}  // namespace kz
