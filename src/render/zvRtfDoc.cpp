/*
 * Builds complete RTF documents around converted markup. WrapRtf puts the font table, the color
 * table and a base size before the body, balances the body's braces so that its own closing braces
 * fit, and turns the assembled UTF-8 text into RTF as the last step. HeadingToRtf converts a
 * heading's tags, sets it as a paragraph inside a link field and hands it to WrapRtf.
 */
#include "zvRtfDoc.h"

#include "TParsingHelper.h"
#include "zvFilters.h"
#include "zvFiltersInternal.h"
#include "zvRtfColor.h"

namespace {

// Font names end at ";" in the font table, and braces or backslashes would break it.
QByteArray FontNameToRtf(const QByteArray& name)
{
    QByteArray clean = name;
    clean.replace(';', QByteArray());
    return AnsiToRtfText(MarkupRtf::RtfText(clean));
}

QByteArray FontEntry(int number, int charset, const QByteArray& name)
{
    return "{\\f" + QByteArray::number(number) + "\\fcharset" + QByteArray::number(charset) + ' '
           + FontNameToRtf(name) + ";}";
}

} // namespace

QByteArray AnsiToRtfText(const QByteArray& text)
{
    return GlobalUtils::WideToRtf(QString::fromLocal8Bit(text));
}

QByteArray BalanceRtfGroups(const QByteArray& body)
{
    QByteArray out;
    out.reserve(body.size() + 8);
    int depth = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        // A backslash is copied together with the byte after it, so an escaped brace never reaches
        // the counting below. For example, "a}b{c" becomes "ab{c}", while "\}" stays as it is.
        if (c == '\\') {
            // A lone backslash at the very end would escape the closing brace after it.
            if (i + 1 < body.size()) {
                out += c;
                out += body[++i];
            }
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (depth == 0)
                continue;
            --depth;
        }
        out += c;
    }
    out.append(depth, '}');
    return out;
}

QByteArray TParsingHelper::WrapRtf(const QByteArray& body, int size) const
{
    const QByteArray others = Options.OthersFontName.isEmpty() ? BaseFontName : Options.OthersFontName;
    const QByteArray noteFont = Options.NbeFontStandard ? others : BaseFontName;
    QByteArray fonts = "{\\fonttbl" + FontEntry(0, 0, BaseFontName) + FontEntry(1, 0, others)
                       + FontEntry(2, 161, Options.GreekFontName) + FontEntry(3, 177, Options.HebrewFontName)
                       + FontEntry(4, 0, noteFont) + FontEntry(5, 0, Options.FontName);
    // Numbers 0 to 5 are taken by the fixed fonts above, so FontNames[i] is font 6 + i; font
    // references in the body depend on this order.
    for (qsizetype i = 0; i < FontNames.size(); ++i)
        fonts += FontEntry(6 + int(i), 0, FontNames[i]);
    fonts += '}';
    // RTF counts font sizes in half points, hence the doubling: size 10 is written as "\fs20". The
    // two closing braces end the size group and the document.
    const QByteArray document = "{\\rtf1\\ansi\\ansicpg0\\deff0\\deflang0" + fonts
                                + GlobalUtils::MakeRtfColorTable(ColorTable) + "{\\fs" + QByteArray::number(2 * size)
                                + "\\cf0 " + BalanceRtfGroups(body) + "}}";
    return GlobalUtils::WideToRtf(QString::fromUtf8(document));
}

QByteArray TParsingHelper::HeadingToRtf(const QString& heading, int level, bool rightToLeft)
{
    // Headings come straight from module tables: escaped here like verse text, so that
    // their braces and backslashes stay text.
    const QByteArray converted =
        Filters::ProcessTags(GlobalUtils::EscapeRtf(heading.toUtf8()), this, ConvertTag);
    // Levels 1 and 2 are 12 points, only the first bold, and level 3 is 11 points; other levels
    // write no size of their own.
    const char* size = level == 1 ? "\\b\\fs24" : level == 2 ? "\\fs24" : level == 3 ? "\\fs22" : "";
    const QByteArray paragraph = QByteArray(rightToLeft ? "\\qr\\rtlpar" : "\\ql") + size;
    const QByteArray body = "\\sb" + QByteArray::number(level == 1 ? 120 : 40)
                            + MarkupRtf::LinkField(MarkupRtf::NoLinkTarget,
                                                   " " + paragraph + "\\cf7 "
                                                       + GlobalUtils::WideToRtf(QString::fromUtf8(converted)) + " ");
    return WrapRtf(body, 10);
}
