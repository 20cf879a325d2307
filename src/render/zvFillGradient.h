#pragma once
// Two-colour gradients for panel backgrounds (welcome page, tips, search pane, study
// tools). Styles: 0 vertical bands left to right, 1 nested rectangles, 2 nested
// rounded rectangles, 3 nested ellipses, 4 a colour wheel of 360 pie slices (drawn at
// the canvas origin, whatever the rectangle's position), 5 horizontal bands top to
// bottom. Another style, or a rectangle too small for any step, paints nothing.
// Colours that name no colour raise ERangeError ("Range check error").
#include <cstdint>
#include <QRect>
#include "RvColor.h"

class QPainter;

void FillGradient(QPainter& canvas, RvColor start, RvColor end, uint8_t style, const QRect& rect);

