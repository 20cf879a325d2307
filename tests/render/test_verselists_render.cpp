// Verse lists, the list index, clipboard ranges and passages rendered from the bundled
// Bibles, checked on the documents' items, tags and checkpoints.
#include "BibleRenderFixtures.h"
#include "RenderFixtures.h"
#include <QScrollBar>
#include <QTextDocumentFragment>
#include "RvReader.h"
#include "RvVerseListUtil.h"

using namespace BibleRender;
using RenderTest::FindItem;
using RenderTest::JoinedText;

namespace {

// A last verse of 0 stands for a single verse. The volume is a position in the list of Bibles
// given to the renderer, not an id.
TVLRec Entry(TBCV first, TBCV last, int volume)
{
    return {int32_t(first), int32_t(last), volume};
}

class VerseListRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        // The renderer refers to styles by number, such as 1 for verse numbers, so the document
        // needs the verse list styles before anything is rendered.
        reader.Document().SetStyleSheet(dataMod().CopyVerseListStyle());
    }
    RvDocument& Doc() { return reader.Document(); }
    // The order matters, because entries choose their Bible by position: 0 is the King James, 1
    // the Reina-Valera and 2 the WEB.
    TVolumes Bibles() { return {Sample("kjv.ont"), Sample("rv1909.ont"), Sample("web.ont")}; }

    // The items (main part, cells included) whose checkpoint tag starts with the prefix.
    std::vector<QByteArray> CheckpointTags(const QByteArray& prefix)
    {
        std::vector<QByteArray> tags;
        // Passing true takes the walk into table cells as well, and returning true from the
        // callback keeps it going to the last item.
        RvForEachItem(Doc().Main(), true, [&](RvPart& p, int i) {
            const RvItem& item = p.Item(i);
            if (item.checkpoint && item.checkpoint->tag.startsWith(prefix))
                tags.push_back(item.checkpoint->tag);
            return true;
        });
        return tags;
    }

    RvReader reader;
    // Members are built in the order they are declared. The view refers to the reader, so it has
    // to stand after it.
    TRvViewOf<RvReader> view{reader};
};

TEST_F(VerseListRender, ListOfMixedBibles)
{
    // The four entries use volumes 0, 1, 2 and 9. Only three Bibles are given, so the last one has
    // no volume of its own and falls back to the first.
    const TVLRecs entries = {Entry(MakeBcv(43, 3, 16), MakeBcv(43, 3, 17), 0), Entry(MakeBcv(1, 1, 1), 0, 1),
                             Entry(MakeBcv(19, 23, 1), MakeBcv(19, 23, 2), 2), Entry(MakeBcv(1, 1, 2), 0, 9)};
    // Strong's numbers between the words could break up the phrases looked for below, so they are
    // switched off for this list.
    GetConfig()->WriteString("tlbx.vl", "dbv.strongs", "0");
    RvBibleUtil::RenderVerseList(view, entries, false, 1, "tlbx.vl", Bibles());
    // Removed right after rendering, before any check can end the test early, so the setting does
    // not reach other tests.
    GetConfig()->EraseSection("tlbx.vl");
    const QString text = JoinedText(Doc().Main());
    EXPECT_TRUE(text.contains("For God so loved the world")) << text.toStdString();
    EXPECT_TRUE(text.contains("el principio")) << "the second entry comes from RV 1909";
    EXPECT_TRUE(text.contains("Yahweh is my shepherd")) << "the third from the WEB";
    EXPECT_TRUE(text.contains("And the earth was without form")) << "an unknown volume index takes the first";
    // The numbers count the entries and not the volumes: the last entry asked for volume 9 and is
    // still number 3.
    EXPECT_EQ(CheckpointTags("_ZV_VLIDX:"),
              (std::vector<QByteArray>{"_ZV_VLIDX:0", "_ZV_VLIDX:1", "_ZV_VLIDX:2", "_ZV_VLIDX:3"}));

    const RvItem* label = FindItem(Doc().Main(), QStringLiteral("John 3:16-17 "));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->tag, "VLIDX:0|_VLVREF_");
    EXPECT_TRUE(label->startsPara);
    const RvItem* verse = FindItem(Doc().Main(), QStringLiteral("God"));
    // A verse's item carries the entry, the verse and the module it came from, so each word can be
    // traced back to its source. Only the end of the tag is compared, so other data may stand
    // before it.
    ASSERT_TRUE(verse);
    EXPECT_TRUE(verse->tag.endsWith("VLIDX:0||verse:43.3.16|modid:" + Sample("kjv.ont")->Name.toUtf8()))
        << verse->tag.constData();
    const RvItem* number = FindItem(Doc().Main(), QStringLiteral(" 17 "));
    ASSERT_TRUE(number) << "ranges of several verses number them";
    EXPECT_EQ(number->styleNo, 1);
    const RvItem* title = FindItem(Doc().Main(), u' ' + Sample("rv1909.ont")->ShortTitle);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->tag, "VLIDX:1");
    const auto& items = Doc().Main().Items;
    const auto single = std::find_if(items.begin(), items.end(), [](const RvItem& i) { return i.text == "Gen 1:1 "; });
    ASSERT_NE(single, items.end());
    // The item right behind the label would be the verse number if there were one, and it would
    // then have style 1.
    EXPECT_NE((single + 1)->styleNo, 1) << "a single verse has no number";
}

TEST_F(VerseListRender, ColumnsAndRangesAcrossBooks)
{
    // Five entries in two columns fill three rows: 0 and 1, 2 and 3, then 4 alone. The last entry
    // runs from the end of Genesis into Exodus.
    TVLRecs entries;
    for (int v = 1; v <= 4; ++v)
        entries.push_back(Entry(MakeBcv(43, 1, v), 0, 0));
    entries.push_back(Entry(MakeBcv(1, 50, 26), MakeBcv(2, 1, 1), 0));
    RvBibleUtil::RenderVerseList(view, entries, false, 2, "tlbx.vl", Bibles());
    // Each row is a one-row table of its own, and the main part holds nothing else.
    ASSERT_EQ(Doc().Main().ItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const RvItem& item = Doc().Main().Item(row);
        ASSERT_TRUE(item.table) << row;
        EXPECT_EQ(item.text, "bible_view_table");
        EXPECT_EQ(item.table->RowCount(), 1);
        EXPECT_EQ(item.table->ColCount(), 2);
    }
    // The third row holds the fifth entry, index 4, in its first cell.
    RvTable& table = *Doc().Main().Item(2).table;
    RvPart& fifth = table.Cell(0, 0)->Part;
    ASSERT_TRUE(fifth.Item(0).checkpoint);
    EXPECT_EQ(fifth.Item(0).checkpoint->tag, "_ZV_VLIDX:4");
    // The table of books is indexed by book number, so 2 matches the book in MakeBcv(2, 1, 1), the
    // second end of the range.
    const QString next = BookInfos[2].Names[3].Name + QStringLiteral(" 1:1");
    EXPECT_TRUE(FindItem(fifth, u' ' + next + u' ')) << "the next book's name stands before its first verse: "
                                                      << JoinedText(fifth).toStdString();
    // The row keeps both its columns although no entry is left for the second one, which stays
    // empty.
    EXPECT_TRUE(JoinedText(table.Cell(0, 1)->Part).isEmpty());
}

TEST_F(VerseListRender, EmptyListShowsTheDefaultText)
{
    // The old text must give way to the default text; the comparison of the whole document below
    // would fail if it stayed.
    Doc().Main().AddText(QStringLiteral("old"), 0, 0);
    RvBibleUtil::RenderVerseList(view, {}, false, 1, "tlbx.vl", Bibles());
    // The translated default text is HTML, so its plain text is taken before it is compared with
    // the document.
    const QString expected = QTextDocumentFragment::fromHtml(Translate("rc_html_verse_list_default")).toPlainText();
    // Without this check, a missing translation and an empty document would count as a match.
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(JoinedText(Doc().Main()), expected);
}

TEST_F(VerseListRender, IndexOfLists)
{
    TTntStringListWin9x names;
    names.AddData(QStringLiteral("Comfort"), 4);
    names.AddData(QStringLiteral("Promises"), 9);
    RvBibleUtil::RenderVerseListIndex(Doc(), &names);
    ASSERT_EQ(Doc().Main().ItemCount(), 2);
    EXPECT_EQ(Doc().Main().Item(1).text, "Promises");
    // The tag is built from the number stored with the name, 9, and not from its position in the
    // list, which is 1.
    EXPECT_EQ(Doc().Main().Item(1).tag, "vl:9");
    EXPECT_TRUE(Doc().Main().Item(1).startsPara);
    RvBibleUtil::RenderVerseListIndex(Doc(), nullptr);
    EXPECT_EQ(Doc().Main().ItemCount(), 2) << "no list changes nothing";
}

TEST_F(VerseListRender, ClipboardRanges)
{
    RvDocument doc(dataMod().CopyBibleStyle());
    const TBCVRs ranges = {BcvToBcvr(MakeBcv(43, 3, 16)), MakeBcvr(MakeBcv(19, 23, 1), MakeBcv(19, 23, 2))};
    // The 7 is passed through unchanged and comes back in every checkpoint as _ZV_CMBREFIDX.
    RvBibleUtil::RenderClipboardRanges(doc, Sample("kjv.ont"), 7, {}, false, ranges);
    std::vector<QByteArray> tags;
    for (const RvItem& item : doc.Main().Items)
        if (item.checkpoint)
            tags.push_back(item.checkpoint->tag);
    // Each range has one checkpoint, however many verses it covers: the two verses of the psalm
    // share the second one. The index counts the ranges from 0.
    EXPECT_EQ(tags, (std::vector<QByteArray>{"_ZV_CMBCVR:43.3.16|_ZV_CMBCVRIDX:0|_ZV_CMBREFIDX:7",
                                             "_ZV_CMBCVR:19.23.1-19.23.2|_ZV_CMBCVRIDX:1|_ZV_CMBREFIDX:7"}));
    const RvItem* label = FindItem(doc.Main(), QStringLiteral("(3:16) "));
    ASSERT_TRUE(label) << "labels have no book name";
    EXPECT_EQ(label->styleNo, RvBibleUtil::Style::tsRangeLabel);
    EXPECT_TRUE(label->startsPara);
    const auto numbers = RenderTest::Items(doc.Main(), [](const RvItem& i) { return i.styleNo == 1; });
    ASSERT_EQ(numbers.size(), 2u) << "one verse has no number, a range of two numbers both";
    EXPECT_EQ(numbers[0]->text, " 1");
    EXPECT_EQ(numbers[1]->text, " 2");
}

class PassageRender : public VerseListRender {
protected:
    void TearDown() override
    {
        // The popup test starts with this key absent, so a value left in the configuration would
        // change its first result.
        GetConfig()->DeleteKey("general", "popup.strong");
        GetConfig()->EraseSection("tlbx.popup");
    }
    // Counts the items whose tag marks a Strong's link, which lets the tests see whether the
    // numbers are shown without knowing their text.
    int StrongsLinks(RvDocument& doc)
    {
        return int(RenderTest::Items(doc.Main(), [](const RvItem& i) { return i.tag.contains("_STRONG_"); }).size());
    }
};

TEST_F(PassageRender, HeadingsAndAlignment)
{
    RvDocument one(dataMod().CopyBibleStyle());
    RvBibleUtil::RenderPassages(one, Sample("kjv.ont"), {}, true, {}, {BcvToBcvr(MakeBcv(43, 3, 16))});
    const RvItem* heading = FindItem(one.Main(), QStringLiteral("John 3:16"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->tag, "zv://bible.*?id=43.3.16");
    EXPECT_EQ(one.Style().Para(heading->paraNo).alignment, RvAlign::Center) << "a single passage is centred";
    EXPECT_TRUE(FindItem(one.Main(), QStringLiteral("(") + Sample("kjv.ont")->ShortTitle + u')'));

    RvDocument two(dataMod().CopyBibleStyle());
    // Verse 0 at both ends stands for the whole chapter. Psalm 23 is widened to verses 1 to 6, and
    // the heading shows the widened range.
    RvBibleUtil::RenderPassages(two, Sample("kjv.ont"), {}, true, {},
                                {BcvToBcvr(MakeBcv(43, 3, 16)), MakeBcvr(MakeBcv(19, 23, 0), MakeBcv(19, 23, 0))});
    const RvItem* second = FindItem(two.Main(), QStringLiteral("Psalms 23:1-6"));
    ASSERT_TRUE(second) << "a whole chapter is widened to its verses: " << JoinedText(two.Main()).toStdString();
    EXPECT_EQ(two.Style().Para(second->paraNo).alignment, RvAlign::Left);
    // With more than one passage the headings move to the left, and the space above this one sets
    // it off from the passage before it.
    EXPECT_GT(two.Style().Para(second->paraNo).spaceBefore, 0);
    EXPECT_TRUE(FindItem(two.Main(), QStringLiteral("Surely goodness"))) << "the last verse of the chapter is there";
    for (const RvTextStyle& s : two.Style().TextStyles)
        EXPECT_TRUE(s.hoverUnderline);
}

TEST_F(PassageRender, PopupStrongsSettingOverridesThePane)
{
    GetConfig()->WriteString("tlbx.popup", "dbv.strongs", "1");
    const TBCVRs john = {BcvToBcvr(MakeBcv(43, 3, 16))};
    RvDocument pane(dataMod().CopyBibleStyle());
    RvBibleUtil::RenderPassages(pane, Sample("kjv.ont"), "tlbx.popup", false, {}, john);
    EXPECT_GT(StrongsLinks(pane), 0) << "popup.strong absent: the pane's choice";
    // The pane's section still says "1" at this point, so the missing links in the next rendering
    // can only come from the general setting.
    GetConfig()->WriteString("general", "popup.strong", "0");
    RvDocument hidden(dataMod().CopyBibleStyle());
    RvBibleUtil::RenderPassages(hidden, Sample("kjv.ont"), "tlbx.popup", false, {}, john);
    EXPECT_EQ(StrongsLinks(hidden), 0);
    EXPECT_TRUE(JoinedText(hidden.Main()).contains("For God so loved"));
}

} // namespace
