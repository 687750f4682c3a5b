/*
 * Draws the figure in software: it keeps its own copy of the mesh and renders the whole picture at
 * the widget's current size on every paint, then adds the overlay.
 */
#include "gui/figure_picture_view.h"

#include <QImage>
#include <QPainter>

#include "figure/figure_picture.h"

namespace kz {

FigurePictureView::FigurePictureView(double figureHeight, QWidget* parent)
    : QWidget(parent), figureHeight_(figureHeight), angles_(AnglesOf(FigureView::kTurned)) {
  setMinimumSize(160, 160);
}

void FigurePictureView::SetMesh(const std::vector<FigureTriangle>& mesh) {
  mesh_ = mesh;
  update();
}

void FigurePictureView::SetBalance(const std::optional<BalanceOverlay>& overlay) {
  balance_ = overlay;
  update();
}

void FigurePictureView::SetAngles(const ViewAngles& angles) {
  angles_ = angles;
  update();
}

void FigurePictureView::paintEvent(QPaintEvent*) {
  const RgbImage picture = RenderFigure(mesh_, angles_, width(), height(), figureHeight_);
  // When the renderer gives no pixels, neither the picture nor the overlay is drawn.
  if (picture.rgb.empty()) return;
  // Rows are width × 3 bytes of packed RGB; the QImage reads picture's buffer, which lives to the
  // end of this function.
  const QImage image(picture.rgb.data(), picture.width, picture.height, picture.width * 3,
                     QImage::Format_RGB888);
  QPainter painter(this);
  painter.drawImage(0, 0, image);
  if (balance_) PaintBalanceOverlay(painter, *balance_, angles_, size(), figureHeight_);
}

}  // namespace kz
