/*
 * Fills the list of book-name patterns that FindBookByName searches, taking them from one section
 * of each chosen language file. A load turns the setting into language names, and the names with
 * their file ages into a header. A cache whose last line equals that header replaces the parsing;
 * otherwise the files are read and the result is cached. Parsed and cached lines pass the same
 * book-number check. The global list is refilled in place and sorted last, so a lookup in the
 * middle of a load would meet an unsorted list.
 */
#include "zvBookPatterns.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include "TLangManager.h"
#include "zvConst.h"
#include "zvFoldings.h"
#include "zvFolders.h"
#include "zvStrings.h"

TTntStringListWin9x BookSearchPatterns;
// Starts at the value ShortestPatternLengthOf gives for an empty list. As a minimum length it
// turns away every text that does not begin with an ideograph or a Hangul syllable.
int ShortestPatternLength = std::numeric_limits<int>::max();

namespace {

const QByteArray kSectionHeader = QByteArrayLiteral("[Search.Patterns]");
// The header is compared whole, so changing this prefix makes existing caches count as stale.
const QString kHeaderStart = QStringLiteral("VER.1|");

// Adds a name unless the list has it already (without regard to case).
void AddUnique(QStringList& list, const QString& name)
{
    if (!name.isEmpty() && !list.contains(name, Qt::CaseInsensitive))
        list << name;
}

// Whether a pattern may carry the book number: 1..66, or 0 for an exclusion (a pattern
// beginning with "-") only. Any other number would come back from the matcher as a
// book, and the reference readers index their tables with it.
bool IsPatternBook(const QString& pattern, int book)
{
    return (book >= 1 && book <= MaxBook) || (book == 0 && pattern.startsWith(u'-'));
}

// One "pattern|book[|1]" line; false for a line that holds no usable pattern.
bool ParsePatternLine(const QByteArray& line, QString& pattern, int& book)
{
    QStringList pieces = QString::fromUtf8(line).split(u'|');
    if (pieces.size() < 2)
        return false;
    // Blanks go before unquoting, so that the quotes stand at the ends, and again after it for
    // blanks inside the quotes.
    for (QString& p : pieces)
        p = GlobalUtils::UnquoteW(p.trimmed()).trimmed();
    bool ok = false;
    book = pieces[1].toInt(&ok);
    if (!ok || pieces[0].isEmpty())
        return false;
    if (!IsPatternBook(pieces[0], book))
        return false;
    // "Gen|1" is stored as "gen", while "Gen|1|1" stays "Gen". The matcher compares case exactly,
    // so the second form fits a typed "Gen" but not "gen".
    const bool asWritten = pieces.size() >= 3 && pieces[2] == QLatin1String("1");
    pattern = asWritten ? pieces[0] : Foldings::Fold(pieces[0]);
    return !pattern.isEmpty();
}

// The cached list when the cache file is there, its header line is the given one and
// every line is sound; a damaged cache is read as none, so the list is built again from
// the language files.
bool LoadCachedPatterns(const QString& cacheFile, const QString& header, TTntStringListWin9x& list)
{
    if (!QFileInfo::exists(cacheFile))
        return false;
    try {
        TTntStringListWin9x cached;
        cached.LoadFromFile(cacheFile);
        // The header is written last, so a cache cut short fails this test too.
        if (cached.IsEmpty() || cached.Strings(cached.Count() - 1) != header)
            return false;
        cached.Delete(cached.Count() - 1);
        for (int i = 0; i < cached.Count(); ++i) {
            const QString& line = cached.Strings(i);
            // A cache line has the book first, as in "9|1.samuel1". Without a bar, ok stays false
            // and the whole cache is refused.
            const qsizetype bar = line.indexOf(u'|');
            bool ok = false;
            const int book = bar < 0 ? 0 : line.left(bar).toInt(&ok);
            const QString pattern = line.mid(bar + 1);
            if (!ok || pattern.isEmpty() || !IsPatternBook(pattern, book))
                return false;
            // Entries are added before the later lines are checked, so a false result can leave
            // some behind; the caller clears the list.
            list.AddData(pattern, book);
        }
        return true;
    } catch (...) {
        return false;
    }
}

void SaveCachedPatterns(const QString& cacheFile, const QString& header, const TTntStringListWin9x& list)
{
    try {
        TTntStringListWin9x lines;
        for (int i = 0; i < list.Count(); ++i)
            lines.Add(QString::number(list.Data(i)) + u'|' + list.Strings(i));
        lines.Add(header);
        EnsureFolder(QFileInfo(cacheFile).path());
        lines.SaveToFile(cacheFile, TFileDurability::Rebuildable);
    } catch (...) {
        // Without a cache the next start rebuilds the list.
    }
}

} // namespace

QStringList ChooseSearchLanguages(const TLangManager* manager, const QByteArray& languages)
{
    const QString setting = QString::fromUtf8(languages).trimmed();
    const QString current = manager ? manager->CurrentLang() : QString();
    const QStringList listed = manager ? manager->Languages() : QStringList();
    QStringList chosen;
    if (setting == QLatin1String("*")) {
        for (const QString& name : listed)
            AddUnique(chosen, name);
    } else if (!setting.isEmpty()) {
        for (const QString& piece : setting.split(u',')) {
            const QString name = piece.trimmed();
            if (name.compare(QLatin1String("current"), Qt::CaseInsensitive) == 0)
                AddUnique(chosen, current);
            // Names that are not listed are dropped, and a match takes the spelling of the
            // manager's list.
            for (const QString& lang : listed)
                if (lang.compare(name, Qt::CaseInsensitive) == 0)
                    AddUnique(chosen, lang);
        }
    }
    // Reached with an empty setting, or when none of its names is known. Without a manager only
    // "english" remains.
    if (chosen.isEmpty()) {
        AddUnique(chosen, QStringLiteral("english"));
        AddUnique(chosen, current);
    }
    // The header follows this order, so "german,english" and "english,german" share one cache.
    chosen.sort(Qt::CaseInsensitive);
    return chosen;
}

// Packs the local modification time as a DOS date and time, with seconds halved: 10:20:31 gives
// the low word 21135, as does 10:20:30. Since the month never fills its four bits, no existing
// file yields -1, the mark of a missing one.
int PackedFileAge(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return -1;
    const QDateTime t = fi.lastModified();
    const QDate d = t.date();
    const QTime tm = t.time();
    const quint32 date = quint32(((d.year() - 1980) & 0x7F) << 9 | d.month() << 5 | d.day());
    const quint32 time = quint32(tm.hour() << 11 | tm.minute() << 5 | tm.second() / 2);
    return int(date << 16 | time);
}

// Two languages give a header such as "VER.1|english1234|german-1|", where -1 means no file was
// found. A file that appears, disappears or gets another packed time changes the header and so
// forces a rebuild.
QString SearchPatternsHeader(const TLangManager* manager, const QStringList& languages)
{
    QString header = kHeaderStart;
    for (const QString& name : languages) {
        const QString file = manager ? manager->LangFileName(name) : QString();
        header += name + QString::number(PackedFileAge(file)) + u'|';
    }
    return header;
}

// Appends to the list without clearing it, so several files can add up. A file without the section
// still returns true; false means it could not be opened or read.
bool ReadSearchPatterns(const QString& fileName, TTntStringListWin9x& list)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    // A byte order mark left in place would hide a "[" or "#" at the start of the first line.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    bool inSection = false;
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Indented comments and section headers must be recognised by their first character below.
        if (!line.isEmpty() && uchar(line[0]) <= 0x20)
            line = line.trimmed();
        if (line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // The next header ends the section, so the rest of the file is not scanned.
            if (inSection)
                break;
            inSection = line.trimmed() == kSectionHeader;
            continue;
        }
        line = line.trimmed();
        if (!inSection || line.isEmpty())
            continue;
        QString pattern;
        int book = 0;
        if (ParsePatternLine(line, pattern, book))
            list.AddData(pattern, book);
    }
    return true;
}

QString SearchPatternsCacheFile()
{
    return GetCacheFileName(QStringLiteral("book.patterns"), QStringLiteral(".dat"));
}

void LoadSearchPatterns(TLangManager* manager, const QByteArray& languages)
{
    BookSearchPatterns.Clear();
    BookSearchPatterns.SetSorted(false);
    BookSearchPatterns.SetCaseSensitive(false);
    // Languages can share a pattern, and each copy is kept with its own book number.
    BookSearchPatterns.SetDuplicates(TTntStringListWin9x::dupAccept);
    const QStringList chosen = ChooseSearchLanguages(manager, languages);
    const QString header = SearchPatternsHeader(manager, chosen);
    const QString cacheFile = SearchPatternsCacheFile();
    if (!LoadCachedPatterns(cacheFile, header, BookSearchPatterns)) {
        BookSearchPatterns.Clear();
        // Each readable file adds its patterns; a missing or unreadable one adds none.
        for (const QString& name : chosen)
            if (manager)
                ReadSearchPatterns(manager->LangFileName(name), BookSearchPatterns);
        // Saved even when nothing was read: once a missing language file appears, its age replaces
        // the -1 and the header no longer matches.
        SaveCachedPatterns(cacheFile, header, BookSearchPatterns);
    }
    // Must come before any lookup, since FindBookByName raises an error on an unsorted list.
    // Sorting ignores case, which keeps "Gen" and "gen" in the one run of entries the matcher
    // walks for a first letter.
    BookSearchPatterns.SetSorted(true);
}

// Counts the stored characters, including the dot and a leading "-", so "1.samuel1" counts as 9.
int ShortestPatternLengthOf(const TTntStringListWin9x& list)
{
    int shortest = std::numeric_limits<int>::max();
    for (int i = 0; i < list.Count(); ++i)
        shortest = std::min(shortest, int(list.Strings(i).size()));
    return shortest;
}
