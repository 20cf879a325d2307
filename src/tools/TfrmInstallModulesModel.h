#pragma once
// The list of modules the installation dialog offers: one checkable row per module found,
// either a module file on disk (its full path shown) or a module inside an archive (the
// archive, the item's path in it and the format it opened under).
#include <QAbstractListModel>
#include <QUuid>
#include <optional>
#include <vector>

// Where a module inside an archive comes from.
struct TExtractInfo {
    QString ArchivePath;  // the archive file
    QString ItemPath;     // the item's path inside the archive
    QString DisplayPath;  // what the list shows: the item's path (its file name for installers)
    QUuid FormatId;       // the format the archive opened under
    qint64 Size = -1;     // unpacked, as the archive declares it; -1 when it does not
};

struct TInstallEntry {
    QString Text;                        // what the user sees
    std::optional<TExtractInfo> Extract; // empty: a module file on disk, Text is its path
    bool Checked = true;
};

class TInstallFilesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int Count() const { return int(m_entries.size()); }
    int CheckedCount() const;
    const TInstallEntry& Entry(int row) const { return m_entries.at(size_t(row)); }
    void Append(TInstallEntry entry);
    void Clear();
    // A module file on disk already listed under this path.
    bool HasDiskFile(const QString& path) const;

Q_SIGNALS:
    // Rows were added or removed, or a check mark changed.
    void CountsChanged();

private:
    std::vector<TInstallEntry> m_entries;
};
