/*
 * Shows a cross-reference set as a tree that is built on demand, and deletes from it. LoadSet
 * makes the book rows; chapter and verse rows are made by FillChildren when a row is expanded or
 * looked up, and a verse's targets are read by LoadTargets when its row is drawn up. Mouse events
 * of the tree reach eventFilter, which leads a move to ShowVerseTip and a right click through
 * PrepareDelete to the menu and then cmdDeleteClick. After a deletion the counts are lowered along
 * the branch in place, so the tree keeps its expanded rows.
 */
#include "TfrmViewXRefs.h"
#include <cmath>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>
#include "ITipsWindow.h"
#include "RvVerseListUtil.h"
#include "TBXrefs.h"
#include "TLangManager.h"
#include "TModuleTexts.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvAppContext.h"
#include "zvXrefDialogSets.h"

namespace {

// The last range a verse tip showed, for every viewer of the run: moving back onto the
// same target does not render it again.
TBCVR g_lastTip{};

const QString kGeneral = QStringLiteral("general");

// Column 0: the caption in bold, then its count in brackets in blue.
class TCountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Splits the text at the last " [", so "Genesis [12]" is painted as a bold "Genesis" followed
    // by a blue " [12]". Other columns, and texts without a bracket, get the standard painting.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString text = index.data().toString();
        const qsizetype bracket = text.lastIndexOf(QLatin1String(" ["));
        if (index.column() != 0 || bracket < 0) {
            QStyledItemDelegate::paint(p, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // With the text removed, the style draws only the background, selection and focus; the two
        // pieces are then painted over them by hand.
        opt.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, p);
        QRect r = QApplication::style()->subElementRect(QStyle::SE_ItemViewItemText, &opt);
        QFont bold = opt.font;
        bold.setBold(true);
        p->save();
        p->setFont(bold);
        p->setPen(opt.palette.color(QPalette::Text));
        // RefreshRow sets a grey foreground for books without cross references, and custom
        // painting has to honour it itself.
        if (const QVariant fg = index.data(Qt::ForegroundRole); fg.isValid())
            p->setPen(fg.value<QBrush>().color());
        const QString caption = text.left(bracket);
        p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, caption);
        // The caption was drawn in bold, so its width must be measured in bold as well, or the
        // count would overlap it.
        r.setLeft(r.left() + QFontMetrics(bold).horizontalAdvance(caption));
        p->setFont(opt.font);
        p->setPen(Qt::blue);
        p->drawText(r, Qt::AlignVCenter | Qt::AlignLeft, text.mid(bracket));
        p->restore();
    }
};

// A zero divisor gives a dash instead of a division. In the default rounding mode 5 over 2 gives
// 2, and 7 over 2 gives 4.
QString Average(int total, int divisor)
{
    // Halves go to the even neighbour, as the statistics always rounded.
    return divisor == 0 ? QStringLiteral("-") : QString::number(qint64(std::nearbyint(double(total) / divisor)));
}

} // namespace

TfrmViewXRefs::TfrmViewXRefs(QWidget* parent) : QDialog(parent)
{
    BuildForm();
    if (LangManager())
        LangManager()->AddForm(this);
}

TfrmViewXRefs::~TfrmViewXRefs()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
}

void TfrmViewXRefs::BuildForm()
{
    setObjectName(QStringLiteral("frmViewXRefs"));
    setWindowTitle(QStringLiteral("Cross references Statistics"));
    vt = new QTreeWidget(this);
    vt->setObjectName(QStringLiteral("vt"));
    vt->setItemDelegate(new TCountDelegate(vt));
    // Without tracking, Qt reports mouse moves only while a button is held, and hovering would
    // bring up no tip.
    vt->setMouseTracking(true);
    vt->header()->setTextElideMode(Qt::ElideRight);
    // Mouse events over the rows go to the viewport and not to the tree widget, so the filter has
    // to sit there.
    vt->viewport()->installEventFilter(this);
    grpStats = new QGroupBox(QStringLiteral("Statistics"), this);
    grpStats->setObjectName(QStringLiteral("grpStats"));
    auto* grid = new QGridLayout(grpStats);
    // The nine entries that are not headers become the value labels l1 to l9 in this order.
    // ShowStatistics fills them by position, so a row added or moved here needs the same change in
    // its array.
    const std::pair<const char*, const char*> labels[] = {
        {"lblTotalsHeader", "Totals"},
        {"lblTotals", "Total number of cross references:"},
        {"lblOTTotals", "in Old Testament:"},
        {"lblNTTotals", "in New Testament:"},
        {"lblBkTotals", "Books with cross references:"},
        {"lblChTotals", "Chapters with cross references:"},
        {"lblVsTotals", "Verses with cross references:"},
        {"lblAvgHeader", "Averages"},
        {"lblBkAvg", "cross references per book:"},
        {"lblChAvg", "cross references per chapter:"},
        {"lblVsAvg", "cross references per verse:"},
    };
    int row = 0;
    for (const auto& [name, text] : labels) {
        auto* label = new QLabel(QString::fromLatin1(text), grpStats);
        label->setObjectName(QString::fromLatin1(name));
        const bool header = QByteArray(name).endsWith("Header");
        if (header) {
            QFont f = label->font();
            f.setBold(true);
            label->setFont(f);
            grid->addWidget(label, row++, 0, 1, 2);
            continue;
        }
        auto* value = new QLabel(QStringLiteral("-"), grpStats);
        // The size is read before the label is added, hence the + 1: the first value label is l1.
        value->setObjectName(QStringLiteral("l%1").arg(m_values.size() + 1));
        m_values.push_back(value);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row++, 1);
    }
    cmdHideStats = new QPushButton(QStringLiteral("Hide statistics"), this);
    cmdHideStats->setObjectName(QStringLiteral("cmdHideStats"));
    cmdShowStats = new QPushButton(QStringLiteral("Show statistics"), this);
    cmdShowStats->setObjectName(QStringLiteral("cmdShowStats"));
    cmdShowStats->hide();
    chkPopupVerses = new QCheckBox(QStringLiteral("Popup verse when mouse hovers over the tree"), this);
    chkPopupVerses->setObjectName(QStringLiteral("chkPopupVerses"));
    lblTips = new QLabel(QStringLiteral("Tip:"), this);
    lblTips->setObjectName(QStringLiteral("lblTips"));
    lblTipsContent = new QLabel(
        QStringLiteral("Hide the statistics while you delete many cross references: they are counted again after "
                       "every deletion."),
        this);
    lblTipsContent->setObjectName(QStringLiteral("lblTipsContent"));
    lblTipsContent->setWordWrap(true);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    QAction* cmdDelete = mnuPopup->addAction(QStringLiteral("Delete..."));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));

    auto* top = new QHBoxLayout;
    top->addWidget(vt, 1);
    top->addWidget(grpStats);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkPopupVerses);
    bottom->addStretch();
    bottom->addWidget(cmdHideStats);
    bottom->addWidget(cmdShowStats);
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(lblTips);
    layout->addWidget(lblTipsContent);
    layout->addLayout(bottom);
    resize(720, 480);

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdHideStats, &QPushButton::clicked, this, [this] { HideStatistics(true); });
    connect(cmdShowStats, &QPushButton::clicked, this, [this] { ShowStatisticsGroup(true); });
    // Listens to clicked, which only the user causes, and not to toggled: LoadSet unchecks the box
    // when there is no volume, and that must not overwrite the stored choice.
    connect(chkPopupVerses, &QCheckBox::clicked, this, [](bool checked) {
        if (TTntMemIniFileEx* ini = GetConfig())
            ini->WriteBool(kGeneral, QStringLiteral("xrefs.viewer.popup"), checked);
    });
    connect(cmdDelete, &QAction::triggered, this, [this] { cmdDeleteClick(); });
    // Children are made at the moment of expansion. Opening a chapter brings in verse rows, the
    // only ones with text in the target columns, so the widths are fitted again then.
    connect(vt, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        auto* node = static_cast<TXrefNode*>(item);
        FillChildren(node);
        if (node->Level == 1)
            for (int c = 0; c < vt->columnCount(); ++c)
                vt->resizeColumnToContents(c);
    });
    connect(vt, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
}

// Starts over with another set, which is used but not owned. Volume must be assigned before the
// call, because the tip box is set from it here. A null set still gives all book rows, with zero
// counts, and leaves the statistics labels as they are.
void TfrmViewXRefs::LoadSet(TBXrefs* set)
{
    Modified = false;
    XrefSet = set;
    vt->clear();
    BookCounts.fill(0);
    if (set)
        set->CountByBook(BookCounts);
    // One column per target of the fullest verse, after the tree column: a maximum of 3 gives 4
    // columns, headed by the description, (1), (2) and (3).
    const int n = set ? set->MaxPerVerse() : 0;
    QStringList headers{set ? set->Description() : QString()};
    for (int c = 1; c <= n; ++c)
        headers << QStringLiteral("(%1)").arg(c);
    vt->setColumnCount(n + 1);
    vt->setHeaderLabels(headers);
    AddBookRows();
    for (int c = 0; c <= n; ++c)
        vt->resizeColumnToContents(c);
    // Passes false because the setting was just read and need not be written back.
    if (ReadConfigBool("xrefs.viewer.hide.stats", "general", false))
        HideStatistics(false);
    chkPopupVerses->setChecked(Volume && ReadConfigBool("xrefs.viewer.popup", "general", true));
    chkPopupVerses->setEnabled(Volume != nullptr);
    ShowStatistics();
}

// Adds a row for every book, even an empty one, so that book b stands at index b - 1. BookNode
// relies on this.
void TfrmViewXRefs::AddBookRows()
{
    for (int b = 1; b <= MaxBook; ++b) {
        auto* node = new TXrefNode;
        node->Level = 0;
        node->Book = b;
        node->Caption = BookInfos[b].Name;
        node->Count = BookCounts[size_t(b - 1)];
        vt->addTopLevelItem(node);
        RefreshRow(node);
    }
}

// Rewrites all columns of a row from its node. For a verse this also reads the targets if they are
// not loaded, by way of ColumnText.
void TfrmViewXRefs::RefreshRow(TXrefNode* node)
{
    for (int c = 0; c < vt->columnCount(); ++c)
        node->setText(c, ColumnText(node, c));
    if (node->Level == 0) {
        node->setChildIndicatorPolicy(node->Count > 0 ? QTreeWidgetItem::ShowIndicator
                                                      : QTreeWidgetItem::DontShowIndicator);
        // An empty brush clears the colour role, so a book with cross references goes back to the
        // palette's text colour.
        node->setForeground(0, node->Count > 0 ? QBrush() : QBrush(Qt::gray));
    } else if (node->Level == 1) {
        // The chapter's verses may not exist yet, so the arrow is forced; otherwise the row could
        // not be expanded and would never be filled.
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

// Target columns count from 1: for a verse with two targets, columns 1 and 2 show Targets[0] and
// Targets[1], and column 3 stays empty. Books and chapters have text in column 0 only.
QString TfrmViewXRefs::ColumnText(TXrefNode* node, int column)
{
    if (column == 0)
        return node->Caption + QStringLiteral(" [") + QString::number(node->Count) + u']';
    if (node->Level != 2)
        return {};
    LoadTargets(node);
    return column <= int(node->Targets.size()) ? GlobalUtils::BcvrToDisplayText(node->Targets[size_t(column - 1)], 3)
                                               : QString();
}

// Reads the targets once and keeps them until Loaded is cleared. Each pair holds its target in
// Last in counted form, which is turned into a range here; PrepareDelete turns it back.
void TfrmViewXRefs::LoadTargets(TXrefNode* node)
{
    if (node->Loaded || !XrefSet)
        return;
    node->Targets.clear();
    const TBCV verse = MakeBcv(node->Book, node->Chapter, node->Verse);
    for (const TBCVR& pair : XrefSet->GetXrefs(MakeBcvr(verse, verse), false))
        node->Targets.push_back(CountedBcvToBcvr(pair.Last));
    node->Loaded = true;
}

// Makes the chapters of a book or the verses of a chapter, once. Null nodes and verse rows are
// ignored, so callers may pass the result of a failed lookup.
void TfrmViewXRefs::FillChildren(TXrefNode* node)
{
    if (!node || node->Filled || node->Level == 2 || !XrefSet)
        return;
    node->Filled = true;
    const int count = node->Level == 0 ? XrefSet->CountChapters(node->Book)
                                       : XrefSet->CountVerses(node->Book, node->Chapter);
    for (int i = 0; i < count; ++i) {
        auto* child = new TXrefNode;
        child->Level = node->Level + 1;
        child->Book = node->Book;
        child->Chapter = node->Chapter;
        if (node->Level == 0) {
            // Here i is a position in the set's list and not a chapter number. The call returns
            // the count and puts the number into child->Chapter, so the caption can be made only
            // afterwards.
            child->Count = XrefSet->GetChapterStat(node->Book, i, child->Chapter);
            child->Caption = QString::number(child->Chapter);
        } else {
            child->Count = XrefSet->GetVerseStat(node->Book, node->Chapter, i, child->Verse);
            child->Caption = QString::number(child->Verse);
        }
        node->addChild(child);
        RefreshRow(child);
    }
}

TXrefNode* TfrmViewXRefs::BookNode(int book) const
{
    return book >= 1 && book <= vt->topLevelItemCount() ? static_cast<TXrefNode*>(vt->topLevelItem(book - 1)) : nullptr;
}

// Fills the book first, so a chapter is found even if its row was never expanded. The search goes
// by number, as positions need not match chapter numbers.
TXrefNode* TfrmViewXRefs::ChapterNode(int book, int chapter)
{
    TXrefNode* b = BookNode(book);
    FillChildren(b);
    for (int i = 0; b && i < b->childCount(); ++i)
        if (auto* c = static_cast<TXrefNode*>(b->child(i)); c->Chapter == chapter)
            return c;
    return nullptr;
}

TXrefNode* TfrmViewXRefs::VerseNode(int book, int chapter, int verse)
{
    TXrefNode* c = ChapterNode(book, chapter);
    FillChildren(c);
    for (int i = 0; c && i < c->childCount(); ++i)
        if (auto* v = static_cast<TXrefNode*>(c->child(i)); v->Verse == verse)
            return v;
    return nullptr;
}

void TfrmViewXRefs::ShowStatistics()
{
    if (!XrefSet)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int t = 0, b = 0, c = 0, v = 0, o = 0, n = 0;
    XrefSet->GetTotals(t, b, c, v);
    XrefSet->GetTestamentTotals(o, n);
    const QString values[] = {QString::number(t), QString::number(o), QString::number(n),
                              QString::number(b), QString::number(c), QString::number(v),
                              Average(t, b),      Average(t, c),      Average(t, v)};
    // The loop runs over the labels, so the array must hold at least as many values as there are
    // labels.
    for (size_t i = 0; i < m_values.size(); ++i)
        m_values[i]->setText(values[i]);
    QApplication::restoreOverrideCursor();
}

void TfrmViewXRefs::HideStatistics(bool store)
{
    grpStats->hide();
    cmdHideStats->hide();
    cmdShowStats->show();
    if (store)
        if (TTntMemIniFileEx* ini = GetConfig())
            ini->WriteBool(kGeneral, QStringLiteral("xrefs.viewer.hide.stats"), true);
}

// Counts before showing, because deletions made while the group was hidden did not refresh the
// figures.
void TfrmViewXRefs::ShowStatisticsGroup(bool store)
{
    ShowStatistics();
    grpStats->show();
    cmdShowStats->hide();
    cmdHideStats->show();
    if (store)
        if (TTntMemIniFileEx* ini = GetConfig())
            ini->WriteBool(kGeneral, QStringLiteral("xrefs.viewer.hide.stats"), false);
}

// Puts the selected place into the first column's header. An empty selection leaves the last one
// standing.
void TfrmViewXRefs::OnSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = vt->selectedItems();
    if (selected.isEmpty())
        return;
    auto* node = static_cast<TXrefNode*>(selected.front());
    const QString& book = BookInfos[node->Book].Name;
    QString header = book;
    if (node->Level == 1)
        header = book + u' ' + QString::number(node->Chapter);
    else if (node->Level == 2)
        header = GlobalUtils::BcvrToDisplayText(BcvToBcvr(MakeBcv(node->Book, node->Chapter, node->Verse)), 1);
    vt->headerItem()->setText(0, header);
    vt->headerItem()->setForeground(0, vt->palette().highlight());
}

// Column 0 stands for the verse itself and column n for its nth target. Anything else gives a zero
// range, which ShowVerseTip recognises by First being 0.
TBCVR TfrmViewXRefs::HoverRange(TXrefNode* node, int column)
{
    TBCVR range{};
    if (!node || node->Level != 2)
        return range;
    if (column == 0)
        return BcvToBcvr(MakeBcv(node->Book, node->Chapter, node->Verse));
    LoadTargets(node);
    if (column >= 1 && column <= int(node->Targets.size()))
        range = node->Targets[size_t(column - 1)];
    return range;
}

// Runs at every mouse move, so the cheap refusals come before any rendering.
void TfrmViewXRefs::ShowVerseTip(TXrefNode* node, int column)
{
    ITipsWindow* tips = FindService<ITipsWindow>();
    if (!chkPopupVerses->isChecked() || !tips || !tips->IsAvailable())
        return;
    const TBCVR range = HoverRange(node, column);
    if (range.First == 0 || SameBcvr(range, g_lastTip))
        return;
    // Noted before a volume is chosen, so a range that no volume can show is not tried again at
    // every move over the same cell.
    g_lastTip = range;
    RvDocument& doc = tips->HiddenDocument();
    doc.Clear();
    tips->PrepareContent(0);
    TVolume* volume = TVolume::ChooseForVerse(Volume, VolumeManager() ? VolumeManager()->DefaultVolume : nullptr,
                                              false, range.First);
    if (!volume)
        return;
    RvBibleUtil::RenderPassages(doc, volume, IniSection, true, {}, {range});
    tips->ShowAt(vt);
}

// Encodes the target by zeros. For book 5, First is (5, 0, 0); for its chapter 3, (5, 3, 0); for
// verse 7, (5, 3, 7). Last is set only when the column holds a target of the verse; on column 0 or
// an empty column it stays 0, which means all cross references of that verse.
bool TfrmViewXRefs::PrepareDelete(TXrefNode* node, int column)
{
    if (ReadOnly || !node)
        return false;
    ClearBcvr(DeleteTarget);
    if (node->Level == 0 && node->Count == 0)
        return false;
    if (node->Level == 0) {
        DeleteTarget.First = MakeBcv(node->Book, 0, 0);
    } else if (node->Level == 1) {
        DeleteTarget.First = MakeBcv(node->Book, node->Chapter, 0);
    } else {
        DeleteTarget.First = MakeBcv(node->Book, node->Chapter, node->Verse);
        LoadTargets(node);
        if (column >= 1 && column <= int(node->Targets.size()))
            DeleteTarget.Last = BcvrToCountedBcv(node->Targets[size_t(column - 1)]);
    }
    if (ITipsWindow* tips = FindService<ITipsWindow>(); tips && tips->IsVisible())
        tips->HideTip();
    m_menuNode = node;
    return true;
}

// Lowers the count of the node and of each row above it. Taking 2 from a verse with 2, in a
// chapter with 10 and a book with 40, leaves 0, 8 and 38. The amount is passed by value, so a
// caller may hand over node->Count although the first step changes it.
void TfrmViewXRefs::DropCount(TXrefNode* node, int by)
{
    for (TXrefNode* n = node; n; n = n->Parent()) {
        n->Count -= by;
        RefreshRow(n);
    }
}

// Deleting an item also takes it out of the tree, so the parent is fetched first. A chapter left
// without verses goes too, but a book row stays, since BookNode finds books by index. The caller
// must not use the node afterwards.
void TfrmViewXRefs::RemoveNode(TXrefNode* node)
{
    TXrefNode* parent = node->Parent();
    delete node;
    if (parent && parent->Level == 1 && parent->childCount() == 0)
        delete parent;
}

void TfrmViewXRefs::cmdDeleteClick()
{
    TXrefNode* node = m_menuNode;
    if (!node || !XrefSet)
        return;
    const bool pair = DeleteTarget.Last != 0;
    const int n = pair ? 1 : node->Count;
    const QString question = ModuleTexts::TranslateFormat("rc_xref_confirm_delete2", {QString::number(n)});
    // Cancel is the default button, so a hasty Enter deletes nothing.
    if (AppMessageBox(question, MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONEXCLAMATION, this) != IDOK)
        return;
    int deleted = 0;
    if (pair)
        deleted = XrefSet->DeleteXref(DeleteTarget);
    else if (node->Level == 2)
        deleted = XrefSet->DeleteFromVerse(DeleteTarget.First);
    else if (node->Level == 1)
        deleted = XrefSet->DeleteChapter(DeleteTarget.First);
    else
        deleted = XrefSet->DeleteBook(DeleteTarget.First);
    // Nothing was removed from the set, so the tree and Modified are left untouched.
    if (deleted < 1) {
        AppMessageBox(pair ? QStringLiteral("Failed to delete cross-reference. Please, report this error")
                           : QStringLiteral("Failed to delete cross-references. Please, report this error"),
                      MB_OK | MB_ICONERROR, this);
        return;
    }
    // The node may be destroyed below, and a later call must not find it here.
    m_menuNode = nullptr;
    if (pair) {
        // Must come before DropCount, which redraws the row: the targets are then read again
        // without the deleted one, and those after it move one column to the left.
        node->Loaded = false;
        DropCount(node, 1);
        if (node->Count <= 0)
            RemoveNode(node);
    } else if (node->Level == 0) {
        DropCount(node, node->Count);
        qDeleteAll(node->takeChildren());
        // The book row remains, and a later fill asks the set again.
        node->Filled = false;
        RefreshRow(node);
    } else {
        // The counts go first, because the rows above are reached through the node that is deleted
        // next.
        DropCount(node, node->Count);
        RemoveNode(node);
    }
    Modified = true;
    // Tests for an explicit hide; isVisible would also be false while the dialog itself is not on
    // screen.
    if (!grpStats->isHidden())
        ShowStatistics();
}

// Only watches: each event is passed on, so the tree still selects and scrolls as usual. A point
// beside the rows gives a null item and one beside the columns gives column -1, and the methods
// called accept both.
bool TfrmViewXRefs::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != vt->viewport())
        return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        ShowVerseTip(static_cast<TXrefNode*>(vt->itemAt(at)), vt->columnAt(at.x()));
    } else if (e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPoint at = m->position().toPoint();
        // The menu opens without waiting for a choice, so the node and target stay in m_menuNode
        // and DeleteTarget until the command is triggered.
        if (m->button() == Qt::RightButton
            && PrepareDelete(static_cast<TXrefNode*>(vt->itemAt(at)), vt->columnAt(at.x())))
            mnuPopup->popup(m->globalPosition().toPoint() + QPoint(5, 5));
    }
    return QDialog::eventFilter(watched, e);
}
