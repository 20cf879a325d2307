#pragma once
// The hits of one Bible in a search run: kept ordered by first verse, at most one hit
// per first verse (the widest proximity extent wins), with per-book counts for the
// results tree. Widget-free.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include "TaaSearchParser.h"
#include "zvConst.h"

class TVolume;

struct TBSearchRec {
    int FirstVerse = 0;
    uint16_t Extent = 0;  // further verses the hit covers
    bool PositionsConverted = false;
    TVsRefArray WordRefs;  // word positions for highlighting, made on first use
    bool SameAs(const TBSearchRec& other) const
    {
        return FirstVerse == other.FirstVerse && Extent == other.Extent;
    }
};

class TSearchResults {
public:
    TSearchResults(TVolume* volume, std::unique_ptr<TaaSearchParser> parser);

    TVolume* Volume = nullptr;                 // not owned
    std::unique_ptr<TaaSearchParser> Parser;   // null for a regular-expression run
    std::vector<std::unique_ptr<TBSearchRec>> Hits;  // ascending FirstVerse

    // Inserts a hit keeping the order; a hit with a first verse already present widens
    // that hit's extent (both keep the larger) and is dropped.
    void InsertHit(std::unique_ptr<TBSearchRec> hit);
    int GetBookCount();
    int GetBookHits(int book);  // book outside 1..66: range error
    int GetNthBook(int n);
    int MaxBookHits();
    int FindHit(int verseIndex) const;
    // The position of the first hit at or after the verse index.
    int LowerBound(int verseIndex) const;
    int HitCount() const { return int(Hits.size()); }

private:
    void ComputeCounts();
    std::array<int, MaxBook + 1> m_bookHits{};
    bool m_countsReady = false;
    int m_maxBookHits = 0;
    int m_booksWithHits = 0;
};
