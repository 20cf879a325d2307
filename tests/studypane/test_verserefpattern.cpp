/*
 * Runs the regular expression from BuildVerseRefPattern over short texts and checks which part it
 * takes as the reference, then checks that NormalizeRefText replaces look-alike characters without
 * changing the length. Both tests are tables of named cases. The helper Vref compiles the pattern
 * for a context book and a Greek flag and returns the captured group, so a row holds only input
 * and expected text. Greek, CJK and typographic characters are given by number through
 * ZvTest::Units.
 */
#include <gtest/gtest.h>
#include <QRegularExpression>
#include "TestEnv.h"
#include "zvVerseRefPattern.h"

namespace {

// The "vref" group the pattern finds in the text, or "<none>".
QString Vref(const QString& text, int contextBook, bool greek)
{
    // Without the Unicode properties option the shorthand character classes of QRegularExpression
    // match ASCII only, which matters for the Greek and CJK rows.
    const QRegularExpression re(BuildVerseRefPattern(contextBook, greek), QRegularExpression::UseUnicodePropertiesOption);
    EXPECT_TRUE(re.isValid()) << re.errorString().toStdString();
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(QStringLiteral("vref")) : QStringLiteral("<none>");
}

} // namespace

TEST(VerseRefPattern, FindsTheReferenceThatEndsTheText)
{
    const auto& U = ZvTest::Units;
    struct Case {
        const char* name;
        QString text;
        int contextBook;
        bool greek;
        QString vref;
    } cases[] = {
        {"book and verse", "Read John 3:16", 0, false, "John 3:16"},
        {"book number prefix", "see 1 John 2:1-3", 0, false, "1 John 2:1-3"},
        {"roman prefix and abbreviation with a stop", "II Kgs. 2:11", 0, false, "II Kgs. 2:11"},
        {"list of verses and chapters", "Rom 8:28, 31; 9:1", 0, false, "Rom 8:28, 31; 9:1"},
        {"verse parts a and b", "Mk 1:2a", 0, false, "Mk 1:2a"},
        {"text after the number: nothing ends the text", "John 3:16 says", 0, false, "<none>"},
        {"any word is taken: the parser decides", "page 3", 0, false, "page 3"},
        {"a bare number without a word", "3:16", 0, false, "<none>"},
        {"with a context book the word may go", "3:16", 43, false, "3:16"},
        {"not after a letter: the word starts at most 20 letters back", "abcdefghijklmnopqrstuvwxyz 3", 0, false, "<none>"},
        {"Greek numeral prefix only for Greek", U({0x3B1, ' ', 0x39A, 0x3BF, 0x3C1, ' ', '1', ':', '1'}), 0, true,
         U({0x3B1, ' ', 0x39A, 0x3BF, 0x3C1, ' ', '1', ':', '1'})},
        {"Greek prefix left out without the flag", U({0x3B1, ' ', 0x39A, 0x3BF, 0x3C1, ' ', '1', ':', '1'}), 0, false,
         U({0x39A, 0x3BF, 0x3C1, ' ', '1', ':', '1'})},
        {"CJK book name", U({0x7D04, 0x7FF0, 0x798F, 0x97F3, ' ', '3', ':', '1', '6'}), 0, false,
         U({0x7D04, 0x7FF0, 0x798F, 0x97F3, ' ', '3', ':', '1', '6'})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vref(c.text, c.contextBook, c.greek).toStdString(), c.vref.toStdString()) << c.name;
}

TEST(VerseRefPattern, NormalizesLookAlikesOneForOne)
{
    const auto& U = ZvTest::Units;
    struct Case {
        const char* name;
        QString text;
        QString normalized;
    } cases[] = {
        {"full-width colon", U({'J', 'n', ' ', '3', 0xFF1A, '1', '6'}), "Jn 3:16"},
        {"en dash, em dash and soft hyphen", U({'1', 0x2013, '2', 0x2014, '3', 0xAD}), "1-2-3-"},
        {"no-break space", U({'J', 'n', 0xA0, '3'}), "Jn 3"},
        {"quotes, tonos and <", U({0x2018, 0x2019, 0x384, '<'}), "''''"},
        {"other text unchanged", "John 3:16", "John 3:16"},
    };
    for (const Case& c : cases) {
        const QString out = NormalizeRefText(c.text);
        EXPECT_EQ(out, c.normalized) << c.name;
        // Equal length lets a position found in the normalized text be used in the original: the
        // six characters of the dash row give the six of "1-2-3-".
        EXPECT_EQ(out.size(), c.text.size()) << c.name;
    }
}
