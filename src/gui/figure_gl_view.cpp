/*
 * Draws the preview's figure with OpenGL. SetMesh flattens the triangles into one float array, and
 * the angle and balance setters store their value; each of the three then asks for a repaint.
 * initializeGL compiles the shaders once a context exists. paintGL sends the projection, turn and
 * light as uniforms, draws every corner in one call, then paints the balance overlay with a
 * QPainter over the finished picture.
 */
#include "gui/figure_gl_view.h"

#include <QPainter>
#include <array>

#include "figure/figure_shading.h"

namespace kz {
namespace {

// Three floats of position, three of normal and three of colour; this is both the stride between
// corners and the divisor that counts them.
constexpr int kFloatsPerCorner = 9;

// The shading of figure/figure_shading: flat colour, an ambient part and a
// light from over the eye's shoulder.
constexpr const char* kVertexShader = R"(
#version 120
attribute vec3 position;
attribute vec3 normal;
attribute vec3 colour;
uniform mat4 projection;
uniform mat3 turn;
uniform vec3 light;
uniform float ambient;
varying vec3 shade;
void main() {
  float facing = max(0.0, dot(normalize(turn * normal), light));
  shade = colour * (ambient + (1.0 - ambient) * facing);
  gl_Position = projection * vec4(position, 1.0);
}
)";

// The shade the vertex shader worked out is interpolated across the triangle and drawn opaque.
constexpr const char* kFragmentShader = R"(
#version 120
varying vec3 shade;
void main() { gl_FragColor = vec4(shade, 1.0); }
)";

// Our matrices are row-major; OpenGL reads column-major.
template <std::size_t N>
std::array<float, N * N> ColumnMajor(const std::array<double, N * N>& rows) {
  // Transposes: for N = 2, rows {a, b, c, d} become {a, c, b, d}, since rows[0*2+1] = b lands at
  // columns[1*2+0].
  std::array<float, N * N> columns{};
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = 0; j < N; ++j) columns[j * N + i] = static_cast<float>(rows[i * N + j]);
  return columns;
}

// Scales a byte colour channel into 0..1: 255 gives 1.0, 0 gives 0.0.
float Channel(std::uint8_t value) { return static_cast<float>(value) / 255.0F; }

}  // namespace

FigureGlView::FigureGlView(double figureHeight, QWidget* parent)
    : QOpenGLWidget(parent), figureHeight_(figureHeight), angles_(AnglesOf(FigureView::kTurned)) {
  setMinimumSize(160, 160);
}

// Without a context the widget was never initialised, so there are no shaders to remove.
FigureGlView::~FigureGlView() {
  // The program's shaders go while their context is current.
  if (!context()) return;
  makeCurrent();
  program_.removeAllShaders();
  doneCurrent();
}

// Each corner carries its triangle's normal, so a face shades evenly. One triangle gives 3 × 9 =
// 27 floats, which is why the reserve multiplies by both.
void FigureGlView::SetMesh(const std::vector<FigureTriangle>& mesh) {
  vertices_.clear();
  vertices_.reserve(mesh.size() * 3 * kFloatsPerCorner);
  for (const FigureTriangle& triangle : mesh) {
    for (const Vec3& corner : triangle.corners) {
      for (const double v : {corner.x, corner.y, corner.z, triangle.normal.x, triangle.normal.y,
                             triangle.normal.z})
        vertices_.push_back(static_cast<float>(v));
      vertices_.push_back(Channel(triangle.colour.r));
      vertices_.push_back(Channel(triangle.colour.g));
      vertices_.push_back(Channel(triangle.colour.b));
    }
  }
  // Only schedules a repaint; paintGL reads vertices_ later.
  update();
}

void FigureGlView::SetBalance(const std::optional<BalanceOverlay>& overlay) {
  balance_ = overlay;
  update();
}

void FigureGlView::SetAngles(const ViewAngles& angles) {
  angles_ = angles;
  update();
}

// The && stops at the first shader that fails to compile or the link that fails, leaving ready_
// false, so paintGL then only clears.
void FigureGlView::initializeGL() {
  initializeOpenGLFunctions();
  ready_ = program_.addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) &&
           program_.addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) &&
           program_.link();
}

void FigureGlView::paintGL() {
  glClearColor(Channel(kBackground.r), Channel(kBackground.g), Channel(kBackground.b), 1.0F);
  // Our depth grows towards the eye: the farthest is 0, the nearer wins.
  glClearDepthf(0.0F);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The clear comes first, so an empty mesh or a failed program still shows the background.
  if (!ready_ || vertices_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  // GREATER pairs with the clear depth of 0: a fragment is kept only when it is nearer than what
  // is there.
  glDepthFunc(GL_GREATER);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);

  program_.bind();
  // The GL viewport is in device pixels, so the projection is built at the scaled size; the
  // overlay below uses size(), the widget's own pixels.
  const qreal scale = devicePixelRatioF();
  const auto projection = ColumnMajor<4>(FigureProjection(
      angles_, static_cast<int>(width() * scale), static_cast<int>(height() * scale), figureHeight_).m);
  const auto turn = ColumnMajor<3>(ViewRotation(angles_).m);
  glUniformMatrix4fv(program_.uniformLocation("projection"), 1, GL_FALSE, projection.data());
  glUniformMatrix3fv(program_.uniformLocation("turn"), 1, GL_FALSE, turn.data());
  const Vec3 light = kLightTowards.Normalised();
  program_.setUniformValue("light", static_cast<float>(light.x), static_cast<float>(light.y),
                           static_cast<float>(light.z));
  program_.setUniformValue("ambient", static_cast<float>(kAmbient));

  const int stride = kFloatsPerCorner * static_cast<int>(sizeof(float));
  const char* names[] = {"position", "normal", "colour"};
  for (int i = 0; i < 3; ++i) {
    const int location = program_.attributeLocation(names[i]);
    program_.enableAttributeArray(location);
    // The offset 3 * i places position at float 0, normal at 3 and colour at 6 of each corner.
    program_.setAttributeArray(location, GL_FLOAT, vertices_.data() + 3 * i, 3, stride);
  }
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerCorner));
  // Disabled again so the arrays are not left active when QPainter takes over below.
  for (const char* name : names) program_.disableAttributeArray(name);
  program_.release();
  if (!balance_) return;
  // Over the figure, in the widget's own pixels, with the painter's state.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  QPainter painter(this);
  PaintBalanceOverlay(painter, *balance_, angles_, size(), figureHeight_);
}

}  // namespace kz
