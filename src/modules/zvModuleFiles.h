#pragma once
// Every module file on disk, found once per start: the program folder, the data
// folders and the folders named in the settings are scanned recursively, and the
// module files found are kept in one sorted list that the volume manager, the module
// manager and the user data manager take their files from. ".zvm" files in folders
// this user cannot write are taken out of that list and reported once.
#include <cstdint>
#include <QString>
#include <QStringList>
#include "zvClasses.h"

// What the directory search said about a file when it was found.
class TFileInfoCache : public TObject {
public:
    uint32_t Time = 0;  // DOS date-time of the last write, local time
    int64_t Size = 0;
    uint32_t Attr = 0;  // 0x01 read-only, 0x02 hidden, 0x20 archive
};

class TFileManager {
public:
    // Scans all roots and disables read-only modules (the unit's start); runs again
    // only after Finalize.
    static void Initialize();
    // Frees the lists (the unit's end).
    static void Finalize();

    static const TTntStringListWin9x& GetAllFiles();
    static void GetBibleModules(QStringList& list);
    // Files whose name ends with ending (given in lower case), compared lower-cased.
    static void GetFilesByExt(const QString& ending, QStringList& list);
    // The first known file whose name (without folder) equals fileName, any case.
    static QString FindFileByName(const QString& fileName);
    // Scans one more folder into the known files (not into the root folders).
    static void AddRoot(const QString& folder);
    static void AddFile(const QString& path);
    static const TTntStringListWin9x& GetDisabledModules();
    static const TTntStringListWin9x& GetRootFolders();

    static bool IsBibleTextExt(const QString& ext);
    static bool IsModuleFile(const QString& fileName);
    static bool IsModuleFileExt(const QString& ext);

    // Fonts carried inside modules: written once into the cache folder under their own
    // file name (any folder part of fileName is ignored), then registered for this run.
    static bool InstallEmbeddedFont(const QString& fileName, const QByteArray& data);
    static void RemoveEmbeddedFont(const QString& fileName);
    // Fonts of the program's "Fonts" folder (".ttf", ".fon").
    static void LoadFonts();
    static void UnloadFonts();
    static QStringList LoadedFonts();

    // The list text of the read-only warning (six files at most, then the "more" line).
    static QString DisabledListText(const QStringList& files);

private:
    static void FindAllModules();
    static void ScanFolderList(const QString& paths);
    static void ScanFolder(const QString& folder);
    static void AddRootFolder(const QString& folder);
    static void DisableReadOnlyModules();
};
