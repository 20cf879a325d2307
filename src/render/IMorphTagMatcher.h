#pragma once
// Whether a morphology search pattern matches one of the "<WT...>" tags of a text: the
// markup converter marks the morphology hits of a search with it. The matcher is the
// search library's, above this one; without it no morphology hit is marked.
#include <QString>

class IMorphTagMatcher {
public:
    virtual ~IMorphTagMatcher() = default;
    virtual bool MorphTagMatches(const QString& text, const QString& pattern, bool foldLemma,
                                 bool caseSensitive) const = 0;
};
