// Roman and Greek numerals and digit helpers of the reference readers.
#include <QRegularExpression>
#include "zvEncoding.h"
#include "zvFoldings.h"
#include "zvRefParser.h"
#include "zvRefParserInternal.h"

namespace Utils {

int RomanDigitValue(char16_t c)
{
    switch (c) {
    case u'I': case u'i': return 1;
    case u'V': case u'v': return 5;
    case u'X': case u'x': return 10;
    case u'L': case u'l': return 50;
    case u'C': case u'c': return 100;
    case u'D': case u'd': return 500;
    case u'M': case u'm': return 1000;
    default: return 0;
    }
}

// Being smaller than the digit to its right is allowed for I, X and C alone, so "VX" gives 0 in
// RomanToInt, not 5.
bool IsNonSubtractiveRoman(char16_t c)
{
    switch (c) {
    case u'D': case u'd': case u'L': case u'l': case u'V': case u'v': return true;
    default: return false;
    }
}

// Read from the right: a digit smaller than the larger value to its right is subtracted,
// but only I, X, C may be, and only from at most ten times their value (IX yes, IC no).
int RomanToInt(const QString& text)
{
    if (text.isEmpty() || text.size() > 255)
        return 0;
    int result = 0;
    int right = RomanDigitValue(text.back().unicode());
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const char16_t c = text.at(i).unicode();
        const int value = RomanDigitValue(c);
        if (value == 0)
            return 0;
        if (value >= right) {
            result += value;
            right = value;
        } else {
            if (IsNonSubtractiveRoman(c) || right > 10 * value)
                return 0;
            // right keeps its value after a subtraction, so "XIX" runs 10, 9, 19, and several
            // small digits may come off one larger: "IIX" gives 8.
            result -= value;
        }
    }
    return result;
}

int RomanToInt(const QByteArray& text)
{
    return RomanToInt(QString::fromLatin1(text));
}

// Hundreds "ρ"; tens "ι".."π" and ninety; units "α".."θ" with six as "σ", "ς", "στ", "ςτ".
int GreekNumeralToInt(const QString& text)
{
    // A lone "ρ" first goes to group 1, but then group 2 finds nothing to match, so the engine
    // backs up and the letter lands in group 3. Group 4 is a unit alone, groups 6 and 7 are a ten
    // and its optional unit.
    static const QRegularExpression re(
        QStringLiteral(u"^(ρ?)((ρ)|(στ|ςτ|[α-θςσ])|(([ι-π¥¬])(στ|ςτ|[α-θςσ])?))'?$"));
    // A letter's position plus one is its digit, so the order in both strings matters: "ρκγ'"
    // gives 100, then 10 * (1 + 1), then 2 + 1, together 123.
    static const QString tens = QStringLiteral(u"ικλμνξοπ¥");
    static const QString units = QStringLiteral(u"αβγδεσζηθ");
    const QRegularExpressionMatch m = re.match(Foldings::Fold(text));
    if (!m.hasMatch())
        return 0;
    int value = 0;
    if (!m.captured(1).isEmpty())
        value += 100;
    if (m.hasCaptured(3))
        value += 100;
    if (m.hasCaptured(6)) {
        const QString t = m.captured(6) == u"¬" ? QStringLiteral(u"¥") : m.captured(6);
        value += 10 * int(tens.indexOf(t) + 1);
    }
    QString unit = m.hasCaptured(4) ? m.captured(4) : m.captured(7);
    if (!unit.isEmpty()) {
        // All spellings of six become "σ", the one that units holds; otherwise indexOf would
        // return -1 and the unit would add 0.
        if (unit.size() == 2 || unit == u"ς")
            unit = QStringLiteral(u"σ");
        value += int(units.indexOf(unit) + 1);
    }
    return value;
}

int GreekNumeralToInt(const QByteArray& text, uint16_t codePage)
{
    return GreekNumeralToInt(GlobalUtils::AnsiToWide(text, codePage));
}

// One plain letter, final sigma included, is enough. Accented letters such as U+03AC lie outside
// both ranges, and 0x03A2 is an unassigned gap among the capitals.
bool HasGreekLetters(const QString& text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if ((c >= 0x03B1 && c <= 0x03C9) || (c >= 0x0391 && c <= 0x03A9 && c != 0x03A2))
            return true;
    }
    return false;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

QByteArray DigitsOnly(const QByteArray& text)
{
    QByteArray r;
    for (const char c : text)
        if (IsDigit(c))
            r += c;
    return r;
}

QString DigitsOnly(const QString& text)
{
    QString r;
    // The range test must come before the cast: U+0131 cut down to a char is 0x31 and would pass
    // as the digit "1".
    for (const QChar c : text)
        if (c.unicode() < 128 && IsDigit(char(c.unicode())))
            r += c;
    return r;
}

QByteArray RemoveDigits(const QByteArray& text)
{
    QByteArray r;
    for (const char c : text)
        if (!IsDigit(c))
            r += c;
    return r;
}

// Keeps exactly what DigitsOnly drops, so digits of other scripts stay in the text.
QString RemoveDigits(const QString& text)
{
    QString r;
    for (const QChar c : text)
        if (!(c.unicode() < 128 && IsDigit(char(c.unicode()))))
            r += c;
    return r;
}

} // namespace Utils
