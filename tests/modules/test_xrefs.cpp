// Cross-reference sets: range queries, indexing of RX tags, changes, merges and the
// statistics of the cross-reference viewer, on real files.
#include <numeric>
#include "PdataTestUtil.h"
#include "TBXrefs.h"

using namespace PdataTest;

namespace {

const TBCV John3_16 = MakeBcv(43, 3, 16);

// Makes an empty set in a new file. Tests that hold two sets at once give the second its own name,
// and the default name reappears in the report texts checked below.
std::unique_ptr<TBXrefs> NewSet(const QString& name = QStringLiteral("my.xrefs.zvm"),
                                const QByteArray& table = "xrefs")
{
    return std::make_unique<TBXrefs>(NewFile(name), nullptr, table, true, QString(), true);
}

// Rows written as they stand, duplicates included (as the indexer and merges may).
void InsertRaw(TBXrefs& set, const TBCVRs& rows)
{
    // Plain SQL is used because AddXref stores a pair only once and would drop the duplicates
    // these tests need.
    for (const TBCVR& r : rows)
        sql_exec_params(set.Db(), "insert into " + TSQLTable::QuoteName(set.TableName()) + "(vi1, vi2) values(?, ?)",
                        {SqlBcv::ToSql(r.First), SqlBcv::ToSql(r.Last)});
}

TBCVRs AllRows(TBXrefs& set)
{
    // The range runs from 0 to 0x7FFFFFFF, the largest positive 32-bit value, and so takes in each
    // source verse. With true, a row whose target also lies in the range would be listed twice.
    return set.GetXrefs({0, 0xFFFFFFFFu >> 1}, false);
}

}

TEST(Xrefs, RangeQueryComparesWholeValuesCountByteIncluded)
{
    // The low byte of a TBCV counts the verses that follow the first, so John3_16 | 2 means verses
    // 16 to 18 and is a larger number than John3_16. A range from John3_16 to John3_16 therefore
    // contains the single verse but not the span.
    auto set = NewSet();
    const TBCVR fromGenesis{MakeBcv(1, 1, 1), John3_16};          // target starts at John 3:16
    const TBCVR spanningTarget{MakeBcv(2, 1, 1), John3_16 | 2};   // target starts there but spans on
    const TBCVR selfRef{John3_16, John3_16};                       // starts and ends in range
    const TBCVR selfSpan{John3_16, John3_16 | 2};
    const TBCVR toActs{John3_16, MakeBcv(45, 5, 8)};
    const TBCVR outside{MakeBcv(43, 3, 17), John3_16 | 1};
    // The rows go in out of order, so the sorted results below come from the query and not from
    // the order of insertion.
    InsertRaw(*set, {toActs, outside, spanningTarget, selfSpan, fromGenesis, selfRef});

    // With true, rows are also found by their target. selfRef matches on both sides and is listed
    // twice; selfSpan matches only by its source, and spanningTarget not at all, since its target
    // value is 2 above the range.
    EXPECT_EQ(set->GetXrefs({John3_16, John3_16}, true), (TBCVRs{fromGenesis, selfRef, selfRef, selfSpan, toActs}));
    EXPECT_EQ(set->GetXrefs({John3_16, John3_16}, false), (TBCVRs{selfRef, selfSpan, toActs}));
    EXPECT_TRUE(set->GetXrefs({MakeBcv(1, 1, 2), MakeBcv(1, 50, 26)}, true).empty());
}

TEST(Xrefs, AddXrefKeepsOnePairAndHasXrefFindsIt)
{
    auto set = NewSet();
    set->AddXref(John3_16, MakeBcv(45, 5, 8) | 2);
    set->AddXref(John3_16, MakeBcv(45, 5, 8) | 2);
    EXPECT_EQ(AllRows(*set).size(), 1u);
    EXPECT_TRUE(set->HasXref({John3_16, MakeBcv(45, 5, 8) | 2}));
    // The stored target is a span of three verses; the same verse without the span is a different
    // number and so a different pair.
    EXPECT_FALSE(set->HasXref({John3_16, MakeBcv(45, 5, 8)})) << "the count byte is part of the pair";
}

TEST(Xrefs, IndexVerseStoresTheTagsOfOneVerse)
{
    const TBCV v = MakeBcv(1, 1, 1);
    // The four ways to write a span give the same row: "-18" and ".18" name the last verse, so 18
    // - 16 = 2 goes into the low byte, while "+2" and ":2" give the count directly.
    struct Case {
        const char* text;
        TBCVRs rows;
    } cases[] = {
        {"In the beginning<RX 43.3.16>", {{v, John3_16}}},
        {"<RX 43.3.16-18>", {{v, John3_16 | 2}}},
        {"<RX 43.3.16+2>", {{v, John3_16 | 2}}},
        {"<RX 43.3.16.18>", {{v, John3_16 | 2}}},
        {"<RX 43.3.16:2>", {{v, John3_16 | 2}}},
        {"< RX43.3.16 see also >", {{v, John3_16}}},
        {"<RX 1.1.1+300>", {{v, MakeBcv(1, 1, 1) | 255}}},  // a longer span is clamped
        {"a<RX 1.2.3>b<RX 40.1.1-2>", {{v, MakeBcv(1, 2, 3)}, {v, MakeBcv(40, 1, 1) | 1}}},
        {"no tags at all", {}},
        {"an RX without a tag", {}},
    };
    // Catches a report from any of the cases, so the check after the loop shows that none of these
    // tags, not even the clamped one, counts as invalid.
    TScriptedBox box(IDNO);
    for (const Case& c : cases) {
        auto set = NewSet();
        set->IndexVerse(v, c.text);
        EXPECT_EQ(AllRows(*set), c.rows) << c.text;
    }
    EXPECT_TRUE(box.Texts.empty());
}

TEST(Xrefs, InvalidTagsAreSkippedAndReported)
{
    const TBCV v = MakeBcv(1, 1, 1);
    // Numbers above 255 used to abort the whole side index: now only that tag is lost.
    const char* invalid[] = {"<RX 70.1.1>", "<RX 43.3.300>", "<RX 43.3.16-300>", "<RX 43.300.1>",
                             "<RX 66.22.21+5>", "<RX 43.3.17-16>", "<RX 43.3.99999999999>"};
    // The tags fail in different ways: numbers out of range, an end before the start, a span past
    // the last verse of the Bible, a number too long for an integer. A 300 given as an end verse
    // is refused, whereas a count of 300 is clamped to 255.
    for (const char* tag : invalid) {
        TScriptedBox box(IDNO);
        auto set = NewSet();
        // The valid tag comes after the invalid one, so an indexer that gave up at the first error
        // would lose it.
        set->IndexVerse(v, QByteArray(tag) + "text<RX 43.3.16>");
        EXPECT_EQ(AllRows(*set), (TBCVRs{{v, John3_16}})) << tag << ": the valid tag is kept";
        ASSERT_EQ(box.Texts.size(), 1u) << tag;
        EXPECT_TRUE(box.Texts[0].startsWith("Invalid XREF(s) detected during indexing of my.xrefs.zvm: " + QString(tag) + "\r"))
            << box.Texts[0].toStdString();
        EXPECT_TRUE(box.Texts[0].endsWith("\rIt will be ignored\r\rWould you like to ignore similar errors for this module?"));
    }
}

TEST(Xrefs, AnsweringYesSilencesFurtherReports)
{
    auto set = NewSet();
    {
        TScriptedBox no(IDNO);
        set->IndexVerse(MakeBcv(1, 1, 1), "<RX 70.1.1>");
        set->IndexVerse(MakeBcv(1, 1, 2), "<RX 70.1.1><RX 71.1.1>");
        ASSERT_EQ(no.Texts.size(), 2u);
        EXPECT_TRUE(no.Texts[1].contains("<RX 70.1.1>\r<RX 71.1.1>\r")) << "one report per verse, every tag";
    }
    // The earlier answers were No, so the question is asked once more. Yes at verse 3 sets the
    // flag on the set, and verse 4 is then skipped without a box.
    TScriptedBox yes(IDYES);
    set->IndexVerse(MakeBcv(1, 1, 3), "<RX 70.1.1>");
    set->IndexVerse(MakeBcv(1, 1, 4), "<RX 70.1.1>");
    EXPECT_EQ(yes.Texts.size(), 1u);
    EXPECT_TRUE(set->IgnoreInvalidTags());
}

TEST(Xrefs, DeletionsReportTheRowsTheyRemoved)
{
    // Chapter 43.3 has three rows and book 43 has four. The chapter and book deletions below are
    // given verses that have no row, because only the chapter or book part of the argument counts.
    const TBCVRs rows = {{MakeBcv(43, 3, 16), 1}, {MakeBcv(43, 3, 16), 2}, {MakeBcv(43, 3, 17), 3},
                         {MakeBcv(43, 4, 1), 4},  {MakeBcv(44, 1, 1), 5}};
    struct Case {
        const char* what;
        std::function<int(TBXrefs&)> run;
        int deleted;
    } cases[] = {
        {"pair", [](TBXrefs& s) { return s.DeleteXref({MakeBcv(43, 3, 16), 2}); }, 1},
        {"missing pair", [](TBXrefs& s) { return s.DeleteXref({MakeBcv(43, 3, 16), 9}); }, 0},
        {"verse", [](TBXrefs& s) { return s.DeleteFromVerse(MakeBcv(43, 3, 16)); }, 2},
        {"chapter", [](TBXrefs& s) { return s.DeleteChapter(MakeBcv(43, 3, 5)); }, 3},
        {"book", [](TBXrefs& s) { return s.DeleteBook(MakeBcv(43, 9, 9)); }, 4},
        {"all", [](TBXrefs& s) { return s.DeleteAll(); }, 5},
    };
    for (const Case& c : cases) {
        auto set = NewSet();
        InsertRaw(*set, rows);
        EXPECT_EQ(c.run(*set), c.deleted) << c.what;
        // Checks the returned number against what is really left in the table.
        EXPECT_EQ(AllRows(*set).size(), rows.size() - size_t(c.deleted)) << c.what;
    }
}

TEST(Xrefs, DropTableRemovesTheSetAndItsListing)
{
    const QString path = NewFile("two.xrefs.zvm");
    TBXrefs first(path, nullptr, "xrefs", true, "First", true);
    TBXrefs second(path, nullptr, "xrefs_1", true, "Second", true);
    first.Reopen();  // sees the second table's schema
    second.DropTable();
    // The set consists of more than its table: the trigger and the entries in config must go too,
    // or the file would go on listing a set that can't be opened.
    EXPECT_FALSE(sql_table_exists(first.Db(), "xrefs_1"));
    EXPECT_FALSE(sql_table_exists(first.Db(), "xrefs_1_bcv_ins_trg"));
    EXPECT_EQ(Count(first.Db(), "select count(*) from config where name like 'tables.xrefs_1.%' or value='xrefs_1'"), 0);
    EXPECT_TRUE(first.FileHasXrefTables());
    first.DropTable();
    EXPECT_FALSE(first.FileHasXrefTables());
    EXPECT_EQ(Count(first.Db(), "select count(*) from sqlite_master"), 1) << "only config is left";
}

TEST(Xrefs, MergeKeepsEveryDistinctPairOnce)
{
    const TBCVR a{MakeBcv(1, 1, 1), MakeBcv(2, 2, 2)}, b{MakeBcv(1, 1, 2), MakeBcv(3, 3, 3)},
        c{MakeBcv(40, 1, 1), MakeBcv(4, 4, 4) | 3};

    auto self = NewSet();
    InsertRaw(*self, {b, a, b, a});
    // Merging a set with itself is a way to remove its duplicates: b, a, b, a becomes a, b.
    self->MergeFrom(*self);
    EXPECT_EQ(AllRows(*self), (TBCVRs{a, b}));

    // From another file: attached while copying, detached afterwards.
    auto other = NewSet(QStringLiteral("kjv.idx3"));
    InsertRaw(*other, {c, a});
    // Pair a exists on both sides and must not be doubled, so the result has three rows and not
    // four.
    self->MergeFrom(*other);
    EXPECT_EQ(AllRows(*self), (TBCVRs{a, b, c}));
    EXPECT_EQ(AllRows(*other), (TBCVRs{a, c})) << "the source is not changed";
    // The list of databases on this connection is back to the main one, so the other file is no
    // longer attached.
    EXPECT_EQ(Count(self->Db(), "select count(*) from pragma_database_list"), 1);
    EXPECT_FALSE(sql_table_exists(self->Db(), "tmptable"));
}

TEST(Xrefs, FailedMergeLeavesTheTargetAsItWas)
{
    const TBCVR a{MakeBcv(1, 1, 1), MakeBcv(2, 2, 2)}, b{MakeBcv(1, 1, 2), MakeBcv(3, 3, 3)};
    auto target = NewSet();
    InsertRaw(*target, {a, b});
    auto source = NewSet(QStringLiteral("other.xrefs.zvm"));
    InsertRaw(*source, {a});
    // Re-inserting a row fails after the old rows were deleted.
    sql_exec(target->Db(), "create trigger refuse before insert on xrefs when new.vi1 = "
                               + QByteArray::number(SqlBcv::ToSql(b.First)) + " begin select raise(abort, 'refused'); end");
    // The old rows are gone and a may already be back when b is refused. The merge has to undo all
    // of that, detach the source and drop its helper table before the error reaches the caller.
    EXPECT_THROW(target->MergeFrom(*source), ESQLiteError);
    EXPECT_EQ(AllRows(*target), (TBCVRs{a, b}));
    EXPECT_EQ(Count(target->Db(), "select count(*) from pragma_database_list"), 1) << "source detached";
    EXPECT_FALSE(sql_table_exists(target->Db(), "tmptable"));
}

TEST(Xrefs, StatisticsCountReferringVerses)
{
    auto set = NewSet();
    // Only the source verse varies, because the statistics count the verses that refer, not those
    // referred to.
    const auto row = [](int b, int c, int v) { return TBCVR{MakeBcv(b, c, v), MakeBcv(1, 1, 1)}; };
    // Genesis 11:1 stands here twice. Genesis 11 and chapter 1 of book 11 would look alike if book
    // and chapter were joined as digits, 1 and 11 against 11 and 1.
    InsertRaw(*set, {row(1, 11, 1), row(1, 11, 1), row(1, 11, 2), row(11, 1, 1), row(1, 1, 5)});

    std::array<int, MaxBook> byBook{};
    set->CountByBook(byBook);
    // The index is the book number less one: Genesis is at 0 and book 11 at 10.
    EXPECT_EQ(byBook[0], 4);
    EXPECT_EQ(byBook[10], 1);
    EXPECT_EQ(std::accumulate(byBook.begin(), byBook.end(), 0), 5);

    int chapter = -1, verse = -1;
    EXPECT_EQ(set->CountChapters(1), 2);
    // The second argument is a position among the chapters that have references, not a chapter
    // number: position 1 is chapter 11 with its three rows.
    EXPECT_EQ(set->GetChapterStat(1, 0, chapter), 1);
    EXPECT_EQ(chapter, 1);
    EXPECT_EQ(set->GetChapterStat(1, 1, chapter), 3);
    EXPECT_EQ(chapter, 11);
    EXPECT_EQ(set->GetChapterStat(1, 2, chapter), 0);
    EXPECT_EQ(chapter, 11) << "unchanged when there is no such chapter";
    // Counts distinct verses, so 11:1 with its two rows counts once, whereas GetVerseStat below
    // returns the two rows.
    EXPECT_EQ(set->CountVerses(1, 11), 2);
    EXPECT_EQ(set->GetVerseStat(1, 11, 0, verse), 2);
    EXPECT_EQ(verse, 1);
    EXPECT_EQ(set->GetVerseStat(1, 11, 5, verse), 0);
    EXPECT_EQ(set->MaxPerVerse(), 2);

    int total, books, chapters, verses;
    set->GetTotals(total, books, chapters, verses);
    EXPECT_EQ((std::array{total, books, chapters, verses}), (std::array{5, 2, 3, 4})) << "Gen 11 and 1 Kings 1: two chapters";
    int ot = -1, nt = -1;
    set->GetTestamentTotals(ot, nt);
    EXPECT_EQ(ot, 5);
    EXPECT_EQ(nt, 0);
}

TEST(Xrefs, StatisticsOfEmptyAndNewTestamentOnlySets)
{
    auto set = NewSet();
    // Starting from -1 shows whether the methods really write a zero for an empty set or leave the
    // variable alone.
    int total = -1, books = -1, chapters = -1, verses = -1, ot = -1, nt = -1;
    set->GetTotals(total, books, chapters, verses);
    EXPECT_EQ((std::array{total, books, chapters, verses}), (std::array{0, 0, 0, 0}));
    EXPECT_EQ(set->MaxPerVerse(), 0);
    InsertRaw(*set, {{MakeBcv(40, 1, 1), 1}, {MakeBcv(66, 22, 21), 1}});
    set->GetTestamentTotals(ot, nt);
    EXPECT_EQ(ot, 0);
    EXPECT_EQ(nt, 2);
}

TEST(Xrefs, CountByBookLeavesOutRowsOfBooksOutsideTheBible)
{
    // One such row once kept the whole set from opening in the viewer.
    for (int book : {0, 67, 127}) {
        auto set = NewSet();
        // With the index being book - 1, book 0 would land before the array and book 67 behind its
        // last entry, so such rows have to be left out before counting.
        InsertRaw(*set, {{MakeBcv(1, 1, 1), 1}, {MakeBcv(book, 1, 1), 1}, {MakeBcv(66, 1, 1), 1}});
        std::array<int, MaxBook> byBook{};
        byBook.fill(-1);
        EXPECT_NO_THROW(set->CountByBook(byBook)) << book;
        EXPECT_EQ(byBook[0], 1) << book;
        EXPECT_EQ(byBook[65], 1) << book;
        // The array was filled with -1, so a sum of 2 also proves that the books without rows were
        // set to 0.
        EXPECT_EQ(std::accumulate(byBook.begin(), byBook.end(), 0), 2) << book;
    }
}

TEST(Xrefs, ParseXrefLinkReadsThePairOfALinkTarget)
{
    // A marker without two complete numbers gives {0, 0}, and so does a number too large to store;
    // there is no half-filled pair.
    struct Case {
        QByteArray link;
        TBCVR pair;
    } cases[] = {
        {"zv://x?_XREF_721424384:755057408", {721424384, 755057408}},
        {"_XREF_1:2_XREF_3:4", {3, 4}},  // the last marker wins
        {"_XREF_12:", {0, 0}},
        {"no marker 1:2", {0, 0}},
        {"_XREF_99999999999:1", {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TBXrefs::ParseXrefLink(c.link), c.pair) << c.link.constData();
    // The text form must give the same result when a character that takes two bytes in UTF-8
    // stands before the marker.
    EXPECT_EQ(TBXrefs::ParseXrefLink(QStringLiteral("é_XREF_5:6")), (TBCVR{5, 6}));
}

TEST(Xrefs, SideIndexBuildRunsInOneTransaction)
{
    auto set = NewSet();
    set->BeginTransaction();
    set->IndexVerse(MakeBcv(1, 1, 1), "<RX 43.3.16>");
    // SQLite reports autocommit as off while a transaction is open, so IndexVerse has neither
    // committed nor ended the caller's transaction. If it had, the rollback below would have
    // nothing to undo.
    EXPECT_FALSE(sqlite3_get_autocommit(set->Db()));
    set->Rollback();
    EXPECT_TRUE(AllRows(*set).empty());
    set->BeginTransaction();
    set->IndexVerse(MakeBcv(1, 1, 1), "<RX 43.3.16>");
    set->Commit();
    EXPECT_EQ(AllRows(*set).size(), 1u);
}

TEST(Xrefs, ReadFailureIsShownAndWhatWasReadIsKept)
{
    auto set = NewSet();
    TBCVRs rows;
    for (int v = 1; v <= 30; ++v)
        rows.push_back({MakeBcv(43, 3, v), MakeBcv(1, 1, v)});
    InsertRaw(*set, rows);
    // Interrupt the engine part way through the read.
    int budget = 200;
    // SQLite calls the handler about once per instruction, and a result other than 0 interrupts
    // the statement. The budget of 200 lets 200 calls pass; the next one brings it to -1 and stops
    // the read.
    sqlite3_progress_handler(set->Db(), 1, [](void* p) { return --*static_cast<int*>(p) < 0 ? 1 : 0; }, &budget);
    TScriptedBox box(IDOK);
    const TBCVRs got = set->GetXrefs({MakeBcv(43, 3, 1), MakeBcv(43, 3, 30)}, false);
    // The handler has to go before the set is used again, or further statements would be
    // interrupted too. It also holds a pointer to a local variable.
    sqlite3_progress_handler(set->Db(), 0, nullptr, nullptr);
    // The budget must fall between the first and the last row. If the query changes and needs more
    // or fewer instructions, one of these two checks fails and the number has to be adjusted.
    EXPECT_GT(got.size(), 0u);
    EXPECT_LT(got.size(), rows.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), rows.begin())) << "a prefix of the rows";
    ASSERT_EQ(box.Texts.size(), 1u);
    EXPECT_EQ(box.Texts[0], "interrupted");
}
