/*
 * Backs a flat, checkable list with a vector holding one entry per row. A view reads through
 * data() and hands a changed tick back through setData(); rows are only appended or cleared
 * together. CountsChanged goes out after the vector is up to date, so a listener can count at
 * once.
 */
#include "TfrmInstallModulesModel.h"
#include <QDir>
#include <QTextDocument>
#include <algorithm>

int TInstallFilesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant TInstallFilesModel::data(const QModelIndex& index, int role) const
{
    // Entry() throws for a row past the end, so such an index gets an empty value first.
    if (!index.isValid() || index.row() >= Count())
        return {};
    const TInstallEntry& entry = Entry(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QDir::toNativeSeparators(entry.Text);
    case Qt::ToolTipRole:
        // An archive's module: where it comes from. The archive's name may come from a
        // download: shown as written, never read as markup.
        return entry.Extract ? Qt::convertFromPlainText(QDir::toNativeSeparators(entry.Extract->ArchivePath),
                                                        Qt::WhiteSpaceNoWrap)
                             : QVariant();
    case Qt::CheckStateRole:
        return entry.Checked ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool TInstallFilesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= Count())
        return false;
    // Only Qt::Checked (2) ticks the row; a partial check (1) counts as unticked.
    const bool checked = value.toInt() == Qt::Checked;
    TInstallEntry& entry = m_entries[size_t(index.row())];
    if (entry.Checked == checked)
        return true;
    entry.Checked = checked;
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    Q_EMIT CountsChanged();
    return true;
}

Qt::ItemFlags TInstallFilesModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

int TInstallFilesModel::CheckedCount() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const TInstallEntry& e) { return e.Checked; }));
}

void TInstallFilesModel::Append(TInstallEntry entry)
{
    // Must precede push_back: with 3 rows, Count() gives 3 as first and last, the new row's index.
    beginInsertRows({}, Count(), Count());
    m_entries.push_back(std::move(entry));
    endInsertRows();
    Q_EMIT CountsChanged();
}

void TInstallFilesModel::Clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
    Q_EMIT CountsChanged();
}

bool TInstallFilesModel::HasDiskFile(const QString& path) const
{
    // Archive entries are skipped because their text is no disk path. The match is exact, so
    // another spelling of the same path is not found.
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const TInstallEntry& e) { return !e.Extract && e.Text == path; });
}
