#pragma once
// The registry of every study module of the run. At start-up it opens each known module
// file, reads its config, decides its kind from `type`, creates the module object and keeps
// the registry sorted by abbreviation. It answers look-ups by id and kind, chooses the
// Strong's and morphology dictionaries, keeps reading-plan templates apart, remembers the
// files that failed to load, and carries a small cache of computed module values between
// runs (module.cache.dat, keyed by path, file age and size).
//
// GUI thread only. Modules are shared pointers: a worker that was handed a TModules array
// keeps its modules alive even when the GUI thread removes them from the registry.
#include <memory>
#include <vector>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include "TModule.h"
#include "zvAppContext.h"

class TMemDictionary;

// Names of the kinds by TModuleKind 0..6.
extern const char* const ModuleKindNames[7];

class TModuleManager {
public:
    // Reads module.cache.dat (when present and readable), then loads every module file.
    TModuleManager();
    // Writes module.cache.dat, then lets go of every module.
    ~TModuleManager();
    TModuleManager(const TModuleManager&) = delete;
    TModuleManager& operator=(const TModuleManager&) = delete;

    int Count() const { return int(m_modules.size()); }
    // Registry order (sorted by abbreviation); range error outside 0..Count-1.
    const TModulePtr& GetModule(int index) const;
    const TModules& Modules() const { return m_modules; }
    // Reading-plan modules kept as templates for new plans; never in Modules.
    const TModules& TemplatePlans() const { return m_templatePlans; }

    // The module with the id (any case) whose kind passes the filter (mkAny: every kind);
    // an id without extension also finds a module whose id has one ("Verse-notes" finds
    // "Verse-notes.cmt"). Null when none.
    TModulePtr FindById(const QString& id, TModuleKind filter = mkAny, bool searchMemoryModules = false) const;
    // The modules named in the list (cut at the separator), in list order; every module of
    // the kind when the list is empty.
    void GetModulesByIds(const QString& ids, TModuleKind filter, TModules& result, QChar separator) const;
    // The Strong's dictionary a Bible view uses: the one named by dbv.strongs.dct in the
    // section (empty: general), else the first Strong's dictionary that has both Greek and
    // Hebrew entries (remembered in general), else the first Strong's dictionary.
    TModulePtr GetStrongsDictionary(const QString& section = QString());
    TModulePtr GetMorphologyDictionary(const QString& section = QString()) const;

    // A module created or installed in this run.
    void AddModule(TModulePtr module);
    // Takes the module out of the registry and hands it back to the caller.
    TModulePtr RemoveModule(const TModule* module);
    // Lets go of the module (its database closes once no one else holds it) and moves the
    // file to the trash. Call RemoveModule first. True when the file was moved.
    bool DeleteModuleFile(TModulePtr module);
    bool ContainsModule(const TModule* module) const;
    // The abbreviation, or "abbrev n" with the smallest n no module uses.
    QString MakeUniqueAbbrev(const QString& abbrev) const;
    // Writes module.list (the ids of Modules, in order). On failure the file of the last
    // run stays, why gets the reason and the result is false.
    bool SaveModuleList(QString* why = nullptr) const;
    // The modules whose id module.list does not hold; none when there is no such file.
    void GetNewModules(TModules& result) const;
    // Abbreviations in the 8-bit code page, compared ordinally with a..z folded to A..Z.
    static int CompareByAbbrev(const TModule& a, const TModule& b);

    // The files that failed to load in this run and the matching messages, "|"-joined.
    QString FailedPaths;
    QString FailedErrors;

    // In-memory dictionaries register themselves while they live.
    void AddMemoryModule(const std::shared_ptr<TMemDictionary>& module);
    void RemoveMemoryModule(const TMemDictionary* module);

    // Where the manager keeps its files (tests and tools may ask).
    static QString CacheFileName();
    static QString ModuleListFileName();
    static QString KnownModulesFileName();

private:
    struct TCacheEntry {
        int64_t age = -1;
        int64_t size = -1;
        std::vector<std::pair<QByteArray, QByteArray>> values;  // name, UTF-8 value
    };

    void LoadModules();
    void LoadModuleFile(const QString& path);
    TModulePtr CreateModule(sqlite3* db, std::unique_ptr<TModuleConfig> config, const QString& path, int type);
    void ReadCache();
    void WriteCache();
    void WriteKnownModules() const;
    void RecordFailure(const QString& path, const QString& message);
    void SortModules();
    void IndexModule(const TModulePtr& module);

    TModules m_modules;
    // Lower-cased id -> the first module registered with it.
    QHash<QString, TModulePtr> m_idIndex;
    TModules m_templatePlans;
    std::vector<std::pair<const TMemDictionary*, std::weak_ptr<TMemDictionary>>> m_memoryModules;
    QHash<QString, TCacheEntry> m_cache;
};

// The manager of the run, provided in the run's context by its owner (the program body,
// or a test); null before it is created and after it is freed.
inline TModuleManager* ModuleManager()
{
    return FindService<TModuleManager>();
}
