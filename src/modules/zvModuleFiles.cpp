/*
 * Walks the folders that may hold modules into one process-wide sorted list, then answers look-ups
 * from that list without going back to the disk. Initialize scans first and then moves .zvm files
 * in read-only folders to the disabled list, so it has to run before the look-ups are of use. The
 * same shared state maps registered font files to their Qt ids, which lets a font be registered
 * once and taken out again by its path. Finalize empties the file lists but leaves the fonts
 * registered.
 */
#include "zvModuleFiles.h"
#include "zvSafeFormat.h"

#include <map>
#include <set>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include "SafeFileWriter.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvStrings.h"
#include "zvSysUtils.h"
#include "zvSystem.h"

namespace {

struct TFileLists {
    TTntStringListWin9x known, disabled, roots;
    QStringList loadedFonts;
    std::map<QString, int> fontIds;  // registered font file -> application font id
    bool initialized = false;

    TFileLists()
    {
        // The three lists share these settings, so adding a path again, even in other letter case,
        // leaves one entry.
        for (TTntStringListWin9x* l : {&known, &disabled, &roots}) {
            l->SetSorted(true);
            l->SetCaseSensitive(false);
            l->SetDuplicates(TTntStringListWin9x::dupIgnore);
        }
    }
};

TFileLists& Lists()
{
    // Built on first use, so the lists exist whichever method is called first.
    static TFileLists lists;
    return lists;
}

QString LowerSuffix(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // The dot is looked for in the file name alone, so one in a folder name does not count:
    // "a.b/X.Y.ZVM" gives ".zvm" and "a.b/readme" gives an empty string.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

// DOS date-time of a local time; 0 for times DOS cannot hold.
uint32_t LocalDosTime(const QDateTime& t)
{
    const QDateTime local = t.toLocalTime();
    const QDate d = local.date();
    const QTime tm = local.time();
    // The year has seven bits counted from 1980, so 2107 is the last that fits.
    if (!local.isValid() || d.year() < 1980 || d.year() > 2107)
        return 0;
    // The date fills the high 16 bits and the time the low 16, with seconds halved to fit five
    // bits. 2024-03-15 13:45:30 gives 0x586F for the date and 0x6DAF for the time, together
    // 0x586F6DAF.
    return (uint32_t(((d.year() - 1980) << 9) | (d.month() << 5) | d.day()) << 16)
           | uint32_t((tm.hour() << 11) | (tm.minute() << 5) | (tm.second() / 2));
}

std::shared_ptr<TFileInfoCache> InfoOf(const QFileInfo& fi)
{
    auto info = std::make_shared<TFileInfoCache>();
    info->Time = LocalDosTime(fi.lastModified());
    info->Size = fi.size();
    // The archive bit is set for every file; a hidden file that cannot be written gets 0x23.
    info->Attr = 0x20 | (fi.isWritable() ? 0 : 0x01) | (fi.isHidden() ? 0x02 : 0);
    return info;
}

// The scan joins folder and name without a separator, so a folder must end in a slash before it is
// used.
QString WithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Reports nothing back: callers learn whether it worked by looking for the path in fontIds.
void RegisterFontFile(const QString& path)
{
    TFileLists& l = Lists();
    if (l.fontIds.count(path))
        return;
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return;
    // A file Qt accepts but finds no family in is let go again, so fontIds holds only fonts that
    // can be used by name.
    if (QFontDatabase::applicationFontFamilies(id).isEmpty()) {
        QFontDatabase::removeApplicationFont(id);
        return;
    }
    l.fontIds[path] = id;
}

void UnregisterFontFile(const QString& path)
{
    TFileLists& l = Lists();
    const auto it = l.fontIds.find(path);
    if (it == l.fontIds.end())
        return;
    QFontDatabase::removeApplicationFont(it->second);
    l.fontIds.erase(it);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Start and end

void TFileManager::Initialize()
{
    TFileLists& l = Lists();
    if (l.initialized)
        return;
    l.initialized = true;
    StartTiming();
    // The scan must come first, because the next step picks the read-only modules out of the list
    // it fills.
    FindAllModules();
    DisableReadOnlyModules();
    ShowTiming(QStringLiteral("LoadKnownFilenames"));
}

void TFileManager::Finalize()
{
    // Clearing initialized as well is what lets a later Initialize scan afresh. References handed
    // out by the look-ups see these lists go empty.
    TFileLists& l = Lists();
    l.known.Clear();
    l.disabled.Clear();
    l.roots.Clear();
    l.initialized = false;
}

// ---------------------------------------------------------------------------------------
// Scanning

void TFileManager::AddRootFolder(const QString& folder)
{
    Lists().roots.Add(WithSlash(folder));
}

void TFileManager::FindAllModules()
{
    const QString program = GetProgramFolder();
    ScanFolder(program);
    if (PortableMode)
        AddRootFolder(program);
    // The program folder is scanned in either mode but is a root only in portable mode. The data
    // folders join a portable run only when this setting asks for them.
    if (!PortableMode || ReadConfigBool("use.all.mods.in.compact.mode", "general", false)) {
        // The shared data folder already names this program's own folder here.
        for (const QString& folder : {GetUserDataFolder(), GetUserAppDataFolder(false), GetCommonDataFolder()}) {
            ScanFolder(folder);
            AddRootFolder(folder);
        }
    }
    for (const char* key : {"volume.root.paths", "module.root.paths", "user.file.paths", "extra.paths"})
        ScanFolderList(ReadConfigString(QString::fromLatin1(key), QString(), QString()));
}

void TFileManager::ScanFolderList(const QString& paths)
{
    if (paths.isEmpty())
        return;
    try {
        QStringList pieces;
        GlobalUtils::SplitWideString(paths, u';', pieces);
        for (QString folder : pieces) {
            if (folder.isEmpty())
                continue;
            // Relative entries count from the program folder, not the working directory:
            // "Modules;/data/zv" scans Modules beside the program and then /data/zv.
            if (QDir::isRelativePath(folder))
                folder = GetProgramFolder() + folder;
            if (!QFileInfo(folder).isDir())
                continue;
            AddRootFolder(folder);
            ScanFolder(folder);
        }
    } catch (const std::exception&) {
        // a broken list ends its own scan, nothing more
    }
}

void TFileManager::ScanFolder(const QString& folder)
{
    // Folders already walked (by their real path) are not walked again: two roots may
    // overlap, and a link may point back up the tree.
    std::set<QString> seen;
    // The cache (in portable mode inside the program folder) holds what the program made
    // or staged, never a module: a file an installation left there half-way is not one.
    const QString cache = QFileInfo(GetCacheFolder()).canonicalFilePath();
    if (!cache.isEmpty())
        seen.insert(cache);
    // An explicit stack replaces recursion, so a deep folder tree cannot exhaust the call stack.
    std::vector<QString> pending{WithSlash(folder)};
    TFileLists& l = Lists();
    while (!pending.empty()) {
        const QString dir = pending.back();
        pending.pop_back();
        const QString real = QFileInfo(dir).canonicalFilePath();
        // The real path is empty when the folder no longer exists or a link leads nowhere; a
        // failed insert means it was walked already or is the cache.
        if (real.isEmpty() || !seen.insert(real).second)
            continue;
        const QFileInfoList entries =
            QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& fi : entries) {
            const QString name = fi.fileName();
            if (fi.isDir()) {
                // These names are skipped only as subfolders; a folder passed to the scan itself
                // is walked whatever it is called.
                if (name.compare(QLatin1String("Templates"), Qt::CaseInsensitive) != 0 && !name.startsWith(u'-')
                    && !name.startsWith(u'.'))
                    pending.push_back(dir + name + u'/');
            } else if (IsModuleFileExt(LowerSuffix(name))) {
                const QString path = dir + name;
                // The seen set lasts for one call, so a file reached again from another root is
                // caught here by its path and keeps its first file info.
                if (l.known.IndexOf(path) < 0)
                    l.known.AddObject(path, InfoOf(fi));
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Read-only modules

QString TFileManager::DisabledListText(const QStringList& files)
{
    QString text;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // Index 6 is reached only with seven files or more, so six files are listed in full
        // without the "more" line.
        if (i == 6) {
            text += Translate("rc_dis_mod_morexist") + u'\r';
            break;
        }
        text += QStringLiteral("  - ") + files[i] + u'\r';
    }
    return text;
}

void TFileManager::DisableReadOnlyModules()
{
    TFileLists& l = Lists();
    if (l.known.IsEmpty())
        return;
    // Runs backwards because Delete shifts the later entries down, and a forward loop would skip
    // the one after each removal.
    for (int i = l.known.Count() - 1; i >= 0; --i) {
        const QString path = l.known.Strings(i);
        if (LowerSuffix(path) == QLatin1String(".zvm") && GlobalUtils::IsFolderReadOnly(path)) {
            l.disabled.Add(path);
            l.known.Delete(i);
        }
    }
    // The last start's list is read before it is overwritten below, since the comparison decides
    // whether to warn.
    TTntStringListWin9x before;
    before.SetSorted(true);
    before.AddStrings(ReadConfigString(QStringLiteral("disabled.modules"), QString(), QString()).split(u'|'));
    bool anyNew = false;
    for (int i = 0; i < l.disabled.Count(); ++i)
        anyNew = anyNew || before.IndexOf(l.disabled.Strings(i)) < 0;
    // Saved even when nothing is new or the list is empty. If "A|B" was stored and only A is
    // disabled now, "A" is stored without a message, and B is reported again should it return.
    if (TTntMemIniFileEx* config = GetConfig())
        config->WriteString(QStringLiteral("general"), QStringLiteral("disabled.modules"),
                            l.disabled.ToStringList().join(u'|'));
    if (l.disabled.IsEmpty() || !anyNew)
        return;
    // The list goes in as an argument, never as part of the pattern, so a "%" in a
    // path needs no doubling.
    const QString list = DisabledListText(l.disabled.ToStringList());
    QString message;
    // If the translated pattern cannot be filled in, the bare list is shown, so the user still
    // learns which files are affected.
    if (!SafeFormat(Translate("rc_dis_mod_warn"), {list, GetCommonDataFolder().chopped(1)}, message))
        message = list;
    AppMessageBox(message, MB_OK | MB_ICONWARNING);
}

// ---------------------------------------------------------------------------------------
// Look-ups

const TTntStringListWin9x& TFileManager::GetAllFiles() { return Lists().known; }
const TTntStringListWin9x& TFileManager::GetDisabledModules() { return Lists().disabled; }
const TTntStringListWin9x& TFileManager::GetRootFolders() { return Lists().roots; }

bool TFileManager::IsBibleTextExt(const QString& ext)
{
    const QString e = ext.toLower();
    return e == QLatin1String(".ont") || e == QLatin1String(".ot") || e == QLatin1String(".nt");
}

// Decides what the scan takes in. IsModuleFile is narrower: it leaves out .skn and .dic, and
// expects a file name, not an extension.
bool TFileManager::IsModuleFileExt(const QString& ext)
{
    const QString e = ext.toLower();
    return e == QLatin1String(".zvm") || IsBibleTextExt(e) || e == QLatin1String(".skn")
           || e == QLatin1String(".dic");
}

bool TFileManager::IsModuleFile(const QString& fileName)
{
    const QString ext = LowerSuffix(fileName);
    return ext == QLatin1String(".zvm") || IsBibleTextExt(ext);
}

// Appends to the caller's list without clearing it, as GetFilesByExt does.
void TFileManager::GetBibleModules(QStringList& list)
{
    const TTntStringListWin9x& known = Lists().known;
    for (int i = 0; i < known.Count(); ++i)
        if (IsBibleTextExt(LowerSuffix(known.Strings(i))))
            list.append(known.Strings(i));
}

void TFileManager::GetFilesByExt(const QString& ending, QStringList& list)
{
    const TTntStringListWin9x& known = Lists().known;
    for (int i = 0; i < known.Count(); ++i) {
        const QString& path = known.Strings(i);
        if (path.size() >= ending.size() && path.right(ending.size()).toLower() == ending)
            list.append(path);
    }
}

// Looks at each entry in turn because the list is sorted by full path, not by name; of two files
// with the same name, the one sorted first is returned.
QString TFileManager::FindFileByName(const QString& fileName)
{
    const TTntStringListWin9x& known = Lists().known;
    for (int i = 0; i < known.Count(); ++i)
        if (QFileInfo(known.Strings(i)).fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return known.Strings(i);
    return {};
}

void TFileManager::AddRoot(const QString& folder) { ScanFolder(folder); }

// Unlike entries from a scan, the path gets no TFileInfoCache and is not checked for its extension
// or for being on disk.
void TFileManager::AddFile(const QString& path) { Lists().known.Add(path); }

// ---------------------------------------------------------------------------------------
// Fonts

bool TFileManager::InstallEmbeddedFont(const QString& fileName, const QByteArray& data)
{
    // The name comes from a module: only its last part is used, so that it cannot
    // write outside the cache folder.
    const QString name = QFileInfo(QString(fileName).replace(u'\\', u'/')).fileName();
    // A name ending in a slash leaves nothing after the folder part, and the dot names would point
    // at a folder instead of a file.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    EnsureFolder(GetCacheFolder());
    const QString path = GetCacheFolder() + name;
    if (!QFileInfo::exists(path)) {
        if (!SafeFile::Write(path, data, TFileDurability::Rebuildable))
            return false;
    }
    RegisterFontFile(path);
    // Also true when the font had been registered earlier in this run.
    return Lists().fontIds.count(path) > 0;
}

void TFileManager::RemoveEmbeddedFont(const QString& fileName)
{
    // The name is cut down just as InstallEmbeddedFont does it, otherwise the path would not match
    // the key in fontIds. The cached file stays on disk.
    UnregisterFontFile(GetCacheFolder() + QFileInfo(QString(fileName).replace(u'\\', u'/')).fileName());
}

void TFileManager::LoadFonts()
{
    const QString folder = GetProgramFolder() + QStringLiteral("Fonts/");
    if (!QFileInfo(folder).isDir())
        return;
    TFileLists& l = Lists();
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files)) {
        const QString ext = LowerSuffix(fi.fileName());
        if (ext != QLatin1String(".ttf") && ext != QLatin1String(".fon"))
            continue;
        RegisterFontFile(fi.filePath());
        // Fonts Qt refused are left out, and calling LoadFonts twice lists none of them twice.
        if (l.fontIds.count(fi.filePath()) && !l.loadedFonts.contains(fi.filePath()))
            l.loadedFonts.append(fi.filePath());
    }
}

void TFileManager::UnloadFonts()
{
    TFileLists& l = Lists();
    // Only the fonts from LoadFonts are dropped here; embedded ones stay until RemoveEmbeddedFont.
    for (const QString& path : std::as_const(l.loadedFonts))
        UnregisterFontFile(path);
    l.loadedFonts.clear();
}

QStringList TFileManager::LoadedFonts() { return Lists().loadedFonts; }
