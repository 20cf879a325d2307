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

class QLabel;
class QMenu;
class QSystemTrayIcon;
class QToolBar;
class TDockAreas;
class TDockablePanel;
class TMultiDock;
class TfmBibleSearch;
struct TPaneFamily;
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

    // ---- Bible panes ----
    QList<TfmBibleView*> BiblePanes;
    TfmBibleView* ActiveBiblePane = nullptr;
    int BiblePaneCounter = 0;
    TTbxDockablePanelEx* ActivePanel = nullptr;
    TViewType CurrentViewType = vtSingle;
    QAction* actNewBibleView = nullptr;
    // Raised while a linked pane is moved by another pane's view change.
    static int SyncDepth;
    // Set while several verse-target panes are moved together.
    static bool CaptionFreeze;

    // A new Bible pane: with a panel name its number comes from the name, else a new
    // number is drawn; with useTemplate it starts from the closed pane's or the active
    // pane's settings.
    TfmBibleView* NewBiblePane(const QString& panelName, bool useTemplate);
    TfmBibleView* GetActiveBiblePane() const { return ActiveBiblePane; }
    TfmBibleView* EnsureActiveBiblePane();
    TTbxDockablePanelEx* PanelOf(const TfmBibleView* pane) const;
    // The panels of the panes, family by family.
    QList<TTbxDockablePanelEx*> FamilyPanels() const;
    // Sets Active on the pane of that name (and its panel), else on the first pane.
    void ActivatePaneByName(const QString& name);
    void CloseBiblePane(TfmBibleView* pane);
    void SetDefaultBible(TfmBibleView* sender, TVolume* volume);
    void ApplyDefaultBible();
    void RenameBible(TfmBibleView* sender, TVolume* volume);
    void RefreshBibleLists();
    void BroadcastBibleChanged(TVolume* volume);

    // ---- Bible search panes ----
    QList<TfmBibleSearch*> BibleSearchPanes;
    TfmBibleSearch* ActiveBibleSearchPane = nullptr;
    int BibleSearchPaneCounter = 0;
    QAction* actNewSearchView = nullptr;
    QAction* actSearch = nullptr;
    // A new Bible search pane: with a panel name its number comes from the name; with
    // useTemplate it starts from the settings and place of the search pane closed last.
    TfmBibleSearch* NewBibleSearchPane(const QString& panelName, bool useTemplate);
    // Shows a search hit: one Bible in the active Bible pane (in that Bible when
    // changeVolume), several side by side; the hit words are marked.
    void ShowSearchHit(const TVsRefArray& vref, const TVolumes& vol, bool changeVolume, const QString& setName);
    // A Bible pane's search: the active search pane searches the text, in the given
    // Bible only when a new search pane had to be made for it.
    void BiblePaneSearch(const QString& text, TVolume* volume);
    // "Search the Bible": the active search pane's input, else (or with Ctrl) a new pane.
    void SearchCommand();
    void ActivateSearchPaneByName(const QString& name);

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
    // Bible panes
    void RestoreBiblePanes(TTntMemIniFile* ini);
    void HookBiblePane(TfmBibleView* pane, TTbxDockablePanelEx* panel);
    void PlaceNewPanel(TDockablePanel* panel);
    void FloatIfShiftHeld(TDockablePanel* panel);
    void ApplyBibleTemplate(TfmBibleView* pane, TDockablePanel* panel);
    void BiblePanelActivated(TTbxDockablePanelEx* panel);
    void LinkBiblePane(TfmBibleView* pane);
    void UpdateSyncActions(bool afterClose);
    bool BiblePanelCloseQuery(TDockablePanel* panel);
    void BiblePanelClose(TDockablePanel* panel);
    void BiblePaneActivated(TfmBibleView* pane);
    void BibleViewChanged(TfmBibleView* sender, const TVsRef& ref, TVolume* volume, TViewType viewType);
    void BiblePaneContentChanged(TfmBibleView* sender);
    void CloneBiblePane(TfmBibleView* sender, bool jump, TVolume* volume, TViewType viewType);
    void WireVerseReferenceBox();
    void SaveBiblePanes(TTntMemIniFile* ini);
    void SavePositions(TTntMemIniFile* ini);
    void ApplyPositionTemplate(TDockablePanel* panel, const TPaneFamily& family);
    void SaveFamilyTemplates(TDockablePanel* panel, const TPaneFamily& family);
    // Bible search panes
    void HookBibleSearchPane(TfmBibleSearch* pane, TTbxDockablePanelEx* panel);
    void PlaceSearchPanel(TDockablePanel* panel);
    void BibleSearchPanelClose(TDockablePanel* panel);
    void CloneBibleSearchPane(TfmBibleSearch* source);
    void RestoreBibleSearchPanes(TTntMemIniFile* ini);
    void SaveBibleSearchPanes(TTntMemIniFile* ini);
    void LoadPositions(TTntMemIniFile* ini);
    void CreateSystemActions();
    void ShowHelp();
    void HandOverActivation();

    TVolumeManager* m_volumes;
    TDockAreas* m_docks = nullptr;
    bool m_shown = false;
    bool m_closing = false;
    bool m_minimizing = false;
    QSystemTrayIcon* m_tray = nullptr;
};
