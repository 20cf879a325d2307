/*
 * Builds the regular expression that finds a verse reference at the end of a text, and replaces
 * look-alike characters one for one, so an offset in the cleaned text is the same offset in the
 * original.
 */
#include "zvVerseRefPattern.h"

namespace VerseRefs {

QString BuildVerseRefPattern(int contextBook, bool greek)
{
    // Greek texts number their books with letter numerals (α' Κορινθίους).
    const QString bookNumber = greek ? QStringLiteral("(i|ii|iii|I|II|III|1|2|3|4|5|\u03B1|\u03B2|\u03B3|\u0391|\u0392|\u0393)?")
                                     : QStringLiteral("(i|ii|iii|I|II|III|1|2|3|4|5)?");
    const QString bookOptional = contextBook > 0 ? QStringLiteral("?") : QString();
    // In "see 1 John 3:16" the attempt at "see" takes "1 " as the number part and fails at "J";
    // the lookbehind bars a start inside "see", so the match begins at the blank and vref is "1
    // John 3:16".
    return QStringLiteral("[\\ ]*(?<!\\pL)(?P<vref>") + bookNumber
           + QStringLiteral("[\\pZ\\ '\\.]{0,1}[\\pZ\\ ]{0,1}"
                            "([\\pL\\pM]{1,20}|[\\x{4E00}-\\x{9fc3}]{1,10}|[\\x{AC00}-\\x{d7a3}]{1,10})")
           + bookOptional + QStringLiteral("\\.?\\pZ{0,5}(\\d{1}[\\d\\pZ\\,\\-\\;\\:\\.\\/abcf]*)$)");
}

QString NormalizeRefText(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        switch (c.unicode()) {
        case 0x0384:  // Greek tonos
        case u'<':
        case 0x2018:
        case 0x2019:
            c = u'\'';
            break;
        case 0x00AD:  // soft hyphen
        case 0x2013:
        case 0x2014:
            c = u'-';
            break;
        case 0x00A0:
            c = u' ';
            break;
        case 0xFF1A:
            c = u':';
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace VerseRefs
