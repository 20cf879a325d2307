#pragma once
// The main window: the docked panes in five dock areas (four sides and the middle), the
// verse-reference box, the status bar. Created hidden by the main routine; its first
// show marks the run as shown (so the settings are saved at the end), its close query
// saves the window, panes and panel positions, and closing it ends the program, also
// while a popup or picture window is open.
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include "TfmBibleView.h"
#include "zvConst.h"
#include "zvPaneRegistry.h"

class QLabel;
class QMenu;
class QSystemTrayIcon;
class QToolBar;
class TDockAreas;
class TDockablePanel;
class TMultiDock;
class TfmBibleSearch;
class TTbxDockablePanelEx;
class TToolbarAreaDock;
class TTntMemIniFile;
class TVerseSelectEdit;
class TVolume;
class TVolumeManager;

class TMainReaderForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainReaderForm(TVolumeManager* volumes, QWidget* parent = nullptr);
    ~TMainReaderForm() override;

    // The dock areas; the members below name their docks and the status bar.
    TDockAreas* DockAreas() const { return m_docks; }
    // The five dock areas: left, right, top, bottom and the middle.
    TMultiDock* mdckLeft = nullptr;
    TMultiDock* mdckRight = nullptr;
    TMultiDock* mdckTop = nullptr;
    TMultiDock* mdckBottom = nullptr;
    TMultiDock* mdckMain = nullptr;
    QWidget* pnlBibleMain = nullptr;
    TToolbarAreaDock* dckTop = nullptr;
    TToolbarAreaDock* dckBottom = nullptr;
    QToolBar* tlbxVerseRef = nullptr;
    TVerseSelectEdit* txtVRef = nullptr;
    QLabel* stBarCurVerse = nullptr;
    QLabel* stBarActiveBV = nullptr;
    QLabel* stBarCmt = nullptr;
    QLabel* stBarDct = nullptr;
    QAction* actShowHideDockCaptions = nullptr;

    TVolumeManager* Volumes() const { return m_volumes; }
    TVolume* DefaultBible = nullptr;
    TVolume* CurrentBible = nullptr;
    int CurrentRefIndex = 1;  // absolute verse index of the last reported position
    bool ApplyingLayout = false;
    QDateTime ShowTime;

    // The application's exception report: the message in debug mode, else silence.
    void OnException(const QString& message);
    // -minimized: the window starts minimised and is not shown by the main routine.
    void StartMinimized();
    bool FirstShowDone() const { return m_shown; }

    // ---- Panes of every family ----
    // The registry of the panes: their families, panels and the active pane of each.
    const TPaneRegistry& Panes() const { return m_panes; }
    // A new pane of the family: with a panel name its number comes from the name, else a
    // new number is drawn; with useTemplate it starts from the settings and place of the
    // family's pane closed last (Bible panes: else from the active pane's settings).
    QWidget* NewPane(const TPaneFamily& family, const QString& panelName, bool useTemplate);
    TTbxDockablePanelEx* PanelOf(const QObject* pane) const;
    // Closes the pane as its panel's close button does (the pane may refuse).
    void ClosePane(QWidget* pane);
    // Makes the pane of that name active (pane and panel), else the family's first pane.
    void ActivatePaneByName(const TPaneFamily& family, const QString& name);
    TTbxDockablePanelEx* ActivePanel = nullptr;

    // ---- Bible panes ----
    TViewType CurrentViewType = vtSingle;
    QAction* actNewBibleView = nullptr;
    // Raised while a linked pane is moved by another pane's view change.
    static int SyncDepth;
    // Set while several verse-target panes are moved together.
    static bool CaptionFreeze;

    QList<TfmBibleView*> GetBiblePanes() const;
    TfmBibleView* GetActiveBiblePane() const;
    // The active Bible pane, made first when there is none.
    TfmBibleView* EnsureActiveBiblePane();
    void SetDefaultBible(TfmBibleView* sender, TVolume* volume);
    void ApplyDefaultBible();
    void RenameBible(TfmBibleView* sender, TVolume* volume);
    void RefreshBibleLists();
    void BroadcastBibleChanged(TVolume* volume);

    // ---- Bible search panes ----
    TfmBibleSearch* GetActiveBibleSearchPane() const;
    QAction* actNewSearchView = nullptr;
    QAction* actSearch = nullptr;
    // Shows a search hit: one Bible in the active Bible pane (in that Bible when
    // changeVolume), several side by side; the hit words are marked.
    void ShowSearchHit(const TVsRefArray& vref, const TVolumes& vol, bool changeVolume, const QString& setName);
    // A Bible pane's search: the active search pane searches the text, in the given
    // Bible only when a new search pane had to be made for it.
    void BiblePaneSearch(const QString& text, TVolume* volume);
    // "Search the Bible": the active search pane's input, else (or with Ctrl) a new pane.
    void SearchCommand();

    // Runs the close query; false when something vetoed it (nothing is saved then).
    bool FormCloseQuery();
    // The window caption's suffix: " (" + program file + ")" for a renamed program
    // file with at least four dots, then general/custom.caption.
    static QString CaptionSuffix(const QString& programFile, const QString& customCaption);

    // ---- System behaviour: tray, help file, language ----
    // The help file of the current language, taken from the program folder: the first of
    // "zelvora.<code>.html", "zelvora_<code>.html", "zelvora.html" that exists (bare
    // name), empty when none does. <code> is the language file's langid, turned into
    // a two-letter code when it is a number.
    QString GetHelpFileName() const;
    static QString HelpFileNameIn(const QString& programFolder, const QString& languageFile);
    QString HelpFile;
    QAction* actZVHelp = nullptr;
    // Makes the item's language (its object name) current, checks it, stores it in
    // general/lang and brings help file, book names and pane tabs to the language.
    void SelectLanguage(QAction* item);
    // The language menu: one checkable item per language of the manager.
    QMenu* mnuLangs = nullptr;
    void FillLanguageMenu();
    // Minimising and restoring: with the tray icon active the minimised window leaves
    // the task bar and lives only in the tray.
    void MinimizeToTray();
    void RestoreFromTray();
    void SetTrayIconActive(bool active);
    // Whether the tray icon is active; replaceable for tests (a desktop without a tray).
    std::function<bool()> TrayIconActive;

    // ---- Main menus, toolbars and the status bar ----
    // The menu bar's five menus and the submenus other commands fill; an item whose
    // command is not available is hidden, never left dead.
    QMenu* mnuFile = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuTools = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuHelp = nullptr;
    QMenu* mnuToolbars = nullptr;   // View > Toolbars
    QMenu* cmdLayout = nullptr;     // View > Layout (also on the View options toolbar)
    QMenu* cmdSkin = nullptr;       // View > Skin
    QMenu* cmdWindowClose = nullptr;  // Window > Close
    QMenu* cmdPrint = nullptr;      // File > Print
    QMenu* mnuBibleInfo = nullptr;  // Help > Bible info
    QToolBar* tlbxApp = nullptr;    // "View options"
    QLabel* stBarMain = nullptr;    // hints and status texts, bold
    QAction* actExit = nullptr;
    QAction* actMaximizeView = nullptr;

    // ---- Layouts ----
    void CreateLayoutCommands();

    // ---- Keys, hot keys and hints ----
    void CreateKeyCommands();
    // The keys the window sees before its focused control: true when the key is
    // consumed (the control never sees it). With act false it only tells whether the key
    // would be consumed, for the shortcut check that comes before the key press.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift, bool act = true);
    // Makes the family's next pane active (Ctrl with the family's cycle key); a pane
    // with an input line gets the keyboard there.
    void ActivateNextPane(const TPaneFamily& family);
    // A developer's aid on Ctrl+Alt+Insert in an editor: shows the current verse index
    // and the focused control, and moves the active Bible pane to a typed line number
    // of its Bible's file.
    void ShowVerseIndexAid();
    // The global hot keys: Ctrl+Shift with the key a setting of `general` names.
    enum THotKeyId { ChangeLangHotKey = 1, PasteHotKey, ReloadBibleHotKey };
    void HotKeyPressed(int id);
    // The paste hot key is on while clipview/hotkey is on and clipview/disable off; to be
    // called after every change of the clipboard settings.
    void ApplyPasteHotKey();
    // The clipboard viewer's copy of the verses it shows (installed by the viewer).
    std::function<void()> CopyShownVerses;
    // Reads the current language file again and refreshes every text.
    void ReloadLanguage();
    // Reloads every Bible a Bible pane shows from its file, each Bible once, and hands
    // the new volume to every holder of the old one.
    void ReloadShownBibles();
    // The text a hint shows in the status cell: on one line, at most 150 characters
    // followed by "...".
    static QString HintForStatus(const QString& hint);
    void ShowHint(const QString& hint);

private:
    void CreateHotKeys();
    void RegisterHotKey(int id, const char* setting, int defaultKey);
    void HandOverBible(TVolume* old, TVolume* now);
    class THotKeyGrabber* m_hotKeys = nullptr;

public:
    // ---- Bookmarks ----
    void CreateBookmarkCommands();
    QToolBar* tlbxBkm = nullptr;  // "Bookmarks"
    QAction* actAddBkm = nullptr;
    QAction* actAddBkmTo = nullptr;
    QAction* actDelAllBkm = nullptr;
    QAction* actGotoBkm = nullptr;
    // The action of slot 0..9 (its data holds the slot's verse index, 0 when empty);
    // any other number raises "Invalid bookmark index".
    QAction* GetBookmarkAction(int slot) const;
    // Brings the ten slot actions in step with config.ini.
    void RefreshBookmarks();
    // Bookmarks the current verse in the slot, or with -1 in the first empty slot
    // (1..9, then 0); asks before a second bookmark on one verse or an overwrite.
    void AddBookmark(int slot);
    void GoToBookmark(int slot);
    void DeleteBookmark(int slot);
    void DeleteAllBookmarks();
    // A slot's stored verse index; 0 for an empty slot or a value outside 1..31102.
    static int BookmarkVerse(int slot);

private:
    void ShowBookmarkPopup(const QList<QAction*>& items, const QPoint& at);
    void tlbxBkmMouseUp(int slot, const QPoint& globalPos);
    QAction* m_bkm[10] = {};
    QMenu* m_bkmPopup = nullptr;

public:

    // ---- Skins and the maximised pane ----
    void CreateSkinCommands();
    // Restores the maximised pane, if any, to its place.
    void RestoreMaximizedPane();
    // Maximises the pane whose panel has that component name (of any family).
    void MaximizeByName(const QString& panelName);
    // The component name of the maximised pane's panel; empty when none is maximised.
    QString MaximizedPanelName() const;

    // ---- Language refresh ----

    // ---- Start-up notices ----

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CreateToolbars();
    void CreateStatusBar();
    void CreateActions();
    void FormShow();
    // Panes of every family
    void AddPaneFamilies();
    void RestorePanes(TTntMemIniFile* ini, const TPaneFamily& family);
    void PlacePanel(TDockablePanel* panel, const TPaneFamily& family);
    void PlaceInMiddleFirst(TDockablePanel* panel);
    void PlaceAtTheSides(TDockablePanel* panel);
    void FloatIfShiftHeld(TDockablePanel* panel);
    void ApplyTemplates(QWidget* pane, TDockablePanel* panel, const TPaneFamily& family);
    void ApplyPositionTemplate(TDockablePanel* panel, const TPaneFamily& family);
    void SaveFamilyTemplates(QWidget* pane, TDockablePanel* panel, const TPaneFamily& family);
    void MakeActive(QWidget* pane);
    void PanelActivated(TTbxDockablePanelEx* panel);
    bool PanelCloseQuery(TDockablePanel* panel);
    void PanelClose(TDockablePanel* panel);
    void SavePanes(TTntMemIniFile* ini);
    void DestroyPanes();
    // Bible panes
    TPaneRecipe BibleRecipe();
    TfmBibleView* CreateBiblePane(TTbxDockablePanelEx* panel, int n);
    void NotifyBiblePane(TfmBibleView* pane, const TPaneNotice& notice);
    void LinkBiblePane(TfmBibleView* pane);
    void UpdateSyncActions(bool afterClose);
    void BiblePaneClosed(TfmBibleView* closing);
    void BiblePaneActivated(TfmBibleView* pane);
    void BibleViewChanged(TfmBibleView* sender, const TVsRef& ref, TVolume* volume, TViewType viewType);
    void CloneBiblePane(TfmBibleView* sender, bool jump, TVolume* volume, TViewType viewType);
    void WireVerseReferenceBox();
    void SavePositions(TTntMemIniFile* ini);
    // Bible search panes
    TPaneRecipe BibleSearchRecipe();
    TfmBibleSearch* CreateBibleSearchPane(TTbxDockablePanelEx* panel, int n);
    void CloneBibleSearchPane(TfmBibleSearch* source);
    void RestoreSingleSearchPanel(TTntMemIniFile* ini);
    void LoadPositions(TTntMemIniFile* ini);
    void CreateSystemActions();
    void CreateMainMenus();
    void ShowHelp();
    void HandOverActivation();

    TVolumeManager* m_volumes;
    TDockAreas* m_docks = nullptr;
    TPaneRegistry m_panes;
    bool m_shown = false;
    bool m_closing = false;
    bool m_minimizing = false;
    QSystemTrayIcon* m_tray = nullptr;
};
