/*
 * Decides whether a module file can be installed and words the reason when it cannot.
 * CheckInstallable chooses by file extension between a line count for Bible texts and a series of
 * database checks for study modules. Each check returns quietly or throws EModuleFileFault through
 * Raise, so the first failure ends the series. DescribeFailure turns such a fault, or an SQLite
 * error raised elsewhere, into text for the user.
 */
#include "zvModuleChecks.h"
#include <QFile>
#include <QFileInfo>
#include "TBibleFile.h"
#include "TModule.h"
#include "zvLanguage.h"
#include "zvModuleFiles.h"
#include "zvModuleFormat.h"
#include "zvSqlite.h"

namespace ModuleChecks {

namespace {

// What each kind reads, as statements that prepare only when every table and column is
// there ("limit 0": nothing is read).
const char* const kDictionaryReads[] = {
    "select id, pid, rel_order, subject, content_type from topics limit 0",
    "select topic_id, data from content limit 0",
};
// Must have as many entries as kDictionaryReads: CheckTables picks one of the two arrays in a
// conditional expression, which stays an array only when both types are the same.
const char* const kCommentaryReads[] = {
    "select topic_id, bi, ci, fvi, tvi, content_type from bible_refs limit 0",
    "select topic_id, data from content limit 0",
};

QString WithDetail(const QString& text, const QString& detail)
{
    return detail.isEmpty() ? text : text + QStringLiteral(" (") + detail + u')';
}

// Never returns, so the checks need no return statement after calling it.
[[noreturn]] void Raise(const QByteArray& key, const QString& detail)
{
    throw EModuleFileFault(WithDetail(Translate(key), detail));
}

} // namespace

// A select prepares on a view just as on a table, so CheckTables could not tell them apart. The
// schema's type column is asked instead, and the first view found is named in the fault.
void CheckPlainTables(sqlite3* db)
{
    // Names compare without regard to case, as the engine does.
    const QByteArray name = sql_scalar_text(
        db,
        "select name from sqlite_master where type = 'view' and lower(name) in "
        "('config', 'topics', 'content', 'bible_refs', 'content_search', 'content_orig', 'topics_wordindex', "
        "'sessions', 'instance', 'calendar') limit 1",
        QByteArray());
    if (!name.isEmpty())
        Raise("rc_modfail_views", QString::fromUtf8(name));
}

void CheckNoTriggers(sqlite3* db)
{
    const QByteArray name =
        sql_scalar_text(db, "select name from sqlite_master where type = 'trigger' limit 1", QByteArray());
    if (!name.isEmpty())
        Raise("rc_modfail_views", QString::fromUtf8(name));
}

void CheckHasConfig(sqlite3* db)
{
    if (!sql_table_exists(db, "config"))
        Raise("rc_modfail_noconfig", {});
}

void CheckTables(sqlite3* db, int type)
{
    // Other types have no list of reads here. CheckStudyModule also accepts type 5, which
    // therefore passes without a table check.
    if (type < 1 || type > 4)
        return;
    for (const char* sql : type == 2 ? kCommentaryReads : kDictionaryReads) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            // The message belongs to the connection and a later call may replace it, so it is
            // copied before the statement is finalized. After a failed prepare st is null, which
            // sqlite3_finalize accepts.
            const QString detail = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(st);
            Raise("rc_modfail_tables", detail);
        }
        sqlite3_finalize(st);
    }
}

void CheckIntegrity(sqlite3* db)
{
    // Each finding is one row; "ok" alone means none. The first finding is detail enough.
    QByteArray first;
    try {
        TSqlStatement st(db, "pragma quick_check(1)");
        if (st.Step())
            first = st.Text(0);
    } catch (const ESQLiteError& e) {
        Raise("rc_modfail_damaged", e.Message());
    }
    if (first != "ok")
        Raise("rc_modfail_damaged", QString::fromUtf8(first));
}

namespace {

// A Bible text: UTF-8 (or UTF-16 with its byte-order mark) text with at least one line per
// verse of its scope. Read in blocks; a file of zeros stops at its first block.
void CheckBibleText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Raise("rc_modfail_unreadable", file.errorString());
    if (file.size() > MaxBibleTextBytes)
        Raise("rc_modfail_toolarge", QString::number(file.size()));
    // peek leaves the two bytes unread, so the loop below still starts at the beginning and offset
    // counts from the start of the file.
    const QByteArray head = file.peek(2);
    const bool utf16le = head == QByteArray("\xFF\xFE", 2);
    const bool utf16be = head == QByteArray("\xFE\xFF", 2);
    const int needed = ScopeLineCount(ScopeOfFileName(path));
    qint64 lines = 0;
    qint64 offset = 0;
    char last = '\n';
    while (!file.atEnd()) {
        const QByteArray block = file.read(1024 * 1024);
        // Nothing read although the end is not reached means a read error; without this the loop
        // would not advance.
        if (block.isEmpty())
            Raise("rc_modfail_unreadable", file.errorString());
        if (utf16le || utf16be) {
            // A line end is the code unit 0x000A, whichever half of the pair comes first.
            for (qsizetype i = 0; i + 1 < block.size(); i += 2) {
                // The block size is even, so a full block ends between code units. Both halves are
                // tested because a byte 0x0A can also be half of another character, as in U+010A.
                const char lo = utf16le ? block[i] : block[i + 1];
                const char hi = utf16le ? block[i + 1] : block[i];
                if (lo == '\n' && hi == 0)
                    ++lines;
            }
        } else {
            // Neither UTF-8 text nor a code page text has zero bytes, so one here marks the file
            // as something else. Adding offset turns the index within the block into a position in
            // the file.
            if (block.contains('\0'))
                Raise("rc_modfail_nottext", QStringLiteral("byte 0 near offset %1").arg(offset + block.indexOf('\0')));
            lines += block.count('\n');
            last = block.back();
        }
        offset += block.size();
        // Enough lines settle the matter, so a large file is not read further than needed.
        if (lines >= needed)
            return;
    }
    // The last line needs no line end.
    if (!utf16le && !utf16be && last != '\n' && offset > 0)
        ++lines;
    // "a\nb\nc" has two line ends and counts as three lines. An empty file counts as none, because
    // offset is still 0.
    if (lines < needed)
        Raise("rc_modfail_fewlines", QStringLiteral("%1 of %2 lines").arg(lines).arg(needed));
}

bool IsBibleTextName(const QString& fileName)
{
    return TFileManager::IsBibleTextExt(QLatin1Char('.') + QFileInfo(fileName).suffix());
}

void CheckStudyModule(const QString& path)
{
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            Raise("rc_modfail_unreadable", file.errorString());
        // The head is checked before SQLite opens the file, so a file of another format gets its
        // own message. The enclosing block closes the file again before the database is opened.
        CheckInstallableHead(path, file.read(HeadSize));
    }
    sqlite3* db = OpenModuleDatabase(path, TModuleOpenMode::ReadOnly);
    try {
        // Runs before the first select on config, so the type below is read from a real table.
        CheckPlainTables(db);
        CheckHasConfig(db);
        bool known = false;
        // A missing or non-numeric value leaves known false, and so is refused like a number
        // outside 1..5.
        const int type = sql_scalar_text(db, "select value from config where name = 'type'", QByteArray())
                             .trimmed()
                             .toInt(&known);
        if (!known || type < 1 || type > 5)
            Raise("rc_modfail_kind", {});
        CheckIntegrity(db);
        CheckNoTriggers(db);
        CheckTables(db, type);
    } catch (...) {
        // The handle is a plain pointer, so it has to be closed here before the fault travels on.
        sql_close(db);
        throw;
    }
    sql_close(db);
}

} // namespace

void CheckInstallableHead(const QString& fileName, const QByteArray& head)
{
    if (!IsBibleTextName(fileName)) {
        // The length is given because the signature ends in a zero byte, which a plain literal
        // would lose. A head shorter than 16 bytes fails.
        if (!head.startsWith(QByteArray("SQLite format 3\0", 16)))
            Raise("rc_modfail_notdb", {});
        return;
    }
    // UTF-16 holds a zero byte in every ASCII character, so the zero test applies only to text
    // without such a mark.
    const bool utf16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
    if (!utf16 && head.contains('\0'))
        Raise("rc_modfail_nottext", QStringLiteral("byte 0 near offset %1").arg(head.indexOf('\0')));
}

void CheckInstallable(const QString& path)
{
    if (IsBibleTextName(path))
        CheckBibleText(path);
    else
        CheckStudyModule(path);
}

QString DescribeFailure(const std::exception& e)
{
    // These faults were given their translated text by Raise and are passed on unchanged.
    if (dynamic_cast<const EModuleFileFault*>(&e))
        return ExceptionMessage(e);
    if (const auto* sql = dynamic_cast<const ESQLiteError*>(&e)) {
        // Extended result codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266,
        // and 266 & 0xFF is 10, SQLITE_IOERR.
        switch (sql->Code() & 0xFF) {
        case SQLITE_NOTADB:
            return WithDetail(Translate("rc_modfail_notdb"), sql->Message());
        case SQLITE_CORRUPT:
            return WithDetail(Translate("rc_modfail_damaged"), sql->Message());
        case SQLITE_INTERRUPT:
        case SQLITE_TOOBIG:
        case SQLITE_NOMEM:
            return WithDetail(Translate("rc_modfail_costly"), sql->Message());
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return WithDetail(Translate("rc_modfail_unreadable"), sql->Message());
        default:
            break;
        }
    }
    return ExceptionMessage(e);
}

} // namespace ModuleChecks
