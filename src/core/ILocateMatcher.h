#pragma once
// The word matcher behind the SQL function Locate: the search library's, which sits
// above the core. Without one, Locate raises an SQL error. Called from the search's
// worker threads as well as the GUI thread, so an implementation keeps no state that
// threads share.
#include <QString>

class ILocateMatcher {
public:
    virtual ~ILocateMatcher() = default;
    // word: already folded when fold is set; fold: fold the text first; wholeWords: accept
    // whole words only.
    virtual bool Matches(const QString& word, const QString& text, bool fold, bool wholeWords) const = 0;
};
