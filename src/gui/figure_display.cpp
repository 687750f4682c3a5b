#include "gui/figure_display.h"

#include <QMouseEvent>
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

// Turns a display's view as the mouse drags it: half a degree a pixel, the
// eye never past straight above or below.
class DragToTurn : public QObject {
 public:
  explicit DragToTurn(FigureDisplay& display) : QObject(&display.widget()), display_(display) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove)
      return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (event->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton)) {
      const QPoint moved = at - from_;
      const ViewAngles& angles = display_.angles();
      display_.SetAngles({angles.yaw - moved.x() * 0.5,
                          std::clamp(angles.pitch + moved.y() * 0.5, -90.0, 90.0)});
    }
    from_ = at;
    return false;
  }

 private:
  FigureDisplay& display_;
  QPoint from_;
};

}  // namespace

FigureDisplay* CreateFigureDisplay(double figureHeight) {
  FigureDisplay* display = HasOpenGl() ? static_cast<FigureDisplay*>(new FigureGlView(figureHeight))
                                       : new FigurePictureView(figureHeight);
  display->widget().installEventFilter(new DragToTurn(*display));
  return display;
}

}  // namespace kz
