/*
 * Keeps named layouts as rows of one table and gives callers their ids to read, change, rename or
 * delete them. The constructor opens the table, so the other methods can use the connection at
 * once. An id without a row is no error: reading gives an empty text, and changes touch nothing.
 */
#include "TLayouts.h"
#include <climits>
#include "zvErrors.h"

TLayouts::TLayouts(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
                   const QString& description)
    : TSQLTable(fileName, db, tableName, ownsDb)
{
    // Opening waits for this constructor because virtual calls made while the base is being
    // constructed would not reach the overrides of this class.
    Open(description);
}

void TLayouts::CreateTable()
{
    CreateObjects("layouts", "create table layouts(id integer primary key, def boolean, descr text, data text);", true);
}

void TLayouts::ListLayouts(TTntStringListWin9x& list)
{
    // The query sets no order, and the items are appended to whatever the list already holds.
    TSqlStatement st(Db(), "select id, descr from layouts");
    while (st.Step())
        list.AddData(QString::fromUtf8(st.Text(1)), SqlBcv::Column32(st, 0));
}

QString TLayouts::GetLayoutData(int id)
{
    return QString::fromUtf8(sql_scalar_text(Db(), "select data from layouts where id=?", {}, {id}));
}

void TLayouts::SetLayoutData(int id, const QString& data)
{
    sql_exec_params(Db(), "update layouts set data=? where id=?", {data, id});
}

int TLayouts::AddLayout(const QString& descr, const QString& data, bool def)
{
    int id = 0;
    // An id the callers cannot hold must not leave a layout behind that nobody can name.
    InTransaction([&] {
        sql_exec_params(Db(), "insert into layouts(descr, data, def) values(?, ?, ?)", {descr, data, def});
        // An id of 2147483648 raises here, inside the transaction, so the insert is undone.
        id = int(CheckRange(sqlite3_last_insert_rowid(Db()), INT32_MIN, INT32_MAX));
    });
    return id;
}

void TLayouts::RenameLayout(int id, const QString& descr)
{
    sql_exec_params(Db(), "update layouts set descr=? where id=?", {descr, id});
}

void TLayouts::DeleteLayout(int id)
{
    sql_exec_params(Db(), "delete from layouts where id=?", {id});
}
