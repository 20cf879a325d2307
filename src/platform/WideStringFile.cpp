/*
 * Reads and writes text files as lists of lines. Load passes the bytes through Decode and
 * SplitLines; Save goes through JoinLines and ToUtf16Le and leaves the writing to SafeFile::Write.
 * Reading accepts several encodings, but Save produces just one: little-endian UTF-16 with a byte
 * order mark and CR LF line ends. Load and Save do not escape anything, so items that contain line
 * breaks need EscapeLine before saving and UnescapeLine after loading.
 */
#include "WideStringFile.h"
#include <QFile>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>

namespace WideStringFile {
namespace {

QString FromUtf16(const QByteArray& bytes, qsizetype start, bool bigEndian)
{
    // An odd last byte is dropped by the integer division: 7 bytes with start 2 give 2 characters.
    const qsizetype n = (bytes.size() - start) / 2;
    QString s(n, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData()) + start;
    QChar* out = s.data();
    for (qsizetype i = 0; i < n; ++i, p += 2)
        out[i] = QChar(bigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p));
    return s;
}

bool StartsWith(const QByteArray& b, const char* mark, int len)
{
    return b.size() >= len && memcmp(b.constData(), mark, size_t(len)) == 0;
}

}

QString Decode(const QByteArray& bytes)
{
    if (StartsWith(bytes, "\xFF\xFE", 2))
        return FromUtf16(bytes, 2, false);
    if (StartsWith(bytes, "\xFE\xFF", 2))
        return FromUtf16(bytes, 2, true);
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    // Stateless: a sequence cut off at the end counts as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    // Latin-1 maps each byte to a character, so this fallback cannot fail: a lone byte E9 is an
    // error in UTF-8 and becomes U+00E9.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// CR, LF and CR LF each end one line, so "a\r\n\nb" gives "a", "" and "b". A break at the very end
// adds no empty line, and empty text gives an empty list.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// The last line gets a break too, so SplitLines returns the same list, even one ending in an empty
// line, provided no line contains CR or LF.
QString JoinLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

namespace {

// A private-use character of Unicode; as the first character it tells UnescapeLine that the line
// is escaped.
constexpr char16_t kLineEscapeMark = 0xE000;

}

QString EscapeLine(const QString& item, QStringView special)
{
    const auto isSpecial = [special](QChar c) {
        return c == u'\r' || c == u'\n' || special.contains(c);
    };
    // An item that itself begins with the mark is escaped as well, otherwise UnescapeLine would
    // strip its first character.
    const bool needed = (!item.isEmpty() && item.front().unicode() == kLineEscapeMark)
                        || std::any_of(item.begin(), item.end(), isSpecial);
    if (!needed)
        return item;
    QString out(1, QChar(kLineEscapeMark));
    for (QChar c : item) {
        // With ";" as special, "a;b" becomes the mark and "a%3Bb". The percent sign is coded too,
        // so it cannot be mistaken for an escape. UnescapeLine reads exactly two digits, so
        // special may hold only characters up to U+00FF.
        if (isSpecial(c) || c == u'%')
            out += QStringLiteral("%%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString UnescapeLine(const QString& line)
{
    if (line.isEmpty() || line.front().unicode() != kLineEscapeMark)
        return line;
    QString out;
    for (qsizetype i = 1; i < line.size(); ++i) {
        // A percent sign without two hex digits after it is kept as it stands.
        if (line.at(i) == u'%' && i + 2 < line.size()) {
            const int hi = HexValue(line.at(i + 1));
            const int lo = HexValue(line.at(i + 2));
            if (hi >= 0 && lo >= 0) {
                out += QChar(char16_t(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out += line.at(i);
    }
    return out;
}

QByteArray ToUtf16Le(const QString& text, bool withBom)
{
    QByteArray out;
    out.reserve(text.size() * 2 + 2);
    if (withBom)
        out.append("\xFF\xFE", 2);
    for (QChar c : text) {
        const ushort u = c.unicode();
        // Low byte first: U+20AC is written as AC 20. Characters beyond 16 bits are already two
        // units in a QString and go out as both.
        out.append(char(u & 0xFF));
        out.append(char(u >> 8));
    }
    return out;
}

QByteArray Encode(const QStringList& lines)
{
    return ToUtf16Le(JoinLines(lines), true);
}

bool Load(const QString& path, QStringList& lines, QString* error)
{
    QFile f(path);
    // When the file cannot be opened, lines keeps its previous content.
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    lines = SplitLines(Decode(f.readAll()));
    return true;
}

bool SaveBytes(const QString& path, const QByteArray& bytes, TFileDurability durability,
               QString* error)
{
    return SafeFile::Write(path, bytes, durability, error);
}

bool Save(const QString& path, const QStringList& lines, TFileDurability durability, QString* error)
{
    return SaveBytes(path, Encode(lines), durability, error);
}

}
