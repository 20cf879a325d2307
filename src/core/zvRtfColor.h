#pragma once
// RTF built as text: escaping plain text, writing non-ASCII characters as RTF escapes,
// colour tables, and the small colour arithmetic that styles need.
#include <vector>
#include <QByteArray>
#include <QString>
#include "zvColor.h"

namespace GlobalUtils {
// Backslashes first, so the backslashes added before braces are not doubled.
QString EscapeRtfW(const QString& text);
QByteArray EscapeRtf(const QByteArray& text);
QByteArray UnescapeRtf(const QByteArray& text);

// Code units above 127 become "\uN?" (N unsigned, 0..65535); nothing else is escaped,
// so callers escape RTF specials first.
QByteArray WideToRtf(const QString& text);
// Bytes 0x80 and above become "\'hh" (lower-case hex).
QByteArray AnsiToRtfHex(const QByteArray& text);

// "{\colortbl \redR\greenG\blueB;...}" without the leading automatic entry, so \cfN
// refers to colors[N]; empty for no colours. System colours are resolved first.
QByteArray MakeRtfColorTable(const std::vector<TColor>& colors);

// The colour with its luminance (0..240, clamped) replaced; hue and saturation stay.
TColor SetColorLuminance(TColor color, int luminance);
// Perceived brightness (sRGB luma weights) below 150 of 255.
bool IsDarkColor(TColor color);
}

// "#RRGGBB" in upper-case hex; system colours are resolved to their current RGB value.
QByteArray ColorToHtml(TColor color);
