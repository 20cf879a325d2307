/*
 * Keeps the hits of one Bible sorted by first verse and answers questions per book about them.
 * InsertHit places a hit and marks the counts stale; the book getters rebuild them through
 * ComputeCounts on the next call, so a run pays for counting once, not per hit. LowerBound and
 * FindHit need only the sorted order. Code that changes Hits directly leaves the counts stale.
 */
#include "TSearchResults.h"
#include <algorithm>
#include "zvErrors.h"

TSearchResults::TSearchResults(TVolume* volume, std::unique_ptr<TaaSearchParser> parser)
    : Volume(volume), Parser(std::move(parser))
{
}

void TSearchResults::InsertHit(std::unique_ptr<TBSearchRec> hit)
{
    // Runs find hits in verse order, so the walk back from the end is short.
    size_t n = Hits.size();
    while (n > 0) {
        TBSearchRec& prev = *Hits[n - 1];
        if (prev.FirstVerse < hit->FirstVerse)
            break;
        if (prev.FirstVerse == hit->FirstVerse) {
            prev.Extent = hit->Extent = std::max(prev.Extent, hit->Extent);
            break;
        }
        --n;
    }
    // The loop gave both records the larger extent, so an equal first verse always matches here.
    // No hit is added, and the counts stay valid.
    if (n > 0 && Hits[n - 1]->SameAs(*hit))
        return;
    Hits.insert(Hits.begin() + std::ptrdiff_t(n), std::move(hit));
    m_countsReady = false;
}

void TSearchResults::ComputeCounts()
{
    m_bookHits.fill(0);
    for (const auto& h : Hits)
        ++m_bookHits[size_t(GlobalUtils::VerseIndexToBook(h->FirstVerse))];
    m_maxBookHits = *std::max_element(m_bookHits.begin(), m_bookHits.end());
    m_booksWithHits = int(std::count_if(m_bookHits.begin() + 1, m_bookHits.end(), [](int c) { return c > 0; }));
    m_countsReady = true;
}

int TSearchResults::GetBookCount()
{
    if (!m_countsReady)
        ComputeCounts();
    return m_booksWithHits;
}

int TSearchResults::GetBookHits(int book)
{
    CheckRange(book, 1, MaxBook);
    if (!m_countsReady)
        ComputeCounts();
    return m_bookHits[size_t(book)];
}

int TSearchResults::MaxBookHits()
{
    if (!m_countsReady)
        ComputeCounts();
    return m_maxBookHits;
}

int TSearchResults::GetNthBook(int n)
{
    if (n < 0)
        return 0;
    if (!m_countsReady)
        ComputeCounts();
    // n counts from 0 over books with hits: with hits in books 1, 40 and 66, n = 1 gives 40, while
    // 2 or more runs out of the loop and gives 66.
    for (int book = 1; book < MaxBook; ++book) {
        if (m_bookHits[size_t(book)] > 0 && n-- == 0)
            return book;
    }
    return MaxBook;
}

int TSearchResults::LowerBound(int verseIndex) const
{
    const auto it = std::lower_bound(Hits.begin(), Hits.end(), verseIndex,
                                     [](const auto& h, int v) { return h->FirstVerse < v; });
    return int(it - Hits.begin());
}

int TSearchResults::FindHit(int verseIndex) const
{
    const int i = LowerBound(verseIndex);
    return i < HitCount() && Hits[size_t(i)]->FirstVerse == verseIndex ? i : -1;
}
