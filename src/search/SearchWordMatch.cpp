#include "SearchWordMatch.h"
#include "zvEncoding.h"
#include "zvFoldings.h"
#include "zvPcre.h"
#include "zvStrings.h"

namespace {

// Unicode space separators (category Zs, with the old U+180E and the zero-width space) and
// the two line-break characters end a word.
bool IsWordSeparator(char16_t c)
{
    switch (c) {
    case 0x0020: case 0x00A0: case 0x1680: case 0x180E: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000: case u'\r': case u'\n':
        return true;
    default:
        return c >= 0x2000 && c <= 0x200B;
    }
}

// Walks from index i in direction step until the text's edge or a character that decides.
bool IsBoundaryTowards(const QString& text, qsizetype i, int step)
{
    for (; i >= 0 && i < text.size(); i += step) {
        const QChar c = text[i];
        if (IsWordSeparator(c.unicode()) || c.isPunct())
            return true;
        if (IsLetterOrDigitChar(c))
            return false;
        // Combining marks, symbols and other characters belong to neither side: look past them.
    }
    return true;
}

bool FindPlainWord(const QString& word, const QString& text, bool allPositions, std::vector<int>& positions,
                   bool wholeWords)
{
    bool found = false;
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + word.size())) {
        if (wholeWords && !IsWholeWordAt(text, at, word.size()))
            continue;
        found = true;
        if (!allPositions)
            break;
        positions.push_back(int(at + 1));
    }
    return found;
}

bool FindWildcardWord(const TPcre* re, const QString& wildcardWord, const QString& text, bool allPositions,
                      std::vector<int>& positions)
{
    // The cheap glob keeps the expression off texts that cannot hold the word.
    if (!re || !SearchGlobMatch(text, wildcardWord))
        return false;
    const QByteArray utf8 = text.toUtf8();
    const int group = re->GroupNumber("match");
    bool found = false;
    for (const TPcreMatch& m : re->MatchAll(utf8)) {
        found = true;
        if (!allPositions)
            break;
        const int byteStart = group >= 0 && m.HasGroup(group) ? m.Start(group) : m.Start();
        positions.push_back(GlobalUtils::Utf8PrefixWideLen(utf8, byteStart) + 1);
    }
    return found;
}

} // namespace

bool IsWholeWordAt(const QString& text, qsizetype start, qsizetype len)
{
    return IsBoundaryTowards(text, start - 1, -1) && IsBoundaryTowards(text, start + len, +1);
}

bool SearchGlobMatch(const QString& text, const QString& pattern)
{
    qsizetype t = 0, p = 0;
    qsizetype starP = -1, starT = 0;  // where the last "*" stood and how far it has eaten
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == text[t])) {
            ++t;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

bool FindSearchWord(const QString& word, const QString& text, bool fold, const TPcre* wildcardRegex,
                    const QString& wildcardWord, bool allPositions, std::vector<int>& positions,
                    bool wholeWords)
{
    positions.clear();
    const QString subject = fold ? Foldings::Fold(text) : text;
    // The wildcard expression demands a non-letter or the text's edge on both sides by itself.
    if (!wildcardWord.isEmpty())
        return FindWildcardWord(wildcardRegex, wildcardWord, subject, allPositions, positions);
    // An empty word would be "found" everywhere and never advance the search.
    if (word.isEmpty())
        return false;
    return FindPlainWord(word, subject, allPositions, positions, wholeWords);
}
