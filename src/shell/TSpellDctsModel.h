#pragma once
// The preferences' list of spelling dictionaries: one row per known dictionary with its
// language and file, checked while it is switched on.
#include <QAbstractTableModel>
#include "zvSpell.h"

class TSpellDctsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct TRow {
        Spell::TKnownDictionary Dictionary;
        bool Checked = true;
    };
    explicit TSpellDctsModel(QObject* parent = nullptr);

    // The known dictionaries, each checked unless its path is switched off.
    void Fill(const QList<Spell::TKnownDictionary>& known, const QStringList& disabled);
    const QList<TRow>& Rows() const { return m_rows; }
    // The paths of the unchecked rows, in list order.
    QStringList DisabledPaths() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;

private:
    QList<TRow> m_rows;
    QString m_headers[2] = {QStringLiteral("Language"), QStringLiteral("Filename")};
};
