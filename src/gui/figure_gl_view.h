#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <vector>

#include "gui/figure_display.h"

namespace kz {

// The figure drawn with OpenGL: the same triangles, projection and shading
// as the pictures the command line renders.
class FigureGlView : public QOpenGLWidget, public FigureDisplay, protected QOpenGLFunctions {
 public:
  explicit FigureGlView(double figureHeight, QWidget* parent = nullptr);
  ~FigureGlView() override;

  void SetMesh(const std::vector<FigureTriangle>& mesh) override;
  void SetBalance(const std::optional<BalanceOverlay>& overlay) override;
  void SetAngles(const ViewAngles& angles) override;
  const ViewAngles& angles() const override { return angles_; }
  QWidget& widget() override { return *this; }

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  double figureHeight_;
  ViewAngles angles_;
  // Position, normal and colour of each corner, as the shader takes them.
  std::vector<float> vertices_;
  QOpenGLShaderProgram program_;
  bool ready_ = false;
  std::optional<BalanceOverlay> balance_;
};

}  // namespace kz
