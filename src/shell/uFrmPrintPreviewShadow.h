#pragma once
// The print preview's pages lie on the skin's colour with a shadow of our own: a band of
// PageShadowPixels screen pixels right of and below each page, in the background colour
// darkened, in place of the preview widget's black fade. Each page item of the preview's
// scene gets a child item that paints the band over the widget's own shadow.
#include <QColor>

class QGraphicsScene;

namespace PrintPreviewLook {

inline constexpr int PageShadowPixels = 3;

// Gives every page of the scene its shadow (once; the preview makes new pages whenever
// it draws them again) and paints all of them in these colours.
void ApplyPageShadows(QGraphicsScene* scene, const QColor& background, const QColor& shadow);

}  // namespace PrintPreviewLook
