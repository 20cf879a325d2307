// Verse rules and tag rules read from property lines, and the markup filters the
// volume uses while it writes highlights and collects its letters.
#include <gtest/gtest.h>

#include "TVolumeRules.h"
#include "zvMarkupFilters.h"

TEST(VolumeRules, CommaTextItems)
{
    // Inside quotes commas and blanks are kept, and a doubled quote stands for one. A trailing
    // comma adds an empty item, an unclosed quote runs to the end, and empty text gives no items,
    // not one empty one.
    struct Case {
        const char* text;
        QByteArrayList items;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"  a b , c", {"a", "b", "c"}},  // an unquoted blank ends an item
        {"\"x, y\",\"say \"\"hi\"\"\"", {"x, y", "say \"hi\""}},
        {"a,", {"a", ""}},
        {"\"open", {"open"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommaText(c.text), c.items) << c.text;
}

TEST(VolumeRules, RuleLinesInOrderWithOptions)
{
    TParseRules tags, verses;
    // Rules keep the order of the lines, not of their suffixes, so "b" comes before "a". The
    // property name may be in any case. A tag rule needs three items, so "only,two" is dropped. A
    // verse rule needs two, and a third holds options separated by blanks.
    ParseRuleLines({"tag.rule.1=WT,\"<a>\",\"<b>\"", "Tag.Rule.x=only,two",
                    "verse.rule.b=\"(\\d+)\",\"[$1]\",\"toggle=strong onsearch=1\"", "verse.rule.a=x", "verse=a,b",
                    "verse.rule.c=y,z", "about=a,b,c", "=a,b"},
                   tags, verses);
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(tags[0].Tag, "WT");
    EXPECT_EQ(tags[0].Pattern, "<a>");
    EXPECT_EQ(tags[0].Replacement, "<b>");
    // "verse" is a beginning of "verse.rule" and counts; a one-item rule does not.
    ASSERT_EQ(verses.size(), 3u);
    EXPECT_EQ(verses[0].Pattern, "(\\d+)");
    EXPECT_EQ(verses[0].Replacement, "[$1]");
    EXPECT_EQ(verses[0].Toggle, "strong");
    EXPECT_EQ(verses[0].OnSearch, 1);
    EXPECT_EQ(verses[1].Pattern, "a");
    EXPECT_EQ(verses[2].Pattern, "y");
    EXPECT_EQ(verses[2].OnSearch, 0);
}

TEST(MarkupFilters, PlainTextDropsTagsAndBlocksAndMarksBreaks)
{
    // Each position is the index in the plain text just after the blank put in for a break: "And
    // God said" has 12 letters, the blank sits at 12, so 13 is noted. A block that is never closed
    // swallows the rest of the text, and a closing tag on its own simply disappears.
    struct Case {
        const char* text;
        const char* plain;
        std::vector<int> positions;
    } cases[] = {
        {"And God said<CL>Let there be light<RF>note<Rf>.", "And God said Let there be light.", {13}},
        {"word <CM> next", "word  next", {}},  // the blanks around it stay; none is added
        {"end.<TS>Title<Ts>Start", "end. Start", {5}},
        {"<TS>Title<Ts>Text", " Text", {1}},
        {"a<WH7225>b>c", "abc", {}},
        {"x<NB>hidden", "x", {}},
        {"x<Rf>y", "xy", {}},
    };
    for (const Case& c : cases) {
        QByteArray t = c.text;
        std::vector<int> pos;
        Filters::ToPlainText(t, &pos);
        EXPECT_EQ(t, c.plain) << c.text;
        EXPECT_EQ(pos, c.positions) << c.text;
    }
}

TEST(MarkupFilters, HtmlTestAndHideRestoreRoundTrip)
{
    EXPECT_TRUE(Filters::HasHtmlTags("<p>text"));
    // Tag names are compared without regard to case, while Bible tags such as WG2316 do not count
    // as HTML.
    EXPECT_TRUE(Filters::HasHtmlTags("<DIV class=x>"));
    EXPECT_FALSE(Filters::HasHtmlTags("<WG2316> and <CM>"));
    EXPECT_FALSE(Filters::HasHtmlTags(""));

    const QByteArray text = "<TS2>Head<Ts2>In the<RF q=a>a <i>note</i><Rf> beginning<NB>x<Nb>.";
    QByteArray t = text;
    QByteArrayList hidden;
    Filters::HideTitlesAndNotes(t, hidden);
    EXPECT_EQ(t.size(), text.size());
    // Hiding keeps the length, so byte offsets found in the masked text also fit the original. The
    // inner > and < become ~, which makes opening tag, content and closing tag look like one
    // single tag. "Head" turns into four dots.
    EXPECT_EQ(t, "<TS2~....~Ts2>In the<RF q=a~.............~Rf> beginning<NB~.~Nb>.");
    EXPECT_EQ(hidden, (QByteArrayList{"Head", "a <i>note</i>", "x"}));
    // The pieces are put back in the order in which they were hidden, so the list must be passed
    // on unchanged.
    Filters::RestoreTitlesAndNotes(t, hidden);
    EXPECT_EQ(t, text);
}

