/*
 * Keeps the list of study modules for one run and answers look-ups on it. The constructor reads
 * the cache file first, then opens each module file, compares it with its cache entry, checks it,
 * creates the object for its type and finally sorts the list by abbreviation. The sorted list sets
 * the order, while a hash of case-folded ids speeds up look-ups; adding and removing must update
 * both. Memory dictionaries are held only weakly. On destruction the cache is written while the
 * modules still exist, because its contents come from their configs.
 */
#include "TModuleManager.h"
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include "StartupWindow.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TMemDictionary.h"
#include "TModuleTexts.h"
#include "TReadingPlan.h"
#include "WideStringFile.h"
#include "zvBookPatterns.h"
#include "zvEncoding.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvModuleChecks.h"
#include "zvModuleFiles.h"
#include "zvModuleFormat.h"
#include "zvSettings.h"
#include "zvSqlite.h"
#include "zvStrings.h"
#include "zvSystem.h"


// Indexed by the numeric value of the kind, so the order here has to follow the enum.
const char* const ModuleKindNames[7] = {"Book", "Dictionary", "Commentary", "Media", "Reading Plan", "Virtual",
                                        "Unknown"};

namespace {

// WriteCache saves the config entries whose names start with this prefix. A value computed
// elsewhere joins the cache just by using it, as "_cache.embedded.fonts" does in the module
// properties.
const QByteArray kCachePrefix = "_cache.";
// The age and size carry the prefix too, so the loop that saves the other cached values writes
// them as ordinary entries.
const QByteArray kCacheAge = "_cache.file.age";
const QByteArray kCacheSize = "_cache.file.size";
// Set once the file passed the engine's quick check; kept in the cache file like every
// "_cache." value, so an unchanged file is not read through again at every start.
const QByteArray kCacheChecked = "_cache.file.checked";

// The file's last write as a DOS date-time (-1 without one) and its size.
std::pair<int64_t, int64_t> FileAgeAndSize(const QString& path)
{
    const QFileInfo info(path);
    return {PackedFileAge(path), info.exists() ? info.size() : -1};
}

bool Matches(const TModule& m, TModuleKind filter)
{
    return filter == mkAny || m.GetKind() == filter;
}

// Both sides of an id comparison through the index have to pass through here; a key inserted
// unfolded would not be found.
QString IndexKey(const QString& id)
{
    return id.toCaseFolded();
}

// The id without its extension (from the last "." after the last folder separator or
// drive colon); the id itself when it has none.
bool StripIdExtension(const QString& id, QString& stripped)
{
    // A dot counts only after the last separator: in "a.b/c" the dot is at 1 and the slash at 3,
    // so there is no extension. In "notes.cmt" there is no separator (-1) and the dot is at 5,
    // which gives "notes". On false, stripped keeps its old content, so test the result before
    // using it.
    const qsizetype folder = std::max({id.lastIndexOf(u'\\'), id.lastIndexOf(u'/'), id.lastIndexOf(u':')});
    const qsizetype dot = id.lastIndexOf(u'.');
    if (dot <= folder)
        return false;
    stripped = id.left(dot);
    return true;
}

// A field of a comma text: quoted when it holds a blank, comma, quote or control character.
// A line break inside a field would split the module's line of the list: it becomes a
// blank (the list is for reading by people and other tools, nothing reads it back).
QString CommaField(QString field)
{
    // The pair CR LF goes first so that it becomes one blank; replacing the single characters
    // first would leave two.
    field.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
    const bool quote = std::any_of(field.begin(), field.end(),
                                   [](QChar c) { return c <= u' ' || c == u',' || c == u'"'; });
    if (!quote)
        return field;
    // Quotes inside the field are doubled before the outer pair is added: Smith, "J" becomes
    // "Smith, ""J""".
    QString doubled = field;
    doubled.replace(u'"', QStringLiteral("\"\""));
    return u'"' + doubled + u'"';
}

QString YesNo(bool flag)
{
    return flag ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

// ---- creation and loading --------------------------------------------------------------------

TModuleManager::TModuleManager()
{
    // The order matters: LoadModuleFile looks each path up in m_cache, so the cache has to be
    // filled before the modules are loaded.
    SafeFile::RemoveStaleTemporaries(ModuleListFileName());
    ReadCache();
    LoadModules();
}

TModuleManager::~TModuleManager()
{
    // Has to come before the clearing below, since the lines are built from the file names and
    // configs of m_modules. The index holds shared pointers as well, so a module is released only
    // when both containers have let go of it.
    WriteCache();
    m_cache.clear();
    m_idIndex.clear();
    m_templatePlans.clear();
    m_memoryModules.clear();
    m_modules.clear();
    // A manager freed while still provided must not be found afterwards.
    if (TAppContext* context = TAppContext::Current())
        context->Withdraw(this);
}

QString TModuleManager::CacheFileName()
{
    return GetCacheFolder() + QStringLiteral("module.cache.dat");
}

QString TModuleManager::ModuleListFileName()
{
    return GetUserDataFolder() + QStringLiteral("module.list");
}

QString TModuleManager::KnownModulesFileName()
{
    return GetCacheFolder() + QStringLiteral("known.modules.list");
}

// Parses sections of the form [path] followed by name=value lines. A missing or unreadable file
// leaves the cache empty, and an exception halfway drops what was read so far, so the modules are
// then simply checked and computed afresh.
void TModuleManager::ReadCache()
{
    m_cache.clear();
    const QString path = CacheFileName();
    QStringList lines;
    if (!QFileInfo(path).isFile() || !WideStringFile::Load(path, lines))
        return;
    try {
        // Points into the hash, where an insertion may move the entries. It is set again at each
        // section line, the only place that inserts, so it does not outlive a move.
        TCacheEntry* entry = nullptr;
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
                entry = &m_cache[WideStringFile::UnescapeLine(line.mid(1, line.size() - 2))];
                continue;
            }
            const qsizetype eq = line.indexOf(u'=');
            // Lines before the first section, without "=" or with an empty name are skipped. The
            // split is at the first "=", which works because WriteCache escapes that character in
            // names.
            if (!entry || eq <= 0)
                continue;
            const QByteArray name = WideStringFile::UnescapeLine(line.left(eq)).toUtf8();
            const QString value = WideStringFile::UnescapeLine(line.mid(eq + 1));
            if (name == kCacheAge || name == kCacheSize) {
                bool ok = false;
                // A number that cannot be read becomes -1. An existing file has a size of 0 or
                // more, so a section with a damaged or missing size does not match it and its
                // values are dropped.
                const qint64 number = value.toLongLong(&ok);
                (name == kCacheAge ? entry->age : entry->size) = ok ? number : -1;
            }
            entry->values.emplace_back(name, WideToUtf8(value));
        }
    } catch (const std::exception&) {
        m_cache.clear();
    }
}

void TModuleManager::LoadModules()
{
    QStringList files;
    TFileManager::GetFilesByExt(QStringLiteral(".zvm"), files);
    for (const QString& path : files) {
        // Leaves out folders that carry the extension and paths that consist of nothing but the
        // extension.
        if (path.size() <= 4 || path.right(4).toLower() != QLatin1String(".zvm") || !QFileInfo(path).isFile())
            continue;
        LoadModuleFile(path);
    }
    // Sorted once after the whole loop, since LoadModuleFile only appends. The index was filled in
    // file order, so among modules with equal ids the first one loaded holds the entry.
    SortModules();
    // An optional listing for other readers; failing to write it must not keep the program from
    // starting, so the exception ends here.
    if (ReadConfigBool("known.modules.list", "general", false)) {
        try {
            WriteKnownModules();
        } catch (const std::exception&) {
        }
    }
}

// Takes one file through two openings: read-only for the checks, then read-write for the module
// object. A failure that throws is recorded with its path and the next file is still tried. A
// newer file or an unknown type returns early without being recorded as a failure.
void TModuleManager::LoadModuleFile(const QString& path)
{
    auto config = std::make_unique<TModuleConfig>();
    // Values computed in an earlier run, trusted only while the file is unchanged. Whether
    // the file passed its check is taken from the cache alone, never from the file's rows.
    bool checkedBefore = false;
    try {
        // One changed stamp, age or size, discards the whole entry, including the mark that the
        // file was checked. Otherwise the values go into the config before the file's own rows are
        // read.
        if (auto it = m_cache.find(path); it != m_cache.end()) {
            const auto [age, size] = FileAgeAndSize(path);
            if (it->age != age || it->size != size)
                m_cache.erase(it);
            else
                for (const auto& [name, value] : it->values) {
                    config->Add(name, value);
                    checkedBefore = checkedBefore || (name == kCacheChecked && value == "1");
                }
        }
    } catch (const std::exception&) {
    }

    sqlite3* db = nullptr;
    try {
        // A file is only read until it has proved to be a module this program can use.
        db = OpenModuleDatabase(path, TModuleOpenMode::ReadOnly);
        // The table checks run before ReadFrom, so the config is read only from a database that
        // has passed them.
        ModuleChecks::CheckPlainTables(db);
        ModuleChecks::CheckHasConfig(db);
        config->ReadFrom(db);
        QByteArray required = config->Value("requires");
        if (required.isEmpty())
            required = ModuleFormat::DefaultRequiredVersion;
        bool typeOk = false;
        const int type = config->Value("type").trimmed().toInt(&typeOk);
        const bool newer = GlobalUtils::IsNewerThanApp(QString::fromUtf8(required));
        // The further checks are done just for files that can be loaded: a known type, 1 to 5, and
        // no newer program required. Type text that is not a number fails typeOk.
        if (typeOk && type >= 1 && type <= 5 && !newer) {
            if (!checkedBefore)
                ModuleChecks::CheckIntegrity(db);
            // Reached only when the check passed now or in an earlier run, because a failed one
            // throws past this line. Setting it after ReadFrom also replaces whatever a row of
            // that name in the file may have said.
            config->SetValue(kCacheChecked, "1");
            ModuleChecks::CheckNoTriggers(db);
            ModuleChecks::CheckTables(db, type);
        }
        // Cleared right after closing, so that an exception from here on does not make the catch
        // close the same handle again.
        sql_close(db);
        db = nullptr;
        // Tested before the type, so a file for a newer program gets the message even when its
        // type number is unknown here. An unknown type alone is passed over silently.
        if (newer) {
            AppMessageBox(ModuleTexts::TranslateFormat("rc_bookview_requiresnewer", {path}),
                          MB_OK | MB_ICONWARNING);
            return;
        }
        if (!typeOk || type < 1 || type > 5)
            return;
        db = OpenModuleDatabase(path, TModuleOpenMode::ReadWrite);
        TModulePtr module = CreateModule(db, std::move(config), path, type);
        // The handle now belongs to the module object. Without this line a failure while building
        // the word index would close the database under the module.
        db = nullptr;
        const TModuleKind kind = module->GetKind();
        if (kind != mkCommentary && kind != mkReadingPlan && module->NeedsTopicsWordIndex()) {
            // The start-up window may be absent; the index is built either way, and only the
            // progress display is skipped.
            if (IStartupWindow* window = StartupWindow()) {
                window->StepProgress(2);
                window->SetStatusText(ModuleTexts::TranslateFormat("rc_bookview_buildwordindex",
                                                                      {ModuleTexts::EscapeAmpersands(module->Title)}));
            }
            module->BuildTopicsWordIndex();
        }
        // Leaves before the list and the index are touched, so a template turns up neither in
        // look-ups by id nor in the cache file, which is written from m_modules.
        if (kind == mkReadingPlan && static_cast<TReadingPlan&>(*module).IsTemplate()) {
            m_templatePlans.push_back(std::move(module));
            return;
        }
        m_modules.push_back(module);
        IndexModule(module);
    } catch (const std::exception& e) {
        if (db)
            sql_close(db);
        RecordFailure(path, ModuleChecks::DescribeFailure(e));
    }
}

TModulePtr TModuleManager::CreateModule(sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& path,
                                        int type)
{
    switch (type) {
    case 1:
        // The config switch alone is not enough: the topics table must also have the column,
        // otherwise the file is opened as a plain dictionary.
        if (config->IsTrue("strong") && sql_column_exists(db, "topics", "strong_orig_word"))
            return std::make_shared<TStrongDictionary>(db, std::move(config), path);
        return std::make_shared<TDictionary>(db, std::move(config), path);
    case 2:
        return std::make_shared<TCommentary>(db, std::move(config), path);
    case 3:
        return std::make_shared<TBook>(db, std::move(config), path);
    case 4:
        return std::make_shared<TMedia>(db, std::move(config), path);
    // Stands for type 5, because the caller lets only 1 to 5 through. A new type number needs its
    // own case here and a wider range check in LoadModuleFile.
    default:
        return std::make_shared<TReadingPlan>(db, std::move(config), path);
    }
}

void TModuleManager::RecordFailure(const QString& path, const QString& message)
{
    // Both strings get their separator in the same call, decided by the paths alone, so the nth
    // message belongs to the nth path.
    if (!FailedPaths.isEmpty()) {
        FailedPaths += u'|';
        FailedErrors += u'|';
    }
    FailedPaths += path;
    FailedErrors += message;
}

void TModuleManager::IndexModule(const TModulePtr& module)
{
    const QString key = IndexKey(module->Id);
    // The first module with an id keeps the entry; a later one with the same id stays in the list
    // without displacing it.
    if (!m_idIndex.contains(key))
        m_idIndex.insert(key, module);
}

int TModuleManager::CompareByAbbrev(const TModule& a, const TModule& b)
{
    const QByteArray x = GlobalUtils::WideToAnsi(a.Abbrev, 0);
    const QByteArray y = GlobalUtils::WideToAnsi(b.Abbrev, 0);
    // Folds only a to z; bytes above 127 are compared as they are.
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    const qsizetype n = std::min(x.size(), y.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Converted to unsigned so that bytes from 128 up sort after the ASCII ones whatever the
        // sign of char. For "abc" and "ABD" the first difference is 67 against 68, so the result
        // is -1.
        const int cx = uint8_t(upper(x[i])), cy = uint8_t(upper(y[i]));
        if (cx != cy)
            return cx - cy;
    }
    // With equal beginnings the shorter one comes first: "AB" against "ABC" gives -1.
    return int(x.size() - y.size());
}

void TModuleManager::SortModules()
{
    // Stable, so modules with equal abbreviations keep their order and do not change places from
    // one sort to the next.
    std::stable_sort(m_modules.begin(), m_modules.end(),
                     [](const TModulePtr& a, const TModulePtr& b) { return CompareByAbbrev(*a, *b) < 0; });
}

// ---- the cache and the list files ------------------------------------------------------------

void TModuleManager::WriteCache()
{
    try {
        QStringList lines;
        // Paths, names and values are escaped when they hold a line break, so that no
        // text of a module can start a section or an entry of its own.
        for (const TModulePtr& m : m_modules) {
            lines << u'[' + WideStringFile::EscapeLine(m->FileName) + u']';
            // The stamps are taken now and not at loading, so that changes this run has made to a
            // file before this point do not make its entry look outdated next time.
            const auto [age, size] = FileAgeAndSize(m->FileName);
            m->Config->SetValue(kCacheAge, QByteArray::number(age));
            m->Config->SetValue(kCacheSize, QByteArray::number(size));
            for (int i = 0; i < m->Config->Count(); ++i)
                if (m->Config->Name(i).startsWith(kCachePrefix))
                    lines << WideStringFile::EscapeLine(QString::fromUtf8(m->Config->Name(i)), u"=")
                                 + u'=' + WideStringFile::EscapeLine(Utf8ToWide(m->Config->ValueAt(i)));
        }
        EnsureFolder(GetCacheFolder());
        WideStringFile::Save(CacheFileName(), lines, TFileDurability::Rebuildable);
    } catch (const std::exception&) {
        // Without a cache the values are only computed again next time.
    }
}

void TModuleManager::WriteKnownModules() const
{
    // The column names have to stay in the same order as the fields built below.
    QStringList lines{QStringLiteral("abbrev,title,path,id,user,vermajor,verminor,compressed,contenttype,descr,r2l,author")};
    for (const TModulePtr& m : m_modules) {
        const QStringList fields{m->Abbrev,
                                 m->Title,
                                 m->FileName,
                                 m->Id,
                                 YesNo(m->IsUserModule()),
                                 QString::number(m->Config->Value("version.major").trimmed().toInt()),
                                 QString::number(m->Config->Value("version.minor").trimmed().toInt()),
                                 YesNo(m->Compressed),
                                 QString::fromUtf8(m->ContentType),
                                 m->Description,
                                 YesNo(m->IsRightToLeft()),
                                 m->GetAuthor()};
        QStringList quoted;
        for (const QString& f : fields)
            quoted << CommaField(f);
        lines << quoted.join(u',');
    }
    // Exceptions from here leave the method; LoadModules catches them.
    EnsureFolder(GetCacheFolder());
    WideStringFile::Save(KnownModulesFileName(), lines, TFileDurability::Rebuildable);
}

bool TModuleManager::SaveModuleList(QString* why) const
{
    // Replaced as a whole, never deleted first: a save that fails keeps the list of the
    // last run, so that its modules are not announced as new again.
    QStringList ids;
    for (const TModulePtr& m : m_modules)
        ids << WideStringFile::EscapeLine(m->Id);
    QString error;
    // Saved as durable, unlike the cache, because which modules were present in the last run
    // cannot be computed again from the module files.
    if (WideStringFile::Save(ModuleListFileName(), ids, TFileDurability::Durable, &error))
        return true;
    if (why)
        *why = error.isEmpty() ? QStringLiteral("Cannot write the file") : error;
    return false;
}

void TModuleManager::GetNewModules(TModules& result) const
{
    result.clear();
    QStringList lines;
    const QString path = ModuleListFileName();
    if (!QFileInfo(path).isFile() || !WideStringFile::Load(path, lines))
        return;
    // Ids are folded on both sides, so a module whose id changed only in upper or lower case does
    // not count as new.
    QSet<QString> known;
    for (const QString& line : lines)
        known.insert(IndexKey(WideStringFile::UnescapeLine(line)));
    for (const TModulePtr& m : m_modules)
        if (!known.contains(IndexKey(m->Id)))
            result.push_back(m);
}

// ---- look-ups --------------------------------------------------------------------------------

const TModulePtr& TModuleManager::GetModule(int index) const
{
    return m_modules.at(size_t(CheckRange(index, 0, Count() - 1)));
}

TModulePtr TModuleManager::FindById(const QString& id, TModuleKind filter, bool searchMemoryModules) const
{
    // Memory dictionaries come before the registered modules when they are asked for. An entry
    // whose dictionary is already gone gives an empty lock and is passed over.
    if (searchMemoryModules) {
        for (const auto& [raw, weak] : m_memoryModules)
            if (TModulePtr m = weak.lock(); m && m->Id.compare(id, Qt::CaseInsensitive) == 0 && Matches(*m, filter))
                return m;
    }
    // The quick path covers the full id. Only when it finds nothing that passes the filter are the
    // ids compared without extension, one by one in registry order, so "notes" finds the first
    // suitable module such as "Notes.cmt".
    if (const auto it = m_idIndex.constFind(IndexKey(id)); it != m_idIndex.cend() && Matches(**it, filter))
        return *it;
    QString stripped;
    for (const TModulePtr& m : m_modules)
        if (StripIdExtension(m->Id, stripped) && stripped.compare(id, Qt::CaseInsensitive) == 0 && Matches(*m, filter))
            return m;
    return nullptr;
}

void TModuleManager::GetModulesByIds(const QString& ids, TModuleKind filter, TModules& result, QChar separator) const
{
    result.clear();
    if (ids.isEmpty()) {
        for (const TModulePtr& m : m_modules)
            if (Matches(*m, filter))
                result.push_back(m);
        return;
    }
    QStringList pieces;
    GlobalUtils::SplitWideString(ids, separator, pieces);
    // An id that finds nothing is left out, so the result can be shorter than the list and its
    // positions need not match. Memory dictionaries are not searched.
    for (const QString& piece : pieces)
        if (TModulePtr m = FindById(piece, filter, false))
            result.push_back(std::move(m));
}

TModulePtr TModuleManager::GetStrongsDictionary(const QString& section)
{
    const QString sec = section.isEmpty() ? QStringLiteral("general") : section;
    // A module found by the configured id is returned as it is, without testing that it is a
    // Strong's dictionary.
    if (TModulePtr named = FindById(ReadConfigString(QStringLiteral("dbv.strongs.dct"), sec, QStringLiteral("[strong]"))))
        return named;
    TModulePtr first;
    for (const TModulePtr& m : m_modules) {
        if (m->GetKind() == mkCommentary || !m->IsStrongsDictionary())
            continue;
        // Kept as the fallback even if the look-ups below fail or throw for it.
        if (!first)
            first = m;
        // Hebrew and Greek in one module: the choice a Bible with both testaments needs.
        try {
            bool fuzzy = false;
            // A result of 0 is taken as no such topic. One Greek and one Hebrew number are enough
            // to accept the module.
            if (m->FindTopicByWord(QStringLiteral("g1"), fuzzy) == 0)
                continue;
            fuzzy = false;
            if (m->FindTopicByWord(QStringLiteral("h1"), fuzzy) == 0)
                continue;
        } catch (const std::exception&) {
            continue;
        }
        if (TTntMemIniFileEx* ini = GetConfig())
            ini->WriteString(QStringLiteral("general"), QStringLiteral("dbv.strongs.dct"), m->Id);
        return m;
    }
    // This fallback is not written to the settings, so a dictionary with both languages added
    // later can still be chosen by a later call.
    return first;
}

TModulePtr TModuleManager::GetMorphologyDictionary(const QString& section) const
{
    const QString sec = section.isEmpty() ? QStringLiteral("general") : section;
    if (TModulePtr named = FindById(ReadConfigString(QStringLiteral("dbv.morph.dct"), sec, QString())))
        return named;
    // The first match in registry order is used, and unlike the Strong's choice it is not
    // remembered in the settings.
    for (const TModulePtr& m : m_modules)
        if (m->GetKind() != mkCommentary && m->IsMorphologyDictionary())
            return m;
    return nullptr;
}

// ---- changes ---------------------------------------------------------------------------------

void TModuleManager::AddModule(TModulePtr module)
{
    if (!module)
        return;
    m_modules.push_back(module);
    // The index stores pointers and not positions, so sorting does not disturb it.
    SortModules();
    IndexModule(module);
}

TModulePtr TModuleManager::RemoveModule(const TModule* module)
{
    // Compared by object and not by id, since two modules may share an id. A module that is not in
    // the registry gives null and changes nothing.
    const auto it = std::find_if(m_modules.begin(), m_modules.end(),
                                 [module](const TModulePtr& m) { return m.get() == module; });
    if (it == m_modules.end())
        return nullptr;
    // Holds the object across the erase; otherwise it could be freed here while its id is still
    // needed below.
    TModulePtr removed = *it;
    m_modules.erase(it);
    const QString key = IndexKey(removed->Id);
    // The entry is touched only if it belongs to this very object. When it belongs to another
    // module with the same id, it stays.
    if (const auto entry = m_idIndex.find(key); entry != m_idIndex.end() && entry->get() == module) {
        m_idIndex.erase(entry);
        // Another module with the same id takes the entry over, in registry order.
        for (const TModulePtr& m : m_modules)
            if (IndexKey(m->Id) == key) {
                m_idIndex.insert(key, m);
                break;
            }
    }
    SortModules();
    return removed;
}

bool TModuleManager::DeleteModuleFile(TModulePtr module)
{
    if (!module)
        return false;
    // Copied before the reset, because the name is part of the module that may be freed by it. The
    // parameter is only one owner: a caller that keeps its own pointer keeps the module alive
    // during the move.
    const QString path = module->FileName;
    module.reset();
    return QFile::moveToTrash(path);
}

bool TModuleManager::ContainsModule(const TModule* module) const
{
    return std::any_of(m_modules.begin(), m_modules.end(), [module](const TModulePtr& m) { return m.get() == module; });
}

QString TModuleManager::MakeUniqueAbbrev(const QString& abbrev) const
{
    QString candidate = abbrev;
    auto taken = [this](const QString& a) {
        return std::any_of(m_modules.begin(), m_modules.end(), [&a](const TModulePtr& m) { return m->Abbrev == a; });
    };
    // Appends the number to the original text and not to the last candidate. With "Notes" and
    // "Notes 1" taken, n=1 gives "Notes 1", n=2 gives "Notes 2", and the loop ends. The comparison
    // is exact, so "notes" does not block "Notes".
    for (int n = 1; taken(candidate); ++n)
        candidate = abbrev + u' ' + QString::number(n);
    return candidate;
}

void TModuleManager::AddMemoryModule(const std::shared_ptr<TMemDictionary>& module)
{
    // The raw pointer serves only as a key for removal and is not dereferenced; the weak pointer
    // beside it gives access without keeping the dictionary alive.
    m_memoryModules.emplace_back(module.get(), module);
}

void TModuleManager::RemoveMemoryModule(const TMemDictionary* module)
{
    // Matching by address works even when the weak pointer has already expired, as it has while
    // the dictionary is being destroyed.
    std::erase_if(m_memoryModules, [module](const auto& entry) { return entry.first == module; });
}
