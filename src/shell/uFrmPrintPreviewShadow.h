#pragma once
// The print preview's pages lie on the skin's colour with a shadow of our own: a band of
// PageShadowPixels screen pixels right of and below each page, in the background colour
// darkened, in place of the preview widget's black fade. It is painted over the preview's
// view after the view painted its pages (the scene must hold the widget's pages only).
#include <QColor>

class QGraphicsView;
class QPainter;

namespace PrintPreviewLook {

inline constexpr int PageShadowPixels = 3;

// Paints, over the view's viewport, the background around each page (covering the
// widget's own shadow) and the band.
void PaintPageShadows(const QGraphicsView& view, QPainter& painter, const QColor& background,
                      const QColor& shadow);

}  // namespace PrintPreviewLook
