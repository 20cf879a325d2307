/*
 * Holds the dictionary list as a two-column table whose first column carries a check box. Fill
 * builds the rows, the view switches them through setData, and DisabledPaths turns the unchecked
 * ones back into a list. Changes stay in m_rows until the caller reads them out.
 */
#include "TSpellDctsModel.h"

TSpellDctsModel::TSpellDctsModel(QObject* parent) : QAbstractTableModel(parent) {}

// With A and B known and B disabled, A is checked and B is not, and DisabledPaths then gives B. A
// disabled path that no known dictionary has gets no row.
void TSpellDctsModel::Fill(const QList<Spell::TKnownDictionary>& known, const QStringList& disabled)
{
    // The rows may change only between the begin and end calls, or attached views keep stale
    // indexes.
    beginResetModel();
    m_rows.clear();
    for (const Spell::TKnownDictionary& d : known)
        m_rows.append({d, !disabled.contains(d.Path)});
    endResetModel();
}

QStringList TSpellDctsModel::DisabledPaths() const
{
    QStringList paths;
    for (const TRow& row : m_rows)
        if (!row.Checked)
            paths.append(row.Dictionary.Path);
    return paths;
}

// A valid parent is a cell, and cells of a table have no children.
int TSpellDctsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TSpellDctsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant TSpellDctsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const TRow& row = m_rows[index.row()];
    if (role == Qt::CheckStateRole && index.column() == 0)
        return row.Checked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DisplayRole)
        return index.column() == 0 ? row.Dictionary.Language : row.Dictionary.Path;
    return {};
}

bool TSpellDctsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || index.row() >= m_rows.size())
        return false;
    // A partly checked value counts as unchecked.
    m_rows[index.row()].Checked = value.toInt() == Qt::Checked;
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags TSpellDctsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | (index.column() == 0 ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
}

QVariant TSpellDctsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 2)
        return m_headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Both roles are taken because Qt's base method uses EditRole when the caller names none.
bool TSpellDctsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= 2 || (role != Qt::DisplayRole && role != Qt::EditRole))
        return false;
    m_headers[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}
