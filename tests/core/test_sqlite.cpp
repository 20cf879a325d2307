/*
 * Exercises the SQLite layer against real database files: opening, binding, schema queries, nested
 * transactions and the functions and collation it adds to SQL. The fixture creates one new
 * database for each test, and the tests reach it through sql_exec, sql_exec_params, TSqlStatement
 * or the scalar helpers, with failures arriving as ESQLiteError. Begins and commits are counted
 * for each connection, and only the outermost level reaches the engine, so the transaction tests
 * check both the layer's depth and SQLite's own autocommit state.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <thread>
#include <QDir>
#include <QFile>
#include "ILocateMatcher.h"
#include "TestEnv.h"
#include "InflateFixtures.h"
#include "zvSqlFunctions.h"
#include "zvSqlite.h"

namespace {

// A fresh database file in its own temporary folder, closed at the end of the test.
class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = ZvTest::MakeTempDir("sql") + "/test.db";
        db = sql_create(path);
    }
    void TearDown() override { sql_close(db); }
    QByteArray Text(const QByteArray& sql) { return sql_scalar_text(db, sql, "<none>"); }
    int Int(const QByteArray& sql) { return sql_scalar_int(db, sql, -1); }
    // The message of the ESQLiteError that running the statement to its end raises.
    QString StepError(const QByteArray& sql)
    {
        // The statement is prepared inside the try as well, so errors in the SQL text and errors
        // raised while stepping are both caught. All rows are fetched because a function may fail
        // only on a later one.
        try {
            TSqlStatement st(db, sql);
            while (st.Step()) {
            }
        } catch (const ESQLiteError& e) {
            return e.Message();
        }
        return "<no error>";
    }

    QString path;
    sqlite3* db = nullptr;
};

QByteArray Marker() { return SqlFunctions::CompressedMarker(); }

} // namespace

// ---- opening, errors, binding --------------------------------------------------------------

TEST_F(SqliteTest, OpenRefusesMissingFileAndCreateMakesIt)
{
    const QString missing = ZvTest::MakeTempDir("sql") + "/missing.zvm";
    try {
        sql_open(missing);
        FAIL() << "opening a missing file must fail";
    } catch (const ESQLiteError& e) {
        EXPECT_EQ(e.Message(), "Error opening database: unable to open database file");
        EXPECT_EQ(e.Code(), SQLITE_CANTOPEN);
    }
    // The refused open must not leave an empty file behind, which a later open would accept.
    EXPECT_FALSE(QFile::exists(missing));

    // SQLite itself takes an empty name for such a temporary database, so the layer has to refuse
    // it.
    EXPECT_THROW(sql_open(QString()), ESQLiteError);  // not a private temporary database

    sql_exec(db, "create table t(a)");
    // A second connection to the same file. It sees the table because a statement outside a
    // transaction is committed at once.
    sqlite3* again = sql_open(path);
    EXPECT_TRUE(sql_table_exists(again, "t"));
    // Serialized mode: the connection carries its own mutex.
    EXPECT_NE(sqlite3_db_mutex(again), nullptr);
    sql_close(again);
}

TEST_F(SqliteTest, RelativeNameIsAFileNotAUri)
{
    const QString dir = ZvTest::MakeTempDir("sql");
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(dir);
    // Read as a URI, this name would mean a database in memory and no file would appear. The file
    // found below proves that it was taken literally.
    sqlite3* uri = sql_create("file:plain.db?mode=memory");
    sql_exec(uri, "create table t(a)");
    sql_close(uri);
    // The current folder belongs to the whole process, so it is put back before anything is
    // checked.
    QDir::setCurrent(oldDir);
    EXPECT_TRUE(QFile::exists(dir + "/file:plain.db?mode=memory"));
}

TEST_F(SqliteTest, EngineFailuresCarryCodeAndMessage)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        int code;
        QString message;
    };
    sql_exec(db, "create table u(id integer primary key, v text unique)");
    sql_exec(db, "insert into u(v) values('x')");
    // The lambdas only store the calls; each runs inside the try below. In the "bind index" case
    // the statement has one placeholder and two values, so the second bind is out of range. In the
    // last case the text holds only a comment, which SQLite compiles to no statement at all
    // without reporting an error, so the layer raises its own.
    const std::vector<Case> cases = {
        {"exec", [&] { sql_exec(db, "select * from nothere"); }, 1, "[1]: no such table: nothere"},
        {"prepare", [&] { sql_prepare(db, "selec 1"); }, 1, "[1]: near \"selec\": syntax error"},
        {"step", [&] { sql_exec_params(db, "insert into u(v) values(?)", {"x"}); }, 19,
         "[19]: UNIQUE constraint failed: u.v"},
        {"bind index", [&] { sql_exec_params(db, "select ?", {1, 2}); }, 25,
         "[25]: column index out of range"},
        {"empty text", [&] { sql_prepare(db, "  -- nothing"); }, 21, "[21]: no SQL statement in the text"},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ESQLiteError& e) {
            EXPECT_EQ(e.Code(), c.code) << c.name;
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
    }
    // sql_check lets the three normal codes pass.
    for (int ok : {SQLITE_OK, SQLITE_ROW, SQLITE_DONE})
        EXPECT_NO_THROW(sql_check(db, ok));
    EXPECT_THROW(sql_check(db, SQLITE_BUSY), ESQLiteError);
}

TEST_F(SqliteTest, ExecParamsBindsEveryKind)
{
    sql_exec(db, "create table p(i, b, c, s, u, blob, e)");
    // A zero byte and a byte that is not valid UTF-8, so handling the value as a C string or as
    // text would show in the hex output below.
    const char raw[] = {'\0', '\x01', '\xff'};
    // False because an insert gives no row.
    EXPECT_FALSE(sql_exec_params(db, "insert into p values(?,?,?,?,?,?,?)",
                                 {42, true, 'z', "short", QString::fromUtf8("Ωmega"), TSqlBlob(raw, 3),
                                  QByteArray()}));
    // typeof shows how each value was bound: true becomes the integer 1, the char a one-letter
    // text, and the empty QByteArray NULL.
    EXPECT_EQ(Text("select typeof(i)||i||'|'||typeof(b)||b||'|'||c||'|'||s||'|'||u||'|'||"
                   "typeof(blob)||hex(blob)||'|'||typeof(e) from p"),
              QString::fromUtf8("integer42|integer1|z|short|Ωmega|blob0001FF|null").toUtf8());
    // An empty UTF-16 string is NULL too; the result says whether the step gave a row.
    EXPECT_TRUE(sql_exec_params(db, "select 1 where ? is null", {QString()}));
    // False is bound as 0, which is not NULL, so the query gives no row.
    EXPECT_FALSE(sql_exec_params(db, "select 1 where ? is null", {false}));
}

TEST_F(SqliteTest, RebindingEmptyValueGivesNullNotPreviousValue)
{
    TSqlStatement st(db, "select ?, ?");
    sql_bind_text(st.Handle(), 1, "old");
    sql_bind_blob(st.Handle(), 2, "old");
    ASSERT_TRUE(st.Step());
    // A statement that has been stepped must be reset before it takes new values. The reset keeps
    // the old bindings, so a bind function that simply skipped empty values would leave "old" in
    // place.
    sqlite3_reset(st.Handle());
    sql_bind_text(st.Handle(), 1, QByteArray());
    sql_bind_blob(st.Handle(), 2, QByteArray());
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(sqlite3_column_type(st.Handle(), 0), SQLITE_NULL);
    EXPECT_EQ(sqlite3_column_type(st.Handle(), 1), SQLITE_NULL);
}

TEST_F(SqliteTest, ColumnsScalarsAndDefaults)
{
    sql_exec(db, "create table c(n, t, b); insert into c values(7, 'seven', x'0700'), (8, null, null)");
    TSqlStatement st(db, "select n, t, b from c where n = ?", {8});
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Int(0), 8);
    // NULL reads as an empty value, for text and blob alike.
    EXPECT_TRUE(st.Text(1).isEmpty());
    EXPECT_TRUE(st.Blob(2).isEmpty());
    EXPECT_FALSE(st.Step());

    EXPECT_EQ(sql_scalar_text(db, "select t from c where n = ?", "dflt", {7}), "seven");
    // No row has n = 9, so the default comes back.
    EXPECT_EQ(sql_scalar_text(db, "select t from c where n = ?", "dflt", {9}), "dflt");
    EXPECT_EQ(sql_scalar_int(db, "select count(*) from c", -1), 2);
    EXPECT_EQ(sql_scalar_int(db, "select n from c where t = ?", -1, {"none"}), -1);
    // Reading a blob as text keeps its full length: the zero byte at the end is not cut off.
    EXPECT_EQ(sql_scalar_text(db, "select b from c where n = 7", ""), QByteArray("\x07\x00", 2));
}

// ---- schema tests ---------------------------------------------------------------------------

TEST_F(SqliteTest, TableAndColumnExistence)
{
    // Laid out over several lines with one quoted name, so that a search in the stored CREATE text
    // would be put to the test by the cases below.
    sql_exec(db, "create table topics(\n  id integer primary key,\n  parent_id integer,\n"
                 "  \"Title\" text\n);\ncreate index topics_parent on topics(parent_id);");
    // Names are compared without regard to case. An index counts here as well, but part of a name
    // does not.
    EXPECT_TRUE(sql_table_exists(db, "Topics"));
    EXPECT_TRUE(sql_table_exists(db, "TOPICS_PARENT"));
    EXPECT_FALSE(sql_table_exists(db, "topic"));

    struct Case {
        const char* table;
        const char* column;
        bool exists;
    } cases[] = {
        {"topics", "parent_id", true},  // on a later line than the parenthesis
        {"topics", "title", true},      // quoted in the CREATE text, other case
        {"Topics", "ID", true},
        {"topics", "parent", false},    // only part of a column's name
        {"topics", "text", false},      // a type, not a column
        {"topics_parent", "parent_id", false},  // an index is no table
        {"nothere", "id", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sql_column_exists(db, c.table, c.column), c.exists) << c.table << "." << c.column;
}

// ---- transactions -----------------------------------------------------------------------------

TEST_F(SqliteTest, NestedCommitReachesEngineOnlyAtOutermostLevel)
{
    sql_exec(db, "create table t(a)");
    sql_begin(db);
    sql_begin(db);
    EXPECT_EQ(sql_transaction_depth(db), 2);
    sql_exec(db, "insert into t values(1)");
    sql_commit(db);
    // SQLite reports autocommit as off for as long as a transaction is open.
    EXPECT_FALSE(sqlite3_get_autocommit(db));  // still inside the outer transaction
    sql_commit(db);
    EXPECT_TRUE(sqlite3_get_autocommit(db));
    EXPECT_EQ(sql_transaction_depth(db), 0);
    EXPECT_EQ(Int("select count(*) from t"), 1);
}

TEST_F(SqliteTest, InnerRollbackAbortsOuterCommitThenFreshStart)
{
    sql_exec(db, "create table t(a)");
    sql_begin(db);
    sql_exec(db, "insert into t values(1)");
    sql_begin(db);
    // The inner rollback cannot undo the inner part alone. It marks the whole transaction as
    // aborted, and the outer commit then has to fail.
    sql_rollback(db);
    try {
        sql_commit(db);
        FAIL() << "the outer commit must report the abort";
    } catch (const ESQLiteError& e) {
        EXPECT_EQ(e.Message(), "Intermediate rolllback: transaction aborted");
    }
    // The failed commit has already rolled back and ended the transaction, so the caller has
    // nothing left to close.
    EXPECT_TRUE(sqlite3_get_autocommit(db));
    EXPECT_EQ(Int("select count(*) from t"), 0);

    // A new transaction starts with the abort flag cleared.
    sql_begin(db);
    sql_exec(db, "insert into t values(2)");
    sql_commit(db);
    EXPECT_EQ(Int("select count(*) from t"), 1);

    // Nested rollbacks end the transaction at the outermost one.
    sql_begin(db);
    sql_exec(db, "insert into t values(3)");
    sql_begin(db);
    sql_rollback(db);
    // Unlike a commit, an outer rollback after an inner one is no error, since it asks for what
    // was going to happen anyway.
    sql_rollback(db);
    EXPECT_TRUE(sqlite3_get_autocommit(db));
    EXPECT_EQ(Int("select count(*) from t"), 1);
}

TEST_F(SqliteTest, CommitOrRollbackWithoutTransactionIsAnError)
{
    EXPECT_THROW(sql_commit(db), ESQLiteError);
    EXPECT_THROW(sql_rollback(db), ESQLiteError);
    EXPECT_EQ(sql_transaction_depth(db), 0);
    // The depth did not go below zero: the next begin really begins.
    sql_begin(db);
    EXPECT_FALSE(sqlite3_get_autocommit(db));
    sql_commit(db);
    EXPECT_TRUE(sqlite3_get_autocommit(db));
}

TEST_F(SqliteTest, FailingBeginLeavesDepthUnchanged)
{
    sql_exec(db, "begin");  // a transaction the layer does not know of
    // SQLite refuses BEGIN inside a transaction. The level may be counted only once the engine has
    // accepted it, or the depth would stay at 1.
    EXPECT_THROW(sql_begin(db), ESQLiteError);
    EXPECT_EQ(sql_transaction_depth(db), 0);
    // Sent directly, because sql_rollback would refuse at depth 0.
    sql_exec(db, "rollback");
}

TEST_F(SqliteTest, TransactionDepthBelongsToItsConnection)
{
    sqlite3* other = sql_open(path);
    sql_begin(db);
    EXPECT_EQ(sql_transaction_depth(db), 1);
    EXPECT_EQ(sql_transaction_depth(other), 0);
    // The transaction open on db does not count for this connection.
    EXPECT_THROW(sql_commit(other), ESQLiteError);
    sql_commit(db);
    sql_close(other);

    // A connection closed inside a transaction leaves nothing behind for a later one.
    sqlite3* third = sql_open(path);
    sql_begin(third);
    sql_close(third);
    // A new connection may get the memory address of the one just closed, so a depth kept by
    // address and not cleared on closing would turn up here.
    sqlite3* fourth = sql_open(path);
    EXPECT_EQ(sql_transaction_depth(fourth), 0);
    // The count is also available from SQL and has to agree.
    EXPECT_EQ(sql_scalar_int(fourth, "select zv_transaction_depth()", -1), 0);
    sql_close(fourth);
}

TEST_F(SqliteTest, TransactionGuardEndsItsLevelOnEveryPath)
{
    sql_exec(db, "create table t(a)");
    struct Case {
        const char* name;
        std::function<void()> body;
        int rows;           // rows of t afterwards
        const char* error;  // what reaches the caller, empty for nothing
    } cases[] = {
        {"committed",
         [&] {
             // After Commit the destructor has nothing left to do; a second attempt to end the
             // level would raise an error.
             TSqlTransaction tx(db);
             sql_exec(db, "insert into t values(1)");
             tx.Commit();
         },
         1, ""},
        {"left by an exception",
         [&] {
             // The exception leaves the block without a Commit, so the destructor rolls back and
             // the original "stop" still reaches the caller.
             TSqlTransaction tx(db);
             sql_exec(db, "insert into t values(1)");
             throw EZvError("stop");
         },
         0, "stop"},
        {"rolled back on purpose",
         [&] {
             TSqlTransaction tx(db);
             sql_exec(db, "insert into t values(1)");
             tx.Rollback();
         },
         0, ""},
        {"an inner level left by an exception dooms the outer commit",
         [&] {
             TSqlTransaction outer(db);
             sql_exec(db, "insert into t values(1)");
             try {
                 // The inner guard's destructor rolls back its level while the exception passes.
                 // The exception is caught right here, yet the outer transaction stays doomed.
                 TSqlTransaction inner(db);
                 throw EZvError("inner");
             } catch (const EZvError&) {
             }
             // This throws, and the outer guard is then destroyed with its level already ended, so
             // it must not roll back again.
             outer.Commit();
         },
         0, "Intermediate rolllback: transaction aborted"},
    };
    for (const Case& c : cases) {
        // Runs outside any transaction, so each case starts from an empty table whatever the one
        // before it did.
        sql_exec(db, "delete from t");
        QString error;
        try {
            c.body();
        } catch (const EZvError& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(Int("select count(*) from t"), c.rows) << c.name;
        EXPECT_EQ(sql_transaction_depth(db), 0) << c.name;
        EXPECT_TRUE(sqlite3_get_autocommit(db)) << c.name;
    }
}

// A commit the engine refuses (here a deferred foreign key) has already ended the level:
// the caller learns the engine's reason, not a complaint about a rollback without a
// transaction from a second attempt to end it.
TEST_F(SqliteTest, TransactionGuardReportsTheCommitsOwnFailure)
{
    // A deferred key is checked only at the commit. The insert of 5 passes although p is empty,
    // and the commit is what fails.
    sql_exec(db, "pragma foreign_keys=on; create table p(id integer primary key);"
                 "create table c(pid references p(id) deferrable initially deferred)");
    int code = 0;
    try {
        TSqlTransaction tx(db);
        sql_exec(db, "insert into c values(5)");
        tx.Commit();
    } catch (const ESQLiteError& e) {
        // Extended result codes keep the basic code in the low byte: a foreign key failure is 787,
        // and 787 & 0xFF is 19, SQLITE_CONSTRAINT.
        code = e.Code() & 0xFF;
    }
    EXPECT_EQ(code, SQLITE_CONSTRAINT);
    EXPECT_EQ(sql_transaction_depth(db), 0);
    // SQLite leaves the transaction open after such a commit, so an empty table with depth 0 shows
    // that the layer rolled it back.
    EXPECT_EQ(Int("select count(*) from c"), 0);
    TSqlTransaction again(db);  // the connection is usable
    sql_exec(db, "insert into p values(1)");
    again.Commit();
    EXPECT_EQ(Int("select count(*) from p"), 1);
}

// ---- SQL functions -----------------------------------------------------------------------------

TEST_F(SqliteTest, RegexpMatchesSubjectAgainstPattern)
{
    // SQLite hands the function the pattern first and the subject second, the reverse of how
    // REGEXP is written; swapped arguments would fail the first case. A match may lie anywhere in
    // the subject unless the pattern is anchored.
    struct Case {
        const char* subject;
        const char* pattern;
        int result;
    } cases[] = {
        {"In the beginning", "begin+ing", 1},
        {"In the beginning", "^begin", 0},
        {"In the beginning", "BEGIN", 0},   // no options: case counts
        {"abc", "(unclosed", 0},            // a pattern that does not compile matches nothing
        {"", "", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sql_scalar_int(db, "select ? REGEXP ?", -1, {QByteArray(c.subject), QByteArray(c.pattern)}),
                  c.result)
            << c.subject << " / " << c.pattern;

    // The pattern may change from row to row within one statement.
    sql_exec(db, "create table r(s, p); insert into r values('abc','b'), ('abc','x'), ('xyz','x'), ('q','(')");
    // Row by row: b is in abc, x is not, x is in xyz, and "(" does not compile, giving 1, 0, 1, 0.
    // A pattern compiled once and kept for the whole statement would go wrong at the second row.
    EXPECT_EQ(Text("select group_concat(s REGEXP p, '') from r"), "1010");
}

TEST_F(SqliteTest, RegexpPatternsOfConcurrentConnectionsStayApart)
{
    sql_exec(db, "create table w(s); insert into w values('alpha'), ('beta'), ('gamma')");
    // Counted from three threads at once, hence atomic, and read only after all of them have been
    // joined.
    std::atomic<int> wrong{0};
    // Every thread opens its own connection, and each repeats one pattern 300 times to give a
    // mix-up the chance to occur.
    auto worker = [&](const char* pattern, int expected) {
        sqlite3* c = sql_open(path);
        for (int i = 0; i < 300; ++i)
            if (sql_scalar_int(c, "select count(*) from w where s REGEXP ?", -1, {pattern}) != expected)
                ++wrong;
        sql_close(c);
    };
    // "^a" fits only alpha, "a$" fits all three words and "m+" only gamma. A pattern taken from
    // the a$ thread, or given to it, would change a count.
    std::thread a(worker, "^a", 1), b(worker, "a$", 3), d(worker, "m+", 1);
    a.join();
    b.join();
    d.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(SqliteTest, CompressRoundTripsAndMarksItsOutput)
{
    // 22 bytes repeated 200 times make 4,400, so the size test below wants fewer than 440 bytes
    // after packing.
    const QByteArray text = QByteArray("the grace of our Lord ").repeated(200);
    const QByteArray raw("\x00\x01\x02\xff", 4);
    for (const QByteArray& v : {text, raw, QByteArray()}) {
        // ?1 stands four times but is bound once, so all four columns work on the same value. The
        // empty TSqlBlob is bound as an empty blob and not as NULL, since compressing it gives a
        // stream and a marker.
        TSqlStatement st(db, "select compress(?1), decompress(compress(?1)), compressed(compress(?1)), "
                             "compressed(?1)",
                         {TSqlBlob(v.constData(), int(v.size()))});
        ASSERT_TRUE(st.Step());
        const QByteArray packed = st.Blob(0);
        EXPECT_TRUE(packed.endsWith(Marker()));
        EXPECT_TRUE(packed.startsWith("\x78\xda"));  // zlib header of the best compression level
        EXPECT_EQ(sqlite3_column_type(st.Handle(), 1), SQLITE_BLOB);
        EXPECT_EQ(st.Blob(1), v);
        EXPECT_EQ(st.Int(2), 1);
        EXPECT_EQ(st.Int(3), 0);
    }
    EXPECT_LT(sql_scalar_int(db, "select length(compress(?))", -1, {text}), text.size() / 10);
    // Text values are compressed by their bytes; NULL stays NULL both ways.
    EXPECT_EQ(Text("select decompress(compress('Ωmega'))"), QString::fromUtf8("Ωmega").toUtf8());
    // compressed answers 0 for NULL, where the other two pass NULL through.
    EXPECT_EQ(Text("select typeof(compress(null)) || typeof(decompress(null)) || compressed(null)"),
              "nullnull0");
}

TEST_F(SqliteTest, DecompressLeavesPlainValuesAlone)
{
    const QByteArray marker = Marker();
    // Packed values are recognised by this ending alone, so a changed marker would make those
    // already stored look like plain data.
    ASSERT_EQ(marker.size(), 30);
    // Exactly the marker is not a compressed blob: nothing stands before it.
    EXPECT_EQ(sql_scalar_int(db, "select compressed(?)", -1, {TSqlBlob(marker)}), 0);
    EXPECT_EQ(sql_scalar_text(db, "select decompress(?)", "", {TSqlBlob(marker)}), marker);
    // A plain value keeps its bytes but comes back as a blob, even if it went in as text.
    EXPECT_EQ(Text("select typeof(decompress('plain text')) || ':' || decompress('plain text')"),
              "blob:plain text");
    EXPECT_EQ(Text("select length(decompress(x'')) || typeof(decompress(x''))"), "0blob");
}

TEST_F(SqliteTest, DamagedCompressedBlobIsAnSqlError)
{
    const QByteArray good = SqlFunctions::CompressBlob(QByteArray("some text to pack ").repeated(50));
    // The bare zlib stream without its marker, so that it can be damaged and marked again.
    const QByteArray stream = good.left(good.size() - Marker().size());
    // All three end in the marker and so pass for compressed, which makes decompress try them. The
    // last one keeps its two header bytes and is spoiled only behind them.
    const QByteArray damaged[] = {
        QByteArray("\x00\x11\x22\x33", 4) + Marker(),           // not a zlib stream
        stream.left(stream.size() / 2) + Marker(),              // cut short
        QByteArray(stream).replace(2, 4, "\xff\xff\xff\xff") + Marker(),  // bad data
    };
    sql_exec(db, "create table d(b)");
    for (const QByteArray& b : damaged) {
        sql_exec(db, "delete from d");
        sql_exec_params(db, "insert into d values(?)", {TSqlBlob(b)});
        // The damage is reported as an error; neither the raw bytes nor a partly unpacked text is
        // returned.
        EXPECT_EQ(StepError("select decompress(b) from d"), "[1]: decompress: damaged compressed data");
    }
}

// A blob of a few kilobytes that inflates to gigabytes once took all memory: decompress
// stops at its cap with an SQL error of its own, and a value right at the cap still reads.
TEST_F(SqliteTest, DecompressRefusesOutputPastItsCap)
{
    const qsizetype cap = SqlFunctions::MaxInflatedSize;
    sql_exec(db, "create table z(id, b)");
    // The two sizes lie on either side of the limit, so an error by one in the comparison would
    // fail one of the checks below.
    for (const qsizetype size : {cap, cap + 1}) {
        const QByteArray packed = ZvTest::CompressedFill(size, 'z');
        EXPECT_LT(packed.size(), 1 << 20);
        // The id is the distance from the cap: 0 for the value that fits and 1 for the one that
        // does not.
        sql_exec_params(db, "insert into z values(?, ?)", {int(size - cap), TSqlBlob(packed)});
    }
    EXPECT_EQ(sql_scalar_int(db, "select length(decompress(b)) from z where id = 0", -1), cap);
    // Has a code of its own, so a caller can tell an oversized value from a damaged one, which
    // gives code 1.
    EXPECT_EQ(StepError("select decompress(b) from z where id = 1"),
              QStringLiteral("[%1]: ").arg(SQLITE_TOOBIG) + SqlFunctions::InflatedTooBigMessage);
}

TEST_F(SqliteTest, LocateReadsFlagsAndSubjectEncoding)
{
    struct Call {
        QString word, text;
        bool fold, whole;
    };
    // Records what Locate hands over and answers as a plain substring test.
    struct TRecordingMatcher : ILocateMatcher {
        // Mutable because Matches is const in the interface and still has to record the call.
        mutable std::vector<Call> calls;
        bool Matches(const QString& w, const QString& t, bool fold, bool whole) const override
        {
            calls.push_back({w, t, fold, whole});
            return t.contains(w);
        }
    } matcher;
    std::vector<Call>& calls = matcher.calls;
    ZvTest::Provide<ILocateMatcher>(&matcher);
    const QString subject = QString::fromUtf8("Ἐν ἀρχῇ ἦν ὁ λόγος");
    // The string's UTF-16 units as raw bytes, two for each unit, without a mark in front.
    const QByteArray utf16(reinterpret_cast<const char*>(subject.utf16()), subject.size() * 2);
    sql_exec(db, "create table l(u8 text, u16 blob)");
    sql_exec_params(db, "insert into l values(?, ?)", {subject, TSqlBlob(utf16)});

    // A pattern begins with three digits. The first asks for whole words, the second for folding,
    // and the third is 1 for the UTF-8 column and 0 for the UTF-16 one. So "010λόγος" searches the
    // UTF-16 blob with folding and not for whole words.
    struct Case {
        const char* column;
        QString pattern;
        int result;
        bool fold, whole;
    } cases[] = {
        {"u8", "001λόγος", 1, false, false},
        {"u8", "111ἀρχῇ", 1, true, true},
        {"u16", "010λόγος", 1, true, false},
        {"u16", "100ἦν", 1, false, true},
        {"u8", "001absent", 0, false, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        const QByteArray sql = "select Locate(" + QByteArray(c.column) + ", ?) from l";
        EXPECT_EQ(sql_scalar_int(db, sql, -1, {c.pattern}), c.result) << c.pattern.toStdString();
        ASSERT_EQ(calls.size(), 1u);
        // The digits are cut off before the matcher sees the word.
        EXPECT_EQ(calls[0].word, c.pattern.mid(3));
        // Both columns must decode to the same text, whichever encoding they are stored in.
        EXPECT_EQ(calls[0].text, subject);
        EXPECT_EQ(calls[0].fold, c.fold);
        EXPECT_EQ(calls[0].whole, c.whole);
    }
    // An empty subject reaches the matcher as an empty text.
    calls.clear();
    EXPECT_EQ(sql_scalar_int(db, "select Locate(x'', '001word')", -1), 0);
    // The matcher is asked even then, so it decides what an empty text means.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].text.isEmpty());
}

TEST_F(SqliteTest, LocateWithoutMatcherIsAnSqlError)
{
    // A matcher still installed by another test would hide the error, so this is checked first.
    ASSERT_EQ(FindService<ILocateMatcher>(), nullptr);
    EXPECT_EQ(StepError("select Locate('text', '000text')"), "[1]: Locate: no word matcher installed");
}

TEST_F(SqliteTest, UnicodeNoCaseCollationOrder)
{
    sql_exec(db, "create table n(w)");
    for (const char* w : {"Zeta", "alpha", "ÉCOLE", "Beta", "éclair", "beta2", "ab", "A", "Ωmega", "ωa"})
        sql_exec_params(db, "insert into n values(?)", {QString::fromUtf8(w)});
    // The inner query sorts, and group_concat then joins the words in that order. Case is folded
    // before comparing, but accents are not removed: é sorts by its character value, after z and
    // before the Greek letters. Thus éclair and ÉCOLE stand together behind Zeta, not near the
    // plain e.
    EXPECT_EQ(QString::fromUtf8(Text("select group_concat(w, ' ') from "
                                     "(select w from n order by w collate unicode_no_case)")),
              QString::fromUtf8("A ab alpha Beta beta2 Zeta éclair ÉCOLE ωa Ωmega"));
    // SQLite's built-in NOCASE folds only ASCII letters and would call these two different.
    EXPECT_EQ(Int("select 'ÀBC' = 'àbc' collate unicode_no_case"), 1);
    // Where one word is the beginning of the other, the shorter comes first.
    EXPECT_EQ(Int("select 'abc' < 'ABCD' collate unicode_no_case"), 1);
}
