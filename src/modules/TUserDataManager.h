#pragma once
// The one owner of the user's personal data files: cross-reference sets, chapter
// headings, paragraph marks, verse lists, Bible highlights and window layouts. It finds
// them among the known module files at start-up, opens one table object per table,
// creates the files a new user needs, runs the one-time imports of the older user store
// and hands the open tables to panes and dialogs, which never free them.
#include <functional>
#include <memory>
#include <vector>
#include <QString>
#include <QStringList>
#include "TBHeadings.h"
#include "TBParas.h"
#include "TBXrefs.h"
#include "TBibleHL.h"
#include "TLayouts.h"
#include "TVerseLists.h"
#include "zvAppContext.h"

// The imports from the older user store. Each reports through its result whether every
// text converted and through count how many items it wrote. Until an importer is
// installed there is no older store to read: nothing is imported.
struct TOldStoreImports {
    std::function<void(sqlite3* db, const QByteArray& master, const QByteArray& rows)> VerseLists;
    std::function<void(sqlite3* db, bool merge, const QByteArray& rows, const QByteArray& master)>
        Highlights;
    std::function<bool(sqlite3* db, int& count)> Footnotes;
    std::function<bool(sqlite3* db, bool withBookAndChapterNotes, int& count)> VerseNotes;
    std::function<bool(sqlite3* db, int& count)> SubjectNotes;
};
void SetOldStoreImports(const TOldStoreImports& imports);

class TUserDataManager {
public:
    // Loads every personal data file (LoadAll).
    TUserDataManager();
    ~TUserDataManager();
    TUserDataManager(const TUserDataManager&) = delete;
    TUserDataManager& operator=(const TUserDataManager&) = delete;

    // Opens the known files of every kind; a file that fails is reported and left out.
    // Creates the layouts, verse-list and highlight files a user needs and runs the
    // one-time imports.
    void LoadAll();
    // Once per installation: a personal commentary and a personal book when the module
    // manager holds none. Errors are swallowed.
    void CreateDefaultPersonalModules();

    // The user's own set in "my.xrefs.zvm", created when missing.
    TBXrefs* OpenMyXrefs();
    // A new set in the file (created when missing) under the first free table name of
    // "xrefs", "xrefs_1", ...; the file's other open sets are reopened, and those of an
    // existing file not yet in use are opened. An existing file that is not a
    // cross-reference file raises and is not touched. A file outside the module folders
    // is remembered in xrefs.file.paths, so that the next start opens it again.
    TBXrefs* AddXrefSet(const QString& description, const QString& path);
    // Drops the set's table and frees it; the file goes when it holds no set any more.
    void DeleteXrefSet(TBXrefs* set);
    // Opens every cross-reference table of the file on one shared connection; with
    // addToSettings the path is remembered in xrefs.file.paths.
    void OpenXrefsFile(const QString& path, bool addToSettings);
    // Frees the sets of the file and forgets the path; a file inside the module folders
    // is remembered as left out, so that the next start does not open it again (adding
    // it later takes it back).
    void RemoveXrefsFile(const QString& path);
    // Whether the path lies inside the folders the start-up scan walks (the program
    // folder and the module root folders).
    static bool IsInModuleFolders(const QString& path);
    // A file whose config says type 10 and names an existing cross-reference table.
    static bool IsXrefsFile(const QString& path);
    // Adds the set's Id to the section's dbv.xrefs.overlay.userlist unless it is there.
    void AddToOverlayList(const TBXrefs* set, const QString& section);

    int XrefSetCount() const { return int(m_xrefSets.size()); }
    TBXrefs* GetXrefSet(int index) const;
    TBXrefs* FindXrefsById(const QString& id) const;
    TBHeadings* FindHeadingsById(const QString& id) const;
    TBParas* FindParasById(const QString& id) const;
    int HeadingsCount() const { return int(m_headings.size()); }
    TBHeadings* GetHeadings(int index) const;
    int ParasCount() const { return int(m_paras.size()); }
    TBParas* GetParas(int index) const;
    int VerseListsCount() const { return int(m_verseLists.size()); }
    TVerseLists* GetVerseLists(int index) const;
    int HighlightsCount() const { return int(m_highlights.size()); }
    TBibleHL* GetHighlights(int index) const;
    // The first user layouts file, or null.
    TLayouts* GetLayouts() const;
    // The shipped "default.layouts.zvm", or null.
    TLayouts* DefaultLayouts() const { return m_defaultLayouts.get(); }

    // A new "my.vsls.zvm" (or "my1.vsls.zvm", ...) / "my.bhls.zvm" file in the user data
    // folder, added to its list.
    TVerseLists* CreateVerseListsFile();
    TBibleHL* CreateHighlightsFile();

private:
    template <typename T>
    using TOwned = std::vector<std::unique_ptr<T>>;

    void LoadXrefFiles();
    template <typename T>
    void LoadKind(const QString& ending, const QByteArray& table, const char* failure,
                  TOwned<T>& into);
    void LoadLayouts();
    void ImportVerseLists();
    void ImportHighlights();
    void ImportNotes();
    void ReopenSetsOf(const QString& path);
    void RememberXrefsFile(const QString& path);

    TOwned<TBXrefs> m_xrefSets;
    TOwned<TBHeadings> m_headings;
    TOwned<TBParas> m_paras;
    TOwned<TVerseLists> m_verseLists;
    TOwned<TBibleHL> m_highlights;
    TOwned<TLayouts> m_layouts;
    std::unique_ptr<TLayouts> m_defaultLayouts;
};

// The instance of the run, provided in the run's context by its owner (the program body,
// or a test); null while there is none.
inline TUserDataManager* UserDataManager()
{
    return FindService<TUserDataManager>();
}
