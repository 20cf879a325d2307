#pragma once
// The study panes' search-word marks, made by the search library's hit marking.
#include "ISearchWordMarker.h"

class TSearchWordMarker final : public ISearchWordMarker {
public:
    int MarkWord(RvReader& reader, const QString& word, bool fold, bool wholeWords) override;
};
