#pragma once
// Where the program keeps its files. One decision taken once at start, portable mode,
// places everything beside the program; otherwise the XDG folders are used:
//   program folder   <prefix>/share/zelvora/ when the executable lies in <prefix>/bin,
//                    else the executable's folder (always so in portable mode);
//   user data        $XDG_DATA_HOME/zelvora/  (~/.local/share/zelvora/)
//   cache            $XDG_CACHE_HOME/zelvora/ (~/.cache/zelvora/)
//   common data      the user data folder, unless the registry value CommonDataDir
//                    (machine first, then user) names a shared folder.
// Every folder is returned with a trailing "/".
#include <QString>
#include <QStringList>

// Settings and data beside the program; decided by DecidePortableMode before any
// folder is asked for.
extern bool PortableMode;

// Puts the program folder somewhere else (tests; empty restores the default). The
// environment variable ZV_PROGRAM_DIR does the same for a whole process.
void SetProgramFolder(const QString& folder);
// On when the program's own folder is writable and holds a file "compact", or the
// command line holds "-compact" (any case, any position). Sets PortableMode.
bool DecidePortableMode();

QString GetProgramFolder();
// The program folder for an executable's folder: <prefix>/share/zelvora/ for an
// installed <prefix>/bin (when that folder exists), else the executable's own.
QString ProgramFolderOf(const QString& executableFolder, bool portable);
// The per-user data folder, created when asked.
QString GetUserAppDataFolder(bool create);
QString GetUserDataFolder();
QString GetCommonDataFolder();
QString GetCacheFolder();
QString GetBackgroundsFolder();
// Not cached; created when missing (outside portable mode).
QString GetMiscFolder();
// The templates a fresh settings file is seeded from: beside the program in portable
// mode; else under the common data folder when it has them, else the installed ones.
QString GetTemplatesFolder();

// Creates the folder and its missing parents.
void EnsureFolder(const QString& path);
// The cache folder; outside portable mode also the per-user data folder.
void CreateDataFolders(bool portable);
// Forgets every cached folder (shutdown, and tests that move the folders).
void ForgetFolders();

// A decimal hash of a text ("abc" gives "396"); stable across runs and machines.
QString PathHash(const QString& text);
// The cache file made for a source file: cache folder + file name + "." + hash +
// suffix. Files below the program folder are hashed by their path relative to it,
// so a moved portable installation keeps its caches.
QString GetCacheFileName(const QString& path, const QString& suffix);
QString GetCacheFilePath(const QString& path, const QString& suffix);
// Deletes the cache files made for that source file (its exact name and hash,
// whatever the suffix) except those with a suffix listed in keepSuffixes.
void DeleteCacheFiles(const QString& path, const QStringList& keepSuffixes = {});
