#pragma once
// Colours that stay readable on a background: texts drawn in fixed colours (dark red
// verse numbers, navy headers, green links) are lightened on a dark background and
// darkened on a light one just enough to read, keeping their hue.
#include <QColor>

namespace ReadableColor {
// The WCAG contrast ratio of two colours (1 .. 21).
double ContrastRatio(const QColor& a, const QColor& b);
// The ink itself when it reaches the contrast on the background; otherwise the ink of
// the same hue and saturation, as little lighter or darker as reaches it (white or black
// at the end).
QColor On(const QColor& ink, const QColor& background, double minimum = 4.5);
}
