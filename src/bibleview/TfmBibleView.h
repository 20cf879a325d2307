#pragma once
// The Bible pane: one chapter of one Bible, the same chapter of several Bibles side by
// side ("Compare"), or (later) a verse list. Above the text a tab bar offers one tab per
// Bible plus the Compare and List tabs; on the left a navigation toolbar; over the text a
// translucent strip names the parallel columns. The main window creates any number of
// panes, hands each its Bibles (BuildTabs), wires the events and calls LoadState with the
// pane's settings section; from then on it drives the pane through the operations below
// and hears from it only through the events.
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
#include "IBibleViewOptionsDialog.h"
#include "TModule.h"
#include "TReadingPlan.h"
#include "TVolume.h"
#include "TVerseSelectEdit.h"
#include "TfmVerseList.h"
#include "zvColor.h"
#include "zvConst.h"

class QAction;
class TBibleHL;
class QActionGroup;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QHBoxLayout;
class QToolBar;
class QToolButton;
class QTimer;
class RvReader;
class RvPart;
class IBiblePrintPreview;
class TFlashHeader;
class TParsingHelper;
class TTntMemIniFile;
class TVerseSelectEdit;
class TVolumeTabBar;
class TfmBibleView;
class TfrmSelectBibles;
class TVolumeManager;
class TBibleHistoryList;
struct TBibleHistoryData;

// 1 one Bible, 2 parallel Bibles ("Compare"), 3 verse list; 0 before the first display.
using TViewType = uint8_t;
constexpr TViewType vtNone = 0, vtSingle = 1, vtParallel = 2, vtList = 3;

using TfmBibleViews = std::vector<TfmBibleView*>;

// What a tab of the tab bar stands for (kept in the tab action's data).
struct TTlbxTabData {
    TVolume* Volume = nullptr;  // nil for the Compare and List tabs
    uint8_t Kind = 1;           // the view type the tab shows
    QString Hint;               // without the default mark
    bool Sticky = false;        // Compare and List: kept visible in a single-row bar
    int IconIndex = -1;         // index into the pane's tab icons, -1 none
    int ColorIndex = -1;
};

class TfmBibleView : public QWidget {
    Q_OBJECT
public:
    explicit TfmBibleView(QWidget* owner = nullptr);
    ~TfmBibleView() override;

    // ---- events (unassigned at creation) ----
    std::function<void(TfmBibleView* sender, const QString& pattern, TVolume* volume)> OnSearch;
    std::function<void(int verseIndex)> OnEditFootNotes;
    std::function<void(TfmBibleView* sender, TBCV bcv, TVolume* volume, bool& handled)> OnVerseLink;
    std::function<void(TfmBibleView* sender)> OnCopyVerse;
    std::function<void(const QByteArray& text)> OnMoveContentToNotes;
    std::function<void(TfmBibleView* sender, TVolume* volume)> OnVolumeRenamed;
    std::function<void(TfmBibleView* sender, TVolume* volume)> OnSetDefaultVolume;
    std::function<void(TfmBibleView* sender, TVolume* volume)> OnVolumeInfo;
    std::function<void(TfmBibleView* sender)> OnReorderVolumes;
    std::function<void(TfmBibleView* sender, const TVsRef& vsRef, TVolume* volume, TViewType viewType)>
        OnViewChanged;
    std::function<void(TfmBibleView* sender)> OnActivate;
    std::function<void(TfmBibleView* sender, const QString& word)> OnWordClick;
    std::function<void(TfmBibleView* sender)> OnSelectionChanged;
    std::function<void(TfmBibleView* sender)> OnChapterContentChanged;
    std::function<void(TfmBibleView* sender, TModule* module, int id, const QString& anchor)> OnBookTopic;
    std::function<void(TfmBibleView* sender, bool jump, TVolume* volume, TViewType viewType)> OnNewWindow;
    std::function<void(TfmBibleView* sender, TfmBibleViews& views)> OnGetAllBibleViews;
    std::function<void(TfmBibleView* sender)> OnCloseView;
    std::function<void(TfmBibleView* sender, QString& volumesDescription, TVolume*& firstVolume)> OnSearchInfo;
    // A saved verse list was added, changed, renamed or deleted in this pane's list.
    std::function<void(TfmBibleView* sender, TVerseListAction action, int vlid, const QString& title)> OnListChanged;


    // ---- properties ----
    bool RefreshLocked = false;
    bool HighlightVersesWithNotes = true;
    bool Active() const { return m_active; }
    void SetActive(bool value);
    TVolume* DefaultVolume() const { return m_defaultVolume; }
    void SetDefaultVolume(TVolume* volume);
    const TVsRefArray& VsRef() const { return m_vsRef; }
    int Book() const { return m_book; }
    void SetBook(int book);
    int Chapter() const;
    void SetChapter(int chapter);
    int Verse() const;
    void SetVerse(int verse);
    int GetVerseAbsolute() const;
    void SetVerseAbsolute(int verseIndex);
    int ChapterIndex() const { return m_chapterIndex; }
    TVolume* CurrentVolume() const { return m_currentVolume; }
    // The current volume, else the first shown parallel Bible, else the default.
    TVolume* ActiveVolume() const;
    const TVolumes& ParallelVolumes() const { return m_parallelVolumes; }
    const TVolumes& ShownParallelVolumes() const { return m_shownParallel; }
    const TVolumes& Volumes() const { return m_volumes; }
    TViewType ViewType() const { return m_viewType; }
    const QByteArray& IniSection() const { return m_iniSection; }
    TParsingHelper& ParsingHelper() { return *m_ph; }
    const QByteArray& UniqueViewId() const { return m_uniqueViewId; }
    // Panes this pane follows when synchronisation is on (filled by the main window).
    std::vector<TfmBibleView*> LinkedViews;
    TReadingPlanSession ReadingPlanSession;

    // ---- display ----
    void ShowVolume(TVsRefArray passage, TVolume* volume, bool fromHistory);
    void ShowParallel(TVsRefArray passage, const TVolumes& volumes, const QString& setName, bool fromHistory);
    void ShowVerseList(bool keepViewType);
    // The hosted verse list, null until it is first needed.
    TfmVerseList* VerseList() const { return m_verseList; }
    // Packed verses (verse index in the low 16 bits, further verses in the high 16 bits)
    // and single ranges into the verse list, which is shown unless the user chose to stay.
    void AddVersesToList(const std::vector<uint32_t>& packed, const TVolumes& volumes);
    void AddRangeToList(const TBCVR& range, TVolume* volume);
    // The verses the reader's selection touches; the zero range without a selection.
    TBCVR GetSelectedRange();
    // Ctrl+L: the selected verses, else the current verse, into the verse list; false
    // when the view has no current Bible or verse. keys: the modifiers of the key press
    // that asked (Alt splits a range), else those held now.
    bool AddSelectionToList(std::optional<Qt::KeyboardModifiers> keys = std::nullopt);
    void ShowPassage(const TVsRefArray& passage);
    // Shows the verses first..last (verse indexes) with the first as the current verse and
    // every verse of the range marked; a range that runs on into a later chapter is marked
    // to the end of the first one's chapter. The range stays marked while its first verse
    // is the current one (a refresh keeps it; moving to another verse ends it).
    // With a volume, the verses show in that Bible.
    void ShowRange(int firstVerseIndex, int lastVerseIndex, TVolume* volume = nullptr);
    // The last verse marked together with the current one: the current verse itself when
    // no range is shown.
    int MarkedLastVerse() const;
    // Whether the verse (by its number in the shown chapter) is marked as the one read.
    bool IsMarkedVerseNumber(int verse) const;
    void GoToVerse(int verseIndex);
    void GoToVerseInVolume(int verseIndex, TVolume* volume);
    void RefreshText();
    void RefreshForVolume(TVolume* volume);
    void RefreshIfSameChapter(TfmBibleView* other);
    // After a commentary entry changed: re-renders when the commentary is shown (as links,
    // else inline) and the entry's first verse lies in the shown chapter.
    void RefreshForCommentary(TModule* commentary, const TBCVR& range);
    void PruneVolumes();

    // ---- tab bar ----
    void BuildTabs(const TVolumes& volumes, TVolume* defaultVolume);
    void UpdateTabCaption(TVolume* volume);
    // A Bible tab's caption: the short title, with the file's name when another Bible of
    // the pane has the same title.
    QString TabCaption(const TVolume* volume) const;
    void RetranslateTabs();
    void SelectTab(TVolume* volume, uint8_t kind);
    QAction* FindTabByVolume(TVolume* volume) const;
    QAction* FindTabByKind(uint8_t kind) const;
    QAction* CheckedTab() const;
    std::vector<QAction*> Tabs() const;
    static TTlbxTabData* TabData(const QAction* tab);
    // The button that shows a tab in the tab row.
    QToolButton* TabButton(const QAction* tab) const;
    // The coloured icons a tab's colour index chooses from (one per palette colour).
    static const std::vector<QIcon>& TabColorIcons();
    // The eight caption colours of the tab palette.
    static TColor TabPaletteColor(int index);

    // ---- history ----
    void HistoryBack();
    void HistoryNext();
    bool CanGoBack() const;
    bool CanGoNext() const;
    int HistoryIndex() const;
    int HistoryCount() const;
    const TBibleHistoryData& HistoryEntry(int index) const;
    // Captions of the drop-down lists: back (newest first) and next.
    QStringList HistoryBackList() const;
    QStringList HistoryNextList() const;
    void ShowHistoryAt(int index);

    // ---- settings ----
    void LoadState(TTntMemIniFile& ini, const QByteArray& section);
    void SaveState(TTntMemIniFile& ini, const QByteArray& section = {});

    // ---- current verse, scrolling, colours ----
    void ApplyColors();
    void ScrollToCurrentVerse();
    void ScrollToVerse(int verse, bool scroll, int mode);
    // The top of the verse (its number in the shown chapter) in the reader's document, -2
    // when the text holds no such verse.
    int VerseTop(int verse);
    // Whether the whole verse lies in the visible part of the reader.
    bool VerseInView(int verse);
    int VerseNumberAtPoint(int x, int y);
    static int VerseNumberOfItem(const RvPart& part, int itemNo);
    static TBCV VerseOfItem(const RvPart& part, int itemNo);
    // The colour the current verse is marked with on this background.
    TColor ActiveVerseBrush() const;
    TColor ActiveVerseColor() const { return m_activeVerseColor; }
    bool IsGrabSuppressed() const;
    // Paragraph marks break verses also outside paragraph mode (dbv.paras on and
    // dbv.paras.para off): a verse paragraph may then hold more than one verse, so the
    // current verse is marked item by item. Read with the display options of a rendering.
    bool ParasOutsideParagraphMode() const { return m_parasOutsideParagraphMode; }
    int HoveredVerse = 0;

    // A click on a link of the pane's text (also routed here from the popup window);
    // itemText is the clicked item's text, clicked the reader that was clicked.
    void readerJump(const QByteArray& tag, const QString& itemText = {}, RvReader* clicked = nullptr);
    // The pane's keys that the main window forwards from anywhere in it: Alt+1 .. Alt+9
    // and Alt+0 choose the first to tenth Bible tab, Alt+P the Compare tab and Alt+L the
    // List tab. A key used here is set to 0.
    void readerKeyDown(int& key, Qt::KeyboardModifiers shift);
    // The Bible was read again from its file: every reference to the old volume (tabs,
    // shown and parallel Bibles, passage, history) takes the new one; with now null the
    // Bible is gone and is dropped everywhere. Nothing is rendered: rendering tells the
    // other panes, which may still hold the old volume, so the caller has the text
    // rendered afresh once every holder has the new one.
    void ReplaceVolume(TVolume* old, TVolume* now);

    // ---- zoom ----
    void ZoomIn();
    void ZoomOut();

    // ---- widgets (named as the form names them) ----
    RvReader* reader = nullptr;
    QToolBar* tlbxBibles = nullptr;
    TVolumeTabBar* tabsVolumes = nullptr;  // the tabs inside tlbxBibles
    QToolBar* tlbxBible = nullptr;
    TVerseSelectEdit* edtVol = nullptr;
    TFlashHeader* FlashHeader() const { return m_flashHeader; }
    QAction* actBibleHistoryBack = nullptr;
    QAction* actBibleHistoryNext = nullptr;
    QAction* actBiblePrevBook = nullptr;
    QAction* actBibleNextBook = nullptr;
    QAction* actBiblePrevChapter = nullptr;
    QAction* actBibleNextChapter = nullptr;
    QAction* actBiblePrevVerse = nullptr;
    QAction* actBibleNextVerse = nullptr;
    QAction* actZoomIn = nullptr;
    QAction* actZoomOut = nullptr;
    QAction* actVerseTarget = nullptr;
    QAction* actParHorizontal = nullptr;
    QAction* actParVertical = nullptr;
    QAction* actParallelSelect = nullptr;
    QAction* actGrabMode = nullptr;
    QAction* actSync = nullptr;

    // ---- parallel selection and Bible sets ----
    // Opens the choice of Compare Bibles for the arrangement in force beside the pointer.
    void actParallelSelectExecute();
    // The select-Bibles form while it exists (null before the first opening).
    TfrmSelectBibles* SelectBiblesForm() const { return m_selectBibles; }
    // Lists the saved Bible sets at the end of the Compare tab's drop-down.
    void FillSetsMenu(QMenu* menu);
    // Shows the saved set in the arrangement(s) it serves and remembers it as the last one.
    void ChooseBibleSet(const QString& name);
    // Where the popup goes for a pointer at `at`: kept inside the work area (2 pixels off
    // the right edge, 15 off the bottom).
    static QPoint FitPopup(QPoint at, const QSize& size, const QRect& workArea);

    // ---- tab context menu and tab icons ----
    enum class TTabIconList { None, Colors, Flags };
    // The tab's icon: coloured icon `index` (its caption takes palette colour index mod
    // 8), flag `index`, or none with index -1. Kept in the pane's section.
    void SetTabIcon(QAction* tab, TTabIconList list, int index);
    // A PNG, BMP or ICO file as the tab's icon, scaled to the tab-icon size; false (icon
    // unchanged) for another kind or an unreadable file.
    bool SetTabIconFromFile(QAction* tab, const QString& file);
    QImage TabIconImage(const QAction* tab) const;
    // Bar colour cell 0..7 of the palette, 8 for none.
    void SetBarColorCell(int cell);
    TColor BarColor() const { return m_barColor; }
    // Assign flags to (or remove the icons of) every Bible tab, after the user agrees.
    void IconActionForAllTabs(bool assignFlags);
    // The tab's menu, built anew (null for no tab); ShowTabMenu opens it below the point.
    QMenu* BuildTabMenu(QAction* tab);
    void ShowTabMenu(QAction* tab, const QPoint& globalPos);
    QMenu* TabMenu() const { return m_tabMenu; }
    // ---- lookups, link tips, word clicks and the reader's context menu ----
    // The link tip of a link item; without show it only prepares the content.
    void ShowLinkTip(RvPart* part, int itemNo, bool show);
    // The hover lookup of the word under the pointer (the lookup timer's work).
    void LookupTimer();
    bool LookupPending() const;
    // A click on a word: reports its lookup words through OnWordClick.
    void WordClick(const QPoint& client);
    // Builds the context menu for a point of the reader (client coordinates) and opens it;
    // the menu stays until the next one is built.
    void PopupReaderMenu(const QPoint& client);
    QMenu* ContextMenu() const { return m_contextMenu; }
    // The navigation toolbar's own menu (a secondary click on the bar), while it exists.
    QMenu* ToolbarMenu() const { return m_toolbarMenu; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class TBibleViewPainter;
    void CreateToolbars();
    // The toolbar buttons' tips in the current language.
    void ApplyToolTips();
    void CreateReader();
    // A column border of the reader's table was dragged (the part and item of the table).
    void ColumnsDragged(RvPart& part, int item);
    TfmVerseList* EnsureVerseList();
    void ShowListOrReader(TViewType viewType);
    // Ctrl+L and drops of verses on the reader; true when the event was used.
    bool ReaderListEvent(QEvent* e);
    QAction* AddNavAction(const QString& text, const char* name, void (TfmBibleView::*slot)());
    void TabTriggered(QAction* tab);
    QString VolumeTabHint(TVolume* volume, int index) const;
    void MarkDefaultTab(QAction* tab, bool on);
    void ApplyTabLook(QAction* tab);
    int TabPriority(const QAction* tab) const;
    void ApplyTabBarOptions();
    void LoadTabLook(QAction* tab, const TTntMemIniFile& ini, const QString& section);
    void LoadTabLooks(const TTntMemIniFile& ini, const QString& section);
    void SetViewType(TViewType viewType);
    void ApplyBarColor();
    // Makes the passage the shown one for the view type and volume; answers the old one.
    TVsRefArray TakePassage(const TVsRefArray& passage, TViewType viewType, TVolume* volume);
    void UpdateNavigationActions();
    void UpdateHistoryButtons();
    void UpdateWheelStep();
    TModules LoadLookupDictionaries(TVolume* volume) const;
    void ShowHistoryEntry(const TBibleHistoryData& entry);
    void ShowNoVerses();
    // The display options of the pane's section for a rendering in that volume, and the
    // settings the painters act on (painting reads no settings).
    void LoadViewOptions(TVolume* volume);
    void ClearReader();
    void FinishRender(const QString& widths);
    void RaiseViewChanged();
    // What activating the pane reports: in the list view, the list's current entry.
    void RaiseActivatedViewChanged();
    void ReaderHover(RvPart* part, int itemNo);
    void GoToTypedReference();
    void FillHistoryMenu(QMenu* menu, bool back);
    bool ParVertical() const;
    QByteArray LastSetKey() const;
    QString& ArrangementSet();
    void TabTriggeredWithModifiers(QAction* tab, Qt::KeyboardModifiers modifiers);
    QString& ArrangementWidths();
    TTntMemIniFile* Ini() const;

    void actBiblePrevVerseExecute();
    void actBibleNextVerseExecute();
    void actBiblePrevChapterExecute();
    void actBibleNextChapterExecute();
    void actBiblePrevBookExecute();
    void actBibleNextBookExecute();

    bool m_active = true;
    TVolumes m_volumes;
    TVolume* m_defaultVolume = nullptr;
    TVolume* m_currentVolume = nullptr;
    TVolume* m_previousVolume = nullptr;
    // The saved Bible that is missing in this run, and the Bible shown in its stead.
    QString m_missingVolumeName;
    TVolume* m_missingVolumeStandIn = nullptr;
    TViewType m_viewType = vtNone;
    TVsRefArray m_vsRef;
    // The range ShowRange marks (verse indexes), in force while m_rangeFirst is current.
    int m_rangeFirst = 0, m_rangeLast = 0;
    int m_chapterIndex = 0;
    int m_book = 0;
    TVolumes m_parallelVolumes;
    TVolumes m_shownParallel;
    QString m_setHor, m_orderHor, m_setVer, m_orderVer;
    std::unique_ptr<TBibleHistoryList> m_history;
    TModules m_lookupDictionaries;
    bool m_refreshing = false;
    bool m_parasOutsideParagraphMode = false;
    TColor m_barColor = clNone;
    int m_barLuma = 210;
    QString m_widthsSingle, m_widthsHor, m_widthsVer;
    TFlashHeader* m_flashHeader = nullptr;
    std::vector<QImage> m_tabIcons;
    int m_activeLight = -35, m_activeDark = 40;
    TColor m_activeVerseColor = 8882567;
    QString m_backgroundImage;
    QByteArray m_uniqueViewId;
    QByteArray m_iniSection;
    bool m_tabMoveItems = true, m_tabVerticalPopup = true, m_tabMultiline = false, m_tabIconsShown = true;
    std::unique_ptr<TParsingHelper> m_ph;
    QActionGroup* m_tabGroup = nullptr;
    QToolButton* m_backButton = nullptr;
    QToolButton* m_nextButton = nullptr;
    std::optional<Qt::KeyboardModifiers> m_tabClickModifiers;
    TfmVerseList* m_verseList = nullptr;
    QHBoxLayout* m_body = nullptr;
    bool m_toolbarShown = true;  // the navigation toolbar's choice while the list hides it

    // ---- navigation, zoom, settings, keyboard and mouse, view options ----
public:
    // Digits typed within this time (by the run's ISystemInput clock) make one number.
    static constexpr qint64 DigitWindowMs = 700;
    // A key of the reader as the pane reads it: the digit keys by their physical place.
    // True when the key was used (then the reader does not see it).
    bool ReaderKeyPress(QKeyEvent* e);
    // Zoom by a number of steps (positive: in) with one layout; the verse list follows.
    void ZoomBy(int steps);
    void ResetZoom();
    // The navigation toolbar as the user chose it; the verse list hides it for its time.
    bool ToolbarShown() const { return m_toolbarShown; }
    void SetToolbarShown(bool shown);
    // The drop-down lists of the book buttons: the books before the shown one, nearest
    // first, or the books after it.
    void FillBookMenu(QMenu* menu, bool previous);
    QMenu* mnuPrevBooks = nullptr;
    QMenu* mnuNextBooks = nullptr;
    // View options: checkable actions over Boolean keys of the pane's section, offered in
    // cmdViewOptions (the drop-down at the end of the toolbar) and by single letters on
    // the reader.
    const std::vector<QAction*>& ViewOptionActions() const { return m_viewOptions; }
    QMenu* cmdViewOptions = nullptr;
    QAction* actChapterHeadings = nullptr;
    QAction* actFootnotes = nullptr;
    QAction* actWOJ = nullptr;
    QAction* actOTQuotes = nullptr;
    QAction* actParagraphMode = nullptr;
    QAction* actXRefs = nullptr;
    QAction* actStrongs = nullptr;
    QAction* actMorph = nullptr;
    QAction* actHeaderFooter = nullptr;
    QAction* actCmtLinks = nullptr;
    QAction* actInlineCmtsOff = nullptr;
    QAction* actInlineCmtsBelow = nullptr;
    QAction* actInlineCmtsBeside = nullptr;
    QAction* actDcts = nullptr;
    QAction* cmdShowUserFormatting = nullptr;
    QMenu* cmdInlineCmts = nullptr;  // the three inline-commentary choices and the chooser
    QAction* cmdChooseCommentaries = nullptr;
    QAction* actShowHideViewerIcons = nullptr;
    QAction* actOptions = nullptr;
    QAction* actBiblePrintText = nullptr;
    QAction* actNewWindow = nullptr;
    bool GetShowUserFormatting() const;
    void SetShowUserFormatting(bool on);
    // The view-option checks as the section has them now.
    void UpdateViewOptionChecks();
    // The Bible view options dialog for the pane's section, on a page (nothing while the
    // program has none); the checks follow what it changed.
    void ShowViewOptionsDialog(IBibleViewOptionsDialog::TPage page);
    // Whether the section names lookup dictionaries for this Bible, by the rule the
    // rendering uses to load them.
    bool HasUsableLookupSet(TVolume* volume) const;
    // Copies one verse (never through the copy dialog) or the shown chapter.
    void CopyVerse(int verseIndex, TVolume* volume);
    void CopyChapter(TVolume* volume);
    // Renders again and brings the current verse back into view.
    void RefreshKeepingVerse();
    // The user-highlight store the pane's text shows.
    TBibleHL* BibleHL() const;
    // The Bibles of the tabs in tab order, the shown parallel Bibles (set only in the
    // parallel view, else left as passed), the default and the current Bible.
    void GetBibleViewVolumes(TVolumes& tabs, TVolumes& parallel, TVolume*& defaultVolume, TVolume*& current) const;
    // Reading-plan progress: a session of the plan and day the pane shows, with a passage
    // in the shown chapter, becomes the pane's and the text is shown again.
    void UpdateReadingSession(const TReadingPlanSession& session);
    // The selection as a span of one verse's text in the single view: the verse, the
    // start in its text and the length (verse numbers and other decoration not counted);
    // false for any other selection.
    bool GetSelectionSpan(int& verseIndex, int& start, int& length);
    // Before a module is deleted: the pane lets go of it and renders without it.
    void ReleaseModule(TModule* module);

private:
    void CreateViewOptions();
    // The lookup dictionaries' ids the section names for this Bible ("|" between them);
    // empty when it names none.
    QString LookupSetOf(TVolume* volume) const;
    void ViewOptionTriggered(QAction* action);
    void InlineCommentariesTriggered();
    void DictionaryLookupsTriggered();
    void ToggleSetting(const char* key);
    void ToggleSwitchableKey(int key);
    void TypedDigit(int digit, bool chapter);
    void OpenContextMenuAtVerse();
    bool ReaderWheel(QWheelEvent* e);
    bool ReaderMouseButton(QMouseEvent* e);
    // Keys, the wheel and mouse buttons of the reader, and the zoom buttons' secondary click.
    bool ReaderInputEvent(QObject* watched, QEvent* e);
    void ApplyToolbarVisibility();
    void ApplyZoom(int ppi);
    // Prints the shown text through the print preview; the header's title cell keeps the
    // width it has on screen while the page is laid out.
    void PrintShownText(IBiblePrintPreview& preview);
    std::vector<QAction*> m_viewOptions;
    qint64 m_lastDigitTime = -1;
    int m_lastDigitKind = 0;  // 1 verse, 2 chapter
    // ---- parallel selection and Bible sets ----
    void SelectBiblesClosed();
    TfrmSelectBibles* m_selectBibles = nullptr;  // owned; freed with the pane

    // ---- tab context menu and tab icons ----
    void StoreTabIcon(QAction* tab, const QImage& icon);
    void BuildIconMenu(QMenu* sub, QAction* tab);
    void BuildGeneralTabMenu(QMenu* menu);
    QMenu* m_tabMenu = nullptr;  // the last tab menu (a child of the pane)
    // ---- lookups, link tips, word clicks and the reader's context menu ----
    // Pointer and button events of the reader's viewport; true when used up.
    bool ReaderPointerEvent(QEvent* e);
    void RunCommand(const QByteArray& command, RvReader* clicked);
    struct TLookupEntry;
    void AddLookupRequest(std::vector<TLookupEntry>& entries, const QByteArray& request, const QByteArray& itemTag);
    void MakeTopicFragment(TLookupEntry& entry);
    void BuildContextMenu(const QPoint& client);
    void AddDictionarySubmenu(QMenu* parent, const QString& caption, const QString& word, bool stems);
    void AddPaneSubmenu(QMenu* menu, const QString& caption, const std::function<void(TfmBibleView*)>& run,
                        bool thisPaneFirst);
    // The caption a pane goes by in menus: its panel's, else its own title or name.
    static QString MenuCaption(const TfmBibleView* pane);
    // The dock guide over a pane while its entry is highlighted in a menu, and hiding it.
    static void ShowDockGuideOver(QWidget* pane);
    static void HideDockGuide();
    QTimer* m_lookupTimer = nullptr;
    QPoint m_lookupPoint{-1, -1};
    QPoint m_lastLinkPoint{-1, -1};
    QMenu* m_contextMenu = nullptr;
    QPointer<QMenu> m_toolbarMenu;
    void PopupToolbarMenu(const QPoint& at);
    int m_ctxVerse = 0;                 // absolute verse index the menu acts on
    TVolume* m_ctxBible = nullptr;      // the clicked column's Bible in parallel view
    TBCVR m_ctxSelected;                // the reader's selection as verses
    TBCVR m_ctxClickedRef;              // the reference the clicked item names

    // ---- the Bible menu, tab flag hints and the "Synchronize with" drop-down ----
public:
    // The other Bible panes, checked when this pane follows them (filled as it opens).
    QMenu* cmdSync = nullptr;
    // Starts or stops following a pane; the sync button is on while any is followed.
    void ToggleLinkedView(TfmBibleView* pane);

private:
    void CreateSyncMenu();
    void FillSyncMenu();
    void actSyncExecute();

    // ---- mouse (verse clicks, hand tool, wheel-click panning, resize), the Bible picker
    //      and the numbered verse actions ----
public:
    // The verse actions the reader's context menu offers, by the number an entry carries.
    enum TVerseAction {
        vaSearchWord = 1,
        vaEditFootnotes = 2,
        vaCopyVerse = 4,
        vaCopyChapter = 5,
        vaMoveToNotes = 8,
        vaOptions = 11,
        vaSearchMorph = 20,
        vaSearchLemma = 21,
        vaSearchStrong1 = 31,  // .. 36: the first to sixth Strong's number
        vaAddToList = 54,
        vaCopySpecial = 61,
        vaCopySelection = 100,
        vaSelectAll = 101,
        vaAddXref = 130,
    };
    // What the actions act on: the context menu fills it from the clicked point (tests
    // and the keyboard may set it too).
    struct TVerseContext {
        int Verse = 0;                 // absolute verse index
        TVolume* Bible = nullptr;      // the clicked column's Bible in parallel view
        TVolume* SearchBible = nullptr;
        QString Word{}, Morph{}, Lemma{};
        QStringList Strongs{};         // up to six
    };
    TVerseContext& VerseContext() { return m_verseCtx; }
    // Runs verse action `number` on the context; numbers above 1000 act as 2. False when
    // the number names no action or the action cannot run (its target is missing).
    bool RunVerseAction(int number);
    // Whether an action can run now (its event or hook is there); the menu hides the rest.
    bool CanRunVerseAction(int number) const;
    // A click of the primary button on a verse makes it the current verse; the text
    // scrolls to it once the click is over.
    void ClickVerseAt(const QPoint& client);
    // The hand tool: dragging scrolls, no selection.
    void SetGrabMode(bool on);
    // Wheel-click (middle-button) panning is under way.
    bool Panning() const { return m_drag == TDrag::Pan; }
    // The Bible picker of the tab bar: its suggestions for a typed text (short titles that
    // begin with it first, then other Bibles whose text contains it), and the choice of one.
    void PopulateVolumePicker(const QString& text, TSuggestionList& items) const;
    void PickVolume(TVolume* volume);
    // The picker's widths while it has the focus and while it waits.
    static constexpr int PickerWideWidth = 35;
    static constexpr int PickerNarrowWidth = 15;

private:
    enum class TDrag { None, Hand, Pan };
    bool ReaderMouseEvent(QObject* watched, QEvent* e);
    void StartDrag(TDrag kind, const QPoint& at);
    void EndDrag();
    void KeepVerseAfterResize();
    void SetupMouse();
    bool PickerFocusEvent(QEvent* e);
    void AnimatePicker(bool entering);
    TVolume* EffectiveVolume() const;
    void AddCrossReferenceAction();
    TVerseContext m_verseCtx;
    TDrag m_drag = TDrag::None;
    QPoint m_dragStart;
    int m_dragScrollX = 0, m_dragScrollY = 0;
    int m_clickedVerse = 0;
    int m_clickScrollVerse = 0, m_clickScrollChapter = 0;
    QTimer* m_clickScrollTimer = nullptr;
    QTimer* m_pickerTimer = nullptr;
};
