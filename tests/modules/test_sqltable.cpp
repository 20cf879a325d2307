// The common file shape of the personal data tables: creation, identity and display
// name, the packing views, caches, connections and failures of creation.
#include <QFile>
#include "PdataTestUtil.h"
#include "TBHeadings.h"
#include "TBParas.h"
#include "TBXrefs.h"
#include "TBibleHL.h"
#include "TLayouts.h"
#include "TVerseLists.h"

using namespace PdataTest;

namespace {

// A cross-reference file as another program would leave it: table, type row and,
// optionally, config rows of the caller's choice.
QString MakeXrefsFile(const QString& name, const QByteArrayList& extraConfigRows)
{
    // The table object lives only inside the block below, so its connection is gone before the
    // extra rows are added through another one.
    const QString path = NewFile(name);
    { TBXrefs make(path, nullptr, "xrefs", true, QString(), true); }
    auto db = OpenDb(path);
    // The list is flat, name then value. Testing i + 1 against the size means that a name left
    // without a value at the end is ignored.
    for (int i = 0; i + 1 < extraConfigRows.size(); i += 2)
        sql_exec_params(db.get(), "insert into config(name, value) values(?, ?)",
                        {extraConfigRows[i], extraConfigRows[i + 1]});
    return path;
}

// Sorting by name and value makes the dump independent of insertion order, so two dumps can be
// compared as plain bytes.
QByteArray ConfigDump(sqlite3* db)
{
    QByteArray out;
    TSqlStatement st(db, "select name, value from config order by name, value");
    while (st.Step())
        out += st.Text(0) + '=' + st.Text(1) + ';';
    return out;
}

}

TEST(SqlTable, ExistingFileGivesStoredDescriptionAndIdWithoutChangingIt)
{
    const QString path = MakeXrefsFile("my.xrefs.zvm", {"tables.xrefs.description", "Tr\xc3\xa9sor"});
    // Taken before the table object exists, so the comparison at the end reveals any config row
    // that merely opening the file would add or alter.
    const QByteArray before = ConfigDump(OpenDb(path).get());
    TBXrefs set(path, nullptr, "xrefs", true, QString(), true);
    EXPECT_EQ(set.Description(), QString::fromUtf8("Trésor"));
    // The id joins the file name, extension included, and the table name with a hyphen.
    EXPECT_EQ(set.Id(), "my.xrefs.zvm-xrefs");
    EXPECT_EQ(ConfigDump(OpenDb(path).get()), before);
}

TEST(SqlTable, DescriptionFallsBackToPlainRowThenFileName)
{
    struct Case {
        const char* what;
        // Names and values alternate. The order of preference is a localized key that has a
        // translation, then the plain row, then the file name without ".zvm".
        QByteArrayList rows;
        QString expected;
    } cases[] = {
        {"no description rows", {}, "my.xrefs"},
        {"untranslated localized key", {"tables.xrefs.description.localized", "rc_no_such_key_anywhere",
                                        "tables.xrefs.description", "Plain"}, "Plain"},
        {"untranslated key, no plain row", {"tables.xrefs.description.localized", "rc_no_such_key_anywhere"},
         "my.xrefs"},
    };
    for (const Case& c : cases) {
        // All cases use one file name, so NewFile has to give a clean file each time; otherwise
        // the "Plain" row of the second case would still be there in the third.
        TBXrefs set(MakeXrefsFile("my.xrefs.zvm", c.rows), nullptr, "xrefs", true, QString(), true);
        EXPECT_EQ(set.Description(), c.expected) << c.what;
    }
}

TEST(SqlTable, NewCrossReferenceFileGetsExactlyThreeConfigRows)
{
    const QString path = NewFile("new.xrefs.zvm");
    TBXrefs set(path, nullptr, "xrefs", true, QString::fromUtf8("Mes références"), true);
    // The rows appear in name order, not in the order written. The literal is broken before "f"
    // because that letter would be read as part of the hex escape.
    EXPECT_EQ(ConfigDump(set.Db()), QByteArray("table.xrefs=xrefs;tables.xrefs.description=Mes r\xc3\xa9""f\xc3\xa9rences;type=10;"));
    EXPECT_EQ(set.Description(), QString::fromUtf8("Mes références"));
}

TEST(SqlTable, SideIndexOnGivenConnectionGetsNoTypeOrDescriptionRow)
{
    const QString path = NewFile("kjv.idx3");
    // The tables below only borrow this connection. Being declared first, it is destroyed last and
    // outlives them.
    auto db = OpenDb(path);
    TBXrefs xrefs(path, db.get(), "xrefs", false, "kjv", false);
    TBHeadings headings(path, db.get(), "headings", false, "kjv");
    TBParas paras(path, db.get(), "paragraphs", false, "kjv");
    EXPECT_FALSE(sql_table_exists(db.get(), "xrefs")) << "nothing is created on a given connection";
    // On a given connection the constructor creates nothing, so each table must be created
    // explicitly.
    xrefs.CreateTable();
    headings.CreateTable();
    paras.CreateTable();
    // Only the cross-reference table lists itself in config; headings and paragraphs add no row.
    EXPECT_EQ(ConfigDump(db.get()), "table.xrefs=xrefs;");
    EXPECT_TRUE(sql_table_exists(db.get(), "headings") && sql_table_exists(db.get(), "paragraphs"));
    EXPECT_EQ(headings.Description(), "kjv");
    EXPECT_FALSE(headings.OwnsDb());
}

TEST(SqlTable, CreateTableTwiceLeavesOneTableAndOneListing)
{
    const QString path = NewFile("twice.xrefs.zvm");
    TBXrefs set(path, nullptr, "xrefs", true, "d", true);
    // The constructor has already created the table in this standalone file, so this is the second
    // creation and must change nothing.
    set.CreateTable();
    EXPECT_EQ(Count(set.Db(), "select count(*) from sqlite_master where name='xrefs'"), 1);
    EXPECT_EQ(Count(set.Db(), "select count(*) from config where name='table.xrefs'"), 1);
}

TEST(SqlTable, ViewsSplitAndTriggersPackEveryKind)
{
    // Each kind: its file, the insert through the view, and the packed columns it stores.
    struct Case {
        const char* what;
        // The factories differ in who opens the file. Headings are handed a connection because a
        // standalone headings file without one raises an error in the constructor, as a later test
        // shows.
        std::function<std::unique_ptr<TSQLTable>(const QString&)> make;
        QByteArray viewInsert;
        // Reads the two packed columns straight from the table, past the view, to prove what the
        // trigger stored.
        QByteArray storedQuery;
        QByteArray viewQuery;
        // Expected values in the column order of storedQuery. For xrefs the second one carries the
        // span in the low bits of the packed target, so tspan 2 becomes MakeBcv(45, 5, 8) | 2.
        std::vector<TBCV> stored;
    } cases[] = {
        {"xrefs", [](const QString& p) { return std::make_unique<TBXrefs>(p, nullptr, "xrefs", true, QString(), true); },
         "insert into xrefs_bcv(fbi,fci,fvi,fspan,tbi,tci,tvi,tspan) values(43,3,16,0,45,5,8,2)",
         "select vi1, vi2 from xrefs", "select fbi*1000000+fci*1000+fvi, tspan from xrefs_bcv",
         {MakeBcv(43, 3, 16), MakeBcv(45, 5, 8) | 2}},
        {"headings", [](const QString& p) { return std::make_unique<TBHeadings>(p, sql_create(p), "headings", true, "h"); },
         "insert into headings_bcv(bi,ci,vi,pos,level,content) values(19,119,176,1,2,'x')",
         "select vi, pos from headings", "select bi*1000000+ci*1000+vi, level from headings_bcv",
         {MakeBcv(19, 119, 176), 1}},
        {"paragraphs", [](const QString& p) { return std::make_unique<TBParas>(p, sql_create(p), "paragraphs", true, "p"); },
         "insert into paragraphs_bcv(bi,ci,vi,typ) values(66,22,21,3)", "select vi, typ from paragraphs",
         "select bi*1000000+ci*1000+vi, typ from paragraphs_bcv", {MakeBcv(66, 22, 21), 3}},
        {"verselists",
         [](const QString& p) { return std::make_unique<TVerseLists>(p, nullptr, "verselists", true, "v"); },
         "insert into verselists_bcv(vlid,fbi,fci,fvi,tbi,tci,tvi,vol) values(1,1,1,1,1,2,3,0)",
         "select fvi, tvi from verselists", "select fbi*1000000+fci*1000+fvi, tvi from verselists_bcv",
         {MakeBcv(1, 1, 1), MakeBcv(1, 2, 3)}},
        {"highlight",
         [](const QString& p) { return std::make_unique<TBibleHL>(p, nullptr, "highlight", true, "b"); },
         "insert into highlight_bcv(volumeid,typ,bi,ci,vi,pos1,pos2,value) values(1,2,40,1,1,0,5,'#ff0000')",
         "select vi, pos2 from highlight", "select bi*1000000+ci*1000+vi, pos1 from highlight_bcv",
         {MakeBcv(40, 1, 1), 5}},
    };
    for (const Case& c : cases) {
        auto table = c.make(NewFile(QStringLiteral("kind.zvm")));
        table->CreateTable();  // made already unless the table was handed a connection
        // The view takes book, chapter and verse as separate columns; its insert trigger turns
        // them into the packed value checked below.
        sql_exec(table->Db(), c.viewInsert);
        TSqlStatement st(table->Db(), c.storedQuery);
        ASSERT_TRUE(st.Step()) << c.what;
        EXPECT_EQ(SqlBcv::FromSql(st.Int(0)), c.stored[0]) << c.what;
        EXPECT_EQ(SqlBcv::FromSql(st.Int(1)), c.stored[1]) << c.what;
        // Reading back through the view splits the packed value again.
        TSqlStatement view(table->Db(), c.viewQuery);
        ASSERT_TRUE(view.Step()) << c.what;
        const TBCV v = c.stored[0];
        // The view query joins its split columns in decimal, so 43, 3, 16 reads 43003016. The
        // packed value is taken apart and joined the same way, since the two number forms are not
        // interchangeable.
        EXPECT_EQ(view.Int(0), BcvBook(v) * 1000000 + BcvChapter(v) * 1000 + BcvVerse(v)) << c.what;
    }
}

TEST(SqlTable, TypeCodesOfTheKinds)
{
    // Despite its name this is a path prefix and not a folder: appending "1.xrefs.zvm" gives a
    // file called "x1.xrefs.zvm".
    const QString dir = NewFile("x");
    EXPECT_EQ(TBXrefs(dir + "1.xrefs.zvm", nullptr, "xrefs", true, {}, true).GetTypeCode(), 10);
    EXPECT_EQ(TVerseLists(dir + "2.vsls.zvm", nullptr, "verselists", true).GetTypeCode(), 11);
    EXPECT_EQ(TBibleHL(dir + "3.bhls.zvm", nullptr, "highlight", true).GetTypeCode(), 12);
    TLayouts layouts(dir + "4.lyts.zvm", nullptr, "layouts", true);
    EXPECT_EQ(layouts.GetTypeCode(), 13);
    EXPECT_EQ(sql_scalar_text(layouts.Db(), "select value from config where name='type'", {}), "13");
}

TEST(SqlTable, FailingCreationIsRaisedNotSwallowed)
{
    // A file that cannot grow (the engine's page limit stands in for a full disk).
    struct Case {
        const char* what;
        // Each entry works on the connection it is given, because the page limit set below holds
        // for that connection only.
        std::function<void(const QString&, sqlite3*)> create;
    } cases[] = {
        {"xrefs", [](const QString& p, sqlite3* db) { TBXrefs(p, db, "xrefs", false, {}, false).CreateTable(); }},
        {"headings", [](const QString& p, sqlite3* db) { TBHeadings(p, db, "headings", false).CreateTable(); }},
        {"verselists", [](const QString& p, sqlite3* db) { TVerseLists(p, db, "verselists", false).CreateTable(); }},
        {"layouts", [](const QString& p, sqlite3* db) { TLayouts(p, db, "layouts", false).CreateTable(); }},
    };
    for (const Case& c : cases) {
        const QString path = NewFile("full.zvm");
        auto db = OpenDb(path);
        // The schema takes page 1 and the filler table page 2, so the limit is already reached and
        // the next table, which needs a page of its own, fails as on a full disk.
        sql_exec(db.get(), "create table filler(x); pragma max_page_count = 2;");
        EXPECT_THROW(c.create(path, db.get()), ESQLiteError) << c.what;
        // Two separate checks: the helper's own nesting count must be back at 0, and SQLite itself
        // must report that no transaction is open.
        EXPECT_EQ(sql_transaction_depth(db.get()), 0) << c.what;
        EXPECT_TRUE(sqlite3_get_autocommit(db.get())) << c.what << ": the transaction is closed";
    }
}

TEST(SqlTable, UnopenableFileRaisesFromTheConstructor)
{
    // SQLite can create a missing file but not a missing folder, so opening this path must fail.
    const QString path = NewFile("no-such-folder/x.xrefs.zvm");
    try {
        TBXrefs set(path, nullptr, "xrefs", true, {}, true);
        FAIL() << "no error";
    } catch (const ESQLiteError& e) {
        EXPECT_TRUE(e.Message().startsWith("Error opening database: ")) << e.Message().toStdString();
    }
}

TEST(SqlTable, HeadingsFileWithoutConfigTableCannotBeMadeStandalone)
{
    // Headings files carry no config table of their own making: the type row cannot be
    // written and the caller hears of it.
    EXPECT_THROW(TBHeadings(NewFile("h.hdgs.zvm"), nullptr, "headings", true), ESQLiteError);
}

TEST(SqlTable, HasRowsIsAskedOnceAndCached)
{
    const QString path = NewFile("rows.xrefs.zvm");
    TBXrefs set(path, nullptr, "xrefs", true, {}, true);
    EXPECT_FALSE(set.HasRows());
    // Adding a row does not refresh the cached answer; code that needs the new state has to ask a
    // new object, as done below.
    set.AddXref(MakeBcv(1, 1, 1), MakeBcv(2, 1, 1));
    EXPECT_FALSE(set.HasRows()) << "the first answer stays";
    EXPECT_TRUE(TBXrefs(path, nullptr, "xrefs", true, {}, true).HasRows());
    auto db = OpenDb(path);
    // A missing table counts as having no rows and raises nothing.
    EXPECT_FALSE(TBXrefs(path, db.get(), "xrefs_9", false, {}, true).HasRows()) << "missing table";
}

TEST(SqlTable, ReadOnlyFollowsTheFileMark)
{
    const QString path = NewFile("ro.xrefs.zvm");
    { TBXrefs make(path, nullptr, "xrefs", true, {}, true); }
    EXPECT_FALSE(TBXrefs(path, nullptr, "xrefs", true, {}, true).IsReadOnly());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // A new object is needed after the permission change, since each one remembers the first
    // answer it gave.
    TBXrefs set(path, nullptr, "xrefs", true, {}, true);
    EXPECT_TRUE(set.IsReadOnly());
    // The write permission comes back while the object still lives, which shows that it does not
    // look at the file again.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(set.IsReadOnly()) << "cached";
}

TEST(SqlTable, SetDescriptionIsStoredEvenWithoutAnEarlierRow)
{
    const QString path = NewFile("d.xrefs.zvm");
    {
        TBXrefs set(path, nullptr, "xrefs", true, QString(), true);
        set.SetDescription(QString::fromUtf8("Première"));
    }
    // No description is passed in, so the text can only come from the file.
    TBXrefs again(path, nullptr, "xrefs", true, QString(), true);
    EXPECT_EQ(again.Description(), QString::fromUtf8("Première"));
    again.SetDescription("Second");
    // The second change must replace the stored row; a duplicate name would leave it open which
    // value is read.
    EXPECT_EQ(Count(again.Db(), "select count(*) from config where name='tables.xrefs.description'"), 1);
    EXPECT_EQ(TBXrefs(path, nullptr, "xrefs", true, QString(), true).Description(), "Second");
}

TEST(SqlTable, SharedConnectionOutlivesAllButTheLastHolder)
{
    const QString path = NewFile("shared.xrefs.zvm");
    { TBXrefs make(path, nullptr, "xrefs", true, {}, true); }
    // From here on the connection closes when its last holder lets go, in contrast to a raw
    // pointer, which leaves it with the caller.
    TSharedDb db = ShareDb(sql_open(path));
    auto first = std::make_unique<TBXrefs>(path, db, "xrefs", false, QString(), true);
    TBXrefs second(path, db, "xrefs", false, QString(), true);
    // Drops the test's own hold, so that only the two tables keep the connection open.
    db.reset();
    // A holder of a shared connection counts as an owner, unlike a table given a raw pointer.
    EXPECT_TRUE(first->OwnsDb());
    EXPECT_EQ(first->Db(), second.Db());
    first.reset();
    // Writing and reading after the first table is gone proves that its destruction did not close
    // the connection.
    second.AddXref(MakeBcv(1, 1, 1), MakeBcv(1, 1, 2));
    EXPECT_TRUE(second.HasXref({MakeBcv(1, 1, 1), MakeBcv(1, 1, 2)}));

    // A reopened table works on a connection of its own.
    sqlite3* old = second.Db();
    // The third table must join before the reopening. It keeps the old connection alive, so the
    // new one cannot be given the same address and the comparison of pointers stays meaningful.
    TBXrefs third(path, second.SharedDb(), "xrefs", false, QString(), true);
    second.Reopen();
    EXPECT_NE(second.Db(), old);
    EXPECT_EQ(third.Db(), old);
    // The row was written through the old connection and is read through the new one, so it must
    // have reached the file.
    EXPECT_TRUE(second.HasXref({MakeBcv(1, 1, 1), MakeBcv(1, 1, 2)}));
}

TEST(SqlTable, TableNamesAreQuotedIdentifiers)
{
    const QString path = NewFile("q.xrefs.zvm");
    // The name holds a double quote, a semicolon and a comment mark. Put into SQL without quoting,
    // and without doubling the inner quote, it would end the identifier early and run "drop table
    // config".
    TBXrefs set(path, nullptr, "x\"y; drop table config; --", true, {}, true);
    set.AddXref(MakeBcv(1, 1, 1), MakeBcv(1, 1, 2));
    EXPECT_TRUE(sql_table_exists(set.Db(), "config"));
    // The returned count of 1 shows that the delete reached the oddly named table with its single
    // row.
    EXPECT_EQ(set.DeleteAll(), 1);
    // The id carries the raw name; quoting belongs to the SQL text alone.
    EXPECT_EQ(set.Id(), QStringLiteral("q.xrefs.zvm-x\"y; drop table config; --"));
}
