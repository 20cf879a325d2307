// Search-hit marking in rich-text documents: pieces and marks in one item, whole words,
// folding (accented capitals, code-page items), tags with and without text, nested tables.
#include <gtest/gtest.h>
#include <memory>
#include "../modules/KindFixtures.h"
#include "RvDocument.h"
#include "RvRtfReader.h"
#include "TDictionary.h"
#include "zvMarkSearch.h"

namespace {

// Items as text, marked ones in brackets: "a |[love]| b".
QString Pieces(const RvPart& part)
{
    // Each item gives one piece, in document order, so the bars show where items are split. An
    // item without text, such as a table, still gives an empty piece, which appears as two bars
    // side by side or as a bar at the end.
    QStringList pieces;
    for (const RvItem& item : part.Items)
        pieces << (item.tag.contains(MarkSearch::Mark) ? u'[' + item.text + u']' : item.text);
    return pieces.join(u'|');
}

TEST(MarkSearchTest, OccurrencesInOneItemBecomeMarkedPieces)
{
    const struct {
        const char* name;
        QString text;
        const char* word;
        bool fold, wholeWords;
        int count;
        QString pieces;
    } cases[] = {
        {"whole words: not inside longer words", "Love is kind; love never fails. Lovely, beloved love", "love", true,
         true, 3, "[Love]| is kind; |[love]| never fails. Lovely, beloved |[love]"},
        {"without whole words: inside longer words too", "Love lovely beloved", "love", true, false, 3,
         "[Love]| |[love]|ly be|[love]|d"},
        {"three times: pieces in their order around the marks", "a love b love c love d", "love", false, true, 3,
         "a |[love]| b |[love]| c |[love]| d"},
        {"at the very start: the item itself is the mark", "love me", "love", false, false, 1, "[love]| me"},
        {"the whole item", "love", "love", false, true, 1, "[love]"},
        {"without folding case counts", "Love love", "love", false, true, 1, "Love |[love]"},
        {"folded: accented capitals, precomposed and decomposed",
         QString::fromUtf8("\xC3\x9C" "ber, U\xCC\x88" "ber und uber"), "uber", true, true, 3,
         QString::fromUtf8("[\xC3\x9C" "ber]|, |[U\xCC\x88" "ber]| und |[uber]")},
        {"a folded search word", QString::fromUtf8("Caf\xC3\xA9 caf\xC3\xA9s"), "CAF\xC3\x89", true, true, 1,
         QString::fromUtf8("[Caf\xC3\xA9]| caf\xC3\xA9s")},
        {"nothing found: the item untouched", "nothing here", "love", true, true, 0, "nothing here"},
        {"an empty word marks nothing", "text", "", true, false, 0, "text"},
    };
    for (const auto& c : cases) {
        RvDocument doc;
        doc.Main().AddText(c.text, 0);
        // The checkpoint is set on the only item before marking. Splitting must leave it on the
        // first piece, even when that piece becomes the mark itself, and must not copy it to the
        // pieces cut off behind.
        doc.Main().Items[0].checkpoint = RvCheckpoint{"start", {}};
        // The return value counts occurrences, not items: "a love b love c love d" returns 3 but
        // leaves seven items.
        EXPECT_EQ(MarkSearchMatches(QString::fromUtf8(c.word), c.fold, c.wholeWords, doc), c.count) << c.name;
        EXPECT_EQ(Pieces(doc.Main()), c.pieces) << c.name;
        EXPECT_TRUE(doc.Main().Items[0].checkpoint.has_value()) << c.name;
        // Starts at 1 because item 0 is the original item, the one that rightly holds the
        // checkpoint.
        for (size_t i = 1; i < doc.Main().Items.size(); ++i) {
            EXPECT_FALSE(doc.Main().Items[i].StartsNewLine()) << c.name << ": pieces continue the line";
            EXPECT_FALSE(doc.Main().Items[i].checkpoint) << c.name;
        }
    }
}

TEST(MarkSearchTest, CodePageItemsAreSearchedInTheirCodePage)
{
    RvDocument doc;
    RvTextStyle ansi;
    // This style makes the item a code-page one. The search then has to take the code page from
    // the document's style sheet, set to 1252 below.
    ansi.unicode = false;
    const int style = doc.Style().AddTextStyle(ansi);
    doc.Style().DefCodePage = 1252;
    // The literal is broken before "cafe" because c, a, f and e are hex digits and would otherwise
    // be read as part of the \x9C escape. The curly quotes must act as word boundaries, while the
    // s in the third word rules it out, so three of the four words count.
    doc.Main().AddText(QString::fromUtf8("Caf\xC3\xA9, CAF\xC3\x89 and caf\xC3\xA9s \xE2\x80\x9C" "cafe\xE2\x80\x9D"), style);
    EXPECT_EQ(MarkSearchMatches(QStringLiteral("cafe"), true, true, doc), 3);
    EXPECT_EQ(Pieces(doc.Main()), QString::fromUtf8("[Caf\xC3\xA9]|, |[CAF\xC3\x89]| and caf\xC3\xA9s \xE2\x80\x9C|[cafe]|"
                                                    "\xE2\x80\x9D"));
    for (const RvItem& item : doc.Main().Items)
        EXPECT_EQ(item.styleNo, style) << "pieces keep the item's text style";
}

TEST(MarkSearchTest, MarkedTagsKeepTheirTextAndUnmarkedPiecesTheirs)
{
    const struct {
        const char* name;
        QByteArray tag;
        bool tagsAreTexts;
        QByteArray marked;
    } tags[] = {
        {"no tag", "", true, "_MARKSEARCH_"},
        {"a link tag", "zv://bible.1.1.1", true, "zv://bible.1.1.1|_MARKSEARCH_"},
        {"tags that are no texts", "17", false, "17"},
    };
    // A text tag keeps its value and gets the marker after a bar; an empty one becomes the marker
    // alone. Where tags are not texts, the tag comes back unchanged, so it can't show that an item
    // is a mark.
    for (const auto& t : tags)
        EXPECT_EQ(MakeSearchMarkTag(t.tag, t.tagsAreTexts), t.marked) << t.name;

    RvDocument doc;
    // The hit lies in the middle, so this item becomes three: "see ", "love" and " here". The
    // outer two keep the plain link tag. With the untagged item below, marked whole, that makes
    // four tags.
    doc.Main().AddText(QStringLiteral("see love here"), 0, 0, "zv://x");
    doc.Main().AddText(QStringLiteral("love"), 0, -1);
    ASSERT_EQ(MarkSearchMatches(QStringLiteral("love"), true, true, doc), 2);
    const std::vector<QByteArray> expected{"zv://x", "zv://x|_MARKSEARCH_", "zv://x", "_MARKSEARCH_"};
    // Has to stop the test on a mismatch, since the loop below indexes the items by the expected
    // count.
    ASSERT_EQ(doc.Main().Items.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(doc.Main().Items[i].tag, expected[i]) << i;
}

TEST(MarkSearchTest, TablesAreSearchedCellByCellNestedTablesToo)
{
    auto inner = std::make_unique<RvTable>(2, 1);
    // Cells are filled before the table is moved into its parent; after the move the unique_ptr is
    // empty and the table is reached only through the item that holds it.
    inner->Cell(0, 0)->Part.AddText(QStringLiteral("nothing"), 0);
    inner->Cell(1, 0)->Part.AddText(QString::fromUtf8("\xC3\x9C" "ber alles, uber"), 0);
    auto outer = std::make_unique<RvTable>(1, 2);
    outer->Cell(0, 0)->Part.AddText(QStringLiteral("Uber"), 0);
    outer->Cell(0, 1)->Part.AddTable(std::move(inner));
    RvDocument doc;
    doc.Main().AddText(QStringLiteral("uber before"), 0);
    doc.Main().AddTable(std::move(outer));
    doc.Main().AddText(QStringLiteral("after uber"), 0);

    // One hit before the table, one in the outer cell, two in the nested cell and one after the
    // table.
    EXPECT_EQ(MarkSearchMatches(QStringLiteral("uber"), true, true, doc), 5);
    // The table was added as item 1, but marking split "uber before" in two and pushed it to 2.
    // Indices into a part must therefore be taken after marking.
    RvTable& table = *doc.Main().Items[2].table;
    RvPart& nested = table.Cell(0, 1)->Part.Items[0].table->Cell(1, 0)->Part;
    EXPECT_EQ(Pieces(nested), QString::fromUtf8("[\xC3\x9C" "ber]| alles, |[uber]"));
    EXPECT_EQ(Pieces(table.Cell(0, 0)->Part), QStringLiteral("[Uber]"));
    // The empty piece between the two bars is the table.
    EXPECT_EQ(Pieces(doc.Main()), QStringLiteral("[uber]| before||after |[uber]"));

    // Marking one cell leaves the rest of the document alone.
    RvDocument again;
    again.Main().AddText(QStringLiteral("uber"), 0);
    auto single = std::make_unique<RvTable>(1, 1);
    single->Cell(0, 0)->Part.AddText(QStringLiteral("uber uber"), 0);
    again.Main().AddTable(std::move(single));
    // Index 1 holds here because nothing has been split yet.
    RvPart& cell = again.Main().Items[1].table->Cell(0, 0)->Part;
    // With a part given, only its two hits count; the "uber" in the main text would have made
    // three.
    EXPECT_EQ(MarkSearchMatches(QStringLiteral("uber"), true, true, again, &cell), 2);
    EXPECT_EQ(Pieces(again.Main()), QStringLiteral("uber|"));
}

TEST(MarkSearchTest, NavesLoveTopicHasFourWholeWordHits)
{
    const auto naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    // A missing topic gives the fallback 0, which the next line catches before the id is used.
    const int32_t love = sql_scalar_int(naves->Db, "select id from topics where subject='LOVE'", 0);
    ASSERT_NE(love, 0);
    QByteArray content;
    ASSERT_TRUE(naves->GetTopicContent(love, content, true));
    RvDocument doc;
    ASSERT_TRUE(RvRtfReader::Read(content, doc).ok);
    EXPECT_EQ(MarkSearchMatches(QStringLiteral("love"), true, true, doc), 4);
    RvForEachItem(doc.Main(), false, [](RvPart& part, int i) {
        const RvItem& item = part.Items[size_t(i)];
        if (item.tag.contains(MarkSearch::Mark)) {
            // A marked piece must hold the word and nothing else, no neighbouring blank or
            // punctuation. Lower-casing is needed because the search folds case.
            EXPECT_EQ(item.text.toLower(), QStringLiteral("love"));
        }
        return true;
    });
}

TEST(MarkSearchTest, FindersReportTheLastOccurrenceThatPasses)
{
    const struct {
        const char* name;
        QByteArray word, text;
        bool fold;
        QByteArray delimiters;
        int pos;
    } ansi[] = {
        {"last whole word", "love", "love glove love.", false, " .", 12},
        {"inside longer words only", "love", "gloves lovely", false, " ", 0},
        {"no delimiters: any occurrence", "love", "gloves lovely", false, "", 8},
        {"text folded, word taken as given", "love", "LOVE", true, " ", 1},
        {"word not folded by the finder", "LOVE", "LOVE", true, "", 0},
        {"code-page letters folded", "cafe", "CAF\xC9", true, " ", 1},
    };
    // Positions count from 1, and 0 means not found. In "love glove love." the last whole word
    // starts at offset 11, so 12 is reported; the full stop ends it only because it is among the
    // delimiters.
    for (const auto& c : ansi)
        EXPECT_EQ(FindWordInAnsiText(c.word, c.text, c.fold, c.delimiters), c.pos) << c.name;

    // The plain "uber" at 1 passes too, but the later, accented one at offset 5 wins, giving 6.
    EXPECT_EQ(FindWordInWideText(QStringLiteral("uber"), QString::fromUtf8("uber \xC3\x9C" "ber"), true, true), 6);
    EXPECT_EQ(FindWordInWideText(QStringLiteral("uber"), QStringLiteral("ubers"), true, true), 0);
    EXPECT_EQ(FindWordInWideText(QStringLiteral("uber"), QStringLiteral("Uber"), false, false), 0);
}

} // namespace
