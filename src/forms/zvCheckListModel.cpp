/*
 * Keeps the check-marked items in one vector and serves them to a Qt view as a flat list. Code and
 * view both change a mark through SetChecked, which signals the view first and then calls the
 * owner. A drag inside the list travels as the data made by mimeData and ends in dropMimeData,
 * which turns the drop position into a target row for Move. Row numbers are positions in the
 * vector, so they hold only until the next Fill or Move.
 */
#include "zvCheckListModel.h"

#include <QMimeData>

namespace {

// The dragged row travels as its number, tagged with the model's address so that a drop
// from another list (or another program) is refused.
const QString RowMime = QStringLiteral("application/x-zelvora-checklist-row");

QByteArray RowPayload(const void* model, int row)
{
    return QByteArray::number(quintptr(model)) + ':' + QByteArray::number(row);
}

} // namespace

TCheckListModel::TCheckListModel(QObject* parent) : QAbstractListModel(parent) {}

void TCheckListModel::Fill(std::vector<TItem> items)
{
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void TCheckListModel::SetChecked(int row, bool checked)
{
    // An unchanged mark ends here, so an OnCheckChanged handler that sets the same mark again
    // starts no loop.
    if (row < 0 || row >= Count() || m_items[size_t(row)].Checked == checked)
        return;
    m_items[size_t(row)].Checked = checked;
    const QModelIndex i = index(row);
    Q_EMIT dataChanged(i, i, {Qt::CheckStateRole});
    if (OnCheckChanged)
        OnCheckChanged(row);
}

QList<QVariant> TCheckListModel::CheckedValues() const
{
    QList<QVariant> values;
    for (const TItem& item : m_items)
        if (item.Checked)
            values << item.Value;
    return values;
}

int TCheckListModel::Find(const QVariant& value) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_items[size_t(i)].Value == value)
            return i;
    return -1;
}

void TCheckListModel::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    // Qt's destination is the row before which the item goes, counted before the move.
    if (!beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
        return;
    // Erasing first shifts the later rows up, so to is already the final position: with A B C D,
    // Move(1, 3) announces destination 4, leaves A C D and inserts B at 3, giving A C D B.
    TItem item = std::move(m_items[size_t(from)]);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, std::move(item));
    endMoveRows();
}

int TCheckListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant TCheckListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    const TItem& item = m_items[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return item.Text;
    if (role == Qt::CheckStateRole)
        return item.Checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::UserRole)
        return item.Value;
    return {};
}

bool TCheckListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TCheckListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    // The invalid index stands for the list itself; the drop flag on it lets a drag end between
    // rows or below the last.
    if (!index.isValid())
        return m_movable ? f | Qt::ItemIsDropEnabled : f;
    f |= Qt::ItemIsUserCheckable;
    if (m_movable)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

Qt::DropActions TCheckListModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList TCheckListModel::mimeTypes() const
{
    return {RowMime};
}

QMimeData* TCheckListModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setData(RowMime, RowPayload(this, indexes.first().row()));
    return data;
}

bool TCheckListModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                   const QModelIndex& parent)
{
    if (!m_movable || !data || action != Qt::MoveAction)
        return false;
    const QList<QByteArray> parts = data->data(RowMime).split(':');
    // Data without this format comes back empty and splits into one part, so it is refused just
    // like another model's address.
    if (parts.size() != 2 || parts[0] != QByteArray::number(quintptr(this)))
        return false;
    bool ok = false;
    const int from = parts[1].toInt(&ok);
    if (!ok || from < 0 || from >= Count())
        return false;
    // Dropped on an item: before it; below the last: at the end.
    int before = row >= 0 ? row : parent.isValid() ? parent.row() : Count();
    // Taking out the dragged row moves the rows below it up by one: row 1 dropped before row 3
    // ends at 2, while row 3 dropped before row 1 ends at 1.
    const int to = before > from ? before - 1 : before;
    Move(from, std::clamp(to, 0, Count() - 1));
    // The move is done here; the view must not remove the source row afterwards.
    return false;
}
