/*
 * Works out where the program's files live, and names and deletes the cache files made for a
 * source file. The cached getters fill the slots of g_folders on first use and answer from them
 * until ForgetFolders clears them. PortableMode steers most getters to the program folder, so it
 * has to be settled first. g_lock is not recursive: the helpers that read g_folders expect the
 * caller to hold it, and code that calls another locking getter must have released it.
 */
#include "zvFolders.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <functional>
#include <optional>
#include "zvErrors.h"
#include "zvSystem.h"

bool PortableMode = false;

namespace {

struct TFolderCache {
    QString programOverride;
    // An unset optional means not worked out yet; an empty string in common means looked up and
    // not configured.
    std::optional<QString> program, userAppData, common, cache, backgrounds;
};
QMutex g_lock;
TFolderCache g_folders;

QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// An XDG base folder: the variable when it holds an absolute path, else the default.
QString XdgHome(const char* variable, const QString& fallback)
{
    // An unset, empty or relative value is ignored.
    const QString v = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(v) ? v : QDir::homePath() + u'/' + fallback;
}

// The folder the program runs from, or the one a test or ZV_PROGRAM_DIR put in place.
QString OwnFolder()
{
    // The caller holds g_lock. The override beats ZV_PROGRAM_DIR, which beats the executable's
    // folder; without an application object the current folder is used.
    QString dir = g_folders.programOverride;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("ZV_PROGRAM_DIR");
    if (dir.isEmpty())
        dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                           : QDir::currentPath();
    return WithSlash(QDir::cleanPath(dir));
}

// An overridden folder is taken as it stands, even when it is called bin.
bool HasOverride()
{
    return !g_folders.programOverride.isEmpty() || !qEnvironmentVariableIsEmpty("ZV_PROGRAM_DIR");
}

QString ComputeProgramFolder()
{
    return ProgramFolderOf(OwnFolder(), PortableMode || HasOverride());
}

// The caller holds g_lock while compute runs, so compute must not call a getter that locks it.
QString CachedOr(std::optional<QString>& slot, const std::function<QString()>& compute)
{
    if (!slot)
        slot = compute();
    return *slot;
}

QString ConfiguredCommonFolder()
{
    for (TRegRoot root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        const QString dir = QString::fromUtf8(GlobalUtils::ReadRegString(QStringLiteral("CommonDataDir"), root));
        if (QDir::isAbsolutePath(dir))
            return WithSlash(QDir::cleanPath(dir));
    }
    return {};
}

// "name/" in the folder, or its lower-case spelling when only that exists.
QString Child(const QString& folder, const QString& name)
{
    const QString lower = folder + name.toLower() + u'/';
    if (!QFileInfo(folder + name).isDir() && QFileInfo(lower).isDir())
        return lower;
    return folder + name + u'/';
}

// A folder of data shipped with the program: under the common data folder when it
// has one, else the installed one.
QString SharedOrInstalled(const QString& name)
{
    if (PortableMode)
        return Child(GetProgramFolder(), name);
    const QString common = Child(GetCommonDataFolder(), name);
    return QFileInfo(common).isDir() ? common : Child(GetProgramFolder(), name);
}

// With the program in /opt/z/, /opt/z/Bibles/a.db is hashed as Bibles/a.db. A path outside is
// hashed exactly as passed, so a relative and an absolute spelling of one file get different keys.
QString CacheKey(const QString& path)
{
    const QString full = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString program = WithSlash(QDir::cleanPath(QFileInfo(GetProgramFolder()).absoluteFilePath()));
    const QString hash = full.startsWith(program, Qt::CaseInsensitive)
                             ? PathHash(full.mid(program.size()))
                             : PathHash(path);
    return QFileInfo(path).fileName() + u'.' + hash;
}

}

QString ProgramFolderOf(const QString& executableFolder, bool portable)
{
    const QString own = WithSlash(QDir::cleanPath(executableFolder));
    if (portable || QDir(own).dirName() != QLatin1String("bin"))
        return own;
    // /usr/bin becomes /usr/share/zelvora/ if that folder exists and stays /usr/bin/ otherwise.
    const QString share = QDir::cleanPath(own + QStringLiteral("../share/zelvora"));
    return QFileInfo(share).isDir() ? WithSlash(share) : own;
}

void SetProgramFolder(const QString& folder)
{
    QMutexLocker lock(&g_lock);
    g_folders.programOverride = folder;
    g_folders.program.reset();
}

bool DecidePortableMode()
{
    QString own;
    {
        QMutexLocker lock(&g_lock);
        own = OwnFolder();
    }
    PortableMode = !GlobalUtils::IsFolderReadOnly(own)
                   && (QFileInfo::exists(own + QStringLiteral("compact"))
                       || GlobalUtils::ParamIndex("-compact") > 0);
    // Folders cached so far may have been computed for the other mode. This locks g_lock again,
    // hence the inner block above.
    ForgetFolders();
    return PortableMode;
}

void ForgetFolders()
{
    QMutexLocker lock(&g_lock);
    // The override is a setting, not a cached result, so it outlives the reset.
    const QString keep = g_folders.programOverride;
    g_folders = TFolderCache{};
    g_folders.programOverride = keep;
}

QString GetProgramFolder()
{
    QMutexLocker lock(&g_lock);
    return CachedOr(g_folders.program, ComputeProgramFolder);
}

QString GetUserAppDataFolder(bool create)
{
    QString folder;
    {
        QMutexLocker lock(&g_lock);
        folder = CachedOr(g_folders.userAppData, [] {
            return WithSlash(XdgHome("XDG_DATA_HOME", QStringLiteral(".local/share"))) + QStringLiteral("zelvora/");
        });
    }
    if (create)
        EnsureFolder(folder);
    return folder;
}

QString GetUserDataFolder()
{
    if (PortableMode)
        return GetProgramFolder();
    return GetUserAppDataFolder(true);
}

QString GetCommonDataFolder()
{
    if (PortableMode)
        return GetProgramFolder();
    {
        QMutexLocker lock(&g_lock);
        // An empty result is cached too, so an unconfigured folder is looked up only once.
        if (!g_folders.common)
            g_folders.common = ConfiguredCommonFolder();
        if (!g_folders.common->isEmpty())
            return *g_folders.common;
    }
    // Outside the locked block because GetUserDataFolder takes g_lock itself.
    return GetUserDataFolder();
}

QString GetCacheFolder()
{
    if (PortableMode)
        return GetProgramFolder() + QStringLiteral("Cache/");
    QMutexLocker lock(&g_lock);
    return CachedOr(g_folders.cache, [] {
        return WithSlash(XdgHome("XDG_CACHE_HOME", QStringLiteral(".cache"))) + QStringLiteral("zelvora/");
    });
}

QString GetBackgroundsFolder()
{
    {
        QMutexLocker lock(&g_lock);
        if (g_folders.backgrounds)
            return *g_folders.backgrounds;
    }
    // Computed unlocked because SharedOrInstalled calls getters that lock. Two threads may both do
    // the work; the later result stays.
    const QString folder = SharedOrInstalled(QStringLiteral("Backgrounds"));
    QMutexLocker lock(&g_lock);
    g_folders.backgrounds = folder;
    return folder;
}

QString GetMiscFolder()
{
    if (PortableMode)
        return GetProgramFolder();
    const QString folder = GetCommonDataFolder() + QStringLiteral("Misc/");
    EnsureFolder(folder);
    return folder;
}

QString GetTemplatesFolder()
{
    return SharedOrInstalled(QStringLiteral("Templates"));
}

void EnsureFolder(const QString& path)
{
    if (!path.isEmpty() && !QFileInfo(path).isDir())
        QDir().mkpath(path);
}

void CreateDataFolders(bool portable)
{
    EnsureFolder(GetCacheFolder());
    if (!portable)
        GetUserAppDataFolder(true);
}

// Each unit c adds (v mod 10^9) * c / p to v, p being the unit before it. For "abc", 1 + 97 gives
// 98; 98 * 98 / 97 rounds to 99 and gives 197; 197 * 99 / 98 rounds to 199 and gives 396. Cache
// file names contain this number, so a change in the rounding would orphan existing files.
QString PathHash(const QString& text)
{
    qint64 v = 1, p = 1;
    for (QChar ch : text) {
        const qint64 c = ch.unicode();
        if (p == 0)  // the previous unit was U+0000: the quotient has no value
            throw EZvError(QStringLiteral("Invalid floating point operation"));
        // Exact quotient rounded to the nearest integer, halves to even.
        const qint64 n = (v % 1000000000) * c;
        // The modulus keeps n below 6.6 * 10^13, so only the addition to v needs an overflow
        // check.
        qint64 q = n / p;
        const qint64 r2 = (n % p) * 2;
        if (r2 > p || (r2 == p && (q & 1)))
            ++q;
        if (__builtin_add_overflow(v, q, &v))
            throw EZvError(QStringLiteral("Integer overflow"));
        p = c;
    }
    return QString::number(v);
}

QString GetCacheFileName(const QString& path, const QString& suffix)
{
    return GetCacheFolder() + CacheKey(path) + suffix;
}

// Gives the same path as GetCacheFileName as long as the suffix holds no slash.
QString GetCacheFilePath(const QString& path, const QString& suffix)
{
    return GetCacheFolder() + QFileInfo(GetCacheFileName(path, suffix)).fileName();
}

void DeleteCacheFiles(const QString& path, const QStringList& keepSuffixes)
{
    const QString key = CacheKey(path);
    const QString folder = GetCacheFolder();
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        // After the key only the end of the name or a dot will do, so hash 396 leaves the files of
        // hash 3961 alone.
        if (!name.startsWith(key) || (name.size() > key.size() && name.at(key.size()) != u'.'))
            continue;
        if (keepSuffixes.contains(name.mid(key.size())))
            continue;
        QFile::remove(folder + name);
    }
}
