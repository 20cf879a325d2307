// The module object: identity read from config and file name, config writes, nested
// transactions, and how module files are opened.
#include <atomic>
#include <thread>
#include <QDir>
#include <QFileInfo>
#include "TModuleTexts.h"
#include "TVirtualBook.h"
#include "test_module_fixture.h"
#include "zvErrors.h"

using namespace ModuleTest;

TEST(ModuleIdentity, MissingIdAndTitleComeFromTheFileName)
{
    // Only the last suffix is taken off, so "notes.cmt.zvm" gives the id "notes.cmt". The title is
    // the same text with its first letter in upper case.
    auto m = MakeModule(mkDictionary, "", {{"type", "1"}}, "notes.cmt.zvm");
    EXPECT_EQ(m->Id, "notes.cmt");
    EXPECT_EQ(m->Title, "Notes.cmt");
    // The abbreviation follows the title made from the file name, not an empty one.
    EXPECT_EQ(m->Abbrev, "Notes.cmt");
    // With no content.type row the module counts as RTF.
    EXPECT_EQ(m->ContentType, "rtf");
    EXPECT_EQ(m->GetDisplayName(), "Notes.cmt");
}

TEST(ModuleIdentity, ConfigValuesAndDefaults)
{
    auto m = MakeModule(mkDictionary, "",
                        {{"type", "1"},
                         {"id", "Naves"},
                         {"title", "Nav\xC3\xA9's Bible"},
                         {"abbrev", ""},
                         {"compressed", "1"},
                         {"version.major", "2"},
                         {"schema.version", "x"},
                         {"user", "1"},
                         {"verse.sync", "1"},
                         {"content.type", "rvf"}});
    EXPECT_EQ(m->Id, "Naves");
    // Config values are UTF-8 bytes: C3 A9 must arrive as one character.
    EXPECT_EQ(m->Title, QString::fromUtf8("Nav\xC3\xA9's Bible"));
    EXPECT_EQ(m->Abbrev, m->Title);
    EXPECT_TRUE(m->Compressed);
    EXPECT_TRUE(m->CompressedSearchData);  // follows `compressed` when not given
    EXPECT_EQ(m->VersionMajor, 2);
    // A version that is no number reads as 0 and does not stop the module from opening.
    EXPECT_EQ(m->SchemaVersion, 0);
    EXPECT_TRUE(m->IsUserModule());
    EXPECT_FALSE(m->VerseSynced);  // verse.sync without a rel_refs table
    EXPECT_EQ(m->ContentType, "rvf");
    EXPECT_FALSE(m->HasHiddenFlags);
}

TEST(ModuleIdentity, CommentariesAreAlwaysVerseSynced)
{
    // There is neither a verse.sync row nor a rel_refs table here; for a commentary the kind alone
    // is enough.
    auto m = MakeModule(mkCommentary, "", {{"type", "2"}, {"compressed", "1"}, {"compressed.search.data", "0"}});
    EXPECT_TRUE(m->VerseSynced);
    // A compressed.search.data row of its own wins over the value otherwise taken from
    // `compressed`.
    EXPECT_FALSE(m->CompressedSearchData);
}

TEST(ModuleIdentity, MemoryModuleIds)
{
    auto m = MakeModule(mkDictionary, "");
    // The id must begin with "_mem_obj_" in any letter case, closing underscore included. Nothing
    // needs to follow it, and the same text further inside an id does not count.
    for (const auto& [id, expected] : std::vector<std::pair<QString, bool>>{
             {"_mem_obj_123", true}, {"_MEM_Obj_", true}, {"_mem_obj", false}, {"x_mem_obj_1", false}}) {
        m->Id = id;
        EXPECT_EQ(m->IsMemoryModule(), expected) << id.toStdString();
    }
}

TEST(ModuleConfig, WriteKeepsOneRowPerKeyAndUpdatesTheList)
{
    // The config table accepts several rows of one name, so the file can start with two "lang"
    // rows; the write must leave a single one with the new value.
    auto m = MakeModule(mkDictionary, "insert into config values('lang','a'); insert into config values('lang','b');");
    m->StoreConfig("lang", "de");
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from config where name='lang'", -1), 1);
    EXPECT_EQ(sql_scalar_text(m->Db, "select value from config where name='lang'", ""), "de");
    // The list in memory has to change together with the table, because later reads go through the
    // list.
    EXPECT_EQ(m->Config->Value("lang"), "de");
    // Text is stored as UTF-8 and decoded again by the getter, so the row holds the bytes C3 BC
    // for the one character.
    m->SetConfigText("author", QString::fromUtf8("J\xC3\xBCrgen"));
    EXPECT_EQ(sql_scalar_text(m->Db, "select value from config where name='author'", ""), "J\xC3\xBCrgen");
    EXPECT_EQ(m->GetAuthor(), QString::fromUtf8("J\xC3\xBCrgen"));
}

TEST(ModuleConfig, WriteOnAReadOnlyFileIsSwallowed)
{
    auto made = MakeModule(mkDictionary, "", {{"type", "1"}});
    // The path is copied before the module is let go, as the same file is opened again below, this
    // time read-only.
    const QString path = made->FileName;
    made.reset();
    auto m = OpenModule(path, mkDictionary, TModuleOpenMode::ReadOnly);
    EXPECT_NO_THROW(m->StoreConfig("lang", "fr"));
    // The list in memory takes the new value although the file could not. The two differ from here
    // on: "fr" in the list, no row in the table.
    EXPECT_EQ(m->Config->Value("lang"), "fr");
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from config where name='lang'", -1), 0);
    // The failed write must not leave a level open, or the next outer commit would count as an
    // inner one and end nothing.
    EXPECT_EQ(m->TransactionDepth(), 0);
}

TEST(ModuleTransactions, InnerRollbackTurnsTheOuterCommitIntoARollback)
{
    auto m = MakeModule(mkDictionary, "");
    m->BeginTransaction();
    sql_exec(m->Db, "insert into topics(id, subject) values(1, 'a')");
    // Levels are counted, and an inner rollback cannot undo its own part alone. It spoils the
    // whole transaction: the outer commit throws, and the topic inserted before the inner level
    // began is lost as well.
    m->BeginTransaction();
    m->RollbackTransaction();
    try {
        m->CommitTransaction();
        FAIL() << "the outer commit must fail";
    } catch (const EZvError& e) {
        EXPECT_EQ(e.Message(), "Intermediate rolllback: transaction aborted");
    }
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from topics", -1), 0);
    // Even the commit that throws closes its level, so the module can begin a new transaction
    // right away.
    EXPECT_EQ(m->TransactionDepth(), 0);
    // A config write inside a module transaction joins it.
    m->BeginTransaction();
    m->StoreConfig("lang", "x");
    m->RollbackTransaction();
    // The config row went away with the module's rollback, which shows that StoreConfig did not
    // commit on its own.
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from config where name='lang'", -1), 0);
}

TEST(ModuleTransactions, RollbackIgnoringErrorsClosesEveryOpenLevel)
{
    auto m = MakeModule(mkDictionary, "");
    m->BeginTransaction();
    m->BeginTransaction();
    sql_exec(m->Db, "insert into topics(id, subject) values(1, 'a')");
    // One call has to close both levels. RollbackTransaction would need one call for each.
    m->RollbackIgnoringErrors();
    EXPECT_EQ(m->TransactionDepth(), 0);
    // Asks SQLite itself: autocommit is on only when no transaction is open, so the module's
    // counter and the connection agree.
    EXPECT_TRUE(sqlite3_get_autocommit(m->Db));
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from topics", -1), 0);
    // With nothing open the call does nothing, so error handling can make it without asking first.
    EXPECT_NO_THROW(m->RollbackIgnoringErrors());
}

// ---- opening module files ----------------------------------------------------------------

TEST(ModuleOpen, NeverCreatesAMissingFileOrOpensAFolder)
{
    const QString dir = ZvTest::MakeTempDir("open");
    // Three paths that hold no module file: a missing one, a folder and a null name. Left to
    // itself, SQLite opens a temporary database for an empty name, so that case needs a refusal of
    // its own.
    for (const QString& path : {dir + "/missing.zvm", dir, QString()}) {
        EXPECT_THROW(OpenModuleDatabase(path, TModuleOpenMode::ReadOnly), ESQLiteError);
        EXPECT_THROW(OpenModuleDatabase(path, TModuleOpenMode::ReadWrite), ESQLiteError);
    }
    // The refused read-write open must not leave an empty file behind either.
    EXPECT_FALSE(QFileInfo::exists(dir + "/missing.zvm"));
}

TEST(ModuleOpen, ReadOnlyRefusesWrites)
{
    const QString path = ZvTest::MakeTempDir("open") + "/m.zvm";
    CreateModuleFile(path, mkDictionary, {{"type", "1"}});
    // The caller owns the raw handle and has to close it with sql_close.
    sqlite3* db = OpenModuleDatabase(path, TModuleOpenMode::ReadOnly);
    EXPECT_EQ(sql_scalar_text(db, "select value from config where name='type'", ""), "1");
    // The open itself succeeds and reading works; the refusal comes with the first statement that
    // writes.
    EXPECT_THROW(sql_exec(db, "insert into config values('a','b')"), ESQLiteError);
    sql_close(db);
}

TEST(ModuleOpen, SchemaOfTheFileCannotCallProgramFunctionsOrBeRewritten)
{
    const QString path = ZvTest::MakeTempDir("open") + "/m.zvm";
    CreateModuleFile(path, mkDictionary, {{"type", "1"}});
    // Creating the view and the trigger does not run their bodies, so the file can be made; the
    // function calls matter only once something uses them.
    ExecOnFile(path, "create view packed as select compress('secret') as v;"
                     "create trigger t after insert on topics begin select decompress(new.subject); end;");
    sqlite3* db = OpenModuleDatabase(path, TModuleOpenMode::ReadWrite);
    // Direct calls work; the file's own view and trigger may not use them.
    EXPECT_FALSE(sql_scalar_text(db, "select compress('x')", "").isEmpty());
    // The same function is refused when the call comes from text stored in the file and not from
    // the statement itself.
    EXPECT_THROW(sql_scalar_text(db, "select v from packed", ""), ESQLiteError);
    // The statement names no function, but the insert fires trigger t, whose body calls
    // decompress, and so the insert fails.
    EXPECT_THROW(sql_exec(db, "insert into topics(id, subject) values(1, 'a')"), ESQLiteError);
    // Defensive mode: the schema table cannot be edited even with writable_schema.
    sql_exec(db, "pragma writable_schema=1");
    EXPECT_THROW(sql_exec(db, "update sqlite_master set sql='x' where name='packed'"), ESQLiteError);
    sql_close(db);
}

// A module's statement may cost about a second of work and 100 MB per value: an endless
// query and a gigabyte value fail at once instead of hanging or flooding the program,
// and the connection goes on answering afterwards.
TEST(ModuleOpen, EveryStatementIsBoundedInWorkAndSize)
{
    const QString path = ZvTest::MakeTempDir("open") + "/m.zvm";
    CreateModuleFile(path, mkDictionary, {{"type", "1"}});
    // The recursion has neither a where clause nor a limit. Storing the view costs nothing; only
    // selecting from it runs forever.
    ExecOnFile(path, "create view endless as with recursive r(x) as (select 1 union all select x + 1 from r) "
                     "select count(*) from r;");
    struct Case {
        const char* name;
        const char* sql;
        int code;
    };
    // zeroblob(900000000) is over the size limit by itself. In the last case the blob of
    // 60,000,000 bytes is within it, but hex writes two characters per byte, and the result of
    // 120,000,000 is too large.
    const Case cases[] = {
        {"a view over an endless recursive query", "select * from endless", SQLITE_INTERRUPT},
        {"a value of 900 MB", "select length(zeroblob(900000000))", SQLITE_TOOBIG},
        {"a text grown past 100 MB", "select length(hex(zeroblob(60000000)))", SQLITE_TOOBIG},
    };
    sqlite3* db = OpenModuleDatabase(path, TModuleOpenMode::ReadOnly);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            sql_scalar_text(db, c.sql, "");
            // A failure that does not return, so the check after the catch and the other cases
            // still run.
            ADD_FAILURE() << "not refused";
        } catch (const ESQLiteError& e) {
            // Extended result codes keep the primary code in their low byte: 266 & 0xFF is 10.
            // Masking makes the comparison hold whether or not the connection reports extended
            // codes.
            EXPECT_EQ(e.Code() & 0xFF, c.code);
        }
        // The budget is per statement: the next one runs in full.
        EXPECT_EQ(sql_scalar_int(db, "with recursive r(x) as (select 1 union all select x + 1 from r where x < "
                                     "100000) select count(*) from r", 0),
                  100000);
    }
    sql_close(db);
}

TEST(ModuleLists, MembershipAndRemovalKeepOrder)
{
    auto a = MakeModule(mkDictionary, ""), b = MakeModule(mkBook, "");
    // The list holds the first module twice, and one removal must drop both entries. Modules are
    // matched by address, not by id.
    const TModules list{a, b, a};
    EXPECT_TRUE(IsModuleInList(b.get(), list));
    const TModules rest = RemoveModuleFromList(a.get(), list);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0], b);
}

TEST(ModuleLifetime, AModuleHeldByAnotherOwnerStaysOpen)
{
    auto m = MakeModule(mkDictionary, "insert into topics(id, subject) values(7, 'Seven')");
    // The weak pointer watches the module without keeping it alive, so expired() tells whether the
    // last owner has let go.
    std::weak_ptr<TModule> watch = m;
    TModules workerCopy{m};
    m.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(workerCopy[0]->GetTopicSubject(7), "Seven");
    // This was the last shared pointer, so the module is destroyed here.
    workerCopy.clear();
    EXPECT_TRUE(watch.expired());
}

TEST(ModuleLifetime, AWorkerLooksUpWordsWhileTheGuiThreadUsesTheModule)
{
    // The one reference runs from verse 1 to verse 5 of book 1, chapter 1, and belongs to topic 1.
    // The worker's question about verse 2 falls inside it and must be answered with 1.
    QByteArray rows = "create table rel_refs(id integer primary key, topic_id integer, topic_pos text, fbi integer,"
                      " fci integer, fvi integer, tci integer, tvi integer);"
                      "insert into rel_refs values(1, 1, 'p', 1, 1, 1, 1, 5);";
    // Topic i has the subject "word" plus i, so a correct lookup gives back the loop number
    // itself.
    for (int i = 1; i <= 300; ++i)
        rows += "insert into topics(id, rel_order, subject) values(" + QByteArray::number(i) + "," + QByteArray::number(i)
                + ",'word" + QByteArray::number(i) + "');insert into content values(" + QByteArray::number(i) + ",'c',null);";
    auto m = MakeModule(mkBook, rows, {{"verse.sync", "1"}});
    // Built before the worker starts, so its lookups find the index ready.
    m->BuildTopicsWordIndex();
    TModules handedToWorker{m};
    std::atomic<int> found{0};
    // The list of modules is captured by copy and makes the thread an owner of the module. The
    // counter is captured by reference, which holds only because the join below comes before the
    // counter goes out of scope.
    std::thread worker([&found, modules = handedToWorker] {
        for (int i = 1; i <= 300; ++i) {
            bool fuzzy = true;
            TBCVR range;
            if (modules[0]->FindTopicByWord("word" + QString::number(i), fuzzy) == i
                && modules[0]->CommentExists({MakeBcv(1, 1, 2), MakeBcv(1, 1, 2)}, range) == 1)
                ++found;
        }
    });
    // Reloads the topics and reads content while the worker is searching, so both threads use the
    // same module and connection at once.
    for (int round = 0; round < 5; ++round) {
        m->LoadTopics(0);
        QByteArray content;
        // The check must not be a fatal one: returning before the join would destroy a running
        // std::thread, which ends the program.
        EXPECT_TRUE(m->GetTopicContent(7, content, true));
    }
    m.reset();  // the worker still holds the module
    handedToWorker.clear();
    // The count is final only after the join.
    worker.join();
    EXPECT_EQ(found, 300);
}

TEST(VirtualBook, HasNoRowsSearchDataOrWordIndexOfItsOwn)
{
    const QString path = ZvTest::MakeTempDir("virtual") + "/plan.zvm";
    sqlite3* made = sql_create(path);
    // The file gets only the reading plan's tables; what the book answers about topics below does
    // not come from rows of its own.
    sql_exec(made, ModuleFormat::CreateReadingPlanSql);
    sql_close(made);
    sqlite3* db = OpenModuleDatabase(path, TModuleOpenMode::ReadWrite);
    TVirtualBook book(db, std::make_unique<TModuleConfig>(), path);
    EXPECT_EQ(book.GetKind(), mkVirtualBook);
    EXPECT_FALSE(book.IsSearchable());
    EXPECT_FALSE(book.NeedsTopicsWordIndex());
    // Success here means there was nothing to do: the next check finds no search table.
    EXPECT_TRUE(book.BuildSearchIndex(true, true));
    EXPECT_FALSE(sql_table_exists(db, "content_search"));
    QByteArray content;
    EXPECT_TRUE(book.GetTopicContent(5, content, true));
    // The text is put together from the topic id, so a topic that has no row still gets content.
    EXPECT_EQ(content, "Virtual Module, topic id:  5");
    EXPECT_EQ(book.GetTopicContentType(5, true), "rtf");
    EXPECT_EQ(book.GetTopicSubject(5), "");
    bool fuzzy = true;
    EXPECT_EQ(book.FindTopicByWord("plan", fuzzy), 0);
}

TEST(ModuleTopics, ALoadFailureIsShownAndKeepsWhatWasLoaded)
{
    // Must exist before the load, because it catches the message box the failure raises.
    TServicesRecorder services;
    auto m = MakeModule(mkCommentary, "", {{"title", "Odd"}});  // no topics table
    m->LoadTopics(0);
    // Stops the test here if no box came, since the next line reads the first message.
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_EQ(services.messages[0], ModuleTexts::TranslateFormat("rc_bookview_loadtopics_err", {"Odd"}));
    EXPECT_FALSE(m->TopicsLoaded());
    EXPECT_EQ(m->GetFirstTopicId(), 0);
}
