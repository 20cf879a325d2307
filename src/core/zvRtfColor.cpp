/*
 * Turns text and colours into RTF or HTML source and judges or changes the brightness of colours,
 * without any shared state. Text takes two steps: backslashes and braces are escaped first, then
 * non-ASCII characters are encoded, because the other order would double the backslashes that the
 * encoders add. The colour functions pass each colour through ColorToRGB before they use it.
 */
#include "zvRtfColor.h"

namespace GlobalUtils {

QString EscapeRtfW(const QString& text)
{
    QString s = text;
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u'{', QStringLiteral("\\{"));
    s.replace(u'}', QStringLiteral("\\}"));
    return s;
}

QByteArray EscapeRtf(const QByteArray& text)
{
    QByteArray s = text;
    s.replace('\\', "\\\\");
    s.replace('{', "\\{");
    s.replace('}', "\\}");
    return s;
}

// Undoes EscapeRtf. A backslash followed by a brace was escaped to three backslashes and the
// brace; the first replace leaves two of them, the brace replace one.
QByteArray UnescapeRtf(const QByteArray& text)
{
    QByteArray s = text;
    s.replace("\\\\", "\\");
    s.replace("\\{", "{");
    s.replace("\\}", "}");
    return s;
}

QByteArray WideToRtf(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u > 127) {
            out += "\\u";
            out += QByteArray::number(unsigned(u));
            out += '?';
        } else {
            out += char(u);
        }
    }
    return out;
}

QByteArray AnsiToRtfHex(const QByteArray& text)
{
    static const char kHex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, 0xE9 would be negative, miss the test below and give a wrong table
        // index.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray MakeRtfColorTable(const std::vector<TColor>& colors)
{
    if (colors.empty())
        return {};
    QByteArray out = "{\\colortbl ";
    for (const TColor c : colors) {
        const TColor rgb = ColorToRGB(c);
        out += "\\red" + QByteArray::number(GetRValue(rgb)) + "\\green" +
               QByteArray::number(GetGValue(rgb)) + "\\blue" + QByteArray::number(GetBValue(rgb)) + ';';
    }
    out += '}';
    return out;
}

TColor SetColorLuminance(TColor color, int luminance)
{
    const THls hls = ColorRGBToHLS(ColorToRGB(color));
    return ColorHLSToRGB(hls.Hue, luminance, hls.Saturation);
}

bool IsDarkColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    // The weights add up to 1, so luma runs from 0 to 255: pure green gives about 182 and is not
    // dark, pure red about 54 and is.
    const double luma = 0.212671 * GetRValue(rgb) + 0.71516 * GetGValue(rgb) + 0.072169 * GetBValue(rgb);
    return luma < 150;
}

}

QByteArray ColorToHtml(TColor color)
{
    // Padding keeps two digits for each channel: 255, 10, 0 gives "#FF0A00".
    const TColor rgb = ColorToRGB(color);
    return QByteArray("#") + QByteArray::number(GetRValue(rgb), 16).rightJustified(2, '0').toUpper() +
           QByteArray::number(GetGValue(rgb), 16).rightJustified(2, '0').toUpper() +
           QByteArray::number(GetBValue(rgb), 16).rightJustified(2, '0').toUpper();
}
