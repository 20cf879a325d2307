#pragma once
// The verse-list view of a Bible pane: a list of passages ("entries"), each shown with its
// text in its own Bible, that the user fills by dropping verses, from the add-verse popup
// or from the Bible pane, then rearranges, re-targets, copies and saves as a named list.
// The Bible pane makes one on first use and shows it in place of its reader.
//
// Split by responsibility: TfmVerseList.cpp (building, options, rendering, adding,
// selecting, mouse, copying), TfmVerseListSaved.cpp (choosing, saving, renaming, deleting
// saved lists and following other panes' changes), TfmVerseListEntries.cpp (the entry
// menu, the entry commands, wheel and keys), TfmVerseListPaint.cpp (entry marks, zoom,
// grab dragging).
#include <functional>
#include <optional>
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include "TVerseLists.h"
#include "TVolume.h"
#include "zvColor.h"
#include "zvConst.h"

class QAction;
class QComboBox;
class QDragEnterEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class RvPart;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class RvReader;
class TBibleMenu;
class TDraggedVerses;

// What changed in the saved lists; the main window relays it to the other panes.
enum TVerseListAction { vlsAdded, vlsDeleted, vlsUpdated, vlsRenamed, vlsAddedMany };

class TfmVerseList : public QWidget {
    Q_OBJECT
public:
    // A list holds at most this many entries, however they come in.
    static constexpr int MaxEntries = 3000;

    explicit TfmVerseList(QWidget* owner = nullptr);
    ~TfmVerseList() override;

    // ---- the modifier keys additions read ----
    // Alt splits an added range into verses, Shift splits packed verses. They are the keys
    // held now, unless the event that asks for the additions brought its own (a drop, a
    // key press): those count while a TEventModifiers for the list lives.
    Qt::KeyboardModifiers HeldModifiers() const;
    class TEventModifiers {
    public:
        TEventModifiers(TfmVerseList& list, Qt::KeyboardModifiers modifiers);
        ~TEventModifiers();
        TEventModifiers(const TEventModifiers&) = delete;
        TEventModifiers& operator=(const TEventModifiers&) = delete;

    private:
        TfmVerseList& m_list;
        std::optional<Qt::KeyboardModifiers> m_saved;
    };

    // ---- events ----
    std::function<void(TfmVerseList* sender, int newFontSize)> OnFontChange;
    std::function<void(TfmVerseList* sender, int verseIndex, TVolume* volume)> OnShowVerse;
    std::function<void(TfmVerseList* sender, TVerseListAction action, int vlid, const QString& title)> OnListChanged;
    std::function<void(TfmVerseList* sender)> OnActivate;
    std::function<void(TfmVerseList* sender, const QString& word)> OnWordClick;
    std::function<void(TfmVerseList* sender)> OnCloseView;
    std::function<void(TfmVerseList* sender, TBCV bcv)> OnVLChangeEvent;
    std::function<void(const QByteArray& tag)> OnJump;

    // ---- what the Bible pane calls ----
    void SetVolumes(const TVolumes& offered, TVolume* defaultVolume);
    void ApplyOptions(const QByteArray& section);
    void ShowList(int listId);
    // Entries first..last changed in place (none added or removed): renders again only
    // the rows that hold them when the list is in columns.
    void RefreshEntries(int first, int last);
    void RefreshChanged(const std::vector<int>& entries);
    // The saved column widths onto the rows' tables firstRow..lastRow.
    void ApplyColumnWidths(int firstRow, int lastRow);
    void Refresh();
    void Render();
    // Appends the range (one entry per verse while Alt is held); false when the list is
    // full and nothing was added.
    bool AddEntry(const TBCVR& range, TVolume* volume, bool refresh);
    // Packed verses: verse index in the low 16 bits, further verses in the high 16 bits.
    void AddVerses(const std::vector<uint32_t>& packed, const TVolumes& volumes);
    void AddVerse(uint32_t packed, TVolume* volume);
    // The drop of verses (also forwarded from the Bible pane's own reader).
    void DropVerses(const TDraggedVerses& dropped);
    TBCVR GetCurrentRange() const;
    int GetListId() const;
    // False only when the user cancelled (or the asked-for save did not happen).
    bool QuerySaveChanges();
    // The session ends with nobody to answer: unsaved changes are saved without a
    // question, a list never saved under the next free default title. False, with the
    // reason, when the save failed; the list then stays unsaved.
    bool SaveUnattended(QString* why);
    // A list that could not be saved at the end of the session: its title and references
    // go, as text, into a file of the recovery folder in the cache folder. The file's
    // path, or empty when even that failed.
    QString KeepUnsavedAsText() const;
    // The files KeepUnsavedAsText left, oldest first.
    static QStringList KeptTextFiles();
    // Reads one of them: the list's title and a range per line. False when the file
    // cannot be read or a line names no passage; the file is then left as it is.
    static bool ReadKeptText(const QString& file, QString& title, TBCVRs& ranges);
    // Starts a new list holding the ranges, unsaved, as if the user had added them (in
    // the list's Bible for new entries). False when the list shown has changes the user
    // would not let go, or nothing could be added.
    bool PutBackUnsaved(const TBCVRs& ranges);
    void ApplyListChange(TVerseListAction action, int vlid, const QString& title);
    void ReplaceVolume(TVolume* old, TVolume* now);
    void SetShowUserFormatting(bool on) { m_userFormatting = on; }
    void polTrAfterTranslate();

    // ---- state ----
    const TVLRecs& Entries() const { return m_entries; }
    const TVolumes& ListVolumes() const { return m_listVolumes; }
    const TVolumes& OfferedVolumes() const { return m_offered; }
    TVolume* NewEntryVolume() const { return m_newEntryVolume; }
    int CurrentEntry() const { return m_current; }
    int HoveredEntry() const { return m_hovered; }
    int Columns() const { return m_columns; }
    bool Modified() const;
    void SetModified(bool on);
    int PixelsPerInch() const;
    void SetPixelsPerInch(int ppi);
    // The "|"-joined widths of the entries table's columns (empty with one column).
    QString GetColumnWidths();

    // ---- entries (the entry menu and keys run these) ----
    enum TEntryCommand {
        ecUp = 1, ecDown = 2, ecTop = 3, ecBottom = 4, ecView = 7, ecDelete = 10, ecPassage = 11,
        ecSortAsc = 21, ecSortDesc = 22, ecClose = 29, ecOffsetPlus = 30, ecOffsetMinus = 31
    };
    void DoEntryCommand(int command, TVolume* volume = nullptr);
    void ChangeEntryVolume(TVolume* volume);
    void ChangeAllVolumes(TVolume* volume);
    void SetPassageEnd(int verseIndex);
    // Marks the entry current; with scroll it is brought into view as dbv.verse.in.view says.
    void SelectEntry(int index, bool scroll);
    // The entry menu, rebuilt and shown at the screen point (index -1: only the pane's items).
    void ShowEntryMenu(int index, const QPoint& screen);
    QMenu* EntryMenu() const { return m_entryMenu; }
    TBibleMenu* VerseMenu() const { return m_verseMenu; }
    // The entry whose text lies under the reader point (viewport coordinates); -1 none.
    int EntryAt(const QPoint& client);
    // The wheel commands (delta > 0 away from the user); true when handled.
    bool WheelEntry(int delta, Qt::KeyboardModifiers mods);
    void ZoomIn();
    void ZoomOut();

    // ---- list commands (the toolbar) ----
    void cmdVLContentsClick();
    void cmdVLAddClick();
    void cmdVLNewClick();
    void cmdVLSaveClick();
    void cmdVLRenameClick();
    void cmdVLClearClick();
    void cmdDuplicateListClick();
    void cmdCopyContentClick();
    void cmdCopyRefsClick();
    void cmdCopyDialogClick();
    void cmdCopySelectionClick();
    void SetColumns(int columns);
    void SetGrabMode(bool on);

    // ---- widgets (named as the language file names them) ----
    RvReader* reader = nullptr;
    QToolBar* tlbxVsList = nullptr;
    QComboBox* cmbVL = nullptr;
    QLabel* lblVLColumns = nullptr;
    QAction* cmdVLContents = nullptr;
    QAction* cmdVLAdd = nullptr;
    QAction* cmdVLNew = nullptr;
    QAction* cmdVLSave = nullptr;
    QAction* cmdVLRename = nullptr;
    QAction* cmdCopy = nullptr;
    QAction* cmdCopySelection = nullptr;
    QAction* cmdCopyContent = nullptr;
    QAction* cmdCopyRefs = nullptr;
    QAction* cmdCopyDialog = nullptr;
    QAction* cmdDuplicateList = nullptr;
    QAction* cmdVLClear = nullptr;
    QAction* cmdVLColumns = nullptr;
    QAction* cmdVLCol[10] = {};
    QAction* cmdVLZoomIn = nullptr;
    QAction* cmdVLZoomOut = nullptr;
    QAction* cmdPrint = nullptr;
    QAction* cmdGrabMode = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    friend class TVerseListPainter;
    void CreateToolbar();
    void CreateReader();
    void InstallPainter();
    // The saved-lists table the list reads and writes: the run's IVerseListStore, else
    // the user data's first (created when there is none).
    TVerseLists* Lists();
    // The saved titles in the chooser (once).
    void LoadTitles();
    int FindTitle(const QString& title) const;
    // "Verse list n" with the smallest n no saved list uses.
    QString NextDefaultTitle() const;
    // Writes the entries (and the rows the pane kept without showing) as the list titled
    // so (vlid -1: a new list). False, with the reason, when the file refused it.
    bool StoreList(const QString& title, int vlid, QString* why);
    int FindListItem(int vlid) const;
    void AddTitle(const QString& title, int vlid);
    void SetListCommandsEnabled(bool on);
    void ShowSavedList(int vlid);
    void ShowContents();
    void ChooseList(int index);
    void EmptyList();
    // The room left for dropped items; asks or reports when they do not all fit. -1: none.
    int RoomFor(int wanted);
    void AppendEntry(const TBCVR& range, TVolume* volume);
    int VolumeIndex(TVolume* volume);
    TVolume* EntryVolume(const TVLRec& e) const;
    void EntriesChanged();
    bool ValidEntry(int index) const { return index >= 0 && index < int(m_entries.size()); }
    void ScrollEntryIntoView(int index);
    // Whether the item belongs to an entry shown marked; paints the mark.
    void PaintEntryMark(QPainter& p, const QRect& rect, const RvPart& part, int itemNo);
    QPoint EntryMenuPoint(int index);
    bool HandleKey(QKeyEvent* e);
    void HandleMousePress(QMouseEvent* e);
    void HandleMouseRelease(QMouseEvent* e);
    bool HandleMouseMove(QMouseEvent* e);
    void UpdateWheelStep();
    void ChangeZoom(int ppi);
    void MoveEntry(int from, int to);
    void DragEnter(QDragEnterEvent* e);

    TVLRecs m_entries;
    // Rows of the shown saved list that the pane does not show (no verse, or past the
    // most a list holds), as they were stored, with the file name of their Bible: a save
    // writes them back after the shown entries, so it never drops what it did not read.
    struct TKeptRow {
        TVLRec Rec;
        QString Volume;
        bool HasVolume = false;  // Rec.Vol named a Bible of the list
    };
    std::vector<TKeptRow> m_keptRows;
    TVolumes m_listVolumes;
    // The file name each list Bible was saved under: a Bible that stood in for a missing
    // one keeps the missing one's name, so saving does not forget it.
    QStringList m_listVolumeNames;
    TVolumes m_offered;
    TVolume* m_newEntryVolume = nullptr;
    int m_current = 0;
    int m_hovered = 0;
    int m_columns = 1;
    QString m_savedWidths;
    int m_listId = -1;
    int m_shownItem = -1;
    bool m_titlesLoaded = false;
    bool m_choosing = false;
    QByteArray m_section;
    bool m_userFormatting = false;
    bool m_grabbing = false;
    int m_grabScroll = 0;
    int m_grabY = 0;
    QMenu* m_entryMenu = nullptr;
    TBibleMenu* m_verseMenu = nullptr;
    TVerseLists* m_lists = nullptr;
    std::optional<Qt::KeyboardModifiers> m_eventModifiers;  // see TEventModifiers
    TColor m_activeColor = 8882567;
    TColor m_penColor = 0;
    TColor m_backColor = 0;
};
