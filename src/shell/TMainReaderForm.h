#pragma once
// The main window: the docked panes in five dock areas (four sides and the middle), the
// verse-reference box, the status bar. Created hidden by the main routine; its first
// show marks the run as shown (so the settings are saved at the end), its close query
// saves the window, panes and panel positions, and closing it ends the program, also
// while a popup or picture window is open.
#include <QAction>
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>
#include "AppMessageBoxWidget.h"
#include "TfmBibleView.h"
#include "TfmVerseList.h"
#include "TModule.h"
#include "TReadingPlan.h"
#include "zvConst.h"
#include "zvPaneRegistry.h"

class QLabel;
class QLineEdit;
class QMenu;
class QSystemTrayIcon;
class QToolBar;
class TDockAreas;
class TDockablePanel;
class TMultiDock;
class TfmBibleSearch;
class TfmBookSearch;
class TfmBookView;
class TfrmDailyReading;
struct TTopicSearchWords;
class TfmBibleTree;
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
    // The session ends with nobody to answer (a signal, the session manager): the close
    // asks nothing and failures go to the log.
    bool SessionEnding = false;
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
    // F2: the input of the active book search pane (a new pane with Ctrl held or none open).
    void BookSearchCommand();
    TfmBookSearch* GetActiveBookSearchPane() const;
    // A study pane's "Find ..." searches the books: in the active book search pane, made
    // when there is none.
    void BookPaneSearch(const QString& text);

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
    // Commands of features that come later are made here with their captions and keys and
    // stay hidden until their feature connects and shows them.
    QAction* actOptions = nullptr;        // "&Preferences..."
    QAction* actCopyVerses = nullptr;     // F5
    QAction* actAbout = nullptr;
    QAction* actNewBookView = nullptr;    // F12, Shift+F12
    QAction* actNewBookSearchView = nullptr;  // F9, Shift+F9
    QAction* actBookSearch = nullptr;     // F2
    QAction* actViewBibleTree = nullptr;  // F8
    // ---- Bible tree ----
    TfmBibleTree* fmBibleTree = nullptr;
    void ApplyBibleTreeSettings(const TTntMemIniFile& ini);
    void SaveBibleTreeSettings(TTntMemIniFile& ini) const;
    // ---- Bible tree: option commands (in its panel's window menu) and following the
    //      active pane's Bible ----
    QAction* cmdBibleTreeShowIcons = nullptr;
    QAction* cmdBibleTreeNamesDefault = nullptr;
    QAction* cmdBibleTreeNamesShort = nullptr;
    QAction* cmdBibleTreeNumberingActive = nullptr;
    QLineEdit* edtBibleTreeNumberingFormat = nullptr;
    // The active pane shows another Bible (null: parallel or list view): the tree takes it
    // for hover texts and drags and shows its testaments (both without one).
    void BibleTreeFollowBible(TVolume* volume);
    // The tree's caption and numerals in the current language (Greek readers get Greek
    // chapter numerals).
    void ApplyBibleTreeLanguage();
    void CreateBibleTreeCommands(TTbxDockablePanelEx* panel);
    // The commands show the tree's options as they are.
    void SyncBibleTreeCommands();
    QAction* actOrganizeXRefs = nullptr;
    QAction* actImportNotes = nullptr;
    QAction* actInstallModules = nullptr;
    QAction* actNewReadingPlan = nullptr;
    QAction* actDailyReading = nullptr;
    QAction* actInternetHelp = nullptr;   // the web site's online help
    QAction* actInternetBibles = nullptr; // the web site's module downloads
    QAction* actWebUpdate = nullptr;
    QAction* cmdNewCmt = nullptr;
    QAction* cmdViewTlbVerseRef = nullptr;  // View > Toolbars: one item per toolbar
    QAction* cmdViewTlbOptions = nullptr;
    QAction* cmdViewTlbBFmt = nullptr;
    QAction* cmdViewTlbBkms = nullptr;
    QAction* cmdBibleViewOptions = nullptr;
    QAction* mnuCustomWelcome = nullptr;
    QAction* cmdWelcomeScreen = nullptr;
    QAction* cmdHomePage = nullptr;
    QAction* cmdForum = nullptr;
    QAction* cmdCheckForUpdatesOnModules = nullptr;
    QAction* cmdDonate = nullptr;
    QMenu* cmdNewView = nullptr;          // "New view" on the View options toolbar
    QMenu* mnuTray = nullptr;             // the tray icon's menu
    QAction* cmdTrayRestore = nullptr;
    QAction* cmdTrayClipboard = nullptr;  // "Enable clipboard monitor"

    // A menu item with that caption, object name, enabled and check state that keeps
    // `data` (a Bible, a pane) for its click handler; the caller inserts it into a menu.
    static QAction* NewMenuItem(QObject* owner, const QString& caption, const QString& name, void* data,
                                std::function<void(QAction* item)> onClick, bool enabled, bool checked);
    template <class T>
    static T* MenuItemData(const QAction* item)
    {
        return static_cast<T*>(item->data().value<void*>());
    }
    // The verse position the Bible panes reported last.
    TVsRef GetCurrentRef() const { return m_currentRef; }

    // Fills Window > Close with one item per pane, family by family.
    void FillWindowCloseMenu();
    // Help > Bible info: one item per visible Bible, by title, made once. The submenu
    // shows only while a viewer for a Bible's information is installed.
    void SetBibleInfoViewer(std::function<void(TVolume* bible)> viewer);
    void FillBibleInfoMenu();
    // After the editor or clipboard settings changed: the clipboard hot key follows
    // clipview/hotkey and clipview/disable, the panes hear of it.
    void ApplyEditorAndClipboardSettings();
    // Told whether the clipboard viewer's global hot key is wanted, after it was
    // registered or dropped.
    std::function<void(bool wanted)> OnClipboardHotKeyWanted;

    // Addresses of the product's web site and of its forum (build-time settings); only
    // http and https addresses count, and commands without an address stay hidden. The
    // update check takes the site too, and shows only where it may talk to it.
    void SetWebAddresses(const QString& site, const QString& forum);
    // The site as set (empty when it is no web address).
    const QString& WebSite() const { return m_webSite; }
    // A page of the web site: the site's address, the path, and the current language
    // and program version as the query ("?lang=..&ver=..").
    static QUrl WebPageUrl(const QString& site, const QString& path, const QString& language,
                           const QString& version);
    // WM_STATUS_TEXT: a status text in stBarMain (wParam 1), its usual caption back
    // (0), nothing (2); on the start-up window while that shows.
    void StatusTextMessage(QEvent* e);
    // The text a click on the current-verse cell copies: the whole caption, with Ctrl
    // only the reference before the Bible's abbreviation.
    static QString VerseCellCopyText(const QString& caption, bool ctrl);

private:
    void CreateMenuCommands();
    void BuildFileMenu();
    void BuildViewMenu();
    void BuildToolsWindowHelpMenus();
    void BuildViewOptionsToolbar();
    void BuildTrayMenu();
    void WireStatusCells();
    void UpdateToolbarItems();
    void UpdateMenuVisibility();
    void OpenWebPage(const QUrl& url);
    void UpdateSearchCheck();
    void CopyCurrentVerseCell(bool ctrl);
    TVsRef m_currentRef;
    QString m_webSite;
    QString m_forum;
    QString m_usualStatus;
    bool m_statusShowing = false;
    std::function<void(TVolume*)> m_bibleInfoViewer;

public:

    // ---- Layouts ----
    void CreateLayoutCommands();
    // The whole arrangement of panes as a layout text: the window's place, the active
    // pane of every family, every panel and pane with its settings, the shared search
    // history and the places of toolbars and panels.
    QString CaptureLayout();
    // Rebuilds every pane from a layout text. False when a pane's unsaved work kept the
    // panes (nothing changed then). A text that is too large, or names neither the
    // window nor any pane, raises EZvError before anything changes. The window keeps
    // its place and size, and always ends with a Bible pane. A layout from outside (the
    // predefined layouts may come from any module folder) names no local file: such
    // settings are dropped from it.
    bool ApplyLayout(const QString& text, bool fromOutside = false);
    // A predefined layout: an arrangement, not a place in the Bible. The active Bible
    // pane of the new arrangement shows the passage and Bible the reader had.
    bool ApplyPredefinedLayout(const QString& text);
    // Preview: the predefined layout's text is applied without being marked or
    // remembered. Otherwise the predefined layout's menu item is clicked.
    void ApplyLayoutById(int id, bool preview);
    // The user layouts in the Layout menu, sorted by name; the predefined submenu.
    void FillUserLayouts();
    void FillPredefinedLayouts();
    // Items of the Layout menu (cmdLayout); layout items carry their id as data.
    QAction* lblLtUser = nullptr;
    QAction* sepLtUser = nullptr;
    QMenu* cmdPredefinedLayouts = nullptr;
    QAction* sepLtDefault = nullptr;
    QAction* lblLtActions = nullptr;
    QMenu* cmdRenameLayout = nullptr;
    QMenu* cmdDeleteLayout = nullptr;
    QAction* sepLtActions = nullptr;
    QMenu* cmdSaveCurrentLayout = nullptr;
    QAction* actLtSaveAs = nullptr;
    QAction* txtLtSave = nullptr;  // the edit item "or as:"
    QAction* lblLtReplace = nullptr;
    // Ctrl+Shift+S: the current arrangement into the last used user layout.
    QAction* actLtSaveToLast = nullptr;

private:
    QList<QAction*> UserLayoutItems() const;
    void ApplyLayoutItem(QAction* item);
    void MarkLastUsedLayout();
    bool QueryClosePanes();
    void CloseAllPanes();
    void RebuildPanes(TTntMemIniFile& layout);
    void PrepareSaveLayoutMenu();
    void PrepareRenameLayoutMenu();
    void PrepareDeleteLayoutMenu();
    void UpdateLayoutMenu();
    // The accept handler of every way to save: false keeps the name's edit open.
    bool SaveLayoutAs(QAction* replaceItem, const QString& name);
    void SaveIntoLastUsedLayout();
    void DeleteLayoutItem(QAction* userItem);

public:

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

    // ---- Study tools: copying verses, verse lists, the clipboard verse viewer ----
    // The settings section of the active Bible pane ("tlbx.bibleview.template" without one).
    QString GetActiveBibleSection() const;
    // Adds packed verses (verse index, further verses in the high 16 bits) to the active
    // Bible pane's verse list, making a pane when there is none, and brings the window up.
    void AddVersesToList(const std::vector<uint32_t>& verses, const TVolumes& volumes);
    // Shows a verse (in the Bible given, else the pane's own) in the active Bible pane,
    // making one when there is none, and brings the window up; false for no verse.
    bool ShowVerseFromTools(int verseIndex, TVolume* volume);
    // "Copy verses...": the copy dialog for the active Bible pane's selection or verse.
    void CopyVersesCommand();
    // One pane's verse list changed the saved lists: the other panes' lists follow.
    void VerseListChanged(TfmBibleView* sender, TVerseListAction action, int vlid, const QString& title);
    // Every Bible pane's verse list asks about unsaved changes; false on Cancel.
    bool QueryVerseListsSave();
    // The clipboard verse viewer starts after the first paint and ends, with the copy the
    // clipboard still holds rendered, before the Bibles are freed.
    void StartStudyTools();
    void EndStudyTools();
    // The Bible tree's panel (hidden until asked for), its F8 command and its settings.
    void CreateBibleTree();
    void BibleTreeShowBCV(TBCV bcv);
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
    // ---- Commands of the study panes' editors (TMainReaderFormEditor.cpp) ----
    void CreateEditorCommands();
    // Stops the editor commands from following the focus: the window's own parts go first.
    void ReleaseEditorCommands();
    QAction* actInsertHyperlink = nullptr;  // "Hypertext link...": on while a study editor is writable
    void UpdateEditorCommands();
    void actInsertHyperlinkExecute();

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
    // Lets the panel fill the middle area alone (the side areas and the other middle
    // panels hide), or, when a panel is maximised already, puts that one back.
    void MaximizePanel(TTbxDockablePanelEx* panel);
    TTbxDockablePanelEx* MaximizedPanel() const;
    // The maximise command: with a panel as sender (its caption was double-clicked),
    // that panel, else the active one.
    void actMaximizeViewExecute(QObject* sender);
    // At close: the maximised pane goes back to its place and its panel's name into
    // general/maximized.dp, so that the next first show maximises it again.
    void StoreMaximizedPane(TTntMemIniFile* ini);
    // "Use skinned window border" (general/skin.caption) and the window's own title bar.
    class TSpTbxTitleBarEx* spTB = nullptr;
    class TOwnWindowFrame* OwnFrame = nullptr;
    class QTimer* SkinPreviewTimer = nullptr;  // 600 ms pause over a skin item previews it
    static constexpr int SkinPreviewDelay = 600;
    static constexpr int NoSkinTag = 0x7FFFFFFF;  // the tag of "[No skin]"

private:
    struct TMaximizedState {
        QPointer<TTbxDockablePanelEx> Panel;
        QPointer<TMultiDock> FromDock;
        bool Active = false;
        QList<QPointer<TDockablePanel>> HiddenMainPanels;
        QList<QPointer<TMultiDock>> HiddenDocks;
        int SavedDockedWidth = 0;
        int SavedDockedHeight = 0;
        int SavedRow = 0;
        int SavedPos = 0;
    };
    void ApplySavedSkin();
    void UpdateOwnTitleBar();
    void cmdSkinPopup();
    void cmdSkinClosePopup();
    void SkinItemClick(QAction* item);
    void SkinItemHover(QAction* item);
    void PreviewSkin();
    void ChooseSkinByTag(int tag);
    QAction* AddSkinItem(int index, const QString& caption, const QString& name);
    // A closing panel leaves the maximise state: restored first when it is the maximised
    // one, never kept among the hidden ones.
    void ForgetMaximizedPanel(TDockablePanel* panel);
    void SyncMaximizeAction();
    TMaximizedState m_maximized;
    QPointer<TTbxDockablePanelEx> m_maximizeTag;  // the panel the command maximised
    QPointer<QAction> m_skinBorderItem;
    bool SkinChosen = false;
    QString SkinAtMenuOpen;
    QStringList SkinFiles;  // "name=path" of the skins added from skin files

public:

    // ---- Language refresh ----
    // The Language submenu: filled when it opens while it has no items.
    void mnuLangsPopup();
    // After every translation of the window (at construction and after each language
    // switch): the texts the form translator cannot reach: verse box, pane captions and
    // hints, panels, toolbar chevrons, the reference conventions and the message boxes'
    // button captions.
    void polTrAfterTranslate();
    // Message-box captions in the current language; empty when the language has none.
    static QString GetButtonCaption(TMsgDlgBtn button);
    static QString GetDialogCaption(TMsgDlgType kind);
    // Rebuilds the layout menus in the new language; installed by the layout commands.
    std::function<void()> OnRebuildLayoutMenus;

    // ---- Start-up notices ----
    // After the first show, once it has painted, a chain of notices runs one step after
    // the other: the welcome screens, modules that failed to load, newly found modules,
    // the donation decision and the daily readings. Steps whose feature is not built are
    // hooks that stay empty (and their menu items hidden) until it is.
    std::function<void()> OnFirstRunWelcome;  // the welcome screen of a first run
    std::function<void()> OnDonationCheck;    // decides on the donation notice
    std::function<void()> OnDailyReadings;    // opens the daily readings when due
    // Offers one new module a place in the study panes; false stops the offers. Empty
    // while there are no study panes: then no module is offered.
    std::function<bool(const TModulePtr& module, bool moreFollow)> OnPlaceNewModule;
    // Resets the remembered answer of the placing command before a round of offers.
    std::function<void()> OnResetPlaceAnswers;
    QAction* sepCustomWelcome = nullptr;
    void ShowCustomWelcome(bool forced);
    // The new-modules report: the names (at most six, then the "more" line) and, with
    // the question, what Yes and No do.
    static QString NewModulesReport(const QStringList& names, bool withQuestion);
    // The module picture the picture viewer shows (module id, topic id above 0, picture
    // number); false when it shows none or is closed. Installed by the picture viewer.
    std::function<bool(QString& moduleId, int& topicId, int& picture)> OnGetShownPicture;
private:
    // At close: the picture the viewer shows, for the next first show to reopen.
    void SaveShownPicture(TTntMemIniFile* ini);
    void CreateNoticeCommands();
    bool StartupNoticeEvent(QEvent* e);
    void ShowNewModules();
    // Bibles that share a title (a second copy installed) are told of once: their tabs
    // name their files, and one may be renamed.
    void TellBiblesOfOneTitle();
public:
    // ---- Study panes (TMainReaderFormStudy*.cpp) ----
    QList<TfmBookView*> GetStudyPanes() const;
    // Other study panes show a topic the sender just saved again, when they hold no edits.
    void RefreshStudyPanesAfterSave(TfmBookView* sender);
    // The "Cmt:" and "Dct:" cells name what one study pane follows; a cell is cleared once
    // that pane goes (nowShown null) or shows another module than the one it named.
    void StudyCellsFollow(const TfmBookView* pane, const TModule* nowShown);
    // Saves the text of every study pane; false when the user chose to keep one open.
    bool CommitStudyPanes();
    TfmBookView* GetActiveStudyPane() const;
    // "New Book view": a study pane with the settings and place of the one closed last
    // (else the active one's).
    TfmBookView* NewBookPane();
    // Verses a study pane or another caller asks for: the verse-target Bible panes show
    // them when asked to and there are any, else the active Bible pane (made when there is
    // none). A reading-plan session goes along with them.
    // A last verse after the first one marks the range (one verse in refs).
    void ShowVerses(const TVsRefArray& refs, bool toVerseTargets, const TReadingPlanSession& session,
                    TVolume* bible, int lastVerse = 0);
    // A module topic asked for by a pane: the study pane that fits shows it, the user is
    // asked before a pane changes its module or a new pane is made. A null module clears
    // the active study pane's search marks.
    void RouteBookTopic(QObject* sender, const TModulePtr& module, const TTopicSearchWords* search,
                        const QByteArray& anchor, int32_t topicId);
    // A verse link clicked in a Bible pane: the verse-target panes show it; with Ctrl and
    // no verse target the next Bible pane shows it (a second pane is made when there is
    // one). `handled` stays false when the sending pane is to show the link itself.
    void RouteVerseLink(TfmBibleView* sender, TBCV bcv, TVolume* volume, bool& handled);
    // A word looked up in a dictionary from a study pane: the pane that has the dictionary
    // shows its topic, asking before a pane takes the dictionary in or a new pane is made.
    void OpenTopicInBookPane(TfmBookView* sender, const TModulePtr& dictionary, bool ctrlDown, const QString& word,
                             int32_t topicId);
    // A reading-plan session changed its done flag: remembered as the plan's last done
    // day, and every other pane showing the session follows.
    void ReadingPlanProgress(const TReadingPlanSession& session, QObject* sender);
    // Asks the yes/no question with the dock guide over the pane's panel; true on Yes.
    bool AskOverPane(QWidget* pane, const QString& text);

private:
    TPaneRecipe StudyRecipe();
    TfmBookView* CreateStudyPane(TTbxDockablePanelEx* panel, int n);
    void NotifyStudyPane(TfmBookView* pane, const TPaneNotice& notice);
    void StudyPaneCaption(TfmBookView* pane, TModule* module, int32_t topicId);
    void CloneStudyPane(TfmBookView* source);
    // The Bible pane's verse and clicked words reach the study panes that follow them.
    void FollowBibleVerse(TfmBibleView* sender, int verseIndex);
    void BiblePaneWordClick(TfmBibleView* sender, const QString& word);
    void WireBiblePaneToStudy(TfmBibleView* pane);
    void StudyPanesFollowActiveBible();
    TModulePtr SharedModule(const TModule* module) const;

public:
    // ---- Preferences (TMainReaderFormPrefs.cpp) ----
    void CreatePrefsCommands();
    // "Preferences...": the dialog, modally, on the page given (else the one used last);
    // a window never shown in this run is restored for it and minimised again after.
    // True when the dialog closed with OK.
    bool PreferencesCommand(QWidget* page = nullptr);
    // The clipboard viewer's button: the dialog on the viewer's page.
    bool ClipboardPreferencesCommand();
    // A Bible pane's "Show/hide, reorder Bible texts...": the Bible texts page with the
    // current Bible chosen.
    void ReorderBibles();
    // WM_SPELLING_READY: the study panes start live spelling again.
    bool PrefsEvent(QEvent* e);

    // ---- Reading plans and daily readings (TMainReaderFormReadingPlans.cpp) ----
    // "New Bible Reading Plan...": the wizard, then the new plan placed and shown.
    void actNewReadingPlanExecute();
    // Shows the Daily Readings window (made on first use, kept for the run).
    void ShowDailyReading();
    TfrmDailyReading* DailyReading(bool create);
    // The readings follow a new plan or a session marked, while the window shows.
    void RenderDailyReadingIfShown();
    void CreateReadingPlanCommands();
    bool ReadingPlanEvent(QEvent* e);
    QPointer<TfrmDailyReading> m_dailyReading;
    // The verse box's text as typed, before a pick replaced it.
    QString m_verseBoxTyped;
    // The last verse of a range typed in the verse box whose first verse is firstVerse,
    // else firstVerse.
    static int TypedRangeEnd(const QString& typed, int firstVerse);
    // The pane and module a status cell names.
    struct TStudyCell {
        QPointer<TfmBookView> Pane;
        const TModule* Module = nullptr;
    };
    TStudyCell m_cmtCell, m_dctCell;

    // ---- Bible view options (TMainReaderFormOptions.cpp) ----
    // WM_OPTIONS_CHANGED: every pane hears of it, the active Bible pane last, which then
    // renders its text again and applies its colours.
    void BroadcastOptionsChanged();
private:
    void InstallViewOptions();
    bool OptionsEvent(QEvent* e);

public:

    // ---- Formatting toolbars: Bible text and the study editors (TMainReaderFormFormatting.cpp) ----
    class TBibleFmtToolbar* BibleFmt() const { return m_bibleFmt; }
    class TEditFmtToolbar* EditFmt() const { return m_editFmt; }
    // A Bible pane reported a view change or became active: the Bible-text toolbar follows it.
    void BibleFmtViewChanged(TfmBibleView* sender);
    // View > Toolbars > "Formatting": the toolbar of the editor that has the focus (the
    // study editors' or the Bible text's), both hidden when unchecked.
    void cmdViewTlbBFmtClick(bool checked);
    // WM_UPDATE_EDIT_TOOLBAR: the editor toolbar follows the active study pane (wParam: keep
    // the targets of Select All and Copy).
    void BindEditToolbar(bool keep);
    // The caret's text style of the pane's editor in the editor toolbar's boxes.
    void ShowEditorTextStyle(TfmBookView* pane);
    // A pane's panel became active: the editor toolbar rebinds, and the two formatting
    // toolbars share one place, the one the pane needs showing.
    void FormattingPanelActivated(QWidget* pane);

private:
    void CreateFormattingToolbars();
    bool FormattingEvent(QEvent* e);
    TBibleFmtToolbar* m_bibleFmt = nullptr;
    TEditFmtToolbar* m_editFmt = nullptr;

public:
    // ---- Cross-reference sets, new user modules, import of older notes (TMainReaderFormXrefs.cpp,
    //      TMainReaderFormNewModules.cpp) ----
    void CreateXrefAndModuleCommands();
    // "Organize cross-references...": the organiser for the active Bible pane; the Bible
    // panes render again when sets changed or one was added to the pane's overlay list.
    void actOrganizeXRefsExecute();
    // Every Bible pane's verse list reads its list names again (after an import).
    void VerseListsChangedFromOutside();
    // Makes a module that came into existence visible: registered with the module manager,
    // given a tab in a study pane that can show it (the pane highlighted while the user is
    // told), or, when no pane can, offered a new pane of its own. False: the user wants no
    // more modules placed.
    bool PlaceNewModule(const TModulePtr& module, bool askToContinue);
    bool PlaceNewModuleIn(const TModulePtr& module, TfmBookView*& pane, bool askToContinue);
    // "Yes to All" was answered during the current round of placements.
    static bool YesToAllNewModules;
    // The question to go on with further modules: IDYES, IDNO or IdYesToAll. Replaceable
    // (tests answer it); the program asks with a message box that has "Yes to All".
    static constexpr int IdYesToAll = 10;
    std::function<int(const QString& text)> AskContinuePlacing;
    void cmdNewCmtClick();
    void actImportNotesExecute();

private:
    bool XrefAndModuleEvent(QEvent* e);

public:
    // ---- About box, Bible information, donation notice (TMainReaderFormAbout.cpp,
    //      TMainReaderFormDonate.cpp) ----
    void CreateAboutCommands();
    // "About...": the About box, modally.
    void actAboutExecute();
    // The information window for the Bible: its about text, version, id and file path.
    void ShowBibleInfo(QObject* sender, TVolume* bible);
    // "Donate...": the donation notice, modally (also WM_SHOW_DONATION).
    void cmdDonateClick();

    // ---- Module installation (TMainReaderFormInstall.cpp) ----
    // "Install modules...": the installation dialog, made once, shown modally.
    void actInstallModulesExecute();

    // ---- Welcome screens (TMainReaderFormWelcome.cpp) ----
    void CreateWelcomeCommands();
    // The layout chooser in first-run mode, once, after the first show of a new
    // installation that has predefined layouts.
    void FirstRunWelcome();
    // Help > "Welcome Screen/Quick startup guide...": the chooser without the first-run texts.
    void ShowWelcomeScreen();
    // Closes the welcome page's pane without keeping its settings or a template from it.
    void CloseWelcomePane(TfmBookView* pane);
    // The welcome page's own study pane while the page shows, else null.
    TfmBookView* WelcomePane = nullptr;
    // The welcome page, made on its first showing and kept for the run.
    class TfrmCustomWelcome* CustomWelcomeWindow() const { return m_customWelcome; }
private:
    class TfrmCustomWelcome* m_customWelcome = nullptr;

public:
    // ---- Update check and the modules update page (TMainReaderFormUpdate.cpp) ----
    // "Check for newer version...": after the user agrees, the check runs at once; its
    // command stays disabled until the outcome is reported.
    void actWebUpdateExecute();
    // "Check for updates on modules and language files...": writes autopost.html, a page
    // that posts every Bible, module and language with its version to the web site, and
    // hands it to the browser.
    void cmdCheckForUpdatesOnModulesClick();
    // The page's hidden inputs ("bible<i>", "book<i>", "lang<i>") and the whole page with
    // its form posting to the site's "/app/updatemodules/index.php"; values HTML-escaped.
    QStringList ModulesUpdateInputs() const;
    static QString ModulesUpdatePage(const QString& site, const QStringList& inputs);
    // The close query: the running check is asked to end (a late answer is ignored) and
    // the busy cursor of an interactive check goes.
    void StopUpdateCheckAtClose();

private:
    bool UpdateCheckEvent(QEvent* e);
    // WM_UPDATE_CONSENT: 1 to go ahead, 0 when the user refused.
    int UpdateConsent();
    // WM_UPDATE_CHECK_DONE: reports the outcome and deletes the answer file.
    void UpdateCheckDone(bool gotAnswer, bool interactive);
    bool m_updateCursor = false;

public:

protected:
    bool event(QEvent* e) override;
    // Shortcuts of the new-pane commands: their key says whether the pane floats.
    bool eventFilter(QObject* watched, QEvent* e) override;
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
    // The Shift of the key that asked for the pane being made, when a key asked for it.
    std::optional<bool> m_paneKeyShift;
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
    void InstallCopyVersesCommand();
    void WireSearchPaneTools(TfmBibleSearch* pane);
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
    // Book search panes
    TPaneRecipe BookSearchRecipe();
    TfmBookSearch* CreateBookSearchPane(TTbxDockablePanelEx* panel, int n);
    void CloneBookSearchPane(TfmBookSearch* source);
    void LoadPositions(TTntMemIniFile* ini);
    void CreateSystemActions();
    void CreateMainMenus();
    void ShowHelp();
    // Opens the handbook at the part about the pane or dialog the widget is in.
    void ShowHelpFor(const QWidget* focus);
    void HandOverActivation();

    TVolumeManager* m_volumes;
    TDockAreas* m_docks = nullptr;
    TPaneRegistry m_panes;
    bool m_shown = false;
    bool m_closing = false;
    bool m_minimizing = false;
    QSystemTrayIcon* m_tray = nullptr;

    // Printing (TMainReaderFormPrint.cpp): the study panes' print hook and File > Print.
    void InstallPrinting();
    void FillPrintMenu();

public:
    // The print preview of a Bible pane's text or of a verse list's text.
    void PrintBibleText(TfmBibleView* pane);
    void PrintVerseList(TfmVerseList* list);
};
