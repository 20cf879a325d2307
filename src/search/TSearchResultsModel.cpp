/*
 * Presents the result lists of a run to Qt views as a three-level tree without storing an object
 * per row. Each index carries a packed id, and the other methods decode it to find the results,
 * the book and the hit. Rebuild takes a snapshot of the counts and first hits per book, while
 * texts are read from the results when asked for; hits added later therefore need another Rebuild.
 * Sorting changes only the order tables and their inverses, and Reorder then moves Qt's persistent
 * indexes to match.
 */
#include "TSearchResultsModel.h"
#include "zvSafeFormat.h"
#include <algorithm>
#include <cmath>
#include <utility>
#include <QFont>
#include <QMimeData>
#include "TDraggedVerses.h"
#include "TVolume.h"
#include "TfmBibleSearch.h"
#include "TfmBibleSearchPaint.h"
#include "zvLanguage.h"

namespace {

// A row's identity, kept in the index: level, results index, book and verse row. It
// does not hold the row's position, so sorting moves rows without changing who they are.
quintptr MakeId(int level, int results, int book = 0, int verseRow = 0)
{
    // Bits 0-1 hold the level, 2-17 the results index, 18-24 the book and the rest the verse row.
    // Level 2, results 1, book 40, verse row 3 packs to 2 + 4 + 10485760 + 100663296 = 111149062.
    // The Id functions below must use the same shifts and masks.
    return quintptr(level) | (quintptr(results) << 2) | (quintptr(book) << 18) | (quintptr(verseRow) << 25);
}
int IdLevel(quintptr id) { return int(id & 3); }
int IdResults(quintptr id) { return int((id >> 2) & 0xFFFF); }
int IdBook(quintptr id) { return int((id >> 18) & 0x7F); }
int IdVerseRow(quintptr id) { return int(id >> 25); }

QString BookName(int book, int style)
{
    // A style outside 1 to 3 is clamped. An empty name in that style falls back to the book's
    // general name, and then to its number.
    const QString& name = BookInfos[book].Names[size_t(std::clamp(style, 1, 3))].Name;
    return name.isEmpty() ? (BookInfos[book].Name.isEmpty() ? QString::number(book) : BookInfos[book].Name) : name;
}

// Hits in a book as a share of the Bible's, rounded half to even.
int Percent(int hits, int total)
{
    // In the default rounding mode, 1 hit of 8 (12.5) gives 12 and 3 of 8 (37.5) gives 38. A total
    // of 0 gives 0 instead of dividing by it.
    return total > 0 ? int(std::nearbyint(double(hits) * 100.0 / total)) : 0;
}

} // namespace

// Only a reference to the list is kept, so the list must outlive the model. There are no rows
// until Rebuild is called.
TSearchResultsModel::TSearchResultsModel(const TResultsList& results, QObject* parent)
    : QAbstractItemModel(parent), m_results(results)
{
}

void TSearchResultsModel::Rebuild()
{
    // The old focus id could point at a book or verse row that the new results lack, so it is
    // dropped before the rows change.
    m_focusedId = 0;
    beginResetModel();
    const int n = int(m_results.size());
    m_bibleOrder.resize(size_t(n));
    m_bibleRow.resize(size_t(n));
    m_rows.assign(size_t(n), TBibleRows());
    for (int r = 0; r < n; ++r) {
        // Both tables start as the identity, which is the search order; Sort permutes the first
        // and Reorder recomputes the second.
        m_bibleOrder[size_t(r)] = r;
        m_bibleRow[size_t(r)] = r;
        TSearchResults& results = *m_results[size_t(r)];
        TBibleRows& rows = m_rows[size_t(r)];
        for (int i = 0; i < results.GetBookCount(); ++i) {
            const int book = results.GetNthBook(i);
            rows.BookRow[size_t(book)] = int(rows.Books.size());
            rows.Books.push_back(book);
            rows.Hits[size_t(book)] = results.GetBookHits(book);
            // The hits are sorted by verse, so those of one book lie together. This position plus
            // a verse row is the index into Hits; if a book starts at 120, its verse row 3 is hit
            // 123.
            rows.FirstHit[size_t(book)] = results.LowerBound(BookFirstVerse[book]);
        }
    }
    endResetModel();
}

void TSearchResultsModel::Clear()
{
    m_focusedId = 0;
    beginResetModel();
    // Emptying the order table makes the root report no rows, even while the results themselves
    // still exist.
    m_bibleOrder.clear();
    m_bibleRow.clear();
    m_rows.clear();
    endResetModel();
}

void TSearchResultsModel::SetBookNameStyle(int style)
{
    if (style == m_bookNameStyle)
        return;
    m_bookNameStyle = style;
    // Names show on book and verse rows at every depth: a layout change makes the view
    // ask every shown row again.
    Q_EMIT layoutAboutToBeChanged();
    // No row moves here, so the persistent indexes need no change between the two signals.
    Q_EMIT layoutChanged();
}

QModelIndex TSearchResultsModel::IndexOfId(quintptr id) const
{
    // An id from an earlier run may name results that are gone; it gives an invalid index instead
    // of reading past the tables.
    const size_t r = size_t(IdResults(id));
    if (r >= m_rows.size())
        return {};
    switch (IdLevel(id)) {
    case LevelBible: return createIndex(m_bibleRow[r], 0, id);
    case LevelBook: return createIndex(m_rows[r].BookRow[size_t(IdBook(id))], 0, id);
    default: return createIndex(IdVerseRow(id), 0, id);
    }
}

void TSearchResultsModel::SetFocusedRow(const QModelIndex& row)
{
    // A Bible row or no row at all gives 0, which clears the focus.
    const quintptr id = Level(row) > LevelBible ? row.internalId() : 0;
    if (id == m_focusedId)
        return;
    // The new id is stored before the signals, since views ask data() again in response: the old
    // row must already lose its suffix and the new one gain it.
    const quintptr old = std::exchange(m_focusedId, id);
    for (const quintptr changed : {old, id})
        if (changed) {
            const QModelIndex cell = IndexOfId(changed);
            Q_EMIT dataChanged(cell, cell, {Qt::DisplayRole});
        }
}

QString TSearchResultsModel::RowName(quintptr id) const
{
    const int r = IdResults(id);
    switch (IdLevel(id)) {
    case LevelBible: return BibleText(r);
    case LevelBook: return BookName(IdBook(id), m_bookNameStyle);
    default: {
        const TBSearchRec& hit = *m_results[size_t(r)]->Hits[size_t(m_rows[size_t(r)].FirstHit[size_t(IdBook(id))] + IdVerseRow(id))];
        // An extent reaching past the last verse is cut there. With no extent, 0 is passed as the
        // end instead of the first verse again.
        const int last = std::min(hit.FirstVerse + int(hit.Extent), MaxVerseIndex);
        return GlobalUtils::VerseRangeToDisplayText(hit.FirstVerse, m_bookNameStyle, hit.Extent ? last : 0);
    }
    }
}

template <class Fn>
void TSearchResultsModel::Reorder(Fn reorder)
{
    // This must come before any table changes: views use the signal to save their open rows and
    // selection as persistent indexes, which are remapped below.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    reorder();
    // Recomputes the inverse of the order: an order of {2, 0, 1} gives the rows {1, 2, 0}. The
    // same is done for the books of each Bible, because parent() and IndexOfId read these
    // inverses.
    for (size_t row = 0; row < m_bibleOrder.size(); ++row)
        m_bibleRow[size_t(m_bibleOrder[row])] = int(row);
    for (TBibleRows& rows : m_rows)
        for (size_t row = 0; row < rows.Books.size(); ++row)
            rows.BookRow[size_t(rows.Books[row])] = int(row);
    // Identities stay; only the rows move.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& i : before) {
        const quintptr id = i.internalId();
        // Verse rows keep this row, because sorting never reorders verses inside a book.
        int row = i.row();
        if (IdLevel(id) == LevelBible)
            row = m_bibleRow[size_t(IdResults(id))];
        else if (IdLevel(id) == LevelBook)
            row = m_rows[size_t(IdResults(id))].BookRow[size_t(IdBook(id))];
        after.append(createIndex(row, i.column(), id));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TSearchResultsModel::Sort(int column, bool ascending)
{
    Reorder([&] {
        if (column == 0) {
            // The sort is stable and descending swaps the operands instead of reversing the
            // result, so Bibles with equal titles keep their current order in both directions.
            std::stable_sort(m_bibleOrder.begin(), m_bibleOrder.end(), [&](int a, int b) {
                const QString& ta = m_results[size_t(a)]->Volume->ShortTitle;
                const QString& tb = m_results[size_t(b)]->Volume->ShortTitle;
                return ascending ? ta < tb : tb < ta;
            });
            return;
        }
        for (TBibleRows& rows : m_rows)
            std::stable_sort(rows.Books.begin(), rows.Books.end(), [&](int a, int b) {
                // Hits is indexed by book number, not by row, so it stays right while Books is
                // permuted. If books 1, 40, 66 have 5, 9, 5 hits, descending by hits gives 40, 1,
                // 66.
                const int ka = column == 1 ? a : rows.Hits[size_t(a)];
                const int kb = column == 1 ? b : rows.Hits[size_t(b)];
                return ascending ? ka < kb : kb < ka;
            });
    });
}

int TSearchResultsModel::Level(const QModelIndex& index)
{
    return index.isValid() ? IdLevel(index.internalId()) : -1;
}

TSearchResults* TSearchResultsModel::ResultsOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const size_t r = size_t(IdResults(index.internalId()));
    return r < m_results.size() ? m_results[r].get() : nullptr;
}

int TSearchResultsModel::ResultsIndexOf(const QModelIndex& index)
{
    return index.isValid() ? IdResults(index.internalId()) : -1;
}

int TSearchResultsModel::BookOf(const QModelIndex& index)
{
    return index.isValid() ? IdBook(index.internalId()) : 0;
}

int TSearchResultsModel::HitOf(const QModelIndex& index) const
{
    if (Level(index) != LevelVerse)
        return -1;
    const quintptr id = index.internalId();
    return m_rows[size_t(IdResults(id))].FirstHit[size_t(IdBook(id))] + IdVerseRow(id);
}

QModelIndex TSearchResultsModel::BibleRow(int resultsIndex) const
{
    if (resultsIndex < 0 || size_t(resultsIndex) >= m_bibleRow.size())
        return {};
    return createIndex(m_bibleRow[size_t(resultsIndex)], 0, MakeId(LevelBible, resultsIndex));
}

QModelIndex TSearchResultsModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks against rowCount and columnCount, which keeps the table lookups below in
    // range and turns away verse rows as parents.
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, MakeId(LevelBible, m_bibleOrder[size_t(row)]));
    const quintptr id = parent.internalId();
    const int r = IdResults(id);
    if (IdLevel(id) == LevelBible)
        return createIndex(row, column, MakeId(LevelBook, r, m_rows[size_t(r)].Books[size_t(row)]));
    return createIndex(row, column, MakeId(LevelVerse, r, IdBook(id), row));
}

QModelIndex TSearchResultsModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const quintptr id = child.internalId();
    const int r = IdResults(id);
    switch (IdLevel(id)) {
    // Parents are made in column 0 with the same id that index() gives, so the two compare equal.
    // The inverse tables supply the current row without a search.
    case LevelBook: return createIndex(m_bibleRow[size_t(r)], 0, MakeId(LevelBible, r));
    case LevelVerse:
        return createIndex(m_rows[size_t(r)].BookRow[size_t(IdBook(id))], 0, MakeId(LevelBook, r, IdBook(id)));
    default: return {};
    }
}

int TSearchResultsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_bibleOrder.size());
    // Only cells in column 0 have children, the usual convention for Qt trees.
    if (parent.column() > 0)
        return 0;
    const quintptr id = parent.internalId();
    const TBibleRows& rows = m_rows[size_t(IdResults(id))];
    switch (IdLevel(id)) {
    case LevelBible: return int(rows.Books.size());
    case LevelBook: return rows.Hits[size_t(IdBook(id))];
    default: return 0;
    }
}

int TSearchResultsModel::columnCount(const QModelIndex&) const
{
    return 3;
}

bool TSearchResultsModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QString TSearchResultsModel::BibleText(int results) const
{
    const TSearchResults& r = *m_results[size_t(results)];
    return r.Volume->ShortTitle + " - "
           + TranslateFormat("rc_searchview_matches", {QString::number(r.HitCount())});
}

QString TSearchResultsModel::BookCountText(int results, int book) const
{
    const int hits = m_rows[size_t(results)].Hits[size_t(book)];
    // With 5 hits of 40 this reads "5 (12%)".
    return QString("%1 (%2%)").arg(hits).arg(Percent(hits, m_results[size_t(results)]->HitCount()));
}

QVariant TSearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const quintptr id = index.internalId();
    const int level = IdLevel(id);
    const int r = IdResults(id);
    const int book = IdBook(id);
    const int column = index.column();
    switch (role) {
    // These roles are answered before any column is looked at, so a caller may ask them on
    // whichever cell it has.
    case RoleBook: return level == LevelBible ? -1 : book;
    case RoleHit: return HitOf(index);
    case RoleResults: return r;
    case RoleLevel: return level;
    case RoleName: return RowName(id);
    default: break;
    }
    if (role == Qt::DisplayRole && column == 0) {
        // The focused book or verse row names its Bible after its text.
        const QString name = RowName(id);
        return level != LevelBible && id == m_focusedId ? name + " (" + m_results[size_t(r)]->Volume->ShortTitle + ")"
                                                        : name;
    }
    // Bible rows end here, so the code below always has a real book number.
    if (level == LevelBible) {
        if (role == Qt::FontRole && column == 0) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    if (role == Qt::ForegroundRole && (column == 0 || (column == 1 && level == LevelBook)))
        return SearchPaint::BookColour(book);
    if (level == LevelBook) {
        switch (role) {
        case Qt::DisplayRole:
            return column == 1 ? BookCountText(r, book) : QVariant();
        case Qt::TextAlignmentRole:
            return column == 1 ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        case Qt::ToolTipRole: {
            if (column != 1)
                return {};
            const int total = m_results[size_t(r)]->HitCount();
            const int hits = m_rows[size_t(r)].Hits[size_t(book)];
            const QString name = BookName(book, m_bookNameStyle);
            return TranslateFormat("rc_searchview_bookhint", {QString::number(total), name, QString::number(hits), name,
                                               QString::number(Percent(hits, total))});
        }
        default: return {};
        }
    }
    // Verse rows arrive here for what was not answered above: their columns 1 and 2 have no text.
    return {};
}

QVariant TSearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_headers[section];
    // The header of column 1 is right-aligned like the counts that data() gives for it.
    if (role == Qt::TextAlignmentRole)
        return int((section == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

bool TSearchResultsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_headers.size()
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    m_headers[section] = value.toString();
    Q_EMIT headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags TSearchResultsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // Saying so spares the view a question per verse row: collapsing tens of thousands of
    // expanded verses otherwise took minutes.
    return IdLevel(index.internalId()) == LevelVerse ? flags | Qt::ItemNeverHasChildren : flags;
}

QStringList TSearchResultsModel::mimeTypes() const
{
    return {TDraggedVerses::MimeType()};
}

QMimeData* TSearchResultsModel::mimeData(const QModelIndexList&) const
{
    // The index list is ignored because the callback knows the selection. Without a callback the
    // result is null, and Qt's views then start no drag.
    return MakeDragData ? MakeDragData() : nullptr;
}
