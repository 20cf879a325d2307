#pragma once
// The Bible search pane: a query (Boolean or regular expression) over one or more Bibles
// inside a verse range, the matching verses in a tree by Bible and book, the search
// history, and the events through which the main window shows a hit in a Bible pane.
// A run works on the GUI thread; it repaints its progress and stops at Esc.
#include <functional>
#include <memory>
#include <vector>
#include <QImage>
#include <QWidget>
#include "TSearchResults.h"
#include "TSearchTextCache.h"
#include "zvSearchHistory.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class RvDocument;
class RvReader;
class QModelIndex;
class QPainter;
class QToolButton;
class QTreeView;
class TSearchResultsModel;
class TParsingHelper;
class TPcre;
class TSearchVerseTexts;
class TTntMemIniFile;
class TVolumeManager;
class TfrmSelectBibles;

// The active Bible view as the main window reports it.
using TGetSearchVolumeEvent =
    std::function<void(TVolume*& vol, int& curBookIndex, QString& activeBibleViewIniSection, TParsingHelper*& PH)>;
using TGetSearchVolumeInfoEvent = std::function<void(TVolumes& volumes, TVolumes& ParallelVolumes,
                                                     TVolume*& activeVolume, TVolume*& defaultVolume,
                                                     QString& activeBibleViewIniSection)>;
// One TVsRef per searched Bible holding the hit's verse, with the hit's word positions.
using TSearchResultClickEvent =
    std::function<void(const TVsRefArray& vref, const TVolumes& vol, bool changeVolume, const QString& SavedSetName)>;
// Packed verses: low 16 bits the first verse index, high 16 bits the further verses.
using TPasteVersesToListEvent = std::function<void(const TVolumes& vols, const std::vector<uint32_t>& verses)>;
using TNotifyEvent = std::function<void(QObject* sender)>;
// Copies verse ranges of the given Bibles (one Bible for all, or one per range); direct:
// copy at once without asking how (the keyboard copy).
using TCopyRangesEvent = std::function<void(const TBCVRs& ranges, const TVolumes& volumes, bool direct)>;

class TfmBibleSearch : public QWidget {
    Q_OBJECT
public:
    // Which Bibles a run searches.
    enum : uint8_t { wbCurrent = 0, wbDefault = 1, wbSingle = 2, wbAll = 3, wbSavedSet = 4, wbSelection = 5 };

    TfmBibleSearch(TVolumeManager& volumes, QWidget* parent = nullptr);
    ~TfmBibleSearch() override;

    TGetSearchVolumeEvent OnGetSearchVolume;
    TGetSearchVolumeInfoEvent OnGetSearchVolumeInfo;
    TSearchResultClickEvent OnSearchResultClick;
    TPasteVersesToListEvent OnPasteVersesToList;
    TNotifyEvent OnNewWindow;
    TNotifyEvent OnCloseView;
    // The main window installs the verse-copy service here.
    TCopyRangesEvent OnCopyRanges;

    void LoadSettings(TTntMemIniFile& ini, const QString& section);
    void SaveSettings(TTntMemIniFile& ini, const QString& section);
    QString GetSearchVolumesDescription();
    TVolume* GetSearchVolume(bool nilForCurrent);
    TVolumes GetSearchVolumes();
    void SearchFor(const QString& text, TVolume* volume);
    // The keyboard goes to the search input (also what the main window's pane cycling
    // asks of any pane that has one).
    Q_INVOKABLE void ActivateInput();
    // The Bible was read again from its file: the pane's references to the old volume
    // (current Bible, results, Bible choice) take the new one; with now null the Bible
    // is gone and its results with it.
    void ReplaceVolume(TVolume* old, TVolume* now);
    void ActiveVolumeChanged();
    // Fits the input's font size and height to its text (posted after every change).
    void AutoSizeInput();
    QCheckBox* chkAutoSizeFont = nullptr;
    // After the language changed: the hint and the range labels follow it.
    void polTrAfterTranslate();
    static QStringList SplitCommaText(const QString& text);
    // The search run; fromButton: a click on the search button, Enter or a history item
    // (Ctrl held then opens a new pane instead).
    void cmdDetailedSearchClick(bool fromButton = true);
    // The Boolean parser for one Bible; null (success false, the parser's message in
    // *error) when the query does not parse.
    std::unique_ptr<TaaSearchParser> CreateParser(TVolume* volume, bool& success, QString* error = nullptr);
    // Why the query cannot be searched as it stands, for the user (from the parser's or
    // the pattern compiler's message); empty when it can.
    QString QueryError;

    QString GetInputText() const;
    void SetInputText(const QString& text);
    void rvInputChange();
    // The parsed-expression box's document for a regular expression: the prefix (RTF
    // source) and the pattern (RTF-escaped), the pattern bold and centred in the font.
    static QByteArray BuildRegexRtf(const QString& prefix, const QString& pattern, const QString& fontName);

    // Word positions of a hit, made once; then the hit's first verse handed on.
    void ComputeHitPositions(TSearchResults& results, int hitIndex);
    void FireSearchResultClick(const TVolumes& volumes, int verseIndex);
    TSearchHistory& GetHistoryList();
    void HistoryItemClick(int index);
    void FillResultsTree(bool clear);

    // Result actions. A row's hits: a verse row its hit, a book row every hit under it.
    struct TRowHit {
        TSearchResults* Results;
        const TBSearchRec* Hit;
    };
    std::vector<TRowHit> RowHits(const QModelIndex& row) const;
    std::vector<TRowHit> SelectedHits() const;
    // The results menu for a row (null: no row under the pointer); rebuilt at every call.
    QMenu* BuildContextMenu(const QModelIndex& row);
    // Builds the menu and opens it there, the verse tip hidden.
    void PopupContextMenu(const QModelIndex& row, const QPoint& globalPos);
    void CopyOrList(const std::vector<TRowHit>& hits, bool copy, bool oneRow, bool direct);
    TBCVRs GetBookHitRanges(const QModelIndex& bookRow) const;
    // Each hit from its first verse over its extent.
    static TBCVRs HitRanges(const std::vector<TRowHit>& hits);
    QMenu* ContextMenu = nullptr;
    // The drag of the selected rows: every hit with the Bible of the first selected row;
    // null when the selection starts with a Bible row or is empty.
    class TDraggedVerses* MakeDraggedVerses() const;
    // Sorting by a header click: column 0 orders the Bible rows by title, column 1 the
    // book rows of each Bible by book, column 2 by hits; a second click reverses.
    void vtHeaderClick(int column);
    QCheckBox* chkCopyAllVersesFromRanges = nullptr;

    // State the main window and tests read.
    uint8_t WhichBibles = wbCurrent;
    QString PaneSection;
    QString ViewSection;
    TParsingHelper* ParsingHelper = nullptr;
    int CurrentBook = 0;
    SearchParams LastSearch;
    std::vector<std::unique_ptr<TSearchResults>> Results;
    TSearchHistory PaneHistory;
    QString HintText;
    TBCVRs CustomRange;
    int BookNameStyle = 3;

    // Components, named as the language file translates them.
    QTabBar* tabs = nullptr;
    QStackedWidget* pages = nullptr;
    QWidget* pnlHeader = nullptr;  // input, Bibles and search buttons: on the Fast or the Detailed page
    QLineEdit* rvInput = nullptr;
    QToolButton* cmdSearchWhat = nullptr;
    QPushButton* cmdDetailedSearch = nullptr;
    QLabel* lblResults = nullptr;
    QProgressBar* prg = nullptr;
    // Commands of the tool bar: actions, so that those a narrow pane cuts off stay
    // reachable from the tool bar's overflow menu.
    QAction* cmdHistory = nullptr;
    QAction* cmdExpandAll = nullptr;
    QAction* cmdOptions = nullptr;
    QLabel* lblESC = nullptr;
    QLabel* lblMatchCount = nullptr;
    // Why the last query could not be searched; wraps, so a narrow pane still shows it.
    QLabel* lblQueryError = nullptr;
    QTreeView* vt = nullptr;
    TSearchResultsModel* ResultsModel = nullptr;  // the rows of vt, read from Results
    QWidget* pnlFooter = nullptr;
    QLabel* lblParsed = nullptr;
    RvReader* rvParsed = nullptr;
    QRadioButton* optBoolean = nullptr;
    QRadioButton* optRegEx = nullptr;
    QRadioButton* optDefOR = nullptr;
    QRadioButton* optDefAND = nullptr;
    QCheckBox* chkIgnoreCase = nullptr;
    QCheckBox* chkWholeWord = nullptr;
    QCheckBox* chkBreakNEAR = nullptr;
    QRadioButton* optBreakCHs = nullptr;
    QRadioButton* optBreakBKs = nullptr;
    QComboBox* cmbRange = nullptr;
    QLabel* RangeItems = nullptr;  // hidden: the range labels as a translatable comma text
    QPushButton* lnkRange = nullptr;
    QPushButton* lblSelectBibles = nullptr;
    std::vector<QToolButton*> tbxOps;  // the operator buttons; the last clears
    QCheckBox* chkShowParsedBox = nullptr;
    QCheckBox* chkShowParsedBoxAlways = nullptr;
    QCheckBox* cmdSearchHistorySeparate = nullptr;
    QCheckBox* cmdDeleteSearchHistoryOnExit = nullptr;
    QSpinBox* txtSearchHistoryItems = nullptr;
    QLineEdit* txtNearRange = nullptr;
    QLineEdit* txtNearWRange = nullptr;
    QRadioButton* optNearDefVerses = nullptr;
    QRadioButton* optNearDefWords = nullptr;
    QCheckBox* chkJumpToOrig = nullptr;
    QCheckBox* chkShortBookNames = nullptr;
    QCheckBox* chkAutoExpand = nullptr;
    QCheckBox* chkSyncVerseText = nullptr;
    QCheckBox* chkTooltips = nullptr;
    QCheckBox* chkNoTooltipsInTextMode = nullptr;
    QMenu* popupSearchWhat = nullptr;
    QMenu* mnuHistory = nullptr;

    // Verse text inside the results: each verse row shows its hit's verses as a picture
    // in columns 1 and 2, rendered once per hit and Bible and kept in RenderedVerses.
    struct TRenderedVerseCache {
        int HitIndex = -1;
        TVolume* Volume = nullptr;  // the searched Bible of the row
        QImage Image;
    };
    QAction* cmdShowText = nullptr;
    bool ShowText = false;
    std::vector<TRenderedVerseCache> RenderedVerses;
    RvReader* FRVE = nullptr;  // never shown; renders the verse pictures at the text zoom
    void cmdShowTextClick();
    // A wheel turn with Ctrl over the tree: delta below 0 (towards the user) zooms out.
    void ZoomText(int delta);
    int TextZoom() const;
    void DropRenderedVerses();
    const QImage& GetRenderedVerse(const QModelIndex& row);
    // Draws a verse row's text over its columns 1 and 2, once the row's cells are painted.
    void PaintVerseText(QPainter& p, const QRect& rowRect, const QModelIndex& row);
    void RenderHitVerse(RvDocument& editor, TSearchResults& results, int hitIndex);
    // The Bible a hit's text is shown in: the active one when synchronised with a single
    // searched Bible, else the searched one.
    TVolume* GetDisplayVolume(TSearchResults& results, int hitIndex);
    // The verse tip for the row under a tree-viewport point; false when none was asked for.
    bool vtMouseMove(const QPoint& viewportPos);
    // History menu rows fade with age: the text colour of the row at position (0 the
    // newest) of itemCount entries.
    static QColor HistoryItemColour(int position, int itemCount, const QColor& windowText);
    void FadeHistoryItems();
    // Whether the hosting dockable panel may dock nowhere (false outside one).
    bool AlwaysFloating() const;

    // ---- On-screen keyboard (TfmBibleSearchKeyboard.cpp) ----
    // "On-screen keyboard" in the Options menu and its button on the Detailed page.
    QAction* cmdVirtualKeyboard = nullptr;
    QToolButton* cmdVirtualKeyboard2 = nullptr;
    // Drops the keyboard down under the input, filled for the active Bible.
    void cmdVirtualKeyboardClick();
    // A key of the keyboard: a character goes in at the caret, -1 deletes the character
    // before it, -2 closes the keyboard.
    void VirtualKeyPressed(int code);
    // The one keyboard of the program; null before its first use.
    static class TfrmVirtualKeyboard* VirtualKeyboard();

    // Tree item roles: the three node fields (those of TSearchResultsModel).
    enum { RoleBook = Qt::UserRole + 1, RoleHit, RoleResults };

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void InitInlineText();
    void InitVirtualKeyboard();
    void LoadTextSettings(TTntMemIniFile& ini, const QString& section);
    void SaveTextSettings(TTntMemIniFile& ini, const QString& section);
    void BuildHeader(QWidget* host);
    // A "Paste to editor" submenu of the results menu, filled with the open editors when
    // it opens; verses gives the ranges then (and sets the Bibles they are copied from).
    void AddPasteToEditorMenu(const QString& caption, std::function<TBCVRs(TVolumes&)> verses);
    int m_sortColumn = -1;
    bool m_sortAscending = false;
    void BuildFastPage();
    void BuildDetailedPage();
    void BuildOptionsPage();
    void BuildBiblesMenu();
    void popupSearchWhatPopup();
    void cmdHistoryPopup();
    void cmdOpClick(QToolButton* button);
    void cmbRangeDropDown();
    void lnkRangeClick();
    void cmdSearchSelectClick();
    void optBooleanClick();
    void tabsActiveTabChange();
    void UpdateParsedBoxVisibility(bool hasContent);
    void ShowParsedRtf(const QByteArray& rtf);
    void ShowQueryError(const QString& message);
    void ClearResults();
    void SetBusy(bool busy);
    bool vtKeyDown(QKeyEvent* e);
    void Progress(TVolume* volume, int total, int hits);
    void SearchVolume(TVolume* volume, bool regex);
    bool EvaluateRegex(TVolume* volume, int verse, TBSearchRec& rec);
    TPcre* CompileRegex(TVolume* volume);
    TBCVRs CurrentRanges();
    QString RangeItemLabel(int item) const;
    void vtCurrentItemChanged(const QModelIndex& index);
    struct TActiveView {
        TVolume* Volume;
        int Book;
        QString Section;
        TParsingHelper* Helper;
    };
    TActiveView AskActiveView() const;
    TVolume* ResolveCurrent();

    class QBoxLayout* m_fastLayout = nullptr;
    class QBoxLayout* m_detailedLayout = nullptr;
    TVolumeManager& m_volumes;
    std::unique_ptr<TfrmSelectBibles> m_selectBibles;
    std::shared_ptr<TPcre> m_regex;
    std::unique_ptr<TSearchVerseTexts> m_texts;  // the Bible being searched
    // The searchable texts being made ahead on threads of their own: of the active Bible
    // once the pane is first painted, and of every Bible of a run while the run searches
    // the first ones.
    std::vector<std::shared_ptr<TSearchTextCache::TPreparation>> m_preparations;
    bool m_preparedAfterPaint = false;
    void PrepareSearchTexts(const TVolumes& volumes, TOptionSwitches* options);
    TVolume* CurrentVolume = nullptr;
    bool m_cancelled = false;
    bool m_escPressed = false;
    // The input's selection as it was when the focus left it (start -1: none), for the
    // operator buttons: a click on one moves the focus and the input drops its selection.
    struct TLeftSelection {
        int Start = -1;
        int Length = 0;
        QString Text;
    } m_leftSelection;
    QObject* m_runFilter = nullptr;  // swallows input while a run goes on
    // Esc was noted during the run: asks whether to stop, with the input filter away
    // while the question is up (its keys and clicks must reach the box).
    bool ConfirmCancel();
    bool m_running = false;
    int m_visited = 0;
    int m_steps = 0;
    qint64 m_lastUpdate = 0;
    qint64 m_lastShown = 0;  // when the bar and the count were last changed
};
