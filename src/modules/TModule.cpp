/*
 * Holds the base state of an open module: identity and settings read from its config list,
 * transaction helpers, config writes and the life of its database handle. The file constructor
 * reads the identity, resets the topic state and then installs the fonts, while the base-only one
 * just resets. Config changes go to the table first and then to the list in memory. The destructor
 * commits what is still open before it closes the handle.
 */
#include "TModule.h"
#include <QFileInfo>
#include "zvLanguage.h"
#include "zvEncoding.h"
#include "zvModuleFormat.h"
#include "zvSettings.h"
#include "zvSqlite.h"

namespace {

QString SettingsSection(const QString& id)
{
    return QStringLiteral("module:") + id;
}

// A settings value of the module's own section, when the key is there.
bool ReadModuleSetting(const QString& id, const QString& key, QString& value)
{
    // The presence of the key decides, not its value: an empty setting is returned as found and
    // replaces the module's own text.
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini || !ini->ValueExists(SettingsSection(id), key))
        return false;
    value = ini->ReadString(SettingsSection(id), key, QString());
    return true;
}

} // namespace

TModule::TModule(TModuleKind classKind, sqlite3* db, std::unique_ptr<TModuleConfig> config,
                 const QString& fileName)
    : Db(db), FileName(fileName), Config(std::move(config)), m_classKind(classKind)
{
    // ReadIdentity and StoreConfig use Config without testing it, so a missing list is replaced by
    // an empty one.
    if (!Config)
        Config = std::make_unique<TModuleConfig>();
    ReadIdentity();
    // CreateBase clears the font list and flag, so it has to run before the fonts are installed.
    CreateBase();
    InstallEmbeddedFonts();
}

TModule::TModule(TModuleKind classKind, sqlite3* db, std::unique_ptr<TModuleConfig> config, TBaseOnly)
    : Db(db), Config(std::move(config)), m_classKind(classKind)
{
    CreateBase();
}

TModule::~TModule()
{
    if (Db) {
        // SQLite would roll back an open transaction on closing, so pending writes are committed
        // first.
        CommitIgnoringErrors();
        sql_close(Db);
        Db = nullptr;
    }
    UnloadTopics();
    UninstallEmbeddedFonts();
}

void TModule::ReadIdentity()
{
    const TModuleConfig& c = *Config;
    // Only the last extension is dropped: my.book.zvm gives my.book, which also serves as the id
    // when the config has none and, as My.book, for a missing title.
    const QString baseName = QFileInfo(FileName).completeBaseName();
    Id = Utf8ToWide(c.Value("id"));
    if (Id.isEmpty())
        Id = baseName;
    // A commentary counts as synchronised without further tests; another kind needs both the
    // config flag and the rel_refs table.
    VerseSynced = IsCommentaryFamily() || (c.IsTrue("verse.sync") && TableExists("rel_refs"));
    Compressed = c.IsTrue("compressed");
    const QByteArray searchCompressed = c.Value("compressed.search.data");
    // Without a setting of its own the search data follows the content's compression. With
    // compressed on and this value "0", the content is compressed and the search data is plain.
    CompressedSearchData = searchCompressed.isEmpty() ? Compressed : searchCompressed == "1";
    IsUser = c.IsTrue("user");
    AutoDetectVerseRefs = c.IsTrue("auto.detect.vrefs");
    NoFallbackToChapterComments = c.IsTrue("no.fallback.to.chapter.comments");
    NoFallbackToBookComments = c.IsTrue("no.fallback.to.book.comments");

    Title = Utf8ToWide(c.Value("title"));
    QString own;
    // The override needs Id and IsUser, so both are read earlier. An override with an empty text
    // leaves the title to the file name fallback below.
    if (!IsUser && ReadModuleSetting(Id, QStringLiteral("title"), own))
        Title = own;
    Abbrev = Utf8ToWide(c.Value("abbrev"));
    if (!IsUser && ReadModuleSetting(Id, QStringLiteral("abbrev"), own))
        Abbrev = own;
    if (Abbrev.isEmpty())
        Abbrev = Title;

    Lang = c.Value("lang");
    // A missing or non-numeric version becomes 0.
    VersionMajor = c.Value("version.major").trimmed().toInt();
    VersionMinor = c.Value("version.minor").trimmed().toInt();
    SchemaVersion = c.Value("schema.version").trimmed().toInt();
    ContentType = c.Value("content.type");
    if (ContentType.isEmpty())
        ContentType = "rtf";
    if (Title.isEmpty()) {
        Title = baseName;
        if (!Title.isEmpty())
            Title[0] = Title[0].toUpper();
    }
    // A module without title and abbreviation would otherwise sort and show by an empty
    // abbreviation; it takes the title made from its file name.
    if (Abbrev.isEmpty())
        Abbrev = Title;

    Description = Utf8ToWide(c.Value("description"));
    About = c.Value("about");
    Toc = c.Value("toc");
    ShowHiddenTopics = c.IsTrue("show.hidden.topics");
    // The column is tested as well, since the table may exist without it.
    HasHiddenFlags = TableExists("topics_flags") && TableHasColumn("topics_flags", "hidden");
}

void TModule::CreateBase()
{
    InvalidIdWarned = false;
    Topics.Clear();
    Root.Id = 0;
    Root.Subject = "ROOT";
    Root.ParentId = 0;
    // The child list holds plain pointers to loaded topics, so it is dropped together with them.
    Root.Children.reset();
    ContentOrigState = 2;
    PreserveFontsList.reset();
    InstalledFonts.clear();
    HasTopicHierarchy = false;
    FontsInstalled = false;
}

bool TModule::IsDictionaryFamily() const
{
    // Every book kind is also in the dictionary family, virtual books and reading plans included;
    // commentaries are in neither.
    return m_classKind == mkDictionary || IsBookFamily();
}

bool TModule::IsBookFamily() const
{
    return m_classKind == mkBook || m_classKind == mkMedia || m_classKind == mkVirtualBook
           || m_classKind == mkReadingPlan;
}

bool TModule::TableExists(const QByteArray& name) const
{
    return sql_table_exists(Db, name);
}

bool TModule::TableHasColumn(const QByteArray& table, const QByteArray& column) const
{
    return sql_column_exists(Db, table, column);
}

QString TModule::TranslateRcText(const QString& text)
{
    if (!text.startsWith(QLatin1String("rc_")))
        return text;
    const QString translated = Translate(text.toUtf8());
    // Translate answers "..." for a key it has no text for; the key itself is then shown.
    return translated == QLatin1String("...") ? text : translated;
}

// ---- transactions and config -------------------------------------------------------------

void TModule::BeginTransaction()
{
    sql_begin(Db);
}

void TModule::CommitTransaction()
{
    sql_commit(Db);
}

void TModule::RollbackTransaction()
{
    sql_rollback(Db);
}

int TModule::TransactionDepth() const
{
    return sql_transaction_depth(Db);
}

void TModule::CommitIgnoringErrors()
{
    try {
        // Nested levels are closed one by one until the depth is 0. An exception ends the loop,
        // and none leaves this method, because the destructor calls it.
        while (sql_transaction_depth(Db) > 0)
            sql_commit(Db);
    } catch (...) {
    }
    // Autocommit is off while SQLite still has a transaction open, which happens when a commit
    // above raised or the transaction was begun outside the counted depth.
    if (!sqlite3_get_autocommit(Db))
        sqlite3_exec(Db, "commit", nullptr, nullptr, nullptr);
}

void TModule::RollbackIgnoringErrors()
{
    // The safety net after bulk writes: whatever level an exception left open is closed,
    // so the connection's counted depth and the engine agree again.
    try {
        while (sql_transaction_depth(Db) > 0)
            sql_rollback(Db);
    } catch (...) {
    }
    if (!sqlite3_get_autocommit(Db))
        sqlite3_exec(Db, "rollback", nullptr, nullptr, nullptr);
}

void TModule::WriteConfig(const QByteArray& name, const QByteArray& value)
{
    try {
        TSqlTransaction transaction(Db);
        // Deleting before inserting leaves one row for the name even if the table held several.
        // Inside one transaction, a failed insert also brings the old rows back.
        sql_exec_params(Db, "delete from config where name=?", {name});
        sql_exec_params(Db, "insert into config(name,value) values(?,?)", {name, value});
        transaction.Commit();
    } catch (const std::exception&) {
        // A read-only or damaged file keeps its old value; the in-memory list still changes.
    }
}

void TModule::StoreConfig(const QByteArray& name, const QByteArray& value)
{
    WriteConfig(name, value);
    Config->SetValue(name, value);
}

QString TModule::GetConfigText(const QByteArray& name) const
{
    return Config ? Utf8ToWide(Config->Value(name)) : QString();
}

void TModule::SetConfigText(const QByteArray& name, const QString& value)
{
    // A missing key reads as empty text, so setting an empty value for it writes no row.
    if (value == GetConfigText(name))
        return;
    StoreConfig(name, WideToUtf8(value));
}

bool TModule::IsMemoryModule() const
{
    return Id.size() >= 9 && Id.left(9).compare(QLatin1String("_mem_obj_"), Qt::CaseInsensitive) == 0;
}

sqlite3* TModule::ReopenDatabase()
{
    // The new connection comes first: when the file cannot be opened the module keeps the
    // handle it has instead of being left without one.
    sqlite3* fresh = OpenModuleDatabase(FileName, TModuleOpenMode::ReadWrite);
    if (Db) {
        CommitIgnoringErrors();
        sql_close(Db);
    }
    // The old handle is closed by now, so statements and copies of the pointer made before the
    // call must not be used any more.
    Db = fresh;
    return Db;
}

// ---- module lists ---------------------------------------------------------------------------

bool IsModuleInList(const TModule* module, const TModules& list)
{
    // The address is only compared and the module is not accessed.
    for (const TModulePtr& m : list)
        if (m.get() == module)
            return true;
    return false;
}

TModules RemoveModuleFromList(const TModule* module, const TModules& list)
{
    // The given list stays as it is; the module lives on as long as that list or another holder
    // keeps its shared pointer.
    TModules out;
    out.reserve(list.size());
    for (const TModulePtr& m : list)
        if (m.get() != module)
            out.push_back(m);
    return out;
}
