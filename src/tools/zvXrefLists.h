#pragma once
// The lists of the cross-reference dialogs: one small model of rows that are headers,
// user sets, Bibles or file paths, and the delegate that draws them as the dialogs want:
// headers bold and centred in the highlight colour, paths shortened in their middle,
// every row one line high ("qW" in the list's font plus 2, headers 5 more).
#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <vector>

class TBXrefs;
class TVolume;

struct TXrefRow {
    enum TKind { Header, UserSet, Bible, Path };
    TKind Kind = Header;
    QString Text;
    TBXrefs* Set = nullptr;
    TVolume* Volume = nullptr;
    // A row with an object (a set or a Bible); headers and paths have none.
    bool HasObject() const { return Set || Volume; }
};

class TXrefRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetRows(std::vector<TXrefRow> rows);
    void Append(const TXrefRow& row);
    void Remove(int row);
    void SetText(int row, const QString& text);
    const TXrefRow* Row(int row) const;
    int Count() const { return int(m_rows.size()); }
    // The first path row with that path (compared as file paths), or -1.
    int FindPath(const QString& path) const;

private:
    std::vector<TXrefRow> m_rows;
};

class TXrefRowsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The rows of every open user set's file, each file once, in the manager's order.
std::vector<TXrefRow> XrefFileRows();
