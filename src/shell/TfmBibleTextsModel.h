#pragma once
// The rows of the preferences' Bible list: one per installed Bible with its check box
// (shown or hidden), its title, description, font and relative font size as the user is
// editing them. Nothing is written until the preferences save the rows into each
// Bible's settings section ("bible:" + name) with WriteRows.
#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>
#include "TVolume.h"

class TTntMemIniFile;

// One row: the Bible (borrowed) and the values the user sees and edits.
struct TBibleTextRec {
    TVolume* Volume = nullptr;
    QString FontName;  // empty = the pane's default font
    QString Title;
    int FontSize = 0;  // -10..+10
    bool Checked = true;
};

class TBibleTextsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TColumn { ColVisible, ColTitle, ColDescription, ColFont, ColSize, ColumnCount };
    // True for the default Bible's row (drawn apart by the list).
    static constexpr int IsDefaultRole = Qt::UserRole + 1;
    static constexpr int MinFontSize = -10;
    static constexpr int MaxFontSize = 10;

    explicit TBibleTextsModel(QObject* parent = nullptr);

    // One row per Bible, in the order given, the check box from the Bible's visible flag.
    void Fill(const TVolumes& volumes, TVolume* defaultVolume);
    const std::vector<TBibleTextRec>& Rows() const { return m_rows; }
    TVolume* DefaultVolume() const { return m_default; }
    // Checks the row and makes its Bible the default.
    void SetDefaultRow(int row);
    int RowOf(const TVolume* volume) const;
    int CheckedCount() const;
    // Checks or unchecks rows; the default Bible's row is never unchecked (false then).
    bool SetChecked(int row, bool checked);
    // Moves one row a place up (-1) or down (+1); false at the ends.
    bool MoveRow(int row, int delta);

    // The size as the list shows it: "%d" up to 0, "+%d" above.
    static QString SizeText(int size);

    // Asked before the default Bible's row would be unchecked (the list tells the user).
    std::function<void()> OnDefaultUncheckRefused;
    // A row's check box is about to change: the list makes that row the current one.
    std::function<void(int row)> OnCheckChanging;

    // Writes every row that differs from its Bible into the Bible's section and brings
    // the Bible in step: visibility, with saveOrder the position (from 0), the title
    // (not when only its letter case changed), the font and the size. renamed runs per
    // Bible whose title changed, changed per Bible whose font or size changed. True when a
    // visibility or an order was written (the visible Bibles must be rebuilt).
    bool WriteRows(TTntMemIniFile& ini, bool saveOrder, const std::function<void(TVolume*)>& renamed,
                   const std::function<void(TVolume*)>& changed) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    // Column 0 by check state (unchecked first), 1 to 3 by text in code-unit order, 4 by
    // size; stable, so equal rows keep their order.
    void sort(int column, Qt::SortOrder order) override;

private:
    void RowChanged(int row);
    std::vector<TBibleTextRec> m_rows;
    TVolume* m_default = nullptr;
    QString m_headers[ColumnCount];
};
