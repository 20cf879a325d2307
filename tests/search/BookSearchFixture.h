#pragma once
// Copies of the three bundled study modules (MHCC, Nave's, Strong's) opened as their kinds,
// fresh for each test that asks, with the word matcher installed and the boxes and status
// texts recorded.
#include <gtest/gtest.h>
#include "../modules/KindFixtures.h"
#include "SearchLibraryFixture.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "zvBookSearchRun.h"

namespace BookSearchTest {

struct TSampleModules {
    TModulePtr mhcc, naves, strongs;
    TModules All() const { return {mhcc, naves, strongs}; }
};

inline TSampleModules OpenSampleCopies()
{
    TSampleModules s;
    s.mhcc = KindTest::OpenAs<TCommentary>(ModuleTest::CopySample("mhcc.cmt.zvm"));
    s.naves = KindTest::OpenAs<TDictionary>(ModuleTest::CopySample("naves.dct.zvm"));
    s.strongs = KindTest::OpenAs<TStrongDictionary>(ModuleTest::CopySample("strongs.dct.zvm"));
    return s;
}

// What a run showed: status lines, notices, results.
struct TRunLog {
    QStringList statuses;
    QStringList overlays;
    std::vector<TBookSearchHits> results;
    int escChecks = 0;
    std::vector<bool> escAnswers;  // answers of EscPressed, in turn (false when used up)

    TBookSearchRunHooks Hooks()
    {
        TBookSearchRunHooks h;
        h.ShowStatus = [this](const QString& t) { statuses << t; };
        h.ShowOverlay = [this](const QString& t) { overlays << t; };
        h.EscPressed = [this] {
            const size_t i = size_t(escChecks++);
            return i < escAnswers.size() && escAnswers[i];
        };
        h.AddResults = [this](TBookSearchHits&& hits) { results.push_back(std::move(hits)); };
        return h;
    }
    int Hits(const TModulePtr& m) const
    {
        for (const TBookSearchHits& r : results)
            if (r.Params.Module == m)
                return int(r.TopicIds.size());
        return 0;
    }
};

} // namespace BookSearchTest
