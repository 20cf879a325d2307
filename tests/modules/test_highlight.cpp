/*
 * Checks how highlight markup is put into HTML and how the list of highlight runs is edited. Text
 * is first split into visible text and a list of tags; run and tag positions count visible text
 * only, with the end of a run exclusive. InsertMarkup writes a given list of runs into a text,
 * while SetRange first changes the list for one kind of highlight and then writes the new text
 * into its result argument. Damaged runs or starts must raise ERangeError in both.
 */
#include <gtest/gtest.h>

#include "zvErrors.h"
#include "zvHighlightMarkup.h"

namespace {

// The constructor takes the value first, the helper takes it last so that it can be left out. The
// default is one space, which Spans prints after the colon; that is why expected texts such as
// "0..2: " end in a blank.
std::shared_ptr<TTagData> MakeRun(uint8_t kind, int start, int end, const QByteArray& value = " ")
{
    return std::make_shared<TTagData>(value, start, end, kind);
}

// Runs of one kind as "start..end" texts, in list order.
std::vector<std::string> Spans(const TTagDataList& runs, uint8_t kind)
{
    std::vector<std::string> out;
    for (const auto& r : runs)
        if (r->Kind == kind)
            out.push_back(std::to_string(r->StartPos) + ".." + std::to_string(r->EndPos) + ":" + r->Tag.toStdString());
    return out;
}

} // namespace

TEST(HighlightMarkup, SplitAndJoinKeepTheText)
{
    struct Case {
        const char* text;
        const char* visible;
        int tags;
    } cases[] = {
        {"ab<x>cde", "abcde", 1},
        {"a<b<i>c", "a<bc", 1},       // the first "<" never closed: plain text
        {"a>b<TS>t<Ts>", "a>bt", 2},  // ">" outside a tag is visible
        {"ab<unfinished", "ab<unfinished", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        TTagList tags;
        const QByteArray visible = HtmlFmt::SplitTags(c.text, tags);
        EXPECT_EQ(visible, c.visible) << c.text;
        EXPECT_EQ(int(tags.size()), c.tags) << c.text;
        // This text is checked only for its split; the others must also come back byte for byte
        // when joined.
        if (QByteArray(c.text) != "a<b<i>c") {
            EXPECT_EQ(HtmlFmt::JoinTags(visible, tags), c.text);
        }
    }
    TTagList tags;
    HtmlFmt::SplitTags("ab<x>cde", tags);
    EXPECT_EQ(tags[0].Tag, "x");
    EXPECT_EQ(tags[0].Pos, 2);
    // The tag stands at visible position 2, so position 1 gives index 0 (before the tag) and
    // position 2 gives index 1 (behind it).
    EXPECT_EQ(HtmlFmt::FindTagIndex(1, tags), 0);
    EXPECT_EQ(HtmlFmt::FindTagIndex(2, tags), 1);  // after every tag at that position
}

TEST(HighlightMarkup, RunsAreCutAroundExistingTagsAndNestByKind)
{
    // The tag at position 2 cuts the run 0..5 in two: the span closes before it and opens again
    // after it, so spans never cross a tag that was there.
    EXPECT_EQ(HtmlFmt::InsertMarkup("ab<x>cde", {MakeRun(hkBackground, 0, 5, "yellow")}),
              "<span style=\"background:yellow\">ab</span><x><span style=\"background:yellow\">cde</span>");
    // Both runs cover the same text; the underline span goes outside although its run comes second
    // in the list.
    EXPECT_EQ(HtmlFmt::InsertMarkup("abc", {MakeRun(hkBackground, 0, 3, "red"), MakeRun(hkUnderline, 0, 3, "1px solid blue")}),
              "<span style=\"border-bottom:1px solid blue;\"><span style=\"background:red\">abc</span></span>");
    // An end beyond the text is cut to it: 1..99 on three characters marks 1..3.
    EXPECT_EQ(HtmlFmt::InsertMarkup("abc", {MakeRun(hkFontColor, 1, 99, "#f00")}), "a<font color=\"#f00\">bc</font>");
    // The "<" that is never closed is visible text at position 3, so a run can cover it.
    EXPECT_EQ(HtmlFmt::InsertMarkup("abc<", {MakeRun(hkBold, 3, 4)}), "abc<b><</b>");
    // The wide form counts characters, not UTF-8 bytes: "ñandú" has 5 characters but 7 bytes, and
    // the run 1..5 ends right before the tag.
    EXPECT_EQ(HtmlFmt::InsertMarkupW(QString("ñandú<CM>"), {MakeRun(hkItalic, 1, 5)}), QString("ñ<i>andú</i><CM>"));
}

TEST(HighlightMarkup, ToggleKindsClearUniformRangesAndFollowTheStartOfMixedOnes)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> before;
        int start, end;
        std::vector<std::string> after;
    } cases[] = {
        {"inside a bold run", {{0, 6}}, 2, 4, {"0..2: ", "4..6: "}},
        {"mixed, start not bold", {{2, 6}}, 0, 4, {"4..6: "}},
        {"mixed, start bold", {{0, 2}}, 0, 4, {"0..4: "}},
        {"nothing bold yet", {}, 1, 3, {"1..3: "}},
        {"joins neighbours", {{0, 2}, {4, 6}}, 2, 4, {"0..6: "}},
    };
    for (const Case& c : cases) {
        TTagDataList runs;
        for (auto [s, e] : c.before)
            runs.push_back(MakeRun(hkBold, s, e));
        // A run of another kind, overlapping the 0..4 cases, must come through unchanged.
        runs.push_back(MakeRun(hkItalic, 0, 1));
        QByteArray result;
        HtmlFmt::SetRange("", c.start, result, runs, hkBold, "", c.end);
        EXPECT_EQ(Spans(runs, hkBold), c.after) << c.name;
        EXPECT_EQ(Spans(runs, hkItalic), std::vector<std::string>{"0..1: "}) << c.name;
        EXPECT_TRUE(result.isEmpty());
    }
}

TEST(HighlightMarkup, ValueKindsOverwriteAndTheNoValueMarkerClears)
{
    TTagDataList runs{MakeRun(hkFontColor, 0, 4, "red"), MakeRun(hkFontColor, 6, 9, "blue")};
    QByteArray result;
    // The new value replaces whatever lies in 2..7: red 0..4 shrinks to 0..2, blue 6..9 to 7..9,
    // and the gap 4..6 is filled.
    HtmlFmt::SetRange("abcdefghij", 2, result, runs, hkFontColor, "green", 7);
    EXPECT_EQ(Spans(runs, hkFontColor), (std::vector<std::string>{"0..2:red", "2..7:green", "7..9:blue"}));
    EXPECT_EQ(result, "<font color=\"red\">ab</font><font color=\"green\">cdefg</font>"
                      "<font color=\"blue\">hi</font>j");
    // The marker removes the runs in the range instead of being stored as a value of its own.
    HtmlFmt::SetRange("abcdefghij", 0, result, runs, hkFontColor, TagNoValue, 10);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(result, "abcdefghij");
    // Start -1 only writes the runs that are there.
    runs = {MakeRun(hkBold, 0, 1)};
    HtmlFmt::SetRange("xy", -1, result, runs, hkFontColor, "red", 2);
    EXPECT_EQ(result, "<b>x</b>y");
}

TEST(HighlightMarkup, DamagedRunsRaiseRangeError)
{
    // Kinds 0 and 6, a negative start, an end before the start and a huge end are refused. An end
    // slightly beyond the text, such as 99 above, is only cut.
    for (const auto& bad : {MakeRun(0, 0, 1), MakeRun(6, 0, 1), MakeRun(hkBold, -1, 1), MakeRun(hkBold, 5, 2),
                            MakeRun(hkBold, 0, 1 << 30)}) {
        EXPECT_THROW(HtmlFmt::InsertMarkup("abc", {bad}), ERangeError);
        TTagDataList runs{bad};
        QByteArray result;
        if (bad->Kind == hkBold) {
            EXPECT_THROW(HtmlFmt::SetRange("abc", 0, result, runs, hkBold, "", 1), ERangeError);
        }
    }
    TTagDataList runs;
    QByteArray result;
    // Start -1 asks for writing only, but -5 is an error.
    EXPECT_THROW(HtmlFmt::SetRange("abc", -5, result, runs, hkBold, "", 1), ERangeError);
}
