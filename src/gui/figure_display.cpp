#include "gui/figure_display.h"

#include <QOpenGLContext>
#include <algorithm>

#include "gui/figure_gl_view.h"
#include "gui/figure_picture_view.h"

namespace kz {
namespace {

// The offscreen platform, a remote display without GLX and the like have no
// OpenGL; a QOpenGLWidget there would take the window down with it.
bool HasOpenGl() {
  QOpenGLContext probe;
  return probe.create();
}

}  // namespace

FigureDisplay* CreateFigureDisplay(double figureHeight) {
  if (HasOpenGl()) return new FigureGlView(figureHeight);
  return new FigurePictureView(figureHeight);
}

ViewAngles DraggedBy(const ViewAngles& angles, const QPoint& moved) {
  return {angles.yaw - moved.x() * 0.5, std::clamp(angles.pitch + moved.y() * 0.5, -90.0, 90.0)};
}

}  // namespace kz
