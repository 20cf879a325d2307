// Verse text inside the results tree, its zoom, the verse tips over the rows and the
// hosting panel's always-floating setting.
#include <optional>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeView>
#include "DockPanel.h"
#include "RvReader.h"
#include "RvVerseListUtil.h"
#include "ISearchVerseTips.h"
#include "TSearchResultsModel.h"
#include "TfmBibleSearch.h"
#include "TfmBibleSearchPaint.h"
#include "TTntMemIniFile.h"

namespace {

// GetRenderedVerse tests this limit before it looks up or adds a picture, so the cache can hold
// 101 entries; the next call then empties it whole.
constexpr int MaxRenderedVerses = 100;
// Zoom is kept in pixels per inch. From the default 96, five steps of 8 down land exactly on 56
// and 38 steps up on 400.
constexpr int MinTextZoom = 56;
constexpr int MaxTextZoom = 400;
constexpr int TextZoomStep = 8;

bool IsVerseRow(const QModelIndex& row)
{
    return TSearchResultsModel::Level(row) == TSearchResultsModel::LevelVerse;
}

int BookOf(const QModelIndex& row)
{
    return TSearchResultsModel::BookOf(row);
}

// Verse rows alternate white and a light tint of their testament.
QColor VerseRowColour(const QModelIndex& row)
{
    // row() counts within the parent, so the alternation starts again with white under each parent
    // row. The same colour is baked into the verse pictures.
    if (row.row() % 2 == 0)
        return Qt::white;
    // Books up to 39 get the greenish tint and books from 40 on the reddish one; RowColour splits
    // its book rows at the same number.
    return BookOf(row) <= 39 ? QColor(245, 255, 245) : QColor(255, 249, 249);
}

// Book rows are tinted by testament while open; a selected row is darkened.
QColor RowColour(const QTreeView& view, const QModelIndex& row, bool selected)
{
    // Bible rows and closed book rows keep this white.
    QColor c = Qt::white;
    if (IsVerseRow(row))
        c = VerseRowColour(row);
    else if (TSearchResultsModel::Level(row) == TSearchResultsModel::LevelBook && view.isExpanded(row))
        c = BookOf(row) <= 39 ? QColor(233, 255, 233) : QColor(255, 233, 233);
    // Each channel loses 20 and stops at 0, so a verse row of 245, 255, 245 becomes 225, 235, 225
    // and its tint stays recognisable.
    if (selected)
        c = QColor(std::max(c.red() - 20, 0), std::max(c.green() - 20, 0), std::max(c.blue() - 20, 0));
    return c;
}

// Paints the rows: Bible rows with their gradient, book rows tinted with their hit bar,
// and, while the text is shown, each verse's picture across columns 1 and 2 (the whole
// row right of the reference), the row as high as the picture.
class TVerseTextDelegate final : public QStyledItemDelegate {
public:
    // The tree is the parent because setItemDelegate does not take ownership; the delegate is
    // deleted together with the tree.
    TVerseTextDelegate(TfmBibleSearch& pane) : QStyledItemDelegate(pane.vt), m_pane(pane) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The level is taken from column 0 for each cell, so all columns of a row agree on their
        // background.
        const QModelIndex row = index.siblingAtColumn(0);
        const int level = TSearchResultsModel::Level(row);
        QStyleOptionViewItem plain(option);
        if (level == TSearchResultsModel::LevelBible)
            SearchPaint::PaintBibleCell(*p, option.rect, option.palette);
        if (level > TSearchResultsModel::LevelBible) {
            const bool selected = option.state & QStyle::State_Selected;
            p->fillRect(option.rect, RowColour(*m_pane.vt, row, selected));
            plain.state &= ~QStyle::State_Selected;  // the darker fill shows the selection
        }
        // The bar goes over the row's fill but before the base class paints, so the cell's own
        // text ends up on top of it.
        if (level == TSearchResultsModel::LevelBook && index.column() == 2)
            PaintBar(*p, option, row);
        // A verse's text is drawn over the whole row once its cells are done
        // (PaintVerseText): here its cells get only their background.
        if (!(m_pane.ShowText && IsVerseRow(row) && index.column() > 0))
            QStyledItemDelegate::paint(p, plain, index);
    }

    // The tree makes a row as high as its highest cell, so it is enough that column 1 reports the
    // picture's height. On a cache miss this call renders the verse, and the painting that follows
    // reuses the picture.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const int base = option.fontMetrics.height() + 4;
        size.setHeight(std::max(size.height(), base));
        const QModelIndex row = index.siblingAtColumn(0);
        if (m_pane.ShowText && IsVerseRow(row) && index.column() == 1)
            size.setHeight(std::max(base, m_pane.GetRenderedVerse(row).height()));
        return size;
    }

private:
    void PaintBar(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& bookRow) const
    {
        const int book = BookOf(bookRow);
        // The counts come from the results this book row belongs to, so the bars of one Bible are
        // not measured against those of another.
        TSearchResults& results = *m_pane.ResultsModel->ResultsOf(bookRow);
        SearchPaint::PaintBookBar(p, option.rect, results.GetBookHits(book), results.MaxBookHits(),
                                  SearchPaint::BookColour(book), option.palette);
    }
    TfmBibleSearch& m_pane;
};

// Ctrl+wheel over the tree zooms the verse text; plain moves over it ask for tips.
class TTreeWatcher final : public QObject {
public:
    TTreeWatcher(TfmBibleSearch& pane) : QObject(&pane), m_pane(pane) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(e);
            if (!(wheel->modifiers() & Qt::ControlModifier))
                return false;
            // Only the sign of the angle matters to ZoomText: 120 and 240 both give one step, and
            // 0 changes nothing. Returning true afterwards keeps the tree from scrolling as well.
            m_pane.ZoomText(wheel->angleDelta().y());
            return true;
        }
        // Only mouse events are mouse events: paints, resizes and the rest pass by.
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease
            && e->type() != QEvent::MouseMove)
            return false;
        auto* mouse = static_cast<QMouseEvent*>(e);
        // The start point is kept only while a left press is pending; releasing whichever button
        // forgets it.
        if (e->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            m_dragStart = mouse->position().toPoint();
        else if (e->type() == QEvent::MouseButtonRelease)
            m_dragStart.reset();
        else {
            const QPoint at = mouse->position().toPoint();
            // A row being dragged away must not carry a tip along with it.
            if (m_dragStart && (std::abs(at.x() - m_dragStart->x()) >= 10 || std::abs(at.y() - m_dragStart->y()) >= 10)) {
                // Forgetting the start makes the tip go once per drag. After a press at (50, 20),
                // a move to (60, 20) is the first to reach the 10 pixel limit.
                m_dragStart.reset();
                if (ISearchVerseTips* tips = FindService<ISearchVerseTips>())
                    tips->HideTip();
            }
            // With the left button held no new tip is asked for, so one hidden by a drag does not
            // come back during it.
            if (!(mouse->buttons() & Qt::LeftButton))
                m_pane.vtMouseMove(at);
        }
        return false;
    }

private:
    TfmBibleSearch& m_pane;
    std::optional<QPoint> m_dragStart;
};

} // namespace

// Needs the tree, the options menu, the text command and the tip and sync check boxes to exist
// already. It has to run before the settings are loaded or the text is zoomed, since both use the
// reader made here.
void TfmBibleSearch::InitInlineText()
{
    // This hidden reader lays out one verse after another for GetRenderedVerse. Its pixels per
    // inch are also the only place where the zoom is kept.
    FRVE = new RvReader(this);
    FRVE->setObjectName("FRVE");
    FRVE->hide();
    connect(cmdShowText, &QAction::triggered, this, &TfmBibleSearch::cmdShowTextClick);
    QMenu* options = cmdOptions->menu();
    QAction* zoomIn = new QAction("Zoom in", options);
    zoomIn->setObjectName("cmdZoomIn");
    QAction* zoomOut = new QAction("Zoom out", options);
    zoomOut->setObjectName("cmdZoomOut");
    // The new commands go before the second entry. With fewer than two entries value(1) is null
    // and they are appended.
    options->insertActions(options->actions().value(1), {zoomIn, zoomOut});
    // The zoom buttons also switch the text on: zooming hidden text would show nothing.
    for (auto [action, delta] : {std::pair{zoomIn, 1}, std::pair{zoomOut, -1}})
        connect(action, &QAction::triggered, this, [this, delta = delta] {
            // While the text is hidden this only stores the zoom, so switching the text on below
            // lays the rows out once, at the new size.
            ZoomText(delta);
            if (!ShowText) {
                // setChecked does not emit triggered, so the handler has to be called by hand.
                cmdShowText->setChecked(true);
                cmdShowTextClick();
            }
        });
    chkNoTooltipsInTextMode = new QCheckBox("No verse tips while the text is shown", chkTooltips->parentWidget());
    chkNoTooltipsInTextMode->setObjectName("chkNoTooltipsInTextMode");
    chkNoTooltipsInTextMode->setChecked(true);
    if (auto* column = qobject_cast<QBoxLayout*>(chkTooltips->parentWidget()->layout()))
        column->insertWidget(column->indexOf(chkTooltips) + 1, chkNoTooltipsInTextMode);
    // The check box decides which Bible GetDisplayVolume picks, but a cached picture is keyed by
    // the searched Bible, so old pictures would still match after a change.
    connect(chkSyncVerseText, &QCheckBox::clicked, this, [this] {
        DropRenderedVerses();
        ActiveVolumeChanged();
    });
    vt->setItemDelegate(new TVerseTextDelegate(*this));
    // The verse text is painted through this hook of TSearchResultsView; in a tree of another
    // class the pictures would not be drawn.
    if (auto* view = dynamic_cast<TSearchResultsView*>(vt))
        view->PaintRowOver = [this](QPainter& p, const QRect& rowRect, const QModelIndex& row) {
            PaintVerseText(p, rowRect, row);
        };
    // Without tracking, moves would arrive only while a button is held, and tips need them without
    // one.
    vt->setMouseTracking(true);
    // The filter sits on the viewport, so the positions it passes on are the viewport coordinates
    // that indexAt and visualRect work with.
    vt->viewport()->installEventFilter(new TTreeWatcher(*this));
    // Pictures are rendered as wide as columns 1 and 2 together, and their wrapping sets the row
    // heights, so a new width makes both out of date.
    connect(vt->header(), &QHeaderView::sectionResized, this, [this] {
        DropRenderedVerses();
        if (ShowText)
            vt->doItemsLayout();
    });
}

void TfmBibleSearch::PaintVerseText(QPainter& p, const QRect& rowRect, const QModelIndex& index)
{
    const QModelIndex row = index.siblingAtColumn(0);
    if (!ShowText || !IsVerseRow(row))
        return;
    // The text takes the row right of the reference: columns 1 and 2 as one.
    const int left = vt->columnViewportPosition(1);
    const QRect area(left, rowRect.top(), vt->columnWidth(1) + vt->columnWidth(2), rowRect.height());
    // The reference points into the cache and is used up at once, before another call could clear
    // or move the entries.
    const QImage& image = GetRenderedVerse(row);
    p.save();
    p.setClipRect(area);
    p.drawImage(area.topLeft(), image);
    p.restore();
}

int TfmBibleSearch::TextZoom() const
{
    // A reader that reports 0 counts as the default of 96, so zooming and saving start from a real
    // value.
    return FRVE->PixelsPerInch() ? FRVE->PixelsPerInch() : 96;
}

// The cache key holds just the hit index and the searched Bible. Whatever else shapes a picture,
// such as zoom, column widths or the Bible shown, has to come through here when it changes.
void TfmBibleSearch::DropRenderedVerses()
{
    RenderedVerses.clear();
}

void TfmBibleSearch::cmdShowTextClick()
{
    // The state is read from the command, so code that switches the text sets the check mark first
    // and then calls this.
    ShowText = cmdShowText->isChecked();
    if (!ShowText)
        DropRenderedVerses();
    // With uniform heights the tree measures one row and applies it to all. Verse pictures differ
    // in height, so this must be off before the rows are laid out again.
    vt->setUniformRowHeights(!ShowText);
    if (vt->columnWidth(0) < 60)
        vt->setColumnWidth(0, 60);
    vt->doItemsLayout();
    vt->viewport()->update();
    vt->resizeColumnToContents(0);
}

// Only the sign of delta counts: 96 becomes 104 or 88. At the limit, or with 0, nothing is
// rendered again.
void TfmBibleSearch::ZoomText(int delta)
{
    int ppi = TextZoom();
    if (delta < 0 && ppi > MinTextZoom)
        ppi -= TextZoomStep;
    else if (delta > 0 && ppi < MaxTextZoom)
        ppi += TextZoomStep;
    else
        return;
    FRVE->SetPixelsPerInch(ppi);
    // The new zoom is already stored for the next time the text is shown, and hiding the text has
    // dropped the old pictures.
    if (!ShowText)
        return;
    DropRenderedVerses();
    vt->doItemsLayout();
    vt->viewport()->update();
}

TVolume* TfmBibleSearch::GetDisplayVolume(TSearchResults& results, int hitIndex)
{
    // RenderHitVerse and vtMouseMove both read the hit's WordRefs only after this call; keep that
    // order.
    ComputeHitPositions(results, hitIndex);
    TVolume* active = AskActiveView().Volume;
    // The active Bible stands in only when the last search covered exactly one. With two or more,
    // each hit keeps the Bible it was found in, so the results stay distinguishable.
    if (active && chkSyncVerseText->isChecked() && LastSearch.Volumes.size() == 1)
        return active;
    return results.Volume;
}

void TfmBibleSearch::RenderHitVerse(RvDocument& editor, TSearchResults& results, int hitIndex)
{
    TVolume* volume = GetDisplayVolume(results, hitIndex);
    const TBSearchRec& hit = *results.Hits[size_t(hitIndex)];
    // A copy, because the loop below may rewrite the marks and the hit must keep its own.
    TVsRefArray marks = hit.WordRefs;
    // Word positions belong to the searched Bible's text; elsewhere they would mark
    // the wrong words.
    if (volume != results.Volume)
        for (TVsRef& ref : marks)
            ref = TVsRef{ref.VerseIndex, {}, {}, {}, volume, {}, {}};
    // Extent counts the verses after the first: a hit at index 100 with extent 2 ends at 102. The
    // end is capped at MaxVerseIndex.
    const int last = std::min(hit.FirstVerse + int(hit.Extent), MaxVerseIndex);
    RvBibleUtil::RenderPassages(editor, volume, LastSearch.ViewSection, false, marks,
                                {MakeBcvr(VerseIndexToBcv(hit.FirstVerse), VerseIndexToBcv(last))});
}

// The returned reference is good only until the next call or the next drop, as either may clear
// the vector or move its entries.
const QImage& TfmBibleSearch::GetRenderedVerse(const QModelIndex& index)
{
    if (RenderedVerses.size() > size_t(MaxRenderedVerses))
        DropRenderedVerses();
    const QModelIndex row = index.siblingAtColumn(0);
    const int hitIndex = ResultsModel->HitOf(row);
    TSearchResults& results = *ResultsModel->ResultsOf(row);
    for (const TRenderedVerseCache& cached : RenderedVerses)
        if (cached.HitIndex == hitIndex && cached.Volume == results.Volume)
            return cached.Image;
    FRVE->Clear();
    // The picture carries its row's background, so it covers the cells without a visible edge.
    const RvColor colour = RvFromQColor(VerseRowColour(row));
    RenderHitVerse(FRVE->Document(), results, hitIndex);
    FRVE->SetColor(colour);
    FRVE->Format();
    TRenderedVerseCache entry;
    entry.HitIndex = hitIndex;
    entry.Volume = results.Volume;
    // The width is kept at 1 or more, so columns shrunk to nothing still give a valid request.
    entry.Image = FRVE->RenderImage(std::max(1, vt->columnWidth(1) + vt->columnWidth(2)));
    RenderedVerses.push_back(std::move(entry));
    return RenderedVerses.back().Image;
}

// Returns whether a tip was shown. It reads the check state of cmdShowText, so tips can be held
// back just while the text is on.
bool TfmBibleSearch::vtMouseMove(const QPoint& viewportPos)
{
    ISearchVerseTips* tips = FindService<ISearchVerseTips>();
    if (!tips || !chkTooltips->isChecked()
        || (cmdShowText->isChecked() && chkNoTooltipsInTextMode->isChecked()))
        return false;
    const QModelIndex row = vt->indexAt(viewportPos).siblingAtColumn(0);
    if (!IsVerseRow(row))
        return false;
    // Only the row's label counts: the blank right of it shows nothing.
    const QRect label = vt->visualRect(row);
    // An estimate of where the label's text starts. If that is 44 and the text is 60 wide,
    // positions up to 104 count as on the label.
    const int textLeft = label.left() + vt->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 2;
    if (viewportPos.x() > textLeft + vt->fontMetrics().horizontalAdvance(row.data().toString())
        || viewportPos.x() < label.left())
        return false;
    const int hitIndex = ResultsModel->HitOf(row);
    TSearchResults& results = *ResultsModel->ResultsOf(row);
    const TBSearchRec& hit = *results.Hits[size_t(hitIndex)];
    TSearchTipRequest request;
    request.Control = vt;
    request.Volume = GetDisplayVolume(results, hitIndex);
    const int last = std::min(hit.FirstVerse + int(hit.Extent), MaxVerseIndex);
    request.Range = MakeBcvr(VerseIndexToBcv(hit.FirstVerse), VerseIndexToBcv(last));
    // As in RenderHitVerse, the word positions fit the searched Bible alone. For another Bible
    // just the verse is marked, and the pane's current section replaces that of the search.
    if (request.Volume == results.Volume) {
        request.Marks = hit.WordRefs;
        request.Section = LastSearch.ViewSection;
    } else {
        for (const TVsRef& ref : hit.WordRefs)
            request.Marks.push_back(TVsRef{ref.VerseIndex, {}, {}, {}, request.Volume, {}, {}});
        request.Section = ViewSection;
    }
    return tips->ShowVerseTip(request);
}

bool TfmBibleSearch::AlwaysFloating() const
{
    // The nearest dock panel above the pane decides; a pane outside such a panel is never always
    // floating.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* panel = qobject_cast<TDockablePanel*>(w))
            return panel->SupportedDocks() == dkNone;
    return false;
}

void TfmBibleSearch::LoadTextSettings(TTntMemIniFile& ini, const QString& section)
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* panel = qobject_cast<TDockablePanel*>(w)) {
            // A panel that is docked at this moment keeps its docks even if the setting is on, and
            // a stored false changes nothing.
            if (ini.ReadBool(section, "dsv.always.floating", false) && panel->Floating())
                panel->SetSupportedDocks(dkNone);
            break;
        }
    chkNoTooltipsInTextMode->setChecked(ini.ReadBool(section, "dsv.notooltips.text", true));
    // The stored number is forced into the zoom range: 500 becomes 400 and 10 becomes 56.
    FRVE->SetPixelsPerInch(std::clamp(ini.ReadInteger(section, "dsv.pixelsperinch", 96), MinTextZoom, MaxTextZoom));
    cmdShowText->setChecked(ini.ReadBool(section, "dsv.showtext", false));
    // Called by hand because setChecked does not trigger the command. It comes after the zoom is
    // set, so the first layout already uses it.
    cmdShowTextClick();
}

void TfmBibleSearch::SaveTextSettings(TTntMemIniFile& ini, const QString& section)
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<TDockablePanel*>(w)) {
            // Written only when a dock panel is found; otherwise the stored value stays as it was.
            ini.WriteBool(section, "dsv.always.floating", AlwaysFloating());
            break;
        }
    ini.WriteBool(section, "dsv.showtext", cmdShowText->isChecked());
    ini.WriteBool(section, "dsv.notooltips.text", chkNoTooltipsInTextMode->isChecked());
    ini.WriteInteger(section, "dsv.pixelsperinch", TextZoom());
}
