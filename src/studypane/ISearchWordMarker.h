#pragma once
// Marks the hits of a search word in a study pane's reader, so that a topic routed from a
// search shows them and the pane can step through them. The marking is the search
// library's, beside this one; the program provides this service. Without it routed topics
// show no marks.
#include <QString>

class RvReader;

class ISearchWordMarker {
public:
    virtual ~ISearchWordMarker() = default;
    // The number of hits marked.
    virtual int MarkWord(RvReader& reader, const QString& word, bool fold, bool wholeWords) = 0;
};
