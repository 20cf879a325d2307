/*
 * Turns a layout's records, linked by parent id, into a tree of items and serves it to a Qt view
 * as a single checkable column. SetLayout builds the items inside a model reset, and each valid
 * index carries a raw pointer to its item, so an index must not be used after the next SetLayout.
 * Check marks live only in the module records: a group's state is worked out from its items
 * whenever it is asked for, and setData writes the records before it announces the changed rows.
 * The delegate paints the child count that data() hands out under its own role.
 */
#include "TfrmLibraryModel.h"
#include <algorithm>
#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QStyle>
#include <QFontMetrics>
#include "TTabsLayout.h"
#include "zvColor.h"

TLibraryTreeModel::TLibraryTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

TLibraryTreeModel::~TLibraryTreeModel() = default;

void TLibraryTreeModel::SetLayout(TTabsLayout* layout)
{
    // The reset must bracket the clearing: children.clear() frees the items that the view's
    // indexes still point to.
    beginResetModel();
    m_layout = layout;
    m_root.children.clear();
    // One list serves the whole recursion, so a record stays where the depth-first walk meets it
    // first.
    std::vector<TTabLayoutRec*> seen;
    if (m_layout)
        Build(m_root, seen);
    endResetModel();
}

// A record reached twice (a layout whose ids form a loop) is shown once.
void TLibraryTreeModel::Build(TItem& item, std::vector<TTabLayoutRec*>& seen)
{
    // The root item has no record and asks for the children of the empty id, which gives the
    // top-level nodes.
    const QString id = item.rec ? item.rec->Id : QString();
    for (TTabLayoutRec* rec : m_layout->GetChildren(id)) {
        if (std::find(seen.begin(), seen.end(), rec) != seen.end())
            continue;
        seen.push_back(rec);
        auto child = std::make_unique<TItem>();
        child->rec = rec;
        child->parent = &item;
        // The row is taken before the push, so it equals the child's position: 0 for the first.
        // The parent pointers stay good while the vector grows, because the items are held through
        // unique_ptr and do not move.
        child->row = int(item.children.size());
        // A module node is a leaf even if some record names its id as parent.
        if (!rec->Module)
            Build(*child, seen);
        item.children.push_back(std::move(child));
    }
}

void TLibraryTreeModel::RefreshChecks()
{
    EmitChanged(m_root);
}

void TLibraryTreeModel::EmitChanged(const TItem& item)
{
    // Without children the last row below would be -1, which gives no valid index.
    if (item.children.empty())
        return;
    const QModelIndex parent = IndexOf(&item);
    // A dataChanged range must lie under one parent, hence one signal for each group of siblings.
    Q_EMIT dataChanged(index(0, 0, parent), index(int(item.children.size()) - 1, 0, parent),
                     {Qt::CheckStateRole});
    for (const auto& child : item.children)
        EmitChanged(*child);
}

TTabLayoutRec* TLibraryTreeModel::Record(const QModelIndex& index) const
{
    const TItem* item = ItemOf(index);
    return item ? item->rec : nullptr;
}

TLibraryTreeModel::TItem* TLibraryTreeModel::ItemOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TItem*>(index.internalPointer()) : nullptr;
}

QModelIndex TLibraryTreeModel::IndexOf(const TItem* item) const
{
    // The root maps to the invalid index, which is how Qt names the top level.
    return !item || item == &m_root ? QModelIndex() : createIndex(item->row, 0, const_cast<TItem*>(item));
}

QModelIndex TLibraryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const TItem* p = parent.isValid() ? ItemOf(parent) : &m_root;
    if (column != 0 || row < 0 || row >= int(p->children.size()))
        return {};
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex TLibraryTreeModel::parent(const QModelIndex& child) const
{
    const TItem* item = ItemOf(child);
    return item ? IndexOf(item->parent) : QModelIndex();
}

int TLibraryTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const TItem* p = parent.isValid() ? ItemOf(parent) : &m_root;
    return int(p->children.size());
}

int TLibraryTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

// A group is checked when all its modules are, partly when some are.
Qt::CheckState TLibraryTreeModel::StateOf(const TItem& item) const
{
    if (item.rec->Module)
        return item.rec->Visible ? Qt::Checked : Qt::Unchecked;
    // Two checked children and one unchecked give 2 and 1, so partly checked. A group without
    // children counts 0 and 0 and shows as unchecked.
    int checked = 0, unchecked = 0;
    for (const auto& child : item.children) {
        const Qt::CheckState s = StateOf(*child);
        if (s == Qt::PartiallyChecked)
            return s;
        (s == Qt::Checked ? checked : unchecked)++;
    }
    if (checked > 0 && unchecked > 0)
        return Qt::PartiallyChecked;
    return checked > 0 ? Qt::Checked : Qt::Unchecked;
}

void TLibraryTreeModel::SetChecked(TItem& item, bool checked)
{
    // A group record's own Visible flag is left alone, since StateOf does not read it.
    if (item.rec->Module)
        item.rec->Visible = checked;
    for (const auto& child : item.children)
        SetChecked(*child, checked);
}

QVariant TLibraryTreeModel::data(const QModelIndex& index, int role) const
{
    const TItem* item = ItemOf(index);
    if (!item)
        return {};
    const TTabLayoutRec& rec = *item->rec;
    switch (role) {
    case Qt::DisplayRole:
        return rec.Caption;
    case StaticTextRole:
        // Counts direct children only: a group holding three subgroups shows "(3)" however many
        // modules lie below them.
        return item->children.empty() ? QVariant() : QVariant(QStringLiteral("(%1)").arg(item->children.size()));
    case Qt::CheckStateRole:
        return int(StateOf(*item));
    case Qt::ForegroundRole:
        return rec.Module ? ToQColor(rec.Module->GetKindColor()) : QColor(Qt::gray);
    case Qt::FontRole:
        if (!rec.Module) {
            QFont f = QApplication::font();
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

bool TLibraryTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    TItem* item = ItemOf(index);
    if (!item || role != Qt::CheckStateRole)
        return false;
    // Anything but Unchecked checks the whole branch, a partly checked value included.
    SetChecked(*item, Qt::CheckState(value.toInt()) != Qt::Unchecked);
    // The row, everything under it and the groups above it change their boxes.
    EmitChanged(*item);
    // Starts at the row itself, because EmitChanged covers only what is below it, and stops before
    // the root, which has no row.
    for (const TItem* i = item; i && i != &m_root; i = i->parent)
        Q_EMIT dataChanged(IndexOf(i), IndexOf(i), {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags TLibraryTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

void TLibraryItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const QString extra = index.data(TLibraryTreeModel::StaticTextRole).toString();
    if (extra.isEmpty())
        return;
    QStyleOptionViewItem opt = option;
    // Fills in this row's text, bold font and check box; the text rectangle and the caption width
    // below are wrong without them.
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    // A caption 80 pixels wide puts the count 86 pixels from the left edge of the text, and a
    // column too narrow for that shows no count.
    const int captionWidth = QFontMetrics(opt.font).horizontalAdvance(opt.text) + 6;
    QRect rect = textRect.adjusted(captionWidth, 0, 0, 0);
    if (rect.width() <= 0)
        return;
    // The view uses the same painter for the next cells, so font and pen must be put back.
    painter->save();
    QFont regular = option.font;
    regular.setBold(false);
    painter->setFont(regular);
    painter->setPen(QColor(0, 128, 0));
    painter->drawText(rect, Qt::AlignVCenter | Qt::AlignLeft, extra);
    painter->restore();
}
