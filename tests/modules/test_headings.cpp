// Chapter headings and paragraph marks: what the indexer pulls out of verse texts and
// what the renderer gets back per verse.
#include "PdataTestUtil.h"
#include "TBHeadings.h"
#include "TBParas.h"

using namespace PdataTest;

namespace {

// A side index as a volume makes it: its own connection, tables created on it.
struct TSideIndex {
    // The order of these members matters. They are initialised from top to bottom, and both index
    // objects take the path and the raw connection; on destruction they go first, while the
    // connection is still open.
    QString path = NewFile(QStringLiteral("kjv.idx3"));
    TDbPtr db = OpenDb(path);
    TBHeadings headings{path, db.get(), "headings", false, "kjv"};
    TBParas paras{path, db.get(), "paragraphs", false, "kjv"};
    TSideIndex()
    {
        headings.CreateTable();
        paras.CreateTable();
    }
};

struct THeading {
    int pos;
    int level;
    QString content;
    // Compares position, level and content together, which lets whole vectors be compared in one
    // check.
    friend bool operator==(const THeading&, const THeading&) = default;
};

// Sorting by id gives the order in which the rows were stored. Two headings at the same position
// can therefore still be told apart by order.
std::vector<THeading> StoredHeadings(sqlite3* db)
{
    std::vector<THeading> out;
    TSqlStatement st(db, "select pos, level, content from headings order by id");
    while (st.Step())
        out.push_back({st.Int(0), st.Int(1), QString::fromUtf8(st.Text(2))});
    return out;
}

}

TEST(Headings, IndexVerseStoresHeadingsWithTheirPositions)
{
    // Positions count from 1 in the verse text without its headings. "In the" has 6 characters, so
    // the heading after it is at 7; two headings in a row at the start are both at 1.
    struct Case {
        // In the accented case the literal is split after \xa9 because a hex escape takes in every
        // hex digit that follows, and the "a" of "ation" is one.
        const char* text;
        // The level is the digit after TS, or 1 when there is none. Blanks around the content are
        // trimmed.
        std::vector<THeading> stored;
    } cases[] = {
        {"<TS>Creation<Ts>In the beginning", {{1, 1, "Creation"}}},
        {"<TS2>Part One<Ts><TS>Creation<Ts>In the beginning", {{1, 2, "Part One"}, {1, 1, "Creation"}}},
        {"In the< TS > Middle <Ts >beginning", {{7, 1, "Middle"}}},
        // An empty heading stores nothing but still shifts the later ones.
        {"<TS>  <Ts>text<TS>Real<Ts>", {{5, 1, "Real"}}},
        {"<TS3>x<Ts3>", {{1, 3, "x"}}},
        {"<TS>Cr\xc3\xa9""ation<Ts>", {{1, 1, QString::fromUtf8("Création")}}},
        {"<ts>lower case tags do not count<Ts>", {}},
        {"TS without tags", {}},
    };
    for (const Case& c : cases) {
        // A new index for each case keeps rows of earlier cases out of the comparison.
        TSideIndex idx;
        idx.headings.IndexVerse(MakeBcv(1, 1, 1), c.text);
        EXPECT_EQ(StoredHeadings(idx.db.get()), c.stored) << c.text;
    }
}

TEST(Headings, GetHeadingCountsAndPicksTheNthHeadingOfAVerse)
{
    TSideIndex idx;
    idx.headings.IndexVerse(MakeBcv(19, 1, 1), "<TS2>Book One<Ts><TS>Psalm 1<Ts>Blessed");
    idx.headings.IndexVerse(MakeBcv(19, 1, 3), "text<TS>Later<Ts>");
    // Starting at -1 shows that the call really sets the values, since a verse without headings
    // must give a count of 0.
    int count = -1, level = -1, pos = -1;
    QString content;
    idx.headings.GetHeading(MakeBcv(19, 1, 1), 1, count, content, level, pos);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(content, "Book One");
    EXPECT_EQ(level, 2);
    idx.headings.GetHeading(MakeBcv(19, 1, 1), 2, count, content, level, pos);
    EXPECT_EQ(content, "Psalm 1");
    EXPECT_EQ(level, 1);
    // Past the last heading the count is still reported, but the content must be emptied;
    // otherwise "Psalm 1" from the call before would be left in it.
    idx.headings.GetHeading(MakeBcv(19, 1, 1), 3, count, content, level, pos);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(content.isEmpty());
    idx.headings.GetHeading(MakeBcv(19, 1, 3), 1, count, content, level, pos);
    EXPECT_EQ(count, 1);
    // "text" takes positions 1 to 4, so the heading stands at 5.
    EXPECT_EQ(pos, 5);
    // Verse 2 has no heading although verses 1 and 3 of its chapter do; it must not pick up a
    // neighbour's.
    idx.headings.GetHeading(MakeBcv(19, 1, 2), 1, count, content, level, pos);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(content.isEmpty());
}

TEST(Headings, OneChapterIsCachedUntilAnotherIsAsked)
{
    TSideIndex idx;
    idx.headings.IndexVerse(MakeBcv(1, 1, 1), "<TS>One<Ts>");
    idx.headings.IndexVerse(MakeBcv(1, 2, 1), "<TS>Two<Ts>");
    int count = 0, level = 0, pos = 0;
    QString content;
    idx.headings.GetHeading(MakeBcv(1, 1, 1), 1, count, content, level, pos);
    // A row added behind the cache's back shows only once the chapter is read again.
    idx.headings.IndexVerse(MakeBcv(1, 1, 2), "<TS>Added<Ts>");
    idx.headings.GetHeading(MakeBcv(1, 1, 2), 1, count, content, level, pos);
    EXPECT_EQ(count, 0) << "same chapter: no new query";
    // Only one chapter is held, so asking for chapter 2 pushes chapter 1 out, and the next request
    // for chapter 1 reads the new row.
    idx.headings.GetHeading(MakeBcv(1, 2, 1), 1, count, content, level, pos);
    EXPECT_EQ(content, "Two");
    idx.headings.GetHeading(MakeBcv(1, 1, 2), 1, count, content, level, pos);
    EXPECT_EQ(content, "Added");
}

TEST(Headings, AChapterWithoutHeadingsIsCachedToo)
{
    // Rendering asks for every verse of a chapter: a chapter without headings must not
    // cost one query per verse.
    TSideIndex idx;
    int count = 0, level = 0, pos = 0;
    QString content;
    // This first request finds nothing, and that empty result is what gets cached. The row added
    // next stays hidden until chapter 4 takes its place.
    idx.headings.GetHeading(MakeBcv(1, 3, 1), 1, count, content, level, pos);
    idx.headings.IndexVerse(MakeBcv(1, 3, 2), "<TS>Added<Ts>");
    idx.headings.GetHeading(MakeBcv(1, 3, 2), 1, count, content, level, pos);
    EXPECT_EQ(count, 0) << "the empty chapter was not read again";
    idx.headings.GetHeading(MakeBcv(1, 4, 1), 1, count, content, level, pos);
    idx.headings.GetHeading(MakeBcv(1, 3, 2), 1, count, content, level, pos);
    EXPECT_EQ(content, "Added");
}

TEST(Paras, IndexVerseTakesTheMarkThatEndsTheVerse)
{
    struct Case {
        const char* text;
        // The stored type and the mark returned are numbered differently: type 1 comes back as
        // mark 2 and type 2 as mark 1, while 3 stays 3. Compare each with its own column.
        int stored;  // 0: no row
        // Tags and blanks may follow the mark, as in "text<CL><Fi>", but words may not. Letter
        // case counts: <p> is stored as type 1 and <P> as type 2.
        int mark;
    } cases[] = {
        {"text<CM>", 1, 2},
        {"text<p>", 1, 2},
        {"text <CL> <FI>note<Fi>", 0, 0},  // text after the mark: it does not end the verse
        {"text<CL><Fi>", 2, 1},
        {"text<BR />  ", 2, 1},
        {"text<CI/>", 3, 3},
        {"text<cm>", 2, 1},  // another letter case is a line break
        {"text<P>", 2, 1},
        {"a<CM>more text", 0, 0},
        {"plain text", 0, 0},
    };
    for (const Case& c : cases) {
        TSideIndex idx;
        const TBCV v = MakeBcv(1, 1, 1);
        idx.paras.IndexVerse(v, c.text);
        // The row is read directly as well, so a wrong stored type cannot be hidden by a matching
        // error in GetParaMark.
        EXPECT_EQ(sql_scalar_int(idx.db.get(), "select typ from paragraphs", 0), c.stored) << c.text;
        EXPECT_EQ(idx.paras.GetParaMark(v), c.mark) << c.text;
    }
}

TEST(Paras, MarksAreReadOneChapterAtATime)
{
    TSideIndex idx;
    idx.paras.IndexVerse(MakeBcv(43, 3, 16), "x<CM>");
    // A chapter query that stopped short of its upper bound would lose this verse.
    idx.paras.IndexVerse(MakeBcv(43, 3, 36), "x<CI>");  // the chapter's last verse
    EXPECT_EQ(idx.paras.GetParaMark(MakeBcv(43, 3, 16)), 2);
    idx.paras.IndexVerse(MakeBcv(43, 3, 17), "x<CM>");
    EXPECT_EQ(idx.paras.GetParaMark(MakeBcv(43, 3, 17)), 0) << "cached chapter";
    EXPECT_EQ(idx.paras.GetParaMark(MakeBcv(43, 3, 36)), 3);
    // Asking for another chapter replaces the cached one, which is why 3:17 shows its mark in the
    // next check.
    EXPECT_EQ(idx.paras.GetParaMark(MakeBcv(43, 4, 1)), 0);
    EXPECT_EQ(idx.paras.GetParaMark(MakeBcv(43, 3, 17)), 2);
}

TEST(Paras, VersesOutsideTheChapterAreRangeErrors)
{
    TSideIndex idx;
    idx.paras.IndexVerse(MakeBcv(43, 3, 16), "x<CM>");
    // Verse 37 is one past the end of this chapter. The error keeps such a request apart from a
    // verse that merely has no mark, which gives 0.
    EXPECT_THROW(idx.paras.GetParaMark(MakeBcv(43, 3, 37)), ERangeError);
    EXPECT_THROW(idx.paras.GetParaMark(MakeBcv(43, 3, 0)), ERangeError);
    EXPECT_THROW(idx.paras.GetParaMark(MakeBcv(67, 1, 1)), ERangeError);
}

TEST(Paras, ADamagedRowCostsItsOwnMarkNotTheChapter)
{
    // One such row once kept its chapter from rendering. John 3 has 36 verses.
    const struct {
        const char* name;
        // The text is placed as it stands between the brackets of an SQL values list, so it must
        // hold both columns in this order.
        QByteArray row;  // vi, typ
    } cases[] = {
        {"verse past the chapter's end", QByteArray::number(SqlBcv::ToSql(MakeBcv(43, 3, 40))) + ", 1"},
        {"verse 0", QByteArray::number(SqlBcv::ToSql(MakeBcv(43, 3, 0))) + ", 1"},
        {"type beyond 32 bits", QByteArray::number(SqlBcv::ToSql(MakeBcv(43, 3, 20))) + ", 4294967297"},
    };
    for (const auto& c : cases) {
        TSideIndex idx;
        idx.paras.IndexVerse(MakeBcv(43, 3, 16), "x<CM>");
        idx.paras.IndexVerse(MakeBcv(43, 3, 36), "x<CI>");
        // The row has to go in before the first GetParaMark, since a chapter already cached would
        // not show it.
        sql_exec(idx.db.get(), "insert into paragraphs(vi, typ) values(" + c.row + ")");
        EXPECT_EQ(idx.paras.GetParaMark(MakeBcv(43, 3, 16)), 2) << c.name;
        // 4294967297 is 2^32 + 1. Cut to 32 bits it would become 1, a valid type, and verse 20
        // would wrongly get mark 2.
        EXPECT_EQ(idx.paras.GetParaMark(MakeBcv(43, 3, 20)), 0) << c.name;
        // Verse 36 comes after the damaged verse 20, so reading must skip the bad row and carry
        // on, not stop there.
        EXPECT_EQ(idx.paras.GetParaMark(MakeBcv(43, 3, 36)), 3) << c.name;
    }
}
