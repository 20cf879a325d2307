/*
 * Keeps verse lists in two tables that share vlid: one "_master" row per list and one main-table
 * row per entry. No foreign key ties them, so saving and deleting touch both inside one
 * transaction. The order of entries is held only by their growing ids: SaveList inserts them in
 * sequence and LoadList sorts by id.
 */
#include "TVerseLists.h"
#include "zvErrors.h"

namespace {
// The name the tables are created under; the other statements use the object's name,
// which is always this one.
const QByteArray kTable = "verselists";
}

TVerseLists::TVerseLists(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
                         const QString& description)
    : TSQLTable(fileName, db, tableName, ownsDb)
{
    Open(description);
}

void TVerseLists::CreateTable()
{
    const QByteArray t = QuoteName(kTable);
    // The view shows each packed verse as three columns, the third reusing the packed column's
    // name, so fvi and tvi differ in meaning between view and table. SQLite views are read-only by
    // themselves; the trigger makes inserts work, while updates and deletes must go to the table.
    CreateObjects(kTable,
                  "CREATE TABLE " + t + "(id integer primary key AUTOINCREMENT, vlid int, fvi int, tvi int, vol int);"
                      + "CREATE TABLE " + QuoteName(kTable + "_master")
                      + "(vlid integer primary key AUTOINCREMENT, title text, columns int, colwidths text, volorder text);"
                      + "CREATE INDEX " + QuoteName(kTable + "_vlid_idx") + " ON " + t + "(vlid);"
                      + "CREATE VIEW " + QuoteName(kTable + "_bcv") + " AS SELECT id, vlid, "
                      + SqlBcv::Split("fvi", "fbi", "fci", "fvi") + ", " + SqlBcv::Split("tvi", "tbi", "tci", "tvi")
                      + ", vol FROM " + t + ";"
                      + "CREATE TRIGGER " + QuoteName(kTable + "_bcv_ins_trg") + " INSTEAD OF INSERT ON "
                      + QuoteName(kTable + "_bcv") + " BEGIN INSERT INTO " + t + "(id, vlid, fvi, tvi, vol) VALUES(new.id, new.vlid, "
                      + SqlBcv::Pack("fbi", "fci", "fvi") + ", " + SqlBcv::Pack("tbi", "tci", "tvi") + ", new.vol); END;",
                  true);
}

void TVerseLists::ListTitles(TTntStringListWin9x& list)
{
    TSqlStatement st(Db(), "select title, vlid from " + Quoted("_master"));
    while (st.Step())
        list.AddData(QString::fromUtf8(st.Text(0)), SqlBcv::Column32(st, 1));
}

void TVerseLists::LoadList(int vlid, int& columns, QByteArray& colwidths, QString& volorder, TVLRecs& recs)
{
    {
        TSqlStatement st(Db(), "select columns, colwidths, volorder from " + Quoted("_master") + " where vlid=?", {vlid});
        // Thrown before any output is assigned, so a missing vlid leaves the caller's values as
        // they were.
        if (!st.Step())
            throw EZvError(QStringLiteral("Could not locate vlid %1").arg(vlid));
        columns = SqlBcv::Column32(st, 0);
        colwidths = st.Text(1);
        volorder = QString::fromUtf8(st.Text(2));
    }
    recs.clear();
    TSqlStatement st(Db(), "select fvi, tvi, vol from " + Quoted() + " where vlid=? order by id", {vlid});
    while (st.Step())
        recs.push_back({SqlBcv::Column32(st, 0), SqlBcv::Column32(st, 1), SqlBcv::Column32(st, 2)});
}

int TVerseLists::SaveList(int vlid, const QString& title, int16_t columns, const QByteArray& colwidths,
                          const QString& volorder, const TVLRecs& recs)
{
    InTransaction([&] {
        if (vlid == -1) {
            // With lists 1 and 4 the new one is 5, and in an empty table it is 1. Once list 5 is
            // deleted, the next new list is 5 again.
            vlid = sql_scalar_int(Db(), "select coalesce(max(vlid), 0) from " + Quoted("_master"), 0) + 1;
        } else {
            sql_exec_params(Db(), "delete from " + Quoted("_master") + " where vlid=?", {vlid});
            // An existing list is replaced whole; a vlid that matches nothing is simply created
            // under that number.
            sql_exec_params(Db(), "delete from " + Quoted() + " where vlid=?", {vlid});
        }
        sql_exec_params(Db(),
                        "insert into " + Quoted("_master") + "(vlid, title, columns, colwidths, volorder) values(?, ?, ?, ?, ?)",
                        {vlid, title, int(columns), colwidths, volorder});
        TSqlStatement st(Db(), "insert into " + Quoted() + "(vlid, fvi, tvi, vol) values(?, ?, ?, ?)");
        for (const TVLRec& r : recs) {
            // SQLite refuses new bindings on a statement that was stepped and not reset; on the
            // first pass the reset changes nothing.
            sqlite3_reset(st.Handle());
            sql_bind_params(st.Handle(), {vlid, int(r.Fvi), int(r.Tvi), int(r.Vol)});
            st.Step();
        }
    });
    return vlid;
}

void TVerseLists::RenameList(int vlid, const QString& title)
{
    sql_exec_params(Db(), "update " + Quoted("_master") + " set title=? where vlid=?", {title, vlid});
}

void TVerseLists::DeleteListByTitle(const QString& title)
{
    int vlid = 0;
    {
        // Titles need not be unique, so the title is resolved to one vlid and both deletes go by
        // that number.
        TSqlStatement st(Db(), "select vlid from " + Quoted("_master") + " where title=?", {title});
        if (!st.Step())
            throw EZvError(QStringLiteral("Assertion failed: no verse list titled \"%1\"").arg(title));
        vlid = SqlBcv::Column32(st, 0);
    }
    InTransaction([&] {
        sql_exec_params(Db(), "delete from " + Quoted("_master") + " where vlid=?", {vlid});
        sql_exec_params(Db(), "delete from " + Quoted() + " where vlid=?", {vlid});
    });
}
