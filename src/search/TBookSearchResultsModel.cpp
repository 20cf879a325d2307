/*
 * Presents the search results as a two-level tree without copying them: a row finds its result
 * list through the index's internal id, and a hit then takes its topic id from that list. For
 * hits, data() asks the module for the subject or book and keeps the answer in a cache keyed by
 * list position and topic id. The number of root rows is a snapshot, m_rows, so whoever changes
 * the lists must call Rebuild or AppendLastResults afterwards for views to follow.
 */
#include "TBookSearchResultsModel.h"
#include <QBrush>
#include <QFont>
#include "zvColor.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"
#include "zvSysUtils.h"

namespace {

constexpr int NewTestamentBook = 40;

QColor Rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace

// Keeps a reference to the lists, so they must outlive the model.
TBookSearchResultsModel::TBookSearchResultsModel(const std::vector<TBookSearchHits>& results, QObject* parent)
    : QAbstractItemModel(parent), m_results(results)
{
    m_rows = int(results.size());
}

void TBookSearchResultsModel::Rebuild()
{
    beginResetModel();
    m_rows = int(m_results.size());
    // The caches are keyed by list position, which may now stand for another module.
    m_subjects.clear();
    m_books.clear();
    endResetModel();
}

void TBookSearchResultsModel::AppendLastResults()
{
    const int now = int(m_results.size());
    // Without growth there is no insertion to announce, so the whole tree is reset.
    if (now <= m_rows) {
        Rebuild();
        return;
    }
    // Going from 2 lists to 4 announces rows 2 to 3; m_rows moves between the begin and end calls,
    // as Qt requires. Earlier list positions keep their meaning, so the caches stay.
    beginInsertRows({}, m_rows, now - 1);
    m_rows = now;
    endInsertRows();
}

int TBookSearchResultsModel::ResultsIndexOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    // A hit with internal id 3 belongs to list 2.
    return index.internalId() == RootId ? index.row() : int(index.internalId()) - 1;
}

bool TBookSearchResultsModel::IsHit(const QModelIndex& index) const
{
    return index.isValid() && index.internalId() != RootId;
}

int32_t TBookSearchResultsModel::TopicIdOf(const QModelIndex& index) const
{
    if (!IsHit(index))
        return 0;
    const auto& ids = m_results[size_t(ResultsIndexOf(index))].TopicIds;
    // A row past the end of its list gives 0.
    return index.row() < int(ids.size()) ? ids[size_t(index.row())] : 0;
}

QModelIndex TBookSearchResultsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_rows ? createIndex(row, 0, RootId) : QModelIndex();
    if (parent.internalId() != RootId || parent.row() >= m_rows)
        return {};
    if (row >= int(m_results[size_t(parent.row())].TopicIds.size()))
        return {};
    // The added 1 keeps hits of list 0 apart from root rows, whose id is 0.
    return createIndex(row, 0, quintptr(parent.row()) + 1);
}

QModelIndex TBookSearchResultsModel::parent(const QModelIndex& child) const
{
    if (!IsHit(child))
        return {};
    return createIndex(int(child.internalId()) - 1, 0, RootId);
}

int TBookSearchResultsModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return m_rows;
    if (parent.internalId() != RootId || parent.row() >= m_rows)
        return 0;
    return int(m_results[size_t(parent.row())].TopicIds.size());
}

int TBookSearchResultsModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QString TBookSearchResultsModel::SubjectOf(int results, int32_t topicId) const
{
    const auto key = qMakePair(results, topicId);
    auto it = m_subjects.constFind(key);
    if (it != m_subjects.constEnd())
        return *it;
    QString subject;
    try {
        subject = m_results[size_t(results)].Params.Module->GetTopicSubject(topicId);
    } catch (const std::exception&) {
        // A subject that cannot be read leaves the row blank; choosing it tells why.
    }
    // A failed read is cached too, as a blank, so repainting does not repeat it before the next
    // Rebuild.
    m_subjects.insert(key, subject);
    return subject;
}

int TBookSearchResultsModel::BookOf(int results, int32_t topicId) const
{
    const auto key = qMakePair(results, topicId);
    auto it = m_books.constFind(key);
    if (it != m_books.constEnd())
        return *it;
    int book = 0;
    try {
        // The book sits above the low 24 bits of the reference: 0x28000000 >> 24 gives 40.
        book = int(m_results[size_t(results)].Params.Module->GetTopicVerseRange(topicId).First >> 24);
    } catch (const std::exception&) {
    }
    m_books.insert(key, book);
    return book;
}

QVariant TBookSearchResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int results = ResultsIndexOf(index);
    if (results < 0 || results >= m_rows)
        return {};
    const TBookSearchHits& hits = m_results[size_t(results)];
    const TModule& module = *hits.Params.Module;
    // Rows count from 0 under their own parent, so shading starts at the second row of each group.
    const bool odd = index.row() % 2 == 1;
    if (!IsHit(index)) {
        switch (role) {
        case Qt::DisplayRole:
            return BookSearch::ModuleName(module)
                   + TranslateFormat("rc_booksearch_matchcount", {int(hits.TopicIds.size())});
        case Qt::FontRole: {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        case Qt::ForegroundRole:
            return QBrush(ToQColor(module.GetKindColor()));
        case Qt::BackgroundRole:
            return odd ? QVariant(QBrush(ToQColor(Utils::ColorWithLuminance(clBtnFace, 235)))) : QVariant();
        default:
            return {};
        }
    }
    const int32_t topicId = TopicIdOf(index);
    const bool commentary = module.GetKind() == mkCommentary;
    switch (role) {
    case Qt::DisplayRole:
        return SubjectOf(results, topicId);
    case Qt::ForegroundRole:
        // Book 39 gives green and book 40 dark red; an unreadable book, 0, falls on the green
        // side.
        if (commentary)
            return QBrush(BookOf(results, topicId) < NewTestamentBook ? Rgb(0, 102, 0) : Rgb(128, 0, 0));
        return QBrush(Qt::black);
    case Qt::BackgroundRole:
        if (!odd)
            return {};
        if (commentary)
            return QBrush(BookOf(results, topicId) >= NewTestamentBook ? Rgb(255, 249, 249) : Rgb(245, 255, 245));
        return QBrush(ToQColor(Utils::ColorWithLuminance(clBtnFace, 235)));
    default:
        return {};
    }
}
