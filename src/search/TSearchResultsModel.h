#pragma once
// The model behind the Bible search results tree: Bibles, their books with hits, and the
// hit verses, read straight from the TSearchResults of a run. Nothing is made per hit:
// a book's rows are counted from the per-book counts and a verse row finds its hit from
// the book's first hit, so filling the tree after a run costs the same for ten hits as
// for thirty thousand. Rows keep their identity when the Bibles or books are re-sorted,
// so open rows and the selection follow them.
#include <array>
#include <functional>
#include <memory>
#include <vector>
#include <QAbstractItemModel>
#include <QStringList>
#include "TSearchResults.h"

class QMimeData;

class TSearchResultsModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    // The three fields of a row, on every column: book (-1 on Bible rows), hit index
    // (-1 on Bible and book rows), and the index of the row's results in the run.
    // RoleName: column 0's text without the Bible a focused row adds (menu captions).
    enum { RoleBook = Qt::UserRole + 1, RoleHit, RoleResults, RoleLevel, RoleName };
    enum { LevelBible = 0, LevelBook = 1, LevelVerse = 2 };
    using TResultsList = std::vector<std::unique_ptr<TSearchResults>>;

    TSearchResultsModel(const TResultsList& results, QObject* parent = nullptr);

    // After a run: the rows follow the results as they now stand, in search order.
    void Rebuild();
    // Before the results are freed: no rows.
    void Clear();

    // Book names: 3 short, 1 full.
    void SetBookNameStyle(int style);
    // The focused row (the tree's current one): a book or verse row then names its Bible
    // after its text, so in a run over several Bibles the row says whose it is.
    void SetFocusedRow(const QModelIndex& row);
    // Column 0 orders the Bible rows by title; column 1 the book rows of every Bible by
    // book, any other column by hits.
    void Sort(int column, bool ascending);
    // The drag of the selected rows; made by the pane, which knows the selection.
    std::function<QMimeData*()> MakeDragData;

    static int Level(const QModelIndex& index);
    // The row's results (null for no row), book (0 on Bible rows) and hit (-1 unless a verse).
    TSearchResults* ResultsOf(const QModelIndex& index) const;
    static int ResultsIndexOf(const QModelIndex& index);
    static int BookOf(const QModelIndex& index);
    int HitOf(const QModelIndex& index) const;
    // The row of a Bible's results (column 0); invalid when out of range.
    QModelIndex BibleRow(int resultsIndex) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    // One Bible's rows: its books in shown order, where each book stands and its hits.
    struct TBibleRows {
        std::vector<int> Books;
        std::array<int, MaxBook + 1> BookRow{};
        std::array<int, MaxBook + 1> FirstHit{};
        std::array<int, MaxBook + 1> Hits{};
    };
    template <class Fn>
    void Reorder(Fn reorder);
    QString BibleText(int results) const;
    QString BookCountText(int results, int book) const;
    // Column 0's text of a row, without the Bible a focused row adds.
    QString RowName(quintptr id) const;
    QModelIndex IndexOfId(quintptr id) const;

    const TResultsList& m_results;
    std::vector<int> m_bibleOrder;  // results index of each Bible row
    std::vector<int> m_bibleRow;    // Bible row of each results index
    std::vector<TBibleRows> m_rows; // per results index
    QStringList m_headers{"Bible", "Book", "Count/Graph"};
    int m_bookNameStyle = 3;
    quintptr m_focusedId = 0;  // 0: none (a Bible row's id may be 0, but it never names its Bible)
};
