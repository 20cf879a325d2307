#pragma once
// What the search library does for the libraries below it: the word matcher of the SQL
// function Locate (core), the morphology matcher that marks search hits in converted
// markup (render), and forgetting the verse texts cached for a volume that goes away
// (modules). The program provides one object in the run's context for all three; a test
// that searches provides it the same way.
#include "ILocateMatcher.h"
#include "IMorphTagMatcher.h"
#include "IVolumeObserver.h"

class TSearchLibraryServices final : public ILocateMatcher, public IMorphTagMatcher, public IVolumeObserver {
public:
    bool Matches(const QString& word, const QString& text, bool fold, bool wholeWords) const override;
    bool MorphTagMatches(const QString& text, const QString& pattern, bool foldLemma,
                         bool caseSensitive) const override;
    void VolumeDestroyed(const TVolume* volume) override;
};
