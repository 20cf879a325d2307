#pragma once
// Finding one search word in a text: the matcher behind word search terms, the SQL
// function Locate and search-hit marking, and the word counting of word proximity.
#include <array>
#include <cstdint>
#include <vector>
#include <QByteArray>
#include <QString>

class TPcre;

// Looks for word in text. With fold the text is folded first (the word must already be
// folded). With a wildcard word ("*"/"?" glob of the whole text, such as "*lov*") the
// wildcard expression (TaaRPNWord::WildcardPattern of word, as typed) is run over the
// UTF-8 form of the text and its group "match" marks each hit; otherwise the word is searched as a substring, occurrences never overlapping,
// and with wholeWords only occurrences that stand as whole words count. With allPositions
// every counted occurrence's 1-based start (in the folded text when folding) goes to
// positions; otherwise the first counted occurrence ends the search. positions is cleared
// first. An empty word is found nowhere.
bool FindSearchWord(const QString& word, const QString& text, bool fold, const TPcre* wildcardRegex,
                    const QString& wildcardWord, bool allPositions, std::vector<int>& positions,
                    bool wholeWords);

// The same for a word and a text in a code page. Folding follows the same rule as for
// UTF-16 text (so a Bible gives the same answers whatever its encoding); a whole word has
// no letter or digit of the code page right before or after it. Positions count the
// characters of the (folded) text, which for a single-byte code page without folding are
// its bytes.
bool FindSearchWordAnsi(const QByteArray& word, const QByteArray& text, bool fold, const TPcre* wildcardRegex,
                        const QByteArray& wildcardWord, bool allPositions, std::vector<int>& positions,
                        bool wholeWords, uint16_t codePage);

// 0-based index of the next occurrence of word in text at or after from, -1 when none
// (QString::indexOf, tuned for short texts).
qsizetype IndexOfUnits(const QString& text, const QString& word, qsizetype from = 0);

// True when the occurrence at 0-based index start with length len stands as a whole word:
// towards each side, a separator, punctuation, line break or the text's edge comes before
// any letter or digit (marks and symbols in between are passed over).
bool IsWholeWordAt(const QString& text, qsizetype start, qsizetype len);

// Case-sensitive glob over the whole text: "*" any run of characters, "?" one character.
bool SearchGlobMatch(const QString& text, const QString& pattern);

// Letters of a code page, looked up by the UTF-16 character each byte decodes to, so that
// code-page texts can be searched in decoded (and folded) form under the code page's own
// rules. Characters the code page lacks, and every character of double-byte code pages
// and of code pages without a letter table, are classed by Unicode.
class TCodePageLetters {
public:
    // Built once per code page and kept for the run; safe from any thread.
    static const TCodePageLetters& For(uint16_t codePage);

    bool IsWordChar(QChar c) const;
    bool IsWordCharOrDigit(QChar c) const;

    explicit TCodePageLetters(uint16_t codePage);

private:
    static constexpr uint8_t Unknown = 0xFF;
    std::array<uint8_t, 0x10000> m_class;  // 0 other, 1 letter, 2 digit, 3 other numeric
};

// Word starts (a word character right after a non-word character) over the inclusive
// 1-based range between the two positions, given in either order; a word already under
// way at the first position is not counted. Neighbouring words are 1 apart. The UTF-16
// count takes letters (IsLetterChar) as word characters, the code-page count the letters
// of its code page.
int WordStartCountUtf16(const QString& text, int from, int to);
int WordStartCount(const QString& text, int from, int to, const TCodePageLetters& letters);

// The finder on a text prepared for searching (folded already when ignoring case). With
// letters the whole-word test is the code page's (adjacent characters only), else
// IsWholeWordAt.
bool FindPreparedWord(const QString& word, const QString& subject, const TPcre* wildcardRegex,
                      const QString& wildcardWord, bool allPositions, std::vector<int>& positions,
                      bool wholeWords, const TCodePageLetters* letters = nullptr);
