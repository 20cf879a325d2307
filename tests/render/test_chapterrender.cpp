// Chapters as a Bible pane shows them, checked on the document the renderer builds:
// header and footer, verse checkpoints, paragraph mode, headings from the side index,
// footnote and cross-reference placements, parallel tables, reading-plan bars and
// commentaries.
#include <gtest/gtest.h>
#include "../modules/KindFixtures.h"
#include "BibleRenderFixtures.h"
#include "TBXrefs.h"
#include "TCommentary.h"
#include "TModuleManager.h"

using namespace BibleRender;
using namespace RvBibleUtil::Style;

namespace {

int J3(int v) { return Vi(43, 3, v); }

// John 3 with a heading at verses 1 and 16, a paragraph mark after verse 2, a note in
// verse 3 and a cross-reference from verse 10 to verse 20; every other verse "verse <n>".
TVolume* Chap()
{
    // Built on the first call and kept for the whole run, since the tests share it through a plain
    // pointer. Callers must not delete it or change it.
    static auto volume = MakeBible(QStringLiteral("chap"), tsNewTestament, [](int vi) -> QByteArray {
        if (vi == J3(1))
            return "<TS>Nicodemus<Ts>Now there was a man";
        if (vi == J3(2))
            return "He came by night.<CM>";
        if (vi == J3(3))
            return "Jesus answered<RF>a note<Rf> him.";
        if (vi == J3(10))
            return "Art thou a master<RX 43.3.20>?";
        if (vi == J3(16))
            return "<TS>God's love<Ts>For God so loved the world.";
        const int verse = GlobalUtils::VerseIndexToVerse(vi);
        // The number in the text lets a test find a verse by its words, such as "verse 4" or
        // "verse 36", and work out what stands before or after it.
        return "verse " + QByteArray::number(verse);
    }, "short.title=Chap\n");
    return volume.get();
}

// The item that carries the checkpoint of verse n (of the part), -1 when none.
int VerseItem(const RvPart& part, int n)
{
    // Passing -1 finds the checkpoint that closes the last verse. Only checkpoints on items are
    // searched; one at the very end of the part is in EndCheckpoint and gives -1 here.
    const QByteArray tag = "_ZV_VLIDX:" + QByteArray::number(n);
    for (int i = 0; i < part.ItemCount(); ++i)
        if (part.Item(i).checkpoint && part.Item(i).checkpoint->tag == tag)
            return i;
    return -1;
}

// Matches any part of the tag, so "cmd:viewCh:1" would also find chapter 10. It does not go into
// table cells, and the pointers are good only while the part's items stay unchanged.
std::vector<const RvItem*> ItemsTagged(const RvPart& part, const QByteArray& piece)
{
    std::vector<const RvItem*> found;
    for (const RvItem& item : part.Items)
        if (item.tag.contains(piece))
            found.push_back(&item);
    return found;
}

// A section is marked by two checkpoints of the same name, one at each end. The closing one may
// come after the last item, so the part's end checkpoint is counted too.
int NamedCheckpoints(const RvPart& part, const QString& name)
{
    int n = part.EndCheckpoint && part.EndCheckpoint->name == name ? 1 : 0;
    for (const RvItem& item : part.Items)
        n += item.checkpoint && item.checkpoint->name == name;
    return n;
}

// Throws instead of using ASSERT_GE, because gtest's fatal checks work only in functions that
// return void and this one returns a reference.
const RvTable& TableNamed(const RvPart& part, const QString& name)
{
    const int i = ItemNamed(part, name);
    if (i < 0)
        throw std::runtime_error("no table " + name.toStdString());
    return *part.Item(i).table;
}

} // namespace

TEST(ChapterRender, HeaderAndFooterLinkTheChapters)
{
    LoadEnglishNames();
    Pane genesis;
    genesis.RenderChapter(Sample("kjv.ont"), Vi(1, 1, 1));
    const RvPart& main = genesis.Doc.Main();
    EXPECT_EQ(NamedCheckpoints(main, QStringLiteral("_HEADER_SECTION_")), 2);
    EXPECT_EQ(NamedCheckpoints(main, QStringLiteral("_FOOTER_SECTION_")), 2);
    // The state remembers where the header table is, and the number must match the item that
    // really holds it.
    EXPECT_EQ(genesis.State.HeaderItemNo, ItemNamed(main, QStringLiteral("bible_view_header_table")));
    EXPECT_EQ(genesis.State.VerseTableItemNo, -1) << "one volume writes into the document itself";
    const RvTable& header = TableNamed(main, QStringLiteral("bible_view_header_table"));
    EXPECT_EQ(RvPlainText::FromPart(header.Cell(0, 0)->Part), "Genesis 1");
    // Genesis has 50 chapters and each gets a link in the second header cell. Links count from 0
    // here, so links[0] is chapter 1, the one being shown.
    const auto links = ItemsTagged(header.Cell(0, 1)->Part, "cmd:viewCh:");
    ASSERT_EQ(links.size(), 50u);
    EXPECT_EQ(links[0]->styleNo, tsCurrentChapter);
    EXPECT_EQ(links[0]->tag, "cmd:viewCh:1");
    EXPECT_EQ(links[49]->styleNo, tsChapterLink);
    EXPECT_EQ(links[49]->tag, "cmd:viewCh:50");
    for (int v = 1; v <= 31; ++v)
        EXPECT_GE(VerseItem(main, v), 0) << v;
    // One more checkpoint, tagged -1, follows verse 31 and marks where the last verse ends.
    EXPECT_GE(VerseItem(main, -1), 0);
    // The 50 links of the header sit inside a table cell, which ItemsTagged does not enter, so
    // only the footer's links are counted here.
    EXPECT_TRUE(ItemsTagged(main, "cmd:viewCh:").size() == 1u) << "no previous chapter before Genesis 1";
    EXPECT_EQ(ItemsTagged(main, "cmd:viewCh:2").front()->text, "Next chapter (Genesis 2)");
    EXPECT_EQ(ItemsTagged(main, "cmd:scrollToTop").size(), 1u);

    Pane revelation;
    revelation.RenderChapter(Sample("kjv.ont"), Vi(66, 22, 1));
    const auto last = ItemsTagged(revelation.Doc.Main(), "cmd:viewCh:");
    ASSERT_EQ(last.size(), 1u) << "no next chapter after Revelation 22";
    EXPECT_EQ(last[0]->text, "Previous chapter (Revelation 21)");
    // Link numbers run through the whole Bible: Revelation 22 is chapter 1189, so the one before
    // it is 1188.
    EXPECT_EQ(last[0]->tag, "cmd:viewCh:1188");

    // With the option off there are no section marks and no command links, and the header's item
    // number stays at -1.
    Pane bare;
    bare.Set("dbv.show.header.footer", "0");
    bare.RenderChapter(Chap(), J3(1));
    EXPECT_EQ(NamedCheckpoints(bare.Doc.Main(), QStringLiteral("_HEADER_SECTION_")), 0);
    EXPECT_TRUE(ItemsTagged(bare.Doc.Main(), "cmd:").empty());
    EXPECT_EQ(bare.State.HeaderItemNo, -1);
}

TEST(ChapterRender, ParagraphModeRunsVersesOn)
{
    LoadEnglishNames();
    for (const bool paragraphs : {true, false}) {
        Pane pane;
        pane.Set("dbv.paragraph.mode", paragraphs ? "1" : "0");
        pane.RenderChapter(Chap(), J3(1));
        const RvPart& main = pane.Doc.Main();
        // The checkpoint is on the verse number, so the item before it shows how the verse was
        // started: the end of verse 3 in paragraph mode, an empty item that opens a paragraph
        // otherwise.
        const int v4 = VerseItem(main, 4);
        ASSERT_GE(v4, 0);
        if (paragraphs) {
            EXPECT_FALSE(main.Item(v4 - 1).startsPara) << "verse 4 continues verse 3's paragraph";
            // The leading space separates the number from verse 3 on the same line; a verse that
            // starts its own line does not need it.
            EXPECT_EQ(main.Item(v4).text, " 4 ");
            const int v3 = VerseItem(main, 3);
            EXPECT_TRUE(main.Item(v3 - 1).startsPara && main.Item(v3 - 1).text.isEmpty())
                << "the paragraph mark after verse 2 opens a paragraph";
        } else {
            EXPECT_TRUE(main.Item(v4 - 1).startsPara);
            EXPECT_EQ(main.Item(v4 - 1).text, QString()) << "an empty item starts each verse";
            EXPECT_EQ(main.Item(v4).text, "4 ");
        }
        EXPECT_FALSE(main.Item(v4).startsPara) << "the checkpoint stands on the verse number";
        EXPECT_EQ(main.Item(v4).styleNo, tsVerseNumber);
    }
}

TEST(ChapterRender, HeadingsFromTheSideIndex)
{
    LoadEnglishNames();
    Pane pane;
    pane.RenderChapter(Chap(), J3(1));
    const RvPart& main = pane.Doc.Main();
    const QString text = pane.Text();
    // The heading is also in the verse's own markup, so without taking it out there it would
    // appear twice.
    EXPECT_EQ(text.count(QStringLiteral("God's love")), 1) << "shown from the table, not again from the verse";
    const int v16 = VerseItem(main, 16);
    ASSERT_GT(v16, 1);
    int heading = -1;
    // Walks back from verse 16 to the nearest item with the heading text, which proves that it
    // stands before the verse and not merely somewhere in the chapter.
    for (int i = v16 - 1; i > 0 && heading < 0; --i)
        if (main.Item(i).text.contains(QStringLiteral("God's love")))
            heading = i;
    ASSERT_GE(heading, 0) << "the heading stands before the verse";
    EXPECT_EQ(main.Item(heading).paraNo, psHeading);
    EXPECT_TRUE(main.Item(v16).startsPara || main.Item(v16 - 1).startsPara) << "a heading ends the paragraph";

    Pane off;
    off.Set("dbv.chapter.headings", "0");
    off.RenderChapter(Chap(), J3(1));
    // Turning headings off must also keep the verse's own heading markup out of the text, so the
    // count is 0 and not 1.
    EXPECT_EQ(off.Text().count(QStringLiteral("God's love")), 0);
}

TEST(ChapterRender, FootnotePlacements)
{
    LoadEnglishNames();
    struct Case {
        const char* pos;
        bool textAfterVerse;  // the note's text right after verse 3
        bool textAtEnd;       // collected after the last verse
    } cases[] = {{"2", true, false}, {"4", false, true}, {"0", false, false}};
    for (const Case& c : cases) {
        Pane pane;
        pane.Set("dbv.footnotes.pos", c.pos);
        pane.RenderChapter(Chap(), J3(1));
        const QString text = pane.Text();
        // indexOf gives -1 when the note is missing, which would pass as "before verse 4". The
        // check for note >= 0 below rules that out; the comparison with verse 36 needs no such
        // guard.
        const qsizetype note = text.indexOf(QStringLiteral("a note"));
        const qsizetype v4 = text.indexOf(QStringLiteral("verse 4"));
        const qsizetype v36 = text.indexOf(QStringLiteral("verse 36"));
        EXPECT_EQ(note >= 0 && note < v4, c.textAfterVerse) << c.pos;
        EXPECT_EQ(note > v36, c.textAtEnd) << c.pos;
        // With "0" the note's words are nowhere in the text, so both flags are false and the note
        // can be reached only through its link.
        if (std::string(c.pos) == "0") {
            EXPECT_EQ(ItemsTagged(pane.Doc.Main(), "zv://_mem_obj_").size(), 1u) << "a link to the note";
        }
    }
}

TEST(ChapterRender, CrossReferencePlacements)
{
    LoadEnglishNames();
    const QString dir = ZvTest::MakeTempDir(QStringLiteral("xrefs"));
    // A second set of references, separate from the Bible's own, so links from both sources can be
    // checked in one chapter.
    TBXrefs overlay(dir + "/my.xrefs.zvm", nullptr, "xrefs", true, QString(), true);
    overlay.AddXref(MakeBcv(43, 3, 5), BcvrToCountedBcv({MakeBcv(43, 3, 7), MakeBcv(43, 3, 8)}));

    Pane pane;
    // Loading and rendering are separate steps here because the overlay set has to be in the
    // options before the chapter is rendered.
    pane.Load(Chap());
    pane.State.Options.OverlayXrefs = {&overlay};
    RvBibleUtil::RenderChapter(pane.Doc, Chap(), {}, pane.State, VerseIndexToVsRefArray(J3(1)));
    const RvPart& main = pane.Doc.Main();

    // The tag holds the target first, then the verse the link stands in, then the Bible. The two
    // targets, verses 7 and 8, were joined into one range.
    const auto forward = ItemsTagged(main, "|zv://bible.*?id=43.3.7-43.3.8|verse:43.3.5|modid:chap");
    ASSERT_EQ(forward.size(), 1u) << "the overlay set's reference after verse 5";
    EXPECT_EQ(forward[0]->text, " John 3:7-8;");
    EXPECT_EQ(forward[0]->styleNo, tsXref);
    EXPECT_TRUE(forward[0]->tag.startsWith("_XREF_"));

    EXPECT_TRUE(ItemsTagged(main, "id=43.3.20|verse:43.3.10").empty())
        << "a reference written inline in verse 10 is not repeated after it";
    // Verse 10 names verse 20 only in its inline mark, and verse 20 says nothing itself, so this
    // link must be worked out in reverse. Square brackets set it apart from a forward reference.
    const auto back = ItemsTagged(main, "|zv://bible.*?id=43.3.10|verse:43.3.20|modid:chap");
    ASSERT_EQ(back.size(), 1u) << "verse 20 points back to verse 10";
    EXPECT_EQ(back[0]->text, " [John 3:10];");
    // The overlay reference points to verses 7-8, and its way back to verse 5 is checked at verse
    // 7, where the range begins.
    EXPECT_EQ(ItemsTagged(main, "id=43.3.5|verse:43.3.7").size(), 1u) << "back link at the target range's start";

    Pane oneWay;
    oneWay.Set("dbv.xrefs.bidi", "0");
    oneWay.Set("dbv.xrefs.back.pattern", "see %s");
    oneWay.RenderChapter(Chap(), J3(1));
    // The text of verse 20 carries this tag as well, so a match shows that the verse was rendered
    // and that the missing back link below means something.
    EXPECT_TRUE(ItemsTagged(oneWay.Doc.Main(), "verse:43.3.20|").size() > 0);
    EXPECT_TRUE(ItemsTagged(oneWay.Doc.Main(), "id=43.3.10|verse:43.3.20").empty());
}

TEST(ChapterRender, BibleWithoutTheChapter)
{
    LoadEnglishNames();
    Pane pane;
    pane.RenderChapter(Chap(), Vi(1, 1, 1));  // a New Testament asked for Genesis
    const RvPart& main = pane.Doc.Main();
    // Genesis 1 still gets its 31 verse checkpoints and the closing one, so a pane can move to a
    // verse although the Bible has no text for it.
    EXPECT_EQ(CheckpointItems(main, "_ZV_VLIDX:").size(), 31u + 1);
    EXPECT_FALSE(pane.Text().contains(QStringLiteral("verse")));
    EXPECT_EQ(ItemsTagged(main, "|modid:chap").size(), 0u) << "no verse text items";
    EXPECT_EQ(NamedCheckpoints(main, QStringLiteral("_FOOTER_SECTION_")), 2);
}

TEST(ChapterRender, ParallelTables)
{
    LoadEnglishNames();
    // Has only the Old Testament, so for John 3 its cells have checkpoints but no verse text.
    auto oldOnly = MakeBible(QStringLiteral("oldonly"), tsOldTestament, {}, "short.title=Old\n");
    struct Case {
        const char* vertical;
        // Side by side, each of the 36 verses takes one row. Stacked, each takes three: one for
        // each Bible and a separator, so 36 x 3 + 1 = 109 with the last row. The two columns are
        // then the names and the texts.
        int rows;
        int cols;
    } cases[] = {{"0", 36 + 1, 2}, {"1", 36 * 3 + 1, 2}};
    for (const Case& c : cases) {
        Pane pane;
        pane.Set("dbv.par.vertical", c.vertical);
        pane.Set("dbv.par.hide.vols", "1");
        pane.RenderVolumes({Chap(), oldOnly.get()}, J3(1));
        EXPECT_TRUE(pane.State.ParHideVolumes) << "the pane hides Bibles without the chapter";
        const RvPart& main = pane.Doc.Main();
        ASSERT_GE(pane.State.VerseTableItemNo, 0);
        const RvTable& t = *main.Item(pane.State.VerseTableItemNo).table;
        EXPECT_EQ(main.Item(pane.State.VerseTableItemNo).text, "bible_view_table");
        EXPECT_EQ(t.RowCount(), c.rows) << c.vertical;
        EXPECT_EQ(t.ColCount(), c.cols);
        // Verse 2 is in row 1 side by side. Stacked, its block starts at row (2 - 1) x 3 = 3 with
        // the first Bible, and the second Bible follows in row 4.
        const bool stacked = c.vertical[0] == '1';
        // Verse 2 of the second Bible: its checkpoint, and no text from a Bible that
        // lacks the chapter.
        const RvPart& cell = stacked ? t.Cell(3 + 1, 1)->Part : t.Cell(1, 1)->Part;
        EXPECT_GE(VerseItem(cell, 2), 0);
        EXPECT_FALSE(RvPlainText::FromPart(cell).contains(QStringLiteral("verse")));
        const RvPart& first = stacked ? t.Cell(3, 1)->Part : t.Cell(1, 0)->Part;
        EXPECT_TRUE(RvPlainText::FromPart(first).contains(QStringLiteral("He came by night")));
        if (stacked) {
            EXPECT_EQ(RvPlainText::FromPart(t.Cell(0, 0)->Part), "Chap");
            EXPECT_EQ(RvPlainText::FromPart(t.Cell(1, 0)->Part), "Old");
            // Row 2 closes the block of verse 1. One pixel high and filled with the rule colour,
            // it works as a line between the verses.
            EXPECT_EQ(t.Cell(2, 1)->BestHeight, 1) << "separator row";
            EXPECT_EQ(t.Cell(2, 1)->Color, t.HRuleColor);
        }
        // Every second verse in the alternate colour (default on).
        const int evenRow = stacked ? 3 : 1;
        EXPECT_EQ(t.Cell(evenRow, stacked ? 1 : 0)->Color, 0xDAFCFAu);
        EXPECT_EQ(t.Cell(0, stacked ? 1 : 0)->Color, RvColorNone);
        // The extra row after the verses is counted in both layouts and has no verse of its own.
        EXPECT_EQ(t.Cell(t.RowCount() - 1, 0)->BestHeight, 1) << "the last row";
    }
}

TEST(ChapterRender, ReadingPlanBars)
{
    LoadEnglishNames();
    for (const bool done : {false, true}) {
        TReadingPlanSession session;
        session.Sid = 4;
        // The passage covers verses 3 to 5, so the start bar belongs between verses 2 and 3 and
        // the stop bar between verses 5 and 6.
        session.Passages = {QStringLiteral("43.3.3-43.3.5")};
        session.Done = done;
        Pane pane;
        pane.RenderChapter(Chap(), J3(1), {session});
        const RvPart& main = pane.Doc.Main();
        const int start = ItemNamed(main, QStringLiteral("reading_plan_tbl_start"));
        const int stop = ItemNamed(main, QStringLiteral("reading_plan_tbl_stop"));
        ASSERT_GE(start, 0);
        ASSERT_GE(stop, 0);
        EXPECT_LT(VerseItem(main, 2), start);
        EXPECT_LT(start, VerseItem(main, 3));
        EXPECT_LT(VerseItem(main, 5), stop);
        EXPECT_LT(stop, VerseItem(main, 6));
        const RvTable& bar = *main.Item(start).table;
        EXPECT_EQ(bar.Cell(0, 0)->Part.Item(0).text, "start_reading_img");
        EXPECT_TRUE(bar.Cell(0, 0)->Part.Item(0).IsPicture());
        EXPECT_TRUE(RvPlainText::FromPart(bar.Cell(0, 1)->Part).startsWith(QStringLiteral("Start Reading - ")));
        // A session that is already done no longer offers the Done command, but it can still be
        // closed.
        EXPECT_EQ(ItemsTagged(bar.Cell(0, 2)->Part, "cmd:rpDone").size(), done ? 0u : 1u);
        EXPECT_EQ(ItemsTagged(bar.Cell(0, 2)->Part, "cmd:rpClose").size(), 1u);
    }
}

TEST(ChapterRender, OneVerseRangeAndLongRanges)
{
    LoadEnglishNames();
    Pane one;
    one.Load(Chap());
    // RenderChapter is not used here, so the test sets up the styles itself before it writes the
    // verse body.
    RvBibleUtil::SetupStyles(one.Doc, Chap(), one.State);
    // The single verse is passed as a range with the same start and end, and that is the case in
    // which the verse number is left out.
    RvBibleUtil::RenderBodySingle(one.Doc, Chap(), {}, true, one.State, {}, BcvToBcvr(MakeBcv(43, 3, 16)));
    const RvPart& main = one.Doc.Main();
    EXPECT_GE(VerseItem(main, 16), 0);
    for (const RvItem& item : main.Items)
        EXPECT_FALSE(item.text.contains(QStringLiteral("16 "))) << "no verse number for a single verse";

    Pane book;
    book.Set("dbv.show.header.footer", "0");
    book.Set("dbv.xrefs", "0");
    book.Load(Sample("kjv.ont"));
    RvBibleUtil::SetupStyles(book.Doc, Sample("kjv.ont"), book.State);
    // Asks for all of Genesis, 1,533 verses, which is more than one rendering takes.
    RvBibleUtil::RenderBodySingle(book.Doc, Sample("kjv.ont"), {}, true, book.State, {},
                                  {MakeBcv(1, 1, 1), MakeBcv(1, 50, 26)});
    EXPECT_EQ(CheckpointItems(book.Doc.Main(), "_ZV_VLIDX:").size(), 1001u) << "cut at 1,001 verses";
    // With no footer after the verses, the closing checkpoint has no item to stand on and becomes
    // the part's end checkpoint. That is why the count above is 1,001 and not 1,002.
    ASSERT_TRUE(book.Doc.Main().EndCheckpoint.has_value());
    EXPECT_EQ(book.Doc.Main().EndCheckpoint->tag, "_ZV_VLIDX:-1") << "nothing follows the last verse";
}

TEST(ChapterRender, CommentaryLinksAndCommentsAfterTheVerse)
{
    LoadEnglishNames();
    // Each row gives the entry's number, book, chapter, and first and last verse: entry 1 covers
    // John 3:1-3 and entry 2 covers verse 16 alone.
    const QString path = KindTest::MakeCommentaryFile(
        {{1, 43, 3, 1, 3}, {2, 43, 3, 16, 16}}, {{"type", "2"}, {"abbrev", "MHC"}, {"title", "Matthew Henry"},
                                                 {"id", "mhc"}});
    auto cmt = KindTest::OpenAs<TCommentary>(path);

    Pane links;
    links.Load(Chap());
    links.State.Options.CmtLinkModules = {cmt.get()};
    RvBibleUtil::RenderChapter(links.Doc, Chap(), {}, links.State, VerseIndexToVsRefArray(J3(1)));
    const auto cmtLinks = ItemsTagged(links.Doc.Main(), "|_CMTLINK_");
    // Links are made for each verse and not for each entry: three for verses 1 to 3 and one for
    // verse 16. The last one therefore opens entry 2.
    ASSERT_EQ(cmtLinks.size(), 4u) << "verses 1-3 share an entry, verse 16 has its own";
    EXPECT_EQ(cmtLinks[0]->text, "MHC");
    EXPECT_EQ(cmtLinks[0]->styleNo, tsCmtLink);
    EXPECT_TRUE(cmtLinks[3]->tag.startsWith("zv://cmt.mhc?tid=2&popup=2|_CMTLINK_"));

    Pane inlineAfter;
    inlineAfter.Set("dbv.inline.cmts", "1");
    inlineAfter.Set("dbv.inline.cmts.after", "1");
    inlineAfter.Set("dbv.inline.cmts.lighten", "1");  // and no lightenper
    inlineAfter.Load(Chap());
    // The module goes straight into the options, so no module manager is needed to look it up by
    // its id.
    inlineAfter.State.Options.InlineCmtModules = {cmt.get()};
    RvBibleUtil::RenderChapter(inlineAfter.Doc, Chap(), {}, inlineAfter.State, VerseIndexToVsRefArray(J3(1)));
    const RvPart& main = inlineAfter.Doc.Main();
    const auto starts = CheckpointItems(main, "_ZV_MODID:mhc");
    ASSERT_EQ(starts.size(), 2u) << "each entry once, though it covers three verses";
    EXPECT_EQ(main.Item(starts[0]).text, "MHC - John 3:1-3");
    // An entry for several verses is placed after the first of them, so the comment on 1-3 comes
    // before verse 2.
    EXPECT_LT(starts[0], VerseItem(main, 2));
    const RvStyleSheet& sheet = inlineAfter.Doc.Style();
    // Without this flag the test would pass even if no comment had been written, as the colour
    // checks run only for items that match.
    bool seen = false;
    for (const RvItem& item : main.Items)
        if (item.IsText() && item.text.contains(QStringLiteral("text 1"))) {
            seen = true;
            // ColorToRGB first turns a possible system colour into a real one, as the conversion
            // to luminance needs red, green and blue values.
            const TColor colour = ColorToRGB(TColor(sheet.Text(item.styleNo).color));
            EXPECT_NE(colour, clWhite) << "lightened, never invisible";
            // Luminance runs from 0 to 240 on this scale and 240 is white, so a lightened text has
            // to stay below it to be readable.
            EXPECT_LT(ColorRGBToHLS(colour).Luminance, 240);
        }
    EXPECT_TRUE(seen);
}

TEST(ChapterRender, CommentariesBesideTheVerses)
{
    LoadEnglishNames();
    const QString path = KindTest::MakeCommentaryFile(
        {{1, 43, 3, 1, 3}, {2, 43, 3, 16, 16}}, {{"type", "2"}, {"abbrev", "MHC"}, {"title", "Matthew Henry"},
                                                 {"id", "mhc"}});
    TModuleManager manager;
    manager.AddModule(KindTest::OpenAs<TCommentary>(path));
    // The pane is given only the id "mhc", so the manager must be registered before rendering. It
    // is a local object and is taken out again afterwards, so that no later test finds a pointer
    // to a manager that is gone.
    ZvTest::Provide<TModuleManager>(&manager);
    Pane pane;
    pane.Set("dbv.inline.cmts", "1");
    pane.Set("dbv.inline.cmts.list", "\"mhc\"");
    pane.Set("dbv.inline.cmts.merge", "1");
    pane.Set("dbv.inline.cmts.lighten", "1");
    pane.Set("dbv.inline.cmts.lightenper", "30");
    pane.RenderChapter(Chap(), J3(1));
    ZvTest::Provide<TModuleManager>(nullptr);

    const RvPart& main = pane.Doc.Main();
    // A single Bible is otherwise written into the document itself with no table, which leaves
    // this number at -1.
    ASSERT_GE(pane.State.VerseTableItemNo, 0) << "one Bible and a commentary column make a table";
    const RvTable& t = *main.Item(pane.State.VerseTableItemNo).table;
    ASSERT_EQ(t.ColCount(), 2);
    const RvPart& first = t.Cell(0, 1)->Part;
    ASSERT_GT(first.ItemCount(), 1);
    EXPECT_EQ(first.Item(0).text, "MHC - John 3:1-3");
    ASSERT_TRUE(first.Item(0).checkpoint.has_value());
    EXPECT_EQ(first.Item(0).checkpoint->tag, "_ZV_MODID:mhc");
    const RvTextStyle& lightened = pane.Doc.Style().Text(first.Item(1).styleNo);
    EXPECT_EQ(first.Item(1).text, "text 1");
    EXPECT_EQ(ColorRGBToHLS(ColorToRGB(TColor(lightened.color))).Luminance, 215) << "(8 + 1) x 15 + 80";

    // No new entry starts at verse 2, so the Bible text spreads over both columns. The covered
    // position has no cell and returns null, which code walking over the table must check for.
    EXPECT_EQ(t.Cell(1, 0)->ColSpan, 2) << "verse 2 takes the cell of an entry shown before";
    EXPECT_EQ(t.Cell(1, 1), nullptr);
    EXPECT_TRUE(RvPlainText::FromPart(t.Cell(1, 0)->Part).contains(QStringLiteral("He came by night")));
    // Rows count from 0, so verse 16 is in row 15. The commentary column has an alternate colour
    // of its own, not the one used for Bible cells.
    EXPECT_EQ(t.Cell(15, 1)->Color, 0xFFFCF2u) << "the 16th verse is an even one";
    EXPECT_EQ(t.Cell(0, 1)->Color, RvColorNone);
}

TEST(ChapterRender, ParallelWithAHiddenBible)
{
    // A Bible hidden from the Bible list still renders when the pane asks for it.
    LoadEnglishNames();
    auto hidden = MakeBible(QStringLiteral("hidden"), tsNewTestament, [](int) { return QByteArray("hidden text"); },
                            "visible=0\n");
    // Makes sure that the setting really hid the Bible; otherwise the checks below would say
    // nothing about hidden ones.
    ASSERT_EQ(hidden->Visible, 0);
    Pane pane;
    pane.RenderVolumes({hidden.get(), Chap()}, J3(16));
    const RvTable& t = *pane.Doc.Main().Item(pane.State.VerseTableItemNo).table;
    // With two Bibles side by side each verse takes one row, so verse 16 is row 15 and the columns
    // follow the order of the list passed in.
    EXPECT_TRUE(RvPlainText::FromPart(t.Cell(15, 0)->Part).contains(QStringLiteral("hidden text")));
    EXPECT_TRUE(RvPlainText::FromPart(t.Cell(15, 1)->Part).contains(QStringLiteral("For God so loved")));
    EXPECT_EQ(ItemsTagged(t.Cell(15, 0)->Part, "|verse:43.3.16|modid:hidden").size(), 1u)
        << "the verse text carries the hidden Bible's name";
}
