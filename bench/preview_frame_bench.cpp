// kzpreviewbench: the time the window's preview takes per frame while it
// plays a motion of 180 poses: the moment's servo angles, the figure's
// kinematics and triangles, and drawing them, as OpenGL (or, without it,
// the software renderer) does on this display. Not a test: it prints figures.
//   kzpreviewbench [FRAMES]   (under a display, e.g. xvfb-run)
#include <QApplication>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_pose.h"
#include "figure/figure_data.h"
#include "gui/figure_display.h"
#include "gui/preview_pane.h"
#include "robot/motion_timeline.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int frames = argc > 1 ? std::max(10, std::stoi(argv[1])) : 600;

  kz::Motion motion;
  for (int i = 0; i < 180; ++i) motion.poses.push_back(BenchPose(i));
  const kz::ServoTimeline timeline = kz::MotionTimeline(motion, kz::ProgramOptions{});

  // The pane as the window first shows it on a 1366x768 screen.
  kz::PreviewPane pane(kz::StandardFigure());
  pane.resize(440, 660);
  pane.show();
  if (!QTest::qWaitForWindowExposed(&pane)) return 1;
  pane.SetMotion(timeline, kz::StandardValues{});
  QWidget& view = pane.figure().widget();
  auto* gl = qobject_cast<QOpenGLWidget*>(&view);
  // A frame is done once it is on the window: OpenGL's frame swapped, or
  // the software picture painted.
  const auto draw = [&] {
    if (!gl) {
      view.repaint();
      return;
    }
    QSignalSpy swapped(gl, &QOpenGLWidget::frameSwapped);
    gl->update();
    swapped.wait(1000);
  };
  std::string renderer = "software renderer";
  if (gl) {
    gl->makeCurrent();
    renderer = reinterpret_cast<const char*>(
        QOpenGLContext::currentContext()->functions()->glGetString(GL_RENDERER));
  }

  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    QElapsedTimer clock;
    clock.start();
    pane.Seek(static_cast<double>(timeline.end()) * i / frames);
    draw();
    ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (const double m : ms) sum += m;
  std::printf("preview frame, %dx%d figure, %s\n", view.width(), view.height(), renderer.c_str());
  std::printf("  %d frames: mean %.2f ms, median %.2f ms, 95%% %.2f ms, worst %.2f ms\n", frames,
              sum / frames, ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
  std::printf("  target: under 8 ms a frame (60 frames a second leave 16.7 ms)\n");
  return 0;
}
