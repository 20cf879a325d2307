/*
 * Stores highlight runs in an SQLite table and hands them back, in full for one verse or as one
 * bit per verse for a volume. Rows hold a number from the master table instead of the volume's
 * name, so the readers and the writer first turn the name into that number, with 0 meaning that
 * the volume has no entry. The readers check a row's numbers before narrowing them. Short lists of
 * recent values go into the config table as comma text, which the functions at the end write and
 * parse.
 */
#include "TBibleHL.h"
#include <climits>
#include "zvErrors.h"
#include "zvStartup.h"

namespace {
// The name the tables are created under; the other statements use the object's name,
// which is always this one.
const QByteArray kTable = "highlight";
// The rows GetVerseRows hands out: a kind of one byte and positions of 32 bits.
const QByteArray kSoundRun = "typ between 0 and 255 and pos1 between -2147483648 and 2147483647 "
                             "and pos2 between -2147483648 and 2147483647";
}

TBibleHL::TBibleHL(const QString& fileName, const TDbArg& db, const QByteArray& tableName, bool ownsDb,
                   const QString& description)
    : TSQLTable(fileName, db, tableName, ownsDb)
{
    Open(description);
}

void TBibleHL::CreateTable()
{
    const QByteArray t = QuoteName(kTable);
    // SQLite views take no inserts by themselves, so the trigger packs book, chapter and verse
    // into one number and writes the row to the table. The index leads with volumeid, so it serves
    // the query for one verse as well as the one for a whole volume.
    CreateObjects(kTable,
                  "CREATE TABLE " + t
                      + "(id integer primary key AUTOINCREMENT, volumeid int, typ int, vi int, pos1 int, pos2 int, value text);"
                      + "CREATE TABLE " + QuoteName(kTable + "_master") + "(volumeid integer primary key AUTOINCREMENT, descr text);"
                      + "CREATE INDEX " + QuoteName(kTable + "_volumeid_vi_idx") + " ON " + t + "(volumeid, vi);"
                      + "CREATE VIEW " + QuoteName(kTable + "_bcv") + " AS SELECT id, volumeid, typ, "
                      + SqlBcv::Split("vi", "bi", "ci", "vi") + ", pos1, pos2, value FROM " + t + ";"
                      + "CREATE TRIGGER " + QuoteName(kTable + "_bcv_ins_trg") + " INSTEAD OF INSERT ON "
                      + QuoteName(kTable + "_bcv") + " BEGIN INSERT INTO " + t
                      + "(id, volumeid, typ, vi, pos1, pos2, value) VALUES(new.id, new.volumeid, new.typ, "
                      + SqlBcv::Pack("bi", "ci", "vi") + ", new.pos1, new.pos2, new.value); END;",
                  true);
}

int TBibleHL::VolumeId(const QString& volume)
{
    // AUTOINCREMENT ids start at 1, which leaves 0 free to mean that no master row has this name.
    TSqlStatement st(Db(), "select volumeid from " + Quoted("_master") + " where descr=?", {volume});
    return st.Step() ? SqlBcv::Column32(st, 0) : 0;
}

void TBibleHL::GetVerseRows(const QString& volume, TBCV verse, TTagDataList& list)
{
    const int id = VolumeId(volume);
    if (id == 0)
        return;
    // Ids rise with each insert, so this order gives the runs back as ReplaceVerseRows received
    // them.
    TSqlStatement st(Db(), "select pos1, pos2, typ, value from " + Quoted() + " where volumeid=? and vi=? order by id",
                     {id, SqlBcv::ToSql(verse)});
    while (st.Step()) {
        const qint64 pos1 = sql_column_int64(st.Handle(), 0);
        const qint64 pos2 = sql_column_int64(st.Handle(), 1);
        const qint64 kind = sql_column_int64(st.Handle(), 2);
        // Tested as 64-bit numbers because the casts below would hide a bad value: a kind of 256
        // would become 0 as uint8_t.
        if (!Fits32(pos1) || !Fits32(pos2) || kind < 0 || kind > 255) {
            NoteDamagedRow();
            continue;
        }
        list.push_back(std::make_shared<TTagData>(st.Text(3), int32_t(pos1), int32_t(pos2), uint8_t(kind)));
    }
}

int TBibleHL::GetMarkedVerses(const QString& volume, TVerseBits& bits)
{
    const int id = VolumeId(volume);
    if (id == 0)
        return 0;
    // The set only grows, and bits the caller had already set stay set.
    if (bits.size() < size_t(MaxVerseIndex + 1))
        bits.resize(size_t(MaxVerseIndex + 1));
    int rows = 0;
    TSqlStatement st(Db(), "select vi from " + Quoted() + " where volumeid=?", {id});
    while (st.Step()) {
        const qint64 stored = sql_column_int64(st.Handle(), 0);
        // A number that does not fit 32 bits becomes -1, so the one range test below turns it away
        // too. That test also keeps the write into bits within its size.
        const int index = Fits32(stored) ? BcvToVerseIndex(SqlBcv::FromSql(int(stored))) : -1;
        if (index < 1 || index > MaxVerseIndex) {
            NoteDamagedRow();
            continue;
        }
        bits[size_t(index)] = true;
        // Counts rows, not verses: three runs on one verse set one bit but add 3.
        ++rows;
    }
    return rows;
}

bool TBibleHL::Fits32(qint64 value)
{
    return value >= INT32_MIN && value <= INT32_MAX;
}

void TBibleHL::NoteDamagedRow()
{
    // Both readers share this flag, which lasts as long as the object, so many skipped rows still
    // give one log line.
    if (m_damageLogged)
        return;
    m_damageLogged = true;
    DebugLog(QStringLiteral("Bible highlighting: rows that name no verse, kind or position were skipped in ")
             + FileName());
}

void TBibleHL::ReplaceVerseRows(const QString& volume, TBCV verse, const TTagDataList& list)
{
    // Looked up first, so that an empty list for an unknown volume returns without creating a
    // master row.
    int id = VolumeId(volume);
    if (id == 0 && list.empty())
        return;
    InTransaction([&] {
        if (id != 0) {
            // Only the runs the reader could hand out are replaced; a damaged row stays in
            // the file as it was.
            sql_exec_params(Db(),
                            "delete from " + Quoted() + " where volumeid=? and vi=? and " + kSoundRun,
                            {id, SqlBcv::ToSql(verse)});
        } else {
            sql_exec_params(Db(), "insert into " + Quoted("_master") + "(descr) values(?)", {volume});
            // Must be read before the next insert, which would change the last row id.
            id = int(CheckRange(sqlite3_last_insert_rowid(Db()), 1, INT32_MAX));
        }
        TSqlStatement st(Db(), "insert into " + Quoted() + "(volumeid, typ, vi, pos1, pos2, value) values(?, ?, ?, ?, ?, ?)");
        for (const auto& tag : list) {
            // One prepared statement serves all runs; SQLite refuses new bindings on a statement
            // that was stepped and not reset.
            sqlite3_reset(st.Handle());
            // An empty value binds NULL.
            sql_bind_params(st.Handle(), {id, int(tag->Kind), SqlBcv::ToSql(verse), int(tag->StartPos),
                                          int(tag->EndPos), tag->Tag});
            st.Step();
        }
    });
}

// ---- recently used values ------------------------------------------------------------------

void TBibleHL::AddRecentValue(const QByteArray& key, const QByteArray& value)
{
    const QByteArray name = RecentName(key);
    try {
        InTransaction([&] {
            QByteArrayList items = CommaText::Split(GetRecentValues(key));
            const QString wanted = QString::fromUtf8(value);
            // Comparing as QString also folds case outside ASCII. With Red,Blue stored, adding
            // blue gives blue,Red, so the new spelling wins.
            items.removeIf([&](const QByteArray& item) {
                return QString::fromUtf8(item).compare(wanted, Qt::CaseInsensitive) == 0;
            });
            items.prepend(value);
            // With 16 items stored, a new value makes 17 and the oldest, at the end, is cut.
            if (items.size() > MaxRecentValues)
                items.resize(MaxRecentValues);
            // Delete plus insert works whether or not the name already has a row.
            sql_exec_params(Db(), "delete from config where name=?", {name});
            sql_exec_params(Db(), "insert into config(name, value) values(?, ?)", {name, CommaText::Join(items)});
        });
    } catch (const EZvError&) {
        // The list only saves the user some typing; a failure leaves the old one in place.
    }
}

QByteArray TBibleHL::GetRecentValues(const QByteArray& key)
{
    const QByteArray stored = sql_scalar_text(Db(), "select value from config where name=?", {}, {RecentName(key)});
    QByteArrayList items = CommaText::Split(stored);
    // A list within the limit is returned exactly as stored; a longer one is cut in the result,
    // while the row in the file stays as it is.
    if (items.size() <= MaxRecentValues)
        return stored;
    items.resize(MaxRecentValues);
    return CommaText::Join(items);
}

void TBibleHL::ClearRecentValues(const QByteArray& key)
{
    sql_exec_params(Db(), "delete from config where name=?", {RecentName(key)});
}

// ---- comma text ------------------------------------------------------------------------------

namespace CommaText {

namespace {
bool NeedsQuotes(const QByteArray& item)
{
    // Without the cast to uchar, bytes of non-ASCII UTF-8 letters would be negative where char is
    // signed and would count as blanks.
    for (char c : item)
        if (uchar(c) <= ' ' || c == '"' || c == ',')
            return true;
    return false;
}

bool IsBlank(const QByteArray& text, qsizetype n, qsizetype i)
{
    return i < n && uchar(text[i]) <= ' ';
}
}

// The values a b and c"d become "a b","c""d", which Split reads back as the same two.
QByteArray Join(const QByteArrayList& items)
{
    QByteArray out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += ',';
        const QByteArray& item = items[i];
        if (NeedsQuotes(item))
            out += '"' + QByteArray(item).replace('"', "\"\"") + '"';
        else
            out += item;
    }
    return out;
}

// An unquoted item ends at a blank as well as at a comma, so red blue reads as two items. A quoted
// item with no closing quote runs to the end of the text.
QByteArrayList Split(const QByteArray& text)
{
    QByteArrayList items;
    // A NUL ends the text, as it would a C string.
    const qsizetype nul = text.indexOf('\0');
    const qsizetype n = nul >= 0 ? nul : text.size();
    qsizetype i = 0;
    while (IsBlank(text, n, i))
        ++i;
    while (i < n) {
        QByteArray item;
        if (text[i] == '"') {
            // Up to the closing quote; a doubled quote stands for one.
            for (++i; i < n; ++i) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    item += text[i];
                }
            }
        } else {
            const qsizetype start = i;
            while (i < n && uchar(text[i]) > ' ' && text[i] != ',')
                ++i;
            item = text.mid(start, i - start);
        }
        items.append(item);
        while (IsBlank(text, n, i))
            ++i;
        if (i < n && text[i] == ',') {
            // A comma as the last character announces one more, empty item, so a, reads as a and
            // an empty value, just as Join writes those two.
            if (i + 1 == n)
                items.append(QByteArray());
            do
                ++i;
            while (IsBlank(text, n, i));
        }
    }
    return items;
}

}
