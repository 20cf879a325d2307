// Saved verse lists and window layouts on real files.
#include "PdataTestUtil.h"
#include "TLayouts.h"
#include "TVerseLists.h"

using namespace PdataTest;

namespace {
// Ids start afresh with each store made here, which is why the tests can use literal ids: the
// first list saved gets 1 and the second gets 2.
std::unique_ptr<TVerseLists> NewLists()
{
    return std::make_unique<TVerseLists>(NewFile("my.vsls.zvm"), nullptr, "verselists", true, "Lists");
}

// The books run 43, 1, 19, so a load that sorted its rows by verse would not compare equal to this
// array.
const TVLRecs kRecs = {{int32_t(MakeBcv(43, 3, 16)), int32_t(MakeBcv(43, 3, 18)), 1},
                       {int32_t(MakeBcv(1, 1, 1)), int32_t(MakeBcv(1, 1, 1)), 0},
                       {int32_t(MakeBcv(19, 23, 1)), int32_t(MakeBcv(19, 23, 6)), 1}};
}

TEST(VerseLists, SaveNewListThenReplaceIt)
{
    auto lists = NewLists();
    // An id of -1 asks for a new list, and the return value is the id it was stored under. The
    // second list has no verses at all and still gets its own id and master row.
    EXPECT_EQ(lists->SaveList(-1, QString::fromUtf8("Grâce"), 2, "120|80", "kjv|rv1909", kRecs), 1);
    EXPECT_EQ(lists->SaveList(-1, "Second", 1, "", "kjv", {}), 2);

    int columns = 0;
    QByteArray widths;
    QString volorder;
    TVLRecs recs;
    lists->LoadList(1, columns, widths, volorder, recs);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(widths, "120|80");
    EXPECT_EQ(volorder, "kjv|rv1909");
    EXPECT_EQ(recs, kRecs) << "rows come back in the order of the array";

    // Saving under an existing id must replace the rows, not add to them: the reversed array comes
    // back alone, the same id is returned, and the master table still holds two rows.
    const TVLRecs reversed(kRecs.rbegin(), kRecs.rend());
    EXPECT_EQ(lists->SaveList(1, "Renamed", 3, "1|2|3", "web", reversed), 1);
    lists->LoadList(1, columns, widths, volorder, recs);
    EXPECT_EQ(recs, reversed);
    EXPECT_EQ(volorder, "web");
    EXPECT_EQ(Count(lists->Db(), "select count(*) from verselists_master"), 2);

    TTntStringListWin9x titles;
    lists->ListTitles(titles);
    ASSERT_EQ(titles.Count(), 2);
    EXPECT_EQ(titles.Strings(0), "Renamed");
    EXPECT_EQ(titles.Data(0), 1);
    EXPECT_EQ(titles.Strings(1), "Second");
    EXPECT_EQ(titles.Data(1), 2);
}

TEST(VerseLists, LoadingAMissingListNamesIt)
{
    auto lists = NewLists();
    int columns = 0;
    QByteArray widths;
    QString volorder;
    TVLRecs recs;
    // EXPECT_THROW could not check the wording. FAIL returns from the test without throwing, so it
    // never lands in the handler below.
    try {
        lists->LoadList(7, columns, widths, volorder, recs);
        FAIL() << "no error";
    } catch (const EZvError& e) {
        EXPECT_EQ(e.Message(), "Could not locate vlid 7");
    }
}

TEST(VerseLists, FailedSaveIsRaisedAndRolledBack)
{
    auto lists = NewLists();
    ASSERT_EQ(lists->SaveList(-1, "Kept", 1, "", "kjv", kRecs), 1);
    // The third row cannot be written: the old rows and master row must survive.
    sql_exec(lists->Db(), "create trigger refuse before insert on verselists when new.vol = 9 "
                          "begin select raise(abort, 'disk full'); end");
    TVLRecs bad = kRecs;
    bad[2].Vol = 9;
    // Both paths are tried: replacing list 1, where the old rows have to come back, and adding a
    // list, where the new master row has to vanish.
    EXPECT_THROW(lists->SaveList(1, "Changed", 1, "", "kjv", bad), ESQLiteError);
    EXPECT_THROW(lists->SaveList(-1, "New", 1, "", "kjv", bad), ESQLiteError);
    int columns = 0;
    QByteArray widths;
    QString volorder;
    TVLRecs recs;
    lists->LoadList(1, columns, widths, volorder, recs);
    EXPECT_EQ(recs, kRecs);
    EXPECT_EQ(Count(lists->Db(), "select count(*) from verselists_master"), 1);
    // A nonzero autocommit flag means that no transaction is open. One left open by a failed save
    // would keep later writes uncommitted.
    EXPECT_TRUE(sqlite3_get_autocommit(lists->Db()));
}

TEST(VerseLists, RenameAndDeleteByTitle)
{
    auto lists = NewLists();
    lists->SaveList(-1, "A", 1, "", "kjv", kRecs);
    lists->SaveList(-1, "B", 1, "", "kjv", kRecs);
    // After this nobody holds the title "A", which the last delete relies on to fail.
    lists->RenameList(1, "C");
    lists->DeleteListByTitle("C");
    EXPECT_EQ(Count(lists->Db(), "select count(*) from verselists_master"), 1);
    // Deleting by title has to clear the verse rows as well as the master row. List 2 was saved
    // with the same three verses, so a delete that matched on anything but vlid would show up in
    // its count.
    EXPECT_EQ(Count(lists->Db(), "select count(*) from verselists where vlid = 1"), 0);
    EXPECT_EQ(Count(lists->Db(), "select count(*) from verselists where vlid = 2"), 3);
    EXPECT_THROW(lists->DeleteListByTitle("A"), EZvError) << "no list has that title";
    EXPECT_EQ(Count(lists->Db(), "select count(*) from verselists_master"), 1);
}

TEST(Layouts, AddListChangeAndDelete)
{
    TLayouts layouts(NewFile("my.lyts.zvm"), nullptr, "layouts", true, "Mine");
    const int first = layouts.AddLayout(QString::fromUtf8("Étude"), "[layout]\nA=1", true);
    const int second = layouts.AddLayout("Reading", "", false);
    EXPECT_NE(first, second);
    EXPECT_EQ(layouts.GetLayoutData(first), "[layout]\nA=1");
    // An unknown id gives empty text here, not an error as a missing verse list does.
    EXPECT_EQ(layouts.GetLayoutData(999), "");
    EXPECT_EQ(Count(layouts.Db(), "select def from layouts where id = " + QByteArray::number(first)), 1);

    layouts.SetLayoutData(second, QString::fromUtf8("données"));
    layouts.RenameLayout(second, "Study");
    TTntStringListWin9x list;
    layouts.ListLayouts(list);
    ASSERT_EQ(list.Count(), 2);
    // The first layout added is listed first. By code point É comes after S, so a plain byte sort
    // on the names would have put "Study" on top.
    EXPECT_EQ(list.Strings(0), QString::fromUtf8("Étude"));
    EXPECT_EQ(list.Data(0), first);
    EXPECT_EQ(list.Strings(1), "Study");
    EXPECT_EQ(layouts.GetLayoutData(second), QString::fromUtf8("données"));

    layouts.DeleteLayout(first);
    EXPECT_EQ(layouts.GetLayoutData(first), "");
}

TEST(Layouts, IdBeyond32BitsIsARangeError)
{
    TLayouts layouts(NewFile("big.lyts.zvm"), nullptr, "layouts", true);
    // 4294967296 is 2 to the power of 32. The id that follows it, 4294967297, does not fit an int,
    // and cutting it to 32 bits would give a believable but wrong 1.
    sql_exec(layouts.Db(), "insert into layouts(id, descr) values(4294967296, 'x')");
    EXPECT_THROW(layouts.AddLayout("next", "", false), ERangeError);
    EXPECT_EQ(Count(layouts.Db(), "select count(*) from layouts"), 1) << "the refused row is not kept";
}
