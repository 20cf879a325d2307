/*
 * Styles and style sheet settings are written as "key=value;" fields and read back from them.
 * Writing goes through Put, which escapes each value; reading goes through Split, which undoes
 * that, and then through typed getters that fall back to a default. The short keys tie each writer
 * to its reader, so a key has to be changed in both. Readers accept missing, unknown and malformed
 * fields and limit many numbers to a range.
 */
#include "RvRtfNative.h"
#include <QList>
#include <QHash>

namespace {
using Fields = QHash<QByteArray, QByteArray>;

// Cutting at ';' before unescaping is what lets a value contain one, since it is still %3B at that
// point. Pieces without '=' or with nothing before it are skipped, and of two equal keys the later
// one wins.
Fields Split(QByteArrayView text)
{
    Fields f;
    for (const QByteArray& part : QByteArray(text.data(), text.size()).split(';')) {
        const qsizetype eq = part.indexOf('=');
        if (eq <= 0)
            continue;
        f.insert(part.left(eq).trimmed(), RvRtfNative::Unescape(part.mid(eq + 1)));
    }
    return f;
}

// Text that isn't a number gives the default, while a number that is too large is clamped:
// 5000000000 becomes 2147483647.
int Int(const Fields& f, const char* key, int def)
{
    const auto it = f.constFind(QByteArray(key));
    if (it == f.cend())
        return def;
    bool ok = false;
    const qlonglong v = it->toLongLong(&ok);
    if (!ok)
        return def;
    return int(std::clamp<qlonglong>(v, INT32_MIN, INT32_MAX));
}

// Unlike Int, a value beyond 32 bits gives the default, as a clamped colour would be an unrelated
// one.
RvColor Color(const Fields& f, const char* key, RvColor def)
{
    const auto it = f.constFind(QByteArray(key));
    if (it == f.cend())
        return def;
    bool ok = false;
    const qulonglong v = it->toULongLong(&ok);
    return ok && v <= 0xFFFFFFFFull ? RvColor(v) : def;
}

// A key that is present with an empty value gives an empty string, not the default.
QString Str(const Fields& f, const char* key, const QString& def)
{
    const auto it = f.constFind(QByteArray(key));
    return it == f.cend() ? def : QString::fromUtf8(*it);
}

// max is the highest enumerator accepted; a number outside 0 to max gives the default. An
// enumerator added after it needs the callers' limit raised, or it is read back as the default.
template <typename E>
E Enum(const Fields& f, const char* key, E def, int max)
{
    const int v = Int(f, key, int(def));
    return v >= 0 && v <= max ? E(v) : def;
}

void Put(QByteArray& out, const char* key, const QByteArray& value)
{
    out += key;
    out += '=';
    out += RvRtfNative::Escape(value);
    out += ';';
}
void Put(QByteArray& out, const char* key, long long v) { Put(out, key, QByteArray::number(v)); }
void Put(QByteArray& out, const char* key, const QString& v) { Put(out, key, v.toUtf8()); }
}

// Keeps a value from ending its field or the RTF group around it, since ';', '=', braces and
// backslashes are all turned into hex. '%' is escaped as well, so that Unescape restores the exact
// bytes. A ';' is 0x3B and becomes "%3B".
QByteArray RvRtfNative::Escape(const QByteArray& raw)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(raw.size());
    for (char ch : raw) {
        // char may be signed, and a negative value would give a negative index into hex below.
        const uchar c = uchar(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == ' ') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

QByteArray RvRtfNative::Unescape(QByteArrayView text)
{
    return QByteArray::fromPercentEncoding(QByteArray(text.data(), text.size()));
}

// Every field is written, even one at its default, so the text doesn't depend on the defaults used
// when reading.
QByteArray RvRtfNative::TextStyleToText(const RvTextStyle& s)
{
    QByteArray o;
    Put(o, "name", s.name);
    Put(o, "std", s.standard);
    Put(o, "font", s.fontName);
    Put(o, "size", s.sizeHalfPt);
    Put(o, "cs", s.charset);
    Put(o, "b", s.bold);
    Put(o, "i", s.italic);
    Put(o, "st", s.strike);
    Put(o, "ul", int(s.underline));
    Put(o, "ulc", s.underlineColor);
    Put(o, "c", s.color);
    Put(o, "bg", s.backColor);
    Put(o, "va", int(s.vAlign));
    Put(o, "vs", s.vShiftPercent);
    Put(o, "sp", s.charSpacing);
    Put(o, "j", s.jump);
    Put(o, "hc", s.hoverColor);
    Put(o, "hbg", s.hoverBackColor);
    Put(o, "hu", s.hoverUnderline);
    Put(o, "bidi", int(s.bidi));
    Put(o, "u", s.unicode);
    Put(o, "prot", s.protection);
    Put(o, "next", s.nextStyleNo);
    return o;
}

// Starts from a default style, so text that lacks some keys still gives a complete one. Numbers
// outside the limits are pulled in: a size of 0 becomes 1 half-point.
RvTextStyle RvRtfNative::TextStyleFromText(QByteArrayView text)
{
    const Fields f = Split(text);
    RvTextStyle s;
    s.name = Str(f, "name", s.name);
    s.standard = Int(f, "std", s.standard) != 0;
    s.fontName = Str(f, "font", s.fontName);
    s.sizeHalfPt = std::clamp(Int(f, "size", s.sizeHalfPt), 1, 3276);
    s.charset = Int(f, "cs", s.charset);
    s.bold = Int(f, "b", 0) != 0;
    s.italic = Int(f, "i", 0) != 0;
    s.strike = Int(f, "st", 0) != 0;
    s.underline = Enum(f, "ul", RvUnderline::None, int(RvUnderline::Wavy));
    s.underlineColor = Color(f, "ulc", s.underlineColor);
    s.color = Color(f, "c", s.color);
    s.backColor = Color(f, "bg", s.backColor);
    s.vAlign = Enum(f, "va", RvVAlign::Normal, int(RvVAlign::Sub));
    s.vShiftPercent = std::clamp(Int(f, "vs", 0), -1000, 1000);
    s.charSpacing = std::clamp(Int(f, "sp", 0), -1000, 1000);
    s.jump = Int(f, "j", 0) != 0;
    s.hoverColor = Color(f, "hc", s.hoverColor);
    s.hoverBackColor = Color(f, "hbg", s.hoverBackColor);
    s.hoverUnderline = Int(f, "hu", 0) != 0;
    s.bidi = Enum(f, "bidi", RvBiDi::Default, int(RvBiDi::RightToLeft));
    s.unicode = Int(f, "u", 1) != 0;
    // Keeps the low 16 bits instead of clamping, so 65537 is read as 1.
    s.protection = uint16_t(Int(f, "prot", 0) & 0xFFFF);
    s.nextStyleNo = Int(f, "next", -1);
    return s;
}

QByteArray RvRtfNative::ParaStyleToText(const RvParaStyle& s)
{
    QByteArray o;
    Put(o, "name", s.name);
    Put(o, "std", s.standard);
    Put(o, "al", int(s.alignment));
    Put(o, "fi", s.firstIndent);
    Put(o, "li", s.leftIndent);
    Put(o, "ri", s.rightIndent);
    Put(o, "sb", s.spaceBefore);
    Put(o, "sa", s.spaceAfter);
    Put(o, "lst", int(s.lineSpacingType));
    Put(o, "ls", s.lineSpacing);
    Put(o, "bidi", int(s.bidi));
    Put(o, "nw", s.noWrap);
    Put(o, "ro", s.readOnly);
    Put(o, "bs", int(s.border.style));
    Put(o, "bw", s.border.width);
    Put(o, "bc", s.border.color);
    Put(o, "bp", s.border.padding);
    // One bit for each side: left 1, top 2, right 4, bottom 8. Left and right alone give 5.
    Put(o, "bsides", int(s.border.left) | int(s.border.top) << 1 | int(s.border.right) << 2
                         | int(s.border.bottom) << 3);
    Put(o, "bg", s.backColor);
    // The list is one value, so its ':' and ',' are escaped by Put as well: a tab at 96 with
    // alignment 1 is "96:1," here and "96%3A1%2C" in the field.
    QByteArray tabs;
    for (const RvTab& t : s.tabs)
        tabs += QByteArray::number(t.position) + ':' + QByteArray::number(int(t.align)) + ',';
    Put(o, "tabs", tabs);
    return o;
}

RvParaStyle RvRtfNative::ParaStyleFromText(QByteArrayView text)
{
    const Fields f = Split(text);
    RvParaStyle s;
    s.name = Str(f, "name", s.name);
    s.standard = Int(f, "std", s.standard) != 0;
    s.alignment = Enum(f, "al", RvAlign::Left, int(RvAlign::Justify));
    // Lengths may be negative, and both directions share one limit.
    auto len = [&](const char* k) { return std::clamp(Int(f, k, 0), -100000, 100000); };
    s.firstIndent = len("fi");
    s.leftIndent = len("li");
    s.rightIndent = len("ri");
    s.spaceBefore = len("sb");
    s.spaceAfter = len("sa");
    s.lineSpacingType = Enum(f, "lst", RvLineSpacing::Percent, int(RvLineSpacing::Exactly));
    s.lineSpacing = std::clamp(Int(f, "ls", 100), -100000, 100000);
    s.bidi = Enum(f, "bidi", RvBiDi::Default, int(RvBiDi::RightToLeft));
    s.noWrap = Int(f, "nw", 0) != 0;
    s.readOnly = Int(f, "ro", 0) != 0;
    s.border.style = Enum(f, "bs", RvBorderStyle::None, int(RvBorderStyle::Dashed));
    s.border.width = std::clamp(Int(f, "bw", 1), 0, 1000);
    s.border.color = Color(f, "bc", s.border.color);
    s.border.padding = std::clamp(Int(f, "bp", 0), 0, 1000);
    // 15 has all four bits set, so without the key the border has every side.
    const int sides = Int(f, "bsides", 15);
    s.border.left = sides & 1;
    s.border.top = sides & 2;
    s.border.right = sides & 4;
    s.border.bottom = sides & 8;
    s.backColor = Color(f, "bg", s.backColor);
    const auto tabs = f.value("tabs");
    // The comma after the last tab leaves an empty piece, which has no colon and is skipped. At
    // most 64 tabs are kept. A position that isn't a number becomes 0, and an alignment out of
    // range becomes Left.
    for (const QByteArray& t : tabs.split(',')) {
        const qsizetype colon = t.indexOf(':');
        if (colon <= 0 || s.tabs.size() >= 64)
            continue;
        const int align = t.mid(colon + 1).toInt();
        s.tabs.push_back({std::clamp(t.left(colon).toInt(), 0, 100000),
                          align >= 0 && align <= int(RvAlign::Center) ? RvAlign(align) : RvAlign::Left});
    }
    return s;
}

QByteArray RvRtfNative::SheetToText(const RvStyleSheet& s)
{
    QByteArray o;
    Put(o, "hover", s.HoverColor);
    Put(o, "sel", s.SelectionColor);
    Put(o, "seltext", s.SelectionTextColor);
    Put(o, "cp", s.DefCodePage);
    return o;
}

// Changes a sheet that already exists: each value serves as its own default, so a missing or
// unreadable key leaves it as it was.
void RvRtfNative::SheetFromText(QByteArrayView text, RvStyleSheet& s)
{
    const Fields f = Split(text);
    s.HoverColor = Color(f, "hover", s.HoverColor);
    s.SelectionColor = Color(f, "sel", s.SelectionColor);
    s.SelectionTextColor = Color(f, "seltext", s.SelectionTextColor);
    s.DefCodePage = Int(f, "cp", s.DefCodePage);
}
