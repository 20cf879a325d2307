#pragma once
// The model behind the book search's results tree: one root row per searched module with
// hits (its name in bold in the module's kind colour and its number of matches), one
// child row per hit (the topic's subject). Rows are read from the pane's result lists on
// demand: filling the tree after a run costs nothing per hit, and a subject is read only
// when its row is drawn.
#include <cstdint>
#include <vector>
#include <QAbstractItemModel>
#include <QHash>
#include "zvBookSearchRun.h"

class TBookSearchResultsModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TBookSearchResultsModel(const std::vector<TBookSearchHits>& results, QObject* parent = nullptr);

    // The lists changed (a module's hits added, or all cleared): the rows follow them.
    void Rebuild();
    // A root row was appended to the lists.
    void AppendLastResults();

    // The result list of a row (its own for a root row) and the hit of a child row.
    int ResultsIndexOf(const QModelIndex& index) const;
    bool IsHit(const QModelIndex& index) const;
    int32_t TopicIdOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    static constexpr quintptr RootId = 0;  // internal id of root rows; hits carry results index + 1
    QString SubjectOf(int results, int32_t topicId) const;
    // A commentary hit's book (1..66; 0 when unknown), read once per topic.
    int BookOf(int results, int32_t topicId) const;

    const std::vector<TBookSearchHits>& m_results;
    int m_rows = 0;
    mutable QHash<QPair<int, int32_t>, QString> m_subjects;
    mutable QHash<QPair<int, int32_t>, int> m_books;
};
