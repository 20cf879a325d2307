/*
 * Copies verse lists and highlights from an old store into SQLite tables through whichever reader
 * is installed. The reader is shared state: SetOldStoreReader keeps it and registers start-up
 * imports that pass an empty path, which ConnectOldStore turns into a located, connected store or
 * null. CopyOldTable does the row work for the imports, preparing one insert and letting
 * BindOldField choose the binding and transform for each column. Merged highlights take a further
 * step, being staged in temporary tables and renumbered before they join the existing rows.
 */
#include "zvOldStoreImport.h"
#include <QFileInfo>
#include <QStandardPaths>
#include "TUserDataManager.h"
#include "TVolumeManager.h"
#include "zvConst.h"
#include "zvEncoding.h"
#include "zvFolders.h"
#include "zvSettings.h"
#include "zvSqlite.h"
#include "zvStartup.h"
#include "TModule.h"

namespace OldStoreImport {

namespace {

TOldStoreReader g_reader;

bool IsIntegerField(TOldFieldType type)
{
    return type == TOldFieldType::SmallInt || type == TOldFieldType::Integer || type == TOldFieldType::Word
           || type == TOldFieldType::AutoInc;
}

uint8_t TransformOf(const std::vector<uint8_t>& transforms, qsizetype i)
{
    // A transform list may be shorter than the column list: the columns beyond its end are copied
    // unchanged, and an empty list changes nothing.
    return size_t(i) < transforms.size() ? transforms[size_t(i)] : uint8_t(ctNone);
}

void BindOldField(TSqlStatement& insert, IOldTable& table, const QByteArray& column, int n, uint8_t transform,
                  int offset, const TOldTextCallback& callback)
{
    // A missing field raises before anything is bound, which ends the whole copy without a commit.
    if (!table.HasField(column))
        throw EModuleAssertion();
    const TOldFieldType type = table.FieldType(column);
    if (IsIntegerField(type)) {
        // Only the two integer transforms have an effect here; a text transform on an integer
        // field is ignored. Verse indexes below 1 pass through unchanged, and a packed verse is
        // narrowed to 32 signed bits before it is widened for binding.
        qint64 value = table.AsInteger(column);
        if (transform == ctVerseIndex && value >= 1)
            value = qint64(int32_t(VerseIndexToBcv(int(value))));
        else if (transform == ctOffset)
            value += offset;
        sqlite3_bind_int64(insert.Handle(), n, value);
    } else if (type == TOldFieldType::String || type == TOldFieldType::Memo) {
        // The transforms work on code page bytes and the conversion to UTF-8 follows, so a text
        // callback must return code page text, not UTF-8. ctCallback without a callback leaves the
        // text as it is.
        QByteArray text = table.AsText(column);
        if (transform == ctCommaToBar)
            text.replace(',', '|');
        else if (transform == ctCallback && callback)
            text = callback(column, text, table);
        TSqlParam(GlobalUtils::AnsiToUtf8(text, uint16_t(AnsiCodePage))).Bind(insert.Handle(), n);
    } else {
        throw EModuleAssertion();
    }
}

void Exec(sqlite3* db, const QByteArray& sql)
{
    sql_exec(db, sql);
}

int MaxOf(sqlite3* db, const QByteArray& column, const QByteArray& table)
{
    // ifnull turns the null maximum of an empty table into 0, so the first import into it gets
    // offset 0.
    return sql_scalar_int(db, "select ifnull(max(" + column + "), 0) from " + table, 0);
}

void CopyHighlights(IOldStore& store, sqlite3* target, const QByteArray& rows, const QByteArray& master,
                    const QByteArray& realRows)
{
    // Only the third column, the verse index, is transformed; the remaining three columns have no
    // entry in the list.
    CopyOldTable(store, "hl", target, 0, {}, {ctNone, ctNone, ctVerseIndex},
                 {"volumeid", "typ", "vi", "pos1", "pos2", "value"},
                 {"volume_id", "typ", "verse_idx", "pos1", "pos2", "value"}, rows);
    CopyOldTable(store, "hl_volumes", target, 0, {}, {}, {"volumeid", "descr"}, {"volume_id", "descr"}, master);
    // The old settings pass through a scratch table because CopyOldTable copies whole tables,
    // while only the names starting with "fmt." are wanted.
    Exec(target, "create table config_tmp(n text, v text)");
    CopyOldTable(store, "config", target, 0, {}, {}, {"n", "v"}, {"name", "value"}, "config_tmp");
    // The key is prefixed with the final rows table, not the staging one, which a merge drops.
    // With realRows "hl", the old name "fmt.1" becomes "hl.fmt.1".
    sql_exec_params(target,
        "insert into config(name, value) select ? || '.' || n, v from config_tmp where n like 'fmt.%'", {realRows});
    Exec(target, "drop table config_tmp");
}

// Staged highlights join the existing ones: volumes with the same description share one
// master row, the others get new ids above the existing ones.
void MergeStagedHighlights(sqlite3* target, const QByteArray& rows, const QByteArray& master,
                           TVolumeManager* volumes)
{
    const QByteArray rowsTmp = rows + "tmp", masterTmp = master + "tmp";
    // Runs while the staged master still lists every imported volume; the rows matching existing
    // descriptions are deleted from it further down.
    if (volumes) {
        TSqlStatement descr(target, "select descr from " + masterTmp);
        while (descr.Step())
            if (TVolume* volume = volumes->FindByFileName(QString::fromUtf8(descr.Text(0))))
                volume->ResetHighlightBits();
    }
    // If the highest volumeid in the rows table is 7, the offset is 8: staged id 0 becomes 8 and
    // id 3 becomes 11. Adding one keeps even a staged 0 off the existing maximum. Both staged
    // tables shift by the same amount, so their rows still belong together.
    const QByteArray offset = QByteArray::number(MaxOf(target, "volumeid", rows) + 1);
    Exec(target, "update " + rowsTmp + " set volumeid=volumeid+" + offset);
    Exec(target, "update " + masterTmp + " set volumeid=volumeid+" + offset);
    // Pairs existing and staged ids by description. An existing volume 3 and a staged volume 11
    // with equal descriptions give newid 3, oldid 11.
    Exec(target, "create table updtmp as select a.volumeid newid, b.volumeid oldid from " + master + " a, " + masterTmp
                     + " b where a.descr=b.descr");
    // Rows of a matched volume move to the existing id; ifnull lets the others keep their shifted
    // id, as the subquery finds no pair for them.
    Exec(target, "update " + rowsTmp + " set volumeid=ifnull((select newid from updtmp where oldid=" + rowsTmp
                     + ".volumeid), " + rowsTmp + ".volumeid)");
    // Matched volumes must leave the staged master before it is appended, or their descriptions
    // would get a second master row.
    Exec(target, "delete from " + masterTmp + " where volumeid in (select oldid from updtmp)");
    // "select *" pairs columns by position, which works because the staging tables were created
    // from these same tables.
    Exec(target, "insert into " + master + " select * from " + masterTmp);
    Exec(target, "insert into " + rows + " select * from " + rowsTmp);
    Exec(target, "drop table updtmp");
    Exec(target, "drop table " + masterTmp);
    Exec(target, "drop table " + rowsTmp);
}

} // namespace

void SetOldStoreReader(TOldStoreReader reader, THtmlToRtf htmlToRtf)
{
    g_reader = std::move(reader);
    HtmlToRtf = std::move(htmlToRtf);
    // The converter has already been replaced at this point, so removing the reader without
    // passing a converter clears both.
    if (!g_reader) {
        SetOldStoreImports({});
        return;
    }
    TOldStoreImports imports;
    imports.VerseLists = [](sqlite3* db, const QByteArray& master, const QByteArray& rows) {
        ImportOldVerseLists({}, db, master, rows);
    };
    // No volume manager is passed, so a merge started this way resets no volume's highlight bits.
    imports.Highlights = [](sqlite3* db, bool merge, const QByteArray& rows, const QByteArray& master) {
        ImportOldHighlights({}, db, merge, rows, master);
    };
    imports.Footnotes = [](sqlite3* db, int& count) { return ImportOldFootnotes({}, db, count); };
    imports.VerseNotes = [](sqlite3* db, bool withBookAndChapterNotes, int& count) {
        return ImportOldVerseNotes({}, db, count, withBookAndChapterNotes);
    };
    imports.SubjectNotes = [](sqlite3* db, int& count) { return ImportOldSubjectNotes({}, db, count); };
    SetOldStoreImports(imports);
}

bool ImportAvailable()
{
    return bool(g_reader);
}

std::unique_ptr<IOldStore> ConnectOldStore(const QString& path)
{
    if (!g_reader)
        return nullptr;
    // The reader may itself return null, and a store that does not exist is dropped before Connect
    // is tried. Callers disconnect the store they receive when they have finished with it.
    std::unique_ptr<IOldStore> store = g_reader(path.isEmpty() ? FindOldUserStore() : path);
    if (!store || !store->Exists())
        return nullptr;
    store->Connect();
    return store;
}

QString FindOldUserStore()
{
    const QString paths = ReadConfigString(QStringLiteral("user.file.paths"), QStringLiteral("general"), {});
    // Pieces may be quoted and padded with blanks: quotes are removed before trimming, so blanks
    // inside them go too. Empty pieces and paths that are not files are skipped.
    for (QString piece : paths.split(u';')) {
        piece.remove(u'"');
        piece = piece.trimmed();
        if (!piece.isEmpty() && QFileInfo(piece).isFile())
            return piece;
    }
    if (!PortableMode) {
        // Windows redirects writes to the program folder into this per-user tree for some programs
        // without administrator rights.
        const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                              + QStringLiteral("/VirtualStore/Program Files/Zelvora/user.edb");
        if (QFileInfo(local).isFile())
            return local;
    }
    // Returned without checking that the file exists; ConnectOldStore finds that out through
    // Exists.
    return QStringLiteral("user.edb");
}

int CopyOldTable(IOldStore& store, const QByteArray& oldTable, sqlite3* target, int offset,
                 const TOldTextCallback& callback, const std::vector<uint8_t>& transforms,
                 const QByteArrayList& targetColumns, const QByteArrayList& oldColumns, const QByteArray& targetTable)
{
    // The two lists are paired by position, so unequal lengths would bind values to the wrong
    // columns or leave some unbound.
    if (targetColumns.size() != oldColumns.size())
        throw EModuleAssertion();
    QByteArrayList marks;
    // Builds one placeholder per column, so three columns give "?,?,?".
    for (qsizetype i = 0; i < targetColumns.size(); ++i)
        marks << "?";
    TSqlStatement insert(target, "insert into " + targetTable + "(" + targetColumns.join(',') + ") values("
                                     + marks.join(',') + ");");
    // The table is opened before the transaction starts, so a missing table raises with nothing to
    // roll back.
    std::unique_ptr<IOldTable> table = store.OpenTable(oldTable);
    table->First();
    TSqlTransaction transaction(target);
    int count = 0;
    for (; !table->Eof(); table->Next()) {
        // SQLite numbers parameters from 1, hence the added one; the transform is looked up by the
        // zero-based column position.
        for (qsizetype i = 0; i < oldColumns.size(); ++i)
            BindOldField(insert, *table, oldColumns[i], int(i) + 1, TransformOf(transforms, i), offset, callback);
        insert.Step();
        // A stepped statement must be reset before new values can be bound; clearing the bindings
        // drops the previous record's values.
        sqlite3_reset(insert.Handle());
        sqlite3_clear_bindings(insert.Handle());
        ++count;
    }
    transaction.Commit();
    return count;
}

int CountOldTableRows(IOldStore& store, const QByteArray& table)
{
    return store.OpenTable(table)->RecordCount();
}

void ImportOldVerseLists(const QString& path, sqlite3* target, const QByteArray& master, const QByteArray& rows)
{
    std::unique_ptr<IOldStore> store = ConnectOldStore(path);
    if (!store)
        return;
    // Taken once before either copy, because the first copy raises the maximum. With 12 as the
    // highest existing vlid, old list 3 becomes 15 in the master table and in its verse rows
    // alike.
    const int offset = MaxOf(target, "vlid", master);
    CopyOldTable(*store, "vl_default", target, offset, {}, {ctNone, ctNone, ctCommaToBar, ctOffset},
                 {"title", "columns", "volorder", "vlid"}, {"title", "columns", "bibleorder", "vlid"}, master);
    CopyOldTable(*store, "vl_verses_default", target, offset, {}, {ctOffset, ctVerseIndex, ctVerseIndex, ctNone},
                 {"vlid", "fvi", "tvi", "vol"}, {"vlid", "viFrom", "viTo", "vol"}, rows);
    store->Disconnect();
}

void ImportOldHighlightsChecked(const QString& path, sqlite3* target, bool merge, const QByteArray& rows,
                                const QByteArray& master, TVolumeManager* volumes)
{
    // The outer transaction also covers creating, filling and dropping the staging tables, as
    // SQLite rolls back schema changes too. A failure at any step therefore leaves neither partial
    // rows nor staging tables behind.
    TSqlTransaction transaction(target);
    const QByteArray rowsInto = merge ? rows + "tmp" : rows;
    const QByteArray masterInto = merge ? master + "tmp" : master;
    if (merge) {
        // "limit 0" takes over the column names and order without any rows.
        Exec(target, "create table " + rowsInto + " as select * from " + rows + " limit 0");
        Exec(target, "create table " + masterInto + " as select * from " + master + " limit 0");
    }
    if (std::unique_ptr<IOldStore> store = ConnectOldStore(path)) {
        CopyHighlights(*store, target, rowsInto, masterInto, rows);
        store->Disconnect();
    }
    // Runs even when no store was found: the staging tables are then empty, the merge adds
    // nothing, and its last statements drop them.
    if (merge)
        MergeStagedHighlights(target, rows, master, volumes);
    transaction.Commit();
}

void ImportOldHighlights(const QString& path, sqlite3* target, bool merge, const QByteArray& rows,
                         const QByteArray& master, TVolumeManager* volumes)
{
    try {
        ImportOldHighlightsChecked(path, target, merge, rows, master, volumes);
    } catch (const std::exception&) {
        // The highlights stay as they were; this import reports nothing.
    }
}

bool CountOldStoreItems(const QString& path, TOldStoreCounts& counts)
{
    try {
        std::unique_ptr<IOldStore> store = ConnectOldStore(path);
        if (!store)
            return false;
        // The fields are written one by one, so counts may be partly filled when a later table
        // raises and the result is false.
        counts.VerseLists = CountOldTableRows(*store, "vl_default");
        counts.Highlights = CountOldTableRows(*store, "hl");
        counts.Footnotes = CountOldTableRows(*store, "fn_default");
        std::unique_ptr<IOldTable> sub = store->OpenTable("sub_default");
        // The same open table is filtered twice. Types B and C are added to the verse note total,
        // and type G alone makes up the subject notes.
        sub->SetFilter("(type='B' or type='C')");
        counts.VerseNotes = CountOldTableRows(*store, "sn_default") + sub->RecordCount();
        sub->SetFilter("(type='G')");
        counts.SubjectNotes = sub->RecordCount();
        store->Disconnect();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace OldStoreImport
