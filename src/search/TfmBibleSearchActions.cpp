// What the user does with the results tree: the context menu, copying, adding hits to a
// verse list and the tree's keys.
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>
#include "ISearchVerseTips.h"
#include "TDraggedVerses.h"
#include "TdataModPopupVerses.h"
#include "zvSafeFormat.h"
#include "TSearchResultsModel.h"
#include "TfmBibleSearch.h"
#include "TVolume.h"
#include "zvLanguage.h"

namespace {

// The rest of the file reads the result as 2 for a row that is one hit, 1 for a book row whose
// children are hits, and 0 or less for a row that gives no hits.
int Level(const QModelIndex& row)
{
    return TSearchResultsModel::Level(row);
}

// The first verse goes in the low 16 bits and the extent in the high 16, so first verse 5 with
// extent 2 becomes 5 + 2 * 65536 = 131077. The first verse must fit in 16 bits, or it would run
// into the extent.
uint32_t Packed(const TBSearchRec& hit)
{
    return uint32_t(hit.FirstVerse) | (uint32_t(hit.Extent) << 16);
}

}  // namespace

// A hit row gives itself, a book row gives one entry for each child row in the order the model
// shows them, and other rows give an empty list. The entries hold plain pointers into the search
// results, which keep ownership, so a list must not be used after those results are gone.
std::vector<TfmBibleSearch::TRowHit> TfmBibleSearch::RowHits(const QModelIndex& index) const
{
    std::vector<TRowHit> out;
    // The index may come from whichever column was clicked, while levels and children are asked
    // for by column 0.
    const QModelIndex row = index.siblingAtColumn(0);
    if (Level(row) <= 0)
        return out;
    TSearchResults* results = ResultsModel->ResultsOf(row);
    if (Level(row) == 2) {
        out.push_back({results, results->Hits[size_t(ResultsModel->HitOf(row))].get()});
        return out;
    }
    const int verses = ResultsModel->rowCount(row);
    for (int i = 0; i < verses; ++i)
        out.push_back({results, results->Hits[size_t(ResultsModel->HitOf(ResultsModel->index(i, 0, row)))].get()});
    return out;
}

// A selected book row is expanded to its hits. Nothing is merged: a book selected together with
// one of its own verse rows yields that hit twice. The order is that of the selection model, with
// no sorting here.
std::vector<TfmBibleSearch::TRowHit> TfmBibleSearch::SelectedHits() const
{
    std::vector<TRowHit> out;
    for (const QModelIndex& row : vt->selectionModel()->selectedRows(0)) {
        const auto hits = RowHits(row);
        out.insert(out.end(), hits.begin(), hits.end());
    }
    return out;
}

// An extent counts the verses after the first, so first verse 100 with extent 3 gives 100 to 103,
// and extent 0 gives a single verse. The end is held at MaxVerseIndex.
TBCVRs TfmBibleSearch::HitRanges(const std::vector<TRowHit>& hits)
{
    TBCVRs out;
    for (const TRowHit& h : hits)
        out.push_back(VerseIndexesToBcvr(h.Hit->FirstVerse, std::min(h.Hit->FirstVerse + h.Hit->Extent, MaxVerseIndex)));
    return out;
}

TBCVRs TfmBibleSearch::GetBookHitRanges(const QModelIndex& bookRow) const
{
    return HitRanges(RowHits(bookRow));
}

// The callback both returns the ranges and fills the Bible list passed to it. It is stored in the
// submenu's connection and runs each time the submenu is about to open, so whatever it captures
// must still be valid then.
void TfmBibleSearch::AddPasteToEditorMenu(const QString& caption, std::function<TBCVRs(TVolumes&)> verses)
{
    QMenu* sub = ContextMenu->addMenu(caption);
    sub->setObjectName("mnuPasteToEditor");
    TdataModPopupVerses& shared = TdataModPopupVerses::Instance();
    // With no editor to paste into, the entry stays in the menu but is greyed and cannot open.
    sub->menuAction()->setEnabled(shared.HasEditorTargets());
    // The editors open now, each time the submenu opens.
    connect(sub, &QMenu::aboutToShow, this, [sub, verses = std::move(verses)] {
        TVolumes bibles;
        // This call has to come before the fill below, because it is what puts the Bibles into the
        // list.
        const TBCVRs ranges = verses(bibles);
        TdataModPopupVerses::Instance().FillSendToEditorItems(ranges, sub, bibles);
    });
}

// With copy set the hits go to OnCopyRanges, otherwise to OnPasteVersesToList; a missing handler
// makes the call do nothing. With oneRow a single Bible, that of the first hit, stands for the
// whole list. Without it the volumes run parallel to the verses, one for each. The direct flag
// matters to copying alone.
void TfmBibleSearch::CopyOrList(const std::vector<TRowHit>& hits, bool copy, bool oneRow, bool direct)
{
    if (hits.empty())
        return;
    TVolumes volumes;
    if (!copy) {
        if (!OnPasteVersesToList)
            return;
        std::vector<uint32_t> packed;
        for (const TRowHit& h : hits) {
            packed.push_back(Packed(*h.Hit));
            if (!oneRow)
                volumes.push_back(h.Results->Volume);
        }
        if (oneRow)
            volumes = {hits.front().Results->Volume};
        OnPasteVersesToList(volumes, packed);
        return;
    }
    if (!OnCopyRanges)
        return;
    TBCVRs ranges;
    for (const TRowHit& h : hits) {
        // With the box checked, first verse 10 with extent 2 copies 10, 11 and 12; unchecked, it
        // copies just 10.
        const int last = chkCopyAllVersesFromRanges->isChecked() ? h.Hit->FirstVerse + h.Hit->Extent : h.Hit->FirstVerse;
        for (int v = h.Hit->FirstVerse; v <= std::min(last, MaxVerseIndex); ++v) {
            ranges.push_back(VerseIndexToBcvr(v));
            // Pushed once per verse, not per hit, to keep both lists the same length.
            if (!oneRow)
                volumes.push_back(h.Results->Volume);
        }
    }
    if (oneRow)
        volumes = {hits.front().Results->Volume};
    OnCopyRanges(ranges, volumes, direct);
}

// The returned menu belongs to the pane and lasts until the next call, which deletes it. Entries
// for the clicked row work on the hits gathered now, while entries for the selection ask for the
// selected hits again when they are triggered.
QMenu* TfmBibleSearch::BuildContextMenu(const QModelIndex& index)
{
    delete ContextMenu;
    ContextMenu = new QMenu(this);
    ContextMenu->setObjectName("ContextMenu");
    const QModelIndex row = index.siblingAtColumn(0);
    const int level = Level(row);
    if (row.isValid()) {
        const std::vector<TRowHit> rowHits = RowHits(row);
        QString reference;
        if (level == 2)
            reference = GlobalUtils::VerseRangeToDisplayText(rowHits.front().Hit->FirstVerse, 1, 0);
        if (level == 2) {
            QAction* view = ContextMenu->addAction(TranslateFormat("rc_searchview_ctxmenu_view", {reference}));
            QFont bold = view->font();
            bold.setBold(true);
            view->setFont(bold);
            TVolume* volume = rowHits.front().Results->Volume;
            const int verse = rowHits.front().Hit->FirstVerse;
            connect(view, &QAction::triggered, this, [this, volume, verse] { FireSearchResultClick({volume}, verse); });
            // Comparing needs at least two Bibles in the last search.
            if (LastSearch.Volumes.size() > 1) {
                QString bibles = GetSearchVolumesDescription();
                // Keeps the entry narrow: a description of 60 characters is cut to 50 plus three
                // dots.
                if (bibles.size() > 50)
                    bibles = bibles.left(50) + "...";
                connect(ContextMenu->addAction(TranslateFormat("rc_searchview_ctxmenu_viewcompare", {reference, bibles})),
                        &QAction::triggered, this, [this, verse] { FireSearchResultClick(LastSearch.Volumes, verse); });
            }
        }
        if (level > 0) {
            ContextMenu->addAction(Translate("rc_searchview_ctxmenu_selectall"), vt, &QTreeView::selectAll);
            ContextMenu->addSeparator();
            const QString one = level == 1 ? TranslateFormat("rc_searchview_ctxmenu_copyall", {QString::number(rowHits.size()), row.data(TSearchResultsModel::RoleName).toString()})
                                           : TranslateFormat("rc_searchview_ctxmenu_copyone", {reference});
            connect(ContextMenu->addAction(one), &QAction::triggered, this,
                    [this, rowHits] { CopyOrList(rowHits, true, true, false); });
        }
        const std::vector<TRowHit> selected = SelectedHits();
        // Rows and hits are counted apart: one selected book row with 12 hits shows as 12 hits in
        // 1 row.
        const int rows = int(vt->selectionModel()->selectedRows(0).size());
        if (rows > 0) {
            QAction* a = ContextMenu->addAction(
                TranslateFormat("rc_searchview_ctxmenu_copy_selected", {QString::number(int(selected.size())), QString::number(rows)}));
            a->setShortcut(QKeySequence("Ctrl+C"));
            // Passes direct as false, whereas Ctrl+C in the tree goes through vtKeyDown and passes
            // it as true.
            connect(a, &QAction::triggered, this, [this] { CopyOrList(SelectedHits(), true, false, false); });
        }
        QAction* hint = ContextMenu->addAction(Translate("rc_searchview_ctxmenu_copy_hint"));
        hint->setEnabled(false);
        ContextMenu->addSeparator();
        if (level > 0) {
            const QString one = level == 1 ? TranslateFormat("rc_searchview_ctxmenu_pasteall", {QString::number(rowHits.size()), row.data(TSearchResultsModel::RoleName).toString()})
                                           : TranslateFormat("rc_searchview_ctxmenu_pasteone", {reference});
            QAction* a = ContextMenu->addAction(one);
            a->setShortcut(QKeySequence("Ctrl+L"));
            connect(a, &QAction::triggered, this, [this, rowHits] { CopyOrList(rowHits, false, true, false); });
        }
        if (rows > 0)
            connect(ContextMenu->addAction(TranslateFormat("rc_searchview_ctxmenu_paste_selected", {QString::number(int(selected.size())), QString::number(rows)})),
                    &QAction::triggered, this, [this] { CopyOrList(SelectedHits(), false, false, false); });
        ContextMenu->addSeparator();
        // Into an editor: a verse row gives its first verse, a book row and the selection
        // every hit over its extent; the selection in the Bible of its first row.
        if (level > 0) {
            const QString one = level == 1 ? TranslateFormat("rc_searchview_ctxmenu_pasteeditorall", {QString::number(rowHits.size()), row.data(TSearchResultsModel::RoleName).toString()})
                                           : TranslateFormat("rc_searchview_ctxmenu_pasteeditorone", {reference});
            // The hits and the level are captured by value, since the callback runs long after
            // this method has returned.
            AddPasteToEditorMenu(one, [rowHits, level](TVolumes& bibles) {
                bibles = {rowHits.front().Results->Volume};
                return level == 1 ? HitRanges(rowHits) : TBCVRs{VerseIndexToBcvr(rowHits.front().Hit->FirstVerse)};
            });
        }
        if (rows > 0) {
            AddPasteToEditorMenu(TranslateFormat("rc_searchview_ctxmenu_pasteeditor_selected",
                                                 {QString::number(int(selected.size())), QString::number(rows)}),
                                 [this](TVolumes& bibles) {
                                     const std::vector<TRowHit> hits = SelectedHits();
                                     // The selection may have changed since the menu was built,
                                     // and front() on an empty list is undefined.
                                     if (!hits.empty())
                                         bibles = {hits.front().Results->Volume};
                                     return HitRanges(hits);
                                 });
        }
        if (level > 0 || rows > 0)
            ContextMenu->addSeparator();
        // A null button is the clear request in cmdOpClick, the same path as the last operator
        // button.
        QAction* clear = ContextMenu->addAction(Translate("rc_searchview_ctxmenu_clear"), this,
                                                [this] { cmdOpClick(nullptr); });
        clear->setData(2727);
        ContextMenu->addSeparator();
    }
    // Stands outside the row check, so a click on empty space still gets a menu with this one
    // entry.
    ContextMenu->addAction(Translate("rc_main_mnu_closeview"), this, [this] {
        if (OnCloseView)
            OnCloseView(this);
    });
    return ContextMenu;
}

void TfmBibleSearch::PopupContextMenu(const QModelIndex& row, const QPoint& globalPos)
{
    // The menu would open under the verse tip: the tip goes first.
    if (ISearchVerseTips* tips = FindService<ISearchVerseTips>())
        tips->HideTip();
    QMenu* menu = BuildContextMenu(row);
    menu->installEventFilter(this);
    // popup() returns at once, so the menu has to outlive this call; ContextMenu holds it.
    menu->popup(globalPos);
}

// Returns true when the key has been dealt with here and false to leave it to others.
bool TfmBibleSearch::vtKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Menu) {
        const QModelIndex row = vt->currentIndex();
        // With no current row the menu opens at the top left corner of the tree's viewport.
        const QPoint at = row.isValid() ? vt->visualRect(row).topLeft() : QPoint();
        PopupContextMenu(row, vt->viewport()->mapToGlobal(at));
        return true;
    }
    if (!(e->modifiers() & Qt::ControlModifier))
        return false;
    // Ctrl+Insert meets this test and the next one, so it copies the selection and then adds it to
    // the verse list.
    if (e->key() == Qt::Key_C || e->key() == Qt::Key_Insert)
        CopyOrList(SelectedHits(), true, false, true);
    if (e->key() == Qt::Key_L || e->key() == Qt::Key_Insert)
        CopyOrList(SelectedHits(), false, false, false);
    if (e->key() == Qt::Key_C || e->key() == Qt::Key_L || e->key() == Qt::Key_Insert) {
        vt->setFocus();
        return true;
    }
    return false;
}

// Gives null when there is nothing to drag: no selection, or a first selected row of level 0.
// Otherwise the caller takes over the new object. Each verse carries the Bible of the first
// selected row.
TDraggedVerses* TfmBibleSearch::MakeDraggedVerses() const
{
    const QModelIndexList selected = vt->selectionModel()->selectedRows(0);
    if (selected.isEmpty() || Level(selected.front()) == 0)
        return nullptr;
    TVolume* volume = ResultsModel->ResultsOf(selected.front())->Volume;
    std::vector<TDraggedVerse> verses;
    for (const TRowHit& h : SelectedHits()) {
        // A last verse of 0 marks a single verse; first verse 200 with extent 4 ends at 204.
        const int last = h.Hit->Extent ? std::min(h.Hit->FirstVerse + int(h.Hit->Extent), MaxVerseIndex) : 0;
        verses.push_back({h.Hit->FirstVerse, last, volume});
    }
    return new TDraggedVerses(std::move(verses));
}

// A column newly clicked starts descending, and a further click on it flips the direction.
// Clicking 1, 1, 0 from another column gives descending, ascending, descending.
void TfmBibleSearch::vtHeaderClick(int column)
{
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : false;
    m_sortColumn = column;
    ResultsModel->Sort(column, m_sortAscending);
}
