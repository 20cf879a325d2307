#pragma once
// A list of check-marked items for QListView: each item a text, a value the owner reads
// (a module id, a Bible, a table) and a check mark. The view checks items by click or
// space; the owner fills and reads it. With moving allowed, an item dragged inside the
// list moves, with its check mark, to where it is dropped (items from elsewhere are
// refused). Setting checks by code raises dataChanged like the user's clicks, so the
// owner's rules run either way; Fill raises no per-item signal, only a reset.
#include <QAbstractListModel>
#include <QVariant>
#include <functional>
#include <vector>

class TCheckListModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct TItem {
        QString Text;
        QVariant Value;
        bool Checked = false;
    };

    explicit TCheckListModel(QObject* parent = nullptr);

    void Fill(std::vector<TItem> items);
    void Clear() { Fill({}); }
    int Count() const { return int(m_items.size()); }
    const TItem& Item(int row) const { return m_items.at(size_t(row)); }
    bool Checked(int row) const { return Item(row).Checked; }
    void SetChecked(int row, bool checked);
    // The values of the checked items, in list order.
    QList<QVariant> CheckedValues() const;
    // The first row whose value equals value, -1 when none.
    int Find(const QVariant& value) const;
    // Moves the item at from so that it ends at row to (0..Count-1).
    void Move(int from, int to);
    // Whether items may be dragged to another place in the list.
    void SetMovable(bool movable) { m_movable = movable; }

    // Runs after the user or code changed an item's check mark.
    std::function<void(int row)> OnCheckChanged;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    std::vector<TItem> m_items;
    bool m_movable = false;
};
