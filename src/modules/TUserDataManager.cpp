#include "TUserDataManager.h"
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "TCommentary.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "zvModuleFiles.h"
#include "zvModuleFormat.h"
#include "zvPathCompare.h"
#include "zvEncoding.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvStrings.h"


namespace {

TOldStoreImports g_imports;

const QString kGeneral = QStringLiteral("general");
const QString kXrefPaths = QStringLiteral("xrefs.file.paths");
const QString kOverlayList = QStringLiteral("dbv.xrefs.overlay.userlist");
// Files inside the module folders the user stopped using: the scan at the next start
// finds them again, so they are remembered as left out.
const QString kStoppedPaths = QStringLiteral("xrefs.file.stopped.paths");

// The setting holds each path's UTF-8 bytes, one character per byte through the 8-bit
// code page, so that older versions read it unchanged.
QStringList ReadPathList(const QString& key)
{
    QStringList paths;
    if (TTntMemIniFileEx* ini = GetConfig()) {
        const QByteArray bytes = GlobalUtils::WideToAnsi(ini->ReadString(kGeneral, key, {}), 0);
        QByteArrayList pieces;
        GlobalUtils::SplitString(bytes, '|', pieces);
        for (const QByteArray& piece : pieces)
            paths << Utf8ToWide(piece);
    }
    return paths;
}

void WritePathList(const QString& key, const QStringList& paths)
{
    if (TTntMemIniFileEx* ini = GetConfig()) {
        QByteArrayList pieces;
        for (const QString& p : paths)
            pieces << WideToUtf8(p);
        ini->WriteString(kGeneral, key, GlobalUtils::AnsiToWide(GlobalUtils::JoinStrings(pieces, "|"), 0));
    }
}

QStringList ReadXrefPaths() { return ReadPathList(kXrefPaths); }

bool ContainsPath(const QStringList& list, const QString& path)
{
    return std::any_of(list.begin(), list.end(), [&path](const QString& p) { return PathCompare::Same(p, path); });
}

// Adds the path to the list setting unless it is there; drops it with remove.
void KeepPathIn(const QString& key, const QString& path, bool keep)
{
    QStringList paths = ReadPathList(key);
    const qsizetype before = paths.size();
    if (keep && !ContainsPath(paths, path))
        paths << path;
    if (!keep)
        paths.removeIf([&path](const QString& p) { return PathCompare::Same(p, path); });
    if (paths.size() != before)
        WritePathList(key, paths);
}

bool ReadFlag(const char* key)
{
    return ReadConfigBool(key, "general", false);
}

// The flag is set before the attempt, so that a failing attempt is not repeated.
void SetFlag(const char* key)
{
    if (TTntMemIniFileEx* ini = GetConfig())
        ini->WriteBool(kGeneral, QString::fromLatin1(key), true);
}

QString ErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

void ShowFailure(const char* what, const QString& path, const QString& error)
{
    AppMessageBox(QString::fromLatin1(what) + " \"" + path + "\": " + error, MB_OK | MB_ICONERROR);
}

void ShowImportError(const char* key, const QString& error)
{
    AppMessageBox(Translate(key) + error, MB_OK | MB_ICONERROR);
    AppMessageBox(Translate("rc_v2notes_guide"), MB_OK | MB_ICONINFORMATION);
}

QStringList KnownFiles(const QString& ending)
{
    QStringList files;
    TFileManager::GetFilesByExt(ending, files);
    return files;
}

// The first of base.ext, base1.ext, base2.ext, ... in the user data folder that does not
// exist.
QString FirstFreeFile(const QString& base, const QString& ext)
{
    const QString folder = GetUserDataFolder();
    QString path = folder + base + ext;
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = folder + base + QString::number(n) + ext;
    return path;
}

template <typename T>
T* FindById(const std::vector<std::unique_ptr<T>>& list, const QString& id)
{
    for (const auto& t : list)
        if (t->Id() == id)
            return t.get();
    return nullptr;
}

template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index)
{
    return list.at(size_t(CheckRange(index, 0, int(list.size()) - 1))).get();
}

} // namespace

void SetOldStoreImports(const TOldStoreImports& imports)
{
    g_imports = imports;
}

TUserDataManager::TUserDataManager()
{
    LoadAll();
}

TUserDataManager::~TUserDataManager() = default;

void TUserDataManager::LoadAll()
{
    LoadXrefFiles();
    LoadKind(".hdgs.zvm", "headings", "Failed to open chapter headings file", m_headings);
    LoadKind(".prgs.zvm", "paragraphs", "Failed to open paragraphs (new lines) file", m_paras);
    LoadKind(".vsls.zvm", "verselists", "Failed to open verse lists file", m_verseLists);
    LoadLayouts();
    ImportVerseLists();
    LoadKind(".bhls.zvm", "highlight", "Failed to open bible highlight file", m_highlights);
    ImportHighlights();
    ImportNotes();
}

void TUserDataManager::LoadXrefFiles()
{
    QStringList extra, stopped;
    try {
        extra = ReadXrefPaths();
        stopped = ReadPathList(kStoppedPaths);
    } catch (const std::exception&) {
        // An unreadable setting only means no extra (or left-out) files.
    }
    QStringList files;
    for (const QString& path : KnownFiles(".xrefs.zvm"))
        if (!ContainsPath(stopped, path) && !ContainsPath(files, path))
            files << path;
    for (const QString& path : extra) {
        if (!path.isEmpty() && !ContainsPath(files, path) && QFileInfo(path).isFile())
            files << path;
    }
    for (const QString& path : files) {
        try {
            OpenXrefsFile(path, false);
        } catch (const std::exception& e) {
            ShowFailure("Failed to open cross references file", path, ErrorText(e));
        }
    }
}

template <typename T>
void TUserDataManager::LoadKind(const QString& ending, const QByteArray& table, const char* failure,
                                TOwned<T>& into)
{
    for (const QString& path : KnownFiles(ending)) {
        try {
            // A file of the module folders may come from anywhere: it runs with the same
            // hardened connection settings as a module. Held jointly until the table
            // owns it, so a failing constructor closes it.
            TSharedDb db = ShareDb(OpenModuleDatabase(path, TModuleOpenMode::ReadWrite));
            into.push_back(std::make_unique<T>(path, db, table, true));
        } catch (const std::exception& e) {
            ShowFailure(failure, path, ErrorText(e));
        }
    }
}

void TUserDataManager::LoadLayouts()
{
    LoadKind(".lyts.zvm", "layouts", "Failed to open layouts' file", m_layouts);
    if (m_layouts.empty()) {
        const QString path = GetUserDataFolder() + "my.lyts.zvm";
        try {
            m_layouts.push_back(std::make_unique<TLayouts>(path, nullptr, "layouts", true,
                                                           Translate("rc_layouts_user_description")));
        } catch (const std::exception& e) {
            ShowFailure("Failed to open layouts' file", path, ErrorText(e));
        }
    }
    m_defaultLayouts.reset();
    // The shipped file stands among the templates or beside the program; the copy a
    // first start puts in the user data folder itself comes first. A file of that name
    // deeper in the module folders (an installed archive puts its files in subfolders) is
    // never taken for the shipped one.
    QString shipped;
    for (const QString& folder : {GetUserDataFolder(), GetProgramFolder(), GetTemplatesFolder()})
        if (QFileInfo(folder + "default.layouts.zvm").isFile()) {
            shipped = folder + "default.layouts.zvm";
            break;
        }
    if (shipped.isEmpty())
        return;
    try {
        m_defaultLayouts = std::make_unique<TLayouts>(
            shipped, ShareDb(OpenModuleDatabase(shipped, TModuleOpenMode::ReadWrite)), "layouts", true);
    } catch (const std::exception& e) {
        // A damaged file of that name (it may stand in any module folder) only means no
        // predefined layouts.
        ShowFailure("Failed to open layouts' file", shipped, ErrorText(e));
    }
}

void TUserDataManager::ImportVerseLists()
{
    if (!m_verseLists.empty() || ReadFlag("migrated.zv2.vsls"))
        return;
    SetFlag("migrated.zv2.vsls");
    try {
        TVerseLists* lists = CreateVerseListsFile();
        if (g_imports.VerseLists)
            g_imports.VerseLists(lists->Db(), "verselists_master", "verselists");
    } catch (const std::exception& e) {
        ShowImportError("rc_v2notes_verselists_err", ErrorText(e));
    }
}

void TUserDataManager::ImportHighlights()
{
    if (m_highlights.empty() && !ReadFlag("migrated.zv2.bhls")) {
        SetFlag("migrated.zv2.bhls");
        try {
            TBibleHL* hl = CreateHighlightsFile();
            if (g_imports.Highlights)
                g_imports.Highlights(hl->Db(), false, "highlight", "highlight_master");
        } catch (const std::exception& e) {
            ShowImportError("rc_v2notes_bhls_err", ErrorText(e));
        }
    }
    if (m_highlights.empty())
        CreateHighlightsFile();
}

namespace {

// One of the three note imports: the flag that guards it, the file it makes, a file whose
// presence also means the notes were moved already, and its texts.
struct TNoteImport {
    const char* flag;
    const char* fileName;
    const char* alsoDone;
    bool book;
    const char* title;
    const char* description;
    const char* about;
    const char* error;
};

const TNoteImport kNoteImports[] = {
    {"migrated.zv2.footnotes", "Foot-notes.cmt.zvm", "My Footnotes.cmt.zvm", false, "rc_v2notes_fns_title",
     "rc_v2notes_fns_descr", "rc_v2notes_fns_about", "rc_v2notes_fns_err"},
    {"migrated.zv2.versenotes", "Verse-notes.cmt.zvm", nullptr, false, "rc_v2notes_vns_title",
     "rc_v2notes_vns_descr", "rc_v2notes_vns_about", "rc_v2notes_vns_err"},
    {"migrated.zv2.subjectnotes", "Subject-notes.gbk.zvm", nullptr, true, "rc_v2notes_sns_title",
     "rc_v2notes_sns_descr", "rc_v2notes_sns_about", "rc_v2notes_sns_err"},
};

// Runs the importer of the kind on the new file; true when every text converted.
bool RunNoteImport(const TNoteImport& what, sqlite3* db, int& count)
{
    count = 0;
    if (what.book)
        return g_imports.SubjectNotes ? g_imports.SubjectNotes(db, count) : true;
    if (QByteArray(what.fileName).startsWith("Foot"))
        return g_imports.Footnotes ? g_imports.Footnotes(db, count) : true;
    return g_imports.VerseNotes ? g_imports.VerseNotes(db, true, count) : true;
}

void ImportNoteKind(const TNoteImport& what)
{
    const QString folder = GetUserDataFolder();
    const QString path = folder + what.fileName;
    if (ReadFlag(what.flag) || QFileInfo::exists(path)
        || (what.alsoDone && QFileInfo::exists(folder + what.alsoDone)))
        return;
    SetFlag(what.flag);
    try {
        const TNewModuleInfo info{.Title = Translate(what.title),
                                  .Description = Translate(what.description),
                                  .About = Translate(what.about),
                                  .ContentType = "rtf"};
        TModulePtr module = what.book ? TModulePtr(TBook::CreateNew(path, info)) : TModulePtr(TCommentary::CreateNew(path, info));
        // The search data is built again, with the imported texts, when the module is used.
        sql_exec(module->Db, "drop table content_search");
        int count = 0;
        const bool converted = RunNoteImport(what, module->Db, count);
        if (!converted) {
            AppMessageBox(Translate(what.error), MB_OK | MB_ICONERROR);
            AppMessageBox(Translate("rc_v2notes_guide"), MB_OK | MB_ICONINFORMATION);
        }
        module.reset();
        if (count == 0)
            QFile::remove(path);
        else
            TFileManager::AddFile(path);
    } catch (const std::exception& e) {
        AppMessageBox(Translate(what.error) + u'\r' + ErrorText(e), MB_OK | MB_ICONERROR);
        AppMessageBox(Translate("rc_v2notes_guide"), MB_OK | MB_ICONINFORMATION);
    }
}

bool IsBookKind(TModuleKind kind)
{
    return kind == mkBook || kind == mkMedia || kind == mkVirtualBook || kind == mkReadingPlan;
}

// The first existing sub-folder of the user data folder among the names, else the user
// data folder itself.
QString PersonalFolder(std::initializer_list<const char*> subFolders)
{
    const QString base = GetUserDataFolder();
    for (const char* sub : subFolders)
        if (QFileInfo(base + sub).isDir())
            return base + sub + u'/';
    return base;
}

template <typename T>
void MakePersonalModule(const QString& path, const char* title, const char* description)
{
    try {
        const QString descr = Translate(description);
        auto module = T::CreateNew(path, {.Title = Translate(title), .Description = descr, .About = descr,
                                          .ContentType = "rvf"});
        TFileManager::AddFile(path);
        if (ModuleManager())
            ModuleManager()->AddModule(std::move(module));
    } catch (const std::exception&) {
        // This module is left out; the user can make one from the menu.
    }
}

} // namespace

void TUserDataManager::ImportNotes()
{
    for (const TNoteImport& what : kNoteImports)
        ImportNoteKind(what);
}

void TUserDataManager::CreateDefaultPersonalModules()
{
    if (ReadFlag("checked.default.personal.modules"))
        return;
    try {
        bool commentary = false, book = false;
        for (int i = 0; ModuleManager() && i < ModuleManager()->Count() && !(commentary && book); ++i) {
            const TModulePtr& m = ModuleManager()->GetModule(i);
            if (!m->IsUserModule())
                continue;
            commentary = commentary || m->GetKind() == mkCommentary;
            book = book || IsBookKind(m->GetKind());
        }
        if (!commentary)
            MakePersonalModule<TCommentary>(PersonalFolder({"Commentaries", "Books"}) + "Verse-notes.cmt.zvm",
                                            "rc_mycmt_title", "rc_mycmt_descr");
        if (!book)
            MakePersonalModule<TBook>(PersonalFolder({"Books"}) + "Subject-notes.gbk.zvm", "rc_mybook_title",
                                      "rc_mybook_descr");
        SetFlag("checked.default.personal.modules");
    } catch (const std::exception&) {
    }
}

TBXrefs* TUserDataManager::OpenMyXrefs()
{
    const QString path = GetUserDataFolder() + "my.xrefs.zvm";
    std::unique_ptr<TBXrefs> set;
    if (QFileInfo(path).isFile()) {
        TSharedDb db = ShareDb(OpenModuleDatabase(path, TModuleOpenMode::ReadWrite));
        if (sql_table_exists(db.get(), "xrefs"))
            set = std::make_unique<TBXrefs>(path, db, "xrefs", true, QString(), true);
    }
    if (!set)
        set = std::make_unique<TBXrefs>(path, nullptr, "xrefs", true, Translate("rc_xref_user_description"), true);
    m_xrefSets.push_back(std::move(set));
    return m_xrefSets.back().get();
}

TBXrefs* TUserDataManager::AddXrefSet(const QString& description, const QString& path)
{
    QByteArray name = "xrefs";
    const bool existed = QFileInfo::exists(path);
    // Never a table in someone else's file: an existing file must be a cross-reference
    // file already (a module or any other database stays untouched).
    if (existed && !IsXrefsFile(path))
        throw EZvError(path + QStringLiteral(" is not a cross-references file"));
    if (existed) {
        TSharedDb probe = ShareDb(OpenModuleDatabase(path, TModuleOpenMode::ReadOnly));
        for (int n = 1; sql_table_exists(probe.get(), name); ++n)
            name = "xrefs_" + QByteArray::number(n);
    }
    const bool wasOpen = std::any_of(m_xrefSets.begin(), m_xrefSets.end(),
                                     [&path](const auto& s) { return PathCompare::Same(s->FileName(), path); });
    m_xrefSets.push_back(std::make_unique<TBXrefs>(path, nullptr, name, true, description, true));
    TBXrefs* added = m_xrefSets.back().get();
    ReopenSetsOf(path);
    // An existing file that was not in use brings its other sets along.
    if (existed && !wasOpen) {
        TSharedDb db = ShareDb(OpenModuleDatabase(path, TModuleOpenMode::ReadWrite));
        for (const QString& table : ListXrefTables(db.get()))
            if (table.toUtf8() != name)
                m_xrefSets.push_back(std::make_unique<TBXrefs>(path, db, table.toUtf8(), true, QString(), true));
    }
    RememberXrefsFile(path);
    return added;
}

bool TUserDataManager::IsInModuleFolders(const QString& path)
{
    // The program folder is always scanned, also when it is no root for new modules.
    if (PathCompare::IsInside(path, GetProgramFolder()))
        return true;
    const TTntStringListWin9x& roots = TFileManager::GetRootFolders();
    for (int i = 0; i < roots.Count(); ++i)
        if (PathCompare::IsInside(path, roots.Strings(i)))
            return true;
    return false;
}

void TUserDataManager::RememberXrefsFile(const QString& path)
{
    KeepPathIn(kStoppedPaths, path, false);
    // The scan at start finds files in the module folders; any other file is found only
    // through the setting.
    if (!IsInModuleFolders(path))
        KeepPathIn(kXrefPaths, path, true);
}

void TUserDataManager::ReopenSetsOf(const QString& path)
{
    for (const auto& s : m_xrefSets)
        if (PathCompare::Same(s->FileName(), path))
            s->Reopen();
}

void TUserDataManager::DeleteXrefSet(TBXrefs* set)
{
    set->DropTable();
    const bool tablesLeft = set->FileHasXrefTables();
    const QString path = set->FileName();
    std::erase_if(m_xrefSets, [set](const auto& s) { return s.get() == set; });
    if (!tablesLeft)
        QFile::remove(path);
    ReopenSetsOf(path);
}

void TUserDataManager::OpenXrefsFile(const QString& path, bool addToSettings)
{
    // A file the user adds may come from anywhere: it runs with the same hardened
    // connection settings as a module.
    TSharedDb db = ShareDb(OpenModuleDatabase(path, TModuleOpenMode::ReadWrite));
    // All sets of the file are made before any is listed: a file that fails leaves
    // nothing open behind.
    TOwned<TBXrefs> sets;
    for (const QString& table : ListXrefTables(db.get()))
        sets.push_back(std::make_unique<TBXrefs>(path, db, table.toUtf8(), true, QString(), true));
    for (auto& s : sets)
        m_xrefSets.push_back(std::move(s));
    if (addToSettings) {
        KeepPathIn(kStoppedPaths, path, false);
        KeepPathIn(kXrefPaths, path, true);
    }
}

void TUserDataManager::RemoveXrefsFile(const QString& path)
{
    std::erase_if(m_xrefSets, [&path](const auto& s) { return PathCompare::Same(s->FileName(), path); });
    KeepPathIn(kXrefPaths, path, false);
    // The start-up scan would bring a file of the module folders back.
    if (IsInModuleFolders(path))
        KeepPathIn(kStoppedPaths, path, true);
}

bool TUserDataManager::IsXrefsFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    try {
        // A file the user picked: only read, and its schema is not trusted.
        TSharedDb db = ShareDb(OpenModuleDatabase(path, TModuleOpenMode::ReadOnly));
        if (!sql_table_exists(db.get(), "config")
            || sql_scalar_int(db.get(), "select value from config where name='type'", 0) != SqlTableType::Verses)
            return false;
        TSqlStatement st(db.get(), "select value from config where name='table.xrefs'");
        while (st.Step()) {
            const QByteArray name = st.Text(0);
            if (!name.isEmpty() && sql_table_exists(db.get(), name))
                return true;
        }
    } catch (const std::exception&) {
        // Not a file we can read is not a cross-reference file.
    }
    return false;
}

void TUserDataManager::AddToOverlayList(const TBXrefs* set, const QString& section)
{
    TTntMemIniFileEx* ini = GetConfig();
    if (!ini)
        return;
    const QString old = ini->ReadString(section, kOverlayList, {});
    if (old.split('|').contains(set->Id(), Qt::CaseInsensitive))
        return;
    ini->WriteString(section, kOverlayList, old.isEmpty() ? set->Id() : old + '|' + set->Id());
}

TBXrefs* TUserDataManager::GetXrefSet(int index) const
{
    return At(m_xrefSets, index);
}

TBXrefs* TUserDataManager::FindXrefsById(const QString& id) const
{
    return FindById(m_xrefSets, id);
}

TBHeadings* TUserDataManager::FindHeadingsById(const QString& id) const
{
    return FindById(m_headings, id);
}

TBParas* TUserDataManager::FindParasById(const QString& id) const
{
    return FindById(m_paras, id);
}

TBHeadings* TUserDataManager::GetHeadings(int index) const
{
    return At(m_headings, index);
}

TBParas* TUserDataManager::GetParas(int index) const
{
    return At(m_paras, index);
}

TVerseLists* TUserDataManager::GetVerseLists(int index) const
{
    return At(m_verseLists, index);
}

TBibleHL* TUserDataManager::GetHighlights(int index) const
{
    return At(m_highlights, index);
}

TLayouts* TUserDataManager::GetLayouts() const
{
    return m_layouts.empty() ? nullptr : m_layouts.front().get();
}

TVerseLists* TUserDataManager::CreateVerseListsFile()
{
    m_verseLists.push_back(std::make_unique<TVerseLists>(FirstFreeFile("my", ".vsls.zvm"), nullptr, "verselists",
                                                         true, Translate("rc_verselists_user_description")));
    return m_verseLists.back().get();
}

TBibleHL* TUserDataManager::CreateHighlightsFile()
{
    m_highlights.push_back(std::make_unique<TBibleHL>(FirstFreeFile("my", ".bhls.zvm"), nullptr, "highlight", true,
                                                      Translate("rc_biblehl_user_description")));
    return m_highlights.back().get();
}
