#include "SearchWordMatch.h"
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include "zvEncoding.h"
#include "zvFoldTables.h"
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

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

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

// The code-page rule: only the characters right next to the occurrence are looked at.
bool IsCodePageWholeWordAt(const QString& text, qsizetype start, qsizetype len, const TCodePageLetters& letters)
{
    if (start > 0 && letters.IsWordCharOrDigit(text[start - 1]))
        return false;
    const qsizetype after = start + len;
    return after >= text.size() || !letters.IsWordCharOrDigit(text[after]);
}

bool FindPlainWord(const QString& word, const QString& text, bool allPositions, std::vector<int>& positions,
                   bool wholeWords, const TCodePageLetters* letters)
{
    bool found = false;
    for (qsizetype at = IndexOfUnits(text, word, 0); at >= 0; at = IndexOfUnits(text, word, at + word.size())) {
        if (wholeWords) {
            const bool whole = letters ? IsCodePageWholeWordAt(text, at, word.size(), *letters)
                                       : IsWholeWordAt(text, at, word.size());
            if (!whole)
                continue;
        }
        found = true;
        if (!allPositions)
            break;
        positions.push_back(int(at + 1));
    }
    return found;
}

// Whether the code point that ends just before index i (before) or starts at i (after) is
// a letter, as the wildcard expression's "\p{^L}" sees it; the text's edge and a broken
// surrogate are not.
bool IsLetterBefore(const QString& text, qsizetype i)
{
    if (i <= 0)
        return false;
    const QChar c = text[i - 1];
    if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::isLetter(QChar::surrogateToUcs4(text[i - 2], c));
    return !c.isSurrogate() && c.isLetter();
}

bool IsLetterAfter(const QString& text, qsizetype i)
{
    if (i >= text.size())
        return false;
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::isLetter(QChar::surrogateToUcs4(c, text[i + 1]));
    return !c.isSurrogate() && c.isLetter();
}

// A wildcard word that is one run of plain characters with "*" at its start, its end or
// both ("*eth", "lov*", "*ove*") needs no expression to tell whether it occurs. Its "*"
// takes any run of letters and marks, which can always stretch to where the run stops
// (a character that is no letter, or the edge), and the expression demands a non-letter
// or the edge before the word and after it. So an occurrence of the run counts when, on
// each side that has no "*", the character next to it is no letter. -1 when the word is
// of another form.
int FindStarredRun(const QString& word, const QString& text)
{
    const bool starFirst = word.startsWith(u'*');
    const bool starLast = word.size() > 1 && word.endsWith(u'*');
    if (!starFirst && !starLast)
        return -1;
    const QString run = word.mid(starFirst ? 1 : 0, word.size() - int(starFirst) - int(starLast));
    if (run.isEmpty() || run.contains(u'*') || run.contains(u'?'))
        return -1;
    for (qsizetype at = IndexOfUnits(text, run, 0); at >= 0; at = IndexOfUnits(text, run, at + 1)) {
        if ((starFirst || !IsLetterBefore(text, at)) && (starLast || !IsLetterAfter(text, at + run.size())))
            return 1;
    }
    return 0;
}

bool FindWildcardWord(const TPcre* re, const QString& word, const QString& wildcardWord, const QString& text,
                      bool allPositions, std::vector<int>& positions)
{
    if (!re)
        return false;
    if (!allPositions) {
        if (const int found = FindStarredRun(word, text); found >= 0)
            return found == 1;
    }
    // The cheap glob keeps the expression off texts that cannot hold the word.
    if (!SearchGlobMatch(text, wildcardWord))
        return false;
    const QByteArray utf8 = WideToUtf8(text);
    if (!allPositions)
        return re->Match(utf8);
    const int group = re->GroupNumber("match");
    bool found = false;
    for (const TPcreMatch& m : re->MatchAll(utf8)) {
        found = true;
        const int byteStart = group >= 0 && m.HasGroup(group) ? m.Start(group) : m.Start();
        positions.push_back(GlobalUtils::Utf8PrefixWideLen(utf8, byteStart) + 1);
    }
    return found;
}

template <typename IsWord>
int CountWordStarts(const QString& text, int from, int to, IsWord isWord)
{
    if (from > to)
        std::swap(from, to);
    from = std::max(from, 1);
    to = std::min(to, int(text.size()));
    int count = 0;
    for (int i = from; i < to; ++i)  // 0-based i: the character after 1-based position i
        count += isWord(text[i]) && !isWord(text[i - 1]);
    return count;
}

} // namespace

// Verse texts are short and most query words rare in them: looking for the first unit with
// the library's vectorised character search and comparing the rest in place beats a general
// substring search that first hashes the word.
qsizetype IndexOfUnits(const QString& text, const QString& word, qsizetype from)
{
    if (word.isEmpty())
        return from <= text.size() ? from : -1;
    const QChar first = word[0];
    const qsizetype rest = word.size() - 1;
    const QChar* units = text.constData();
    for (qsizetype at = text.indexOf(first, from); at >= 0 && at + rest < text.size();
         at = text.indexOf(first, at + 1)) {
        if (memcmp(units + at + 1, word.constData() + 1, size_t(rest) * sizeof(QChar)) == 0)
            return at;
    }
    return -1;
}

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

bool FindPreparedWord(const QString& word, const QString& subject, const TPcre* wildcardRegex,
                      const QString& wildcardWord, bool allPositions, std::vector<int>& positions,
                      bool wholeWords, const TCodePageLetters* letters)
{
    positions.clear();
    // The wildcard expression demands a non-letter or the text's edge on both sides by itself.
    if (!wildcardWord.isEmpty())
        return FindWildcardWord(wildcardRegex, word, wildcardWord, subject, allPositions, positions);
    // An empty word would be "found" everywhere and never advance the search.
    if (word.isEmpty())
        return false;
    return FindPlainWord(word, subject, allPositions, positions, wholeWords, letters);
}

bool FindSearchWord(const QString& word, const QString& text, bool fold, const TPcre* wildcardRegex,
                    const QString& wildcardWord, bool allPositions, std::vector<int>& positions,
                    bool wholeWords)
{
    return FindPreparedWord(word, fold ? Foldings::Fold(text) : text, wildcardRegex, wildcardWord, allPositions,
                            positions, wholeWords);
}

bool FindSearchWordAnsi(const QByteArray& word, const QByteArray& text, bool fold, const TPcre* wildcardRegex,
                        const QByteArray& wildcardWord, bool allPositions, std::vector<int>& positions,
                        bool wholeWords, uint16_t codePage)
{
    const QString decoded = GlobalUtils::AnsiToWide(text, codePage);
    return FindPreparedWord(GlobalUtils::AnsiToWide(word, codePage), fold ? Foldings::Fold(decoded) : decoded,
                            wildcardRegex, GlobalUtils::AnsiToWide(wildcardWord, codePage), allPositions,
                            positions, wholeWords, &TCodePageLetters::For(codePage));
}

// ---------------------------------------------------------------------------------------
// Letters of code pages

TCodePageLetters::TCodePageLetters(uint16_t codePage)
{
    m_class.fill(Unknown);
    const TWordCharTable* own = FoldTables::BuiltInWordCharTable(codePage == 0 ? 1252 : codePage);
    if (!own || CodePages::MaxCharSize(codePage) > 1)
        return;
    for (int b = 1; b < 256; ++b) {
        const QString c = GlobalUtils::AnsiToWide(QByteArray(1, char(b)), codePage);
        if (c.size() == 1)
            m_class[c[0].unicode()] = (*own)[b];
    }
}

const TCodePageLetters& TCodePageLetters::For(uint16_t codePage)
{
    static std::mutex mutex;
    static std::map<uint16_t, std::unique_ptr<TCodePageLetters>> built;
    std::lock_guard lock(mutex);
    std::unique_ptr<TCodePageLetters>& slot = built[codePage];
    if (!slot)
        slot = std::make_unique<TCodePageLetters>(codePage);
    return *slot;
}

bool TCodePageLetters::IsWordChar(QChar c) const
{
    const uint8_t k = m_class[c.unicode()];
    return k == Unknown ? IsLetterChar(c) : k == 1;
}

bool TCodePageLetters::IsWordCharOrDigit(QChar c) const
{
    return IsWordChar(c) || IsAsciiDigit(c);
}

int WordStartCountUtf16(const QString& text, int from, int to)
{
    return CountWordStarts(text, from, to, [](QChar c) { return IsLetterChar(c); });
}

int WordStartCount(const QString& text, int from, int to, const TCodePageLetters& letters)
{
    return CountWordStarts(text, from, to, [&letters](QChar c) { return letters.IsWordChar(c); });
}
