#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPoint>
#include <vector>

#include "figure/figure_mesh.h"
#include "figure/figure_view.h"

namespace kz {

// The figure drawn with OpenGL: the same triangles, projection and shading
// as the pictures the command line renders. Dragging with the mouse turns
// the view about the figure.
class FigureGlView : public QOpenGLWidget, protected QOpenGLFunctions {
 public:
  FigureGlView(double figureHeight, QWidget* parent = nullptr);
  ~FigureGlView() override;

  void SetMesh(const std::vector<FigureTriangle>& mesh);
  void SetAngles(const ViewAngles& angles);
  const ViewAngles& angles() const { return angles_; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  double figureHeight_;
  ViewAngles angles_;
  // Position, normal and colour of each corner, as the shader takes them.
  std::vector<float> vertices_;
  QOpenGLShaderProgram program_;
  bool ready_ = false;
  QPoint dragFrom_;
};

}  // namespace kz
