// The targets and texts the hyperlink and bookmarks dialogs write, checked without a
// window: the forms of a target, user formats that do not fit, bookmark names.
#include <gtest/gtest.h>
#include "TURLData.h"
#include "zvBookmarks.h"
#include "zvHyperlinkTargets.h"

using namespace HyperlinkTargets;

// Each case changes a field or two of one topic target and compares the whole byte string, so the
// order of the parts is checked along with their values.
TEST(HyperlinkTargets, TopicAndBibleTargets)
{
    // The second member 0 means no end verse, so this range is written as 43.3.16 alone, while one
    // with an end is written as 1.1.1-1.1.3.
    const TBCVR john{MakeBcv(43, 3, 16), 0};
    // Builds a fresh target for every case, so a change made in one row cannot leak into the next.
    const auto topic = [](auto change) {
        TTopicTarget t;
        t.Kind = "dct";
        t.Module = QStringLiteral("sermons");
        t.TopicId = 7;
        // The subject holds characters that have a meaning in a target: an unescaped # would start
        // the anchor, and & and = would split the query. Spaces are expected to stay as they are.
        t.Subject = QStringLiteral("Sermon #3 | a&b=c");
        change(t);
        return TopicTarget(t);
    };
    const struct {
        const char* name;
        QByteArray got;
        const char* want;
    } cases[] = {
        {"topic id by default", topic([](TTopicTarget&) {}), "zv://dct.sermons?tid=7"},
        {"popup mode 1 is the default and not written", topic([](TTopicTarget& t) { t.PopupMode = 1; }),
         "zv://dct.sermons?tid=7"},
        {"popup mode 0 is written", topic([](TTopicTarget& t) { t.PopupMode = 0; }),
         "zv://dct.sermons?tid=7&popup=0"},
        {"the subject escaped", topic([](TTopicTarget& t) { t.UseTopicId = false; }),
         "zv://dct.sermons?t=Sermon %233 %7C a%26b%3Dc"},
        {"a commentary topic by its range",
         topic([&](TTopicTarget& t) {
             // With Commentary set, t= carries the verse range and not the subject, although the
             // subject is still filled in.
             t.Kind = "cmt";
             t.UseTopicId = false;
             t.Commentary = true;
             t.Range = john;
         }),
         "zv://cmt.sermons?t=43.3.16"},
        {"the current module", topic([](TTopicTarget& t) {
             t.Kind.clear();
             t.Module = QStringLiteral("[self]");
         }),
         "zv://[self]?tid=7"},
        {"an anchor up to the next one", topic([](TTopicTarget& t) {
             // UntilNext adds a bare hyphen with no name after it: intro becomes #intro-.
             t.Anchor = QStringLiteral("intro");
             t.UntilNext = true;
         }),
         "zv://dct.sermons?tid=7#intro-"},
        {"an anchor range, names escaped", topic([](TTopicTarget& t) {
             // The hyphen separates the two ends of an anchor range, so one inside a name must be
             // written as %2D. Otherwise bkm-1 would read as a range from bkm to 1.
             t.Anchor = QStringLiteral("bkm-1");
             t.AnchorEnd = QStringLiteral("end");
         }),
         "zv://dct.sermons?tid=7#bkm%2D1-end"},
        {"the default Bible", BibleTarget({}, john), "zv://bible.*?id=43.3.16"},
        {"a named Bible", BibleTarget(QStringLiteral("kjv"), TBCVR{MakeBcv(1, 1, 1), MakeBcv(1, 1, 3)}),
         "zv://bible.kjv?id=1.1.1-1.1.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, QByteArray(c.want));
    }
    // The written subject reads back whole.
    const TURLData read(topic([](TTopicTarget& t) { t.UseTopicId = false; }).replace("dct.sermons", "*.x"));
    // In %233 only %23 is the escape and the last 3 is text, so it must read back as #3.
    EXPECT_EQ(read.GetSubject(), QStringLiteral("Sermon #3 | a&b=c"));
}

// A format gets two texts, NAV as place 0 and Faith as place 1. One that doesn't fit them gives
// the same text as the default format, never a partly filled one.
TEST(HyperlinkTargets, UserFormatsOfLinkTexts)
{
    const struct {
        const char* name;
        const char* format;
        const char* want;
    } cases[] = {
        {"the default", "%s: %s", "NAV: Faith"},
        {"places by number", "%1:s (%0:s)", "Faith (NAV)"},
        {"a percent sign", "%s %% %s", "NAV % Faith"},
        {"a third place falls back", "%s: %s %s", "NAV: Faith"},
        {"a number place given a text falls back", "%d: %s", "NAV: Faith"},
        {"printf's own forms fall back", "%n%p%x", "NAV: Faith"},
        {"a width falls back", "%-20s", "NAV: Faith"},
        {"no place at all stays as typed", "see", "see"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DefaultTopicText(QString::fromUtf8(c.format), QStringLiteral("NAV"), QStringLiteral("Faith")),
                  QString::fromUtf8(c.want));
    }
}

TEST(Bookmarks, NamesAndProposals)
{
    // A valid name starts with an ASCII letter and goes on with letters, digits or underscores.
    // The last row is a single letter outside ASCII.
    const struct {
        const char* name;
        bool valid;
    } names[] = {{"bkm1", true},  {"a", true},     {"A_b_9", true}, {"", false},
                 {"1abc", false}, {"a-b", false}, {"_a", false},  {"\xc5\xbc", false}};
    for (const auto& n : names)
        EXPECT_EQ(Bookmarks::IsValidBookmarkName(QString::fromUtf8(n.name)), n.valid) << n.name;

    // The lowest free number wins: bkm1 is taken, so the proposal is bkm2 and not bkm4.
    const QStringList taken{QStringLiteral("bkm1"), QStringLiteral("bkm3"), QStringLiteral("note")};
    const struct {
        const char* name;
        const char* pattern;
        const char* want;
    } proposals[] = {
        {"the gap between bkm1 and bkm3", "bkm%d", "bkm2"},
        {"a pattern of the user", "Note_%d", "Note_1"},
        {"a hostile pattern falls back to the default", "%s%s%n", "bkm2"},
        {"one name for every number, taken: gives up", "note", ""},
    };
    // The pattern note has no place for a number, so every try gives the same taken name. The
    // empty result shows that the search ends.
    for (const auto& p : proposals)
        EXPECT_EQ(Bookmarks::ProposeName(QString::fromUtf8(p.pattern), taken), QString::fromUtf8(p.want)) << p.name;

    // A subject takes one line of the tag, so a line break in it has to come back as a space.
    EXPECT_EQ(Bookmarks::GetBookmarkSubject(Bookmarks::MakeBookmarkTag(QStringLiteral("two\nlines"))),
              QStringLiteral("two lines"));
    EXPECT_EQ(Bookmarks::GetBookmarkSubject("x=1\r\nsubject=S\r\n"), QStringLiteral("S"));
}
