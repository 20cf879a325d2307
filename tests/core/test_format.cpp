/*
 * Checks text formatting when the format string comes from data rather than from the program.
 * SafeFormat is all or nothing: it returns true with the filled text, or false with an empty
 * result. FormatText then shows the refused format as it stands, while FormatTextOr and
 * SafeFormatOr fill the caller's fallback instead. FillNumberAndName is looser: it needs one
 * number place and one name place, fills the first of each and leaves later places as typed.
 */
#include <gtest/gtest.h>

#include "zvSafeFormat.h"

namespace {

// Each case: what a language file, layout or module might hold, the values the program
// passes, and what the user must see ("" with ok false: the format was refused).
struct FormatCase {
    const char* name;
    const char* format;
    TFormatArgs args;
    bool ok;
    const char* result;
};

// An index also moves the counter for plain places: in "%1:s %s %0:s" with a, b, c, index 1 gives
// b, the plain place continues at 2 and gives c, and index 0 gives a. Filled-in values are not
// scanned again, so "%s" inside a value stays text.
const FormatCase kCases[] = {
    {"text value", "Search [%s]", {"Genesis"}, true, "Search [Genesis]"},
    {"number value", "Bible Search view [%d]", {3}, true, "Bible Search view [3]"},
    {"number given as digits", "%d hits", {"42"}, true, "42 hits"},
    {"negative number", "%d", {-7}, true, "-7"},
    {"number as text place", "(%s)", {12}, true, "(12)"},
    {"values in order", "%d. %s", {4, "Numbers"}, true, "4. Numbers"},
    {"indexed values", "%1:s then %0:s", {"a", "b"}, true, "b then a"},
    {"index moves the next plain place", "%1:s %s %0:s", {"a", "b", "c"}, true, "b c a"},
    {"indexed number", "%0:d%%", {50}, true, "50%"},
    {"percent signs", "100%% of %s", {"x"}, true, "100% of x"},
    {"capital S", "%S!", {"v"}, true, "v!"},
    {"no places", "plain", {}, true, "plain"},
    {"empty", "", {"unused"}, true, ""},
    {"a value holding a percent is not a format", "%s", {"%s %d %n"}, true, "%s %d %n"},
    {"non-ASCII text around places", "Écrit: «%s»", {"Ἐν ἀρχῇ"}, true, "Écrit: «Ἐν ἀρχῇ»"},
    {"stray percent", "50% done %s", {"x"}, false, ""},
    {"percent at the end", "%s %", {"x"}, false, ""},
    {"too few values", "%s and %s", {"one"}, false, ""},
    {"no values at all", "%d", {}, false, ""},
    {"index beyond the values", "%2:s", {"a", "b"}, false, ""},
    {"index without colon", "%1s", {"a", "b"}, false, ""},
    {"huge index", "%99999999999:s", {"a"}, false, ""},
    {"text for a number", "%d", {"twelve"}, false, ""},
    {"width", "%-10s", {"a"}, false, ""},
    {"precision", "%.2d", {1}, false, ""},
    {"printf write place", "%n%s", {"a"}, false, ""},
    {"printf hex", "%x", {255}, false, ""},
    {"printf pointer", "%p", {"a"}, false, ""},
};

TEST(SafeFormat, FillsOnlyTheFourFormsAndRefusesEverythingElse)
{
    for (const FormatCase& c : kCases) {
        // The old content shows that a refusal clears the output as well as returning false.
        QString out = QStringLiteral("stale");
        EXPECT_EQ(SafeFormat(QString::fromUtf8(c.format), c.args, out), c.ok) << c.name;
        EXPECT_EQ(out, QString::fromUtf8(c.result)) << c.name;
    }
}

TEST(SafeFormat, RefusedFormatsShowTheTextOrTheCallersFallback)
{
    // A translation the values do not fit is still shown, as it stands.
    EXPECT_EQ(FormatText(QStringLiteral("50% of %s"), {"x"}), QStringLiteral("50% of %s"));
    EXPECT_EQ(FormatText(QStringLiteral("[%d]"), {3}), QStringLiteral("[3]"));
    // "%x" makes the first format unusable, so the same values go into the second.
    EXPECT_EQ(FormatTextOr(QStringLiteral("%x %s"), QStringLiteral("%d. %s"), {1, "Genesis"}),
              QStringLiteral("1. Genesis"));
}

TEST(SafeFormat, ByteFormatsTakeOneTextValue)
{
    // With a single value only index 0 exists: "%0:s" may be repeated, but a second plain "%s"
    // would ask for index 1 and is refused.
    struct Case {
        const char* name;
        const char* format;
        bool ok;
        const char* result;
    } const cases[] = {
        {"value", "\\super  %s", true, "\\super  v"},
        {"value twice by index", "%0:s=%0:s", true, "v=v"},
        {"second value", "%s %s", false, ""},
        {"number place", "%d", false, ""},
        {"index beyond", "%1:s", false, ""},
    };
    for (const Case& c : cases) {
        QByteArray out = "stale";
        EXPECT_EQ(SafeFormat(QByteArray(c.format), QByteArray("v"), out), c.ok) << c.name;
        EXPECT_EQ(out, QByteArray(c.result)) << c.name;
    }
    QByteArray kept = "head:";
    // The "%s" could be filled before the stray percent is met, yet nothing may be appended: a
    // partial "head:v" would be wrong.
    EXPECT_FALSE(AppendSafeFormat(kept, "%s%", "v"));
    EXPECT_EQ(kept, "head:");
    EXPECT_EQ(SafeFormatOr("%x", "[%s]", "v"), "[v]");
}

TEST(SafeFormat, NumberingTextFillsOnlyTheFirstNumberAndName)
{
    // A place with a width is ordinary text here, so in "%5d %s %d" the 4 goes to the later "%d".
    // "%%" becomes one percent sign, and a lone one at the end stays.
    struct Case {
        const char* name;
        const char* format;
        bool ok;
        const char* result;
    } const cases[] = {
        {"number first", "%d. %s", true, "4. Numbers"},
        {"name first", "%s (%d)", true, "Numbers (4)"},
        {"percent sign", "%d%% %s", true, "4% Numbers"},
        {"further places stay as typed", "%d %s%s%n", true, "4 Numbers%s%n"},
        {"hostile text without a number", "%s%s%n", false, ""},
        {"only the number", "%d.", false, ""},
        {"percent at the end", "%s %d %", true, "Numbers 4 %"},
        {"width is no place", "%5d %s %d", true, "%5d Numbers 4"},
    };
    for (const Case& c : cases) {
        QString out = QStringLiteral("stale");
        EXPECT_EQ(FillNumberAndName(QString::fromUtf8(c.format), 4, QStringLiteral("Numbers"), out), c.ok) << c.name;
        EXPECT_EQ(out, QString::fromUtf8(c.result)) << c.name;
    }
}

} // namespace
