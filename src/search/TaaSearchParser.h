#pragma once
// The Boolean query language of the Bible search: a query text parsed into nodes in
// reverse Polish order and an expression tree over them, the evaluation of that tree
// against verse texts (with proximity in verses and words, phrases, wildcards, Strong's
// numbers and morphology patterns), the positions of the query words for highlighting,
// and the parsed query drawn as a small RTF document.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <QByteArray>
#include <QString>
#include "TaaSearchNodes.h"
#include "zvConst.h"

// Word positions that word-proximity operators pass down to their operands. The caller
// hands a zeroed record to each verse.
struct TNearWData {
    int Depth = 0;               // enclosing word-proximity operators that want positions
    std::vector<int> Positions;  // 1-based starts of the occurrences of the word matched last
};

// Neighbour verses for the proximity operators: the text of the verse at offset from
// verseIndex, plain or (tagged set) with its markup tags; outOfRange set, and the text
// empty, when there is no such verse (outside the Bible, or past the chapter or book
// the user keeps proximity within).
using TVerseTextEvent =
    std::function<void(int verseIndex, int offset, QByteArray& text, bool& outOfRange, bool tagged)>;
using TVerseWideTextEvent =
    std::function<void(int verseIndex, int offset, QString& text, bool& outOfRange, bool tagged)>;

class TaaSearchParser {
public:
    // Proximity distances beyond these are read as these: a verse-proximity operator looks
    // at 2 × distance + 1 verses for every verse whose text holds one of its operands.
    static constexpr int MaxNearVerses = 200;
    static constexpr int MaxNearWords = 1000;

    // Parses the query. defaultOperator: 1 AND, 2 OR between terms without an operator.
    // Raises BooleanSearchParseException for a syntax error.
    TaaSearchParser(const QString& query, bool nearMeansVerses, int nearWordsRange, int nearVersesRange,
                    int defaultOperator, bool ignoreCase, bool wholeWords, uint16_t codePage,
                    TVerseWideTextEvent onVerseWideText, TVerseTextEvent onVerseText, bool isUnicode);
    ~TaaSearchParser();
    TaaSearchParser(const TaaSearchParser&) = delete;
    TaaSearchParser& operator=(const TaaSearchParser&) = delete;

    // ---- evaluation (zvSearchEval.cpp) ----
    // Whether the verse with this index, whose plain text is given (in the code page for
    // Evaluate, UTF-16 for EvaluateWide), matches node (normally Root). fromOffset (<= 0)
    // and toOffset (>= 0) are widened to the first and last verse, relative to this one,
    // that take part in the match; the caller sets both to 0 first.
    bool Evaluate(const QByteArray& text, const TaaRPNNode* node, TNearWData& state, int& toOffset,
                  int& fromOffset, int verseIndex) const;
    bool EvaluateWide(const QString& text, const TaaRPNNode* node, TNearWData& state, int& toOffset,
                      int& fromOffset, int verseIndex) const;

    // ---- hit positions (zvHitPositions.cpp) ----
    // Fills ref with the 0-based ranges of every occurrence of every distinct query word
    // in the verse's plain text (bytes of the code page for MarkHits, UTF-16 units for
    // MarkHitsWide), sorted by start, and with the query's Strong's numbers and morphology
    // patterns.
    void MarkHits(const QByteArray& text, TVsRef& ref) const;
    void MarkHitsWide(const QString& text, TVsRef& ref) const;

    // ---- display (TaaSearchParserRtf.cpp) ----
    // The parsed query as an RTF document: prefix (RTF), the query in the font, suffix.
    void QueryToRtf(const QByteArray& prefix, const QString& fontName, QByteArray& rtf, bool largeWords,
                    const QByteArray& suffix) const;

    // Whether a token is a proximity operator, and its distance (the number written after
    // it, else the default range, at most the maximum).
    bool IsNearVerses(const QString& token, int* distance = nullptr) const;
    bool IsNearWords(const QString& token, int* distance = nullptr) const;

    // ---- morphology (zvMorphMatch.cpp) ----
    // Whether the morphology pattern (without "m/") matches one of the "<WT...>" tags of
    // the text. A part before "@" (else "%") is a lemma filter: a glob that the tag's "l"
    // attribute must match (both folded when foldLemma is set). The rest is matched against
    // the tag's code: a glob ("*", "?") over the whole code, or, when it holds "[", a
    // regular expression found anywhere in the code. caseSensitive is accepted for callers
    // that pass their options through; codes always compare case-sensitively.
    static bool MorphTagMatches(const QString& text, const QString& pattern, bool foldLemma,
                                bool caseSensitive = false);
    // The matcher behind MorphTagMatches. With wantPositions the 1-based position of the
    // matching tag's "<" goes to positions (glob patterns only).
    static bool MatchMorph(const QString& text, const QString& pattern, bool wantPositions,
                           std::vector<int>& positions, bool ignoreCase);

    // Appends a node or a whole list at the end of list.
    static void AppendRpnNode(std::unique_ptr<TaaRPNNode>& list, std::unique_ptr<TaaRPNNode> node);
    // Links the operands of an RPN list into a tree; returns its root.
    static TaaRPNNode* BuildRpnTree(TaaRPNNode* list);

    int DefaultOperator;
    int NearVersesRange;
    int NearWordsRange;
    bool WholeWords;
    bool IgnoreCase;
    uint16_t CodePage;
    QString Token;
    QString Query;
    bool IsUnicode;
    int Position = 1;
    bool InQuote = false;
    std::unique_ptr<TaaRPNNode> RpnList;
    TaaRPNNode* Root = nullptr;
    TVerseTextEvent OnVerseText;
    TVerseWideTextEvent OnVerseWideText;
    bool NearMeansVerses;

private:
    class TEvaluator;
    friend class TEvaluator;

    void NextToken();
    void Parse();
    std::unique_ptr<TaaRPNNode> ParseExpression();
    std::unique_ptr<TaaRPNNode> ParseNot();
    std::unique_ptr<TaaRPNNode> ParseFactor();
    std::unique_ptr<TaaRPNNode> BinaryOperatorFor(const QString& token) const;
    bool IsOperatorToken(const QString& token) const;
};
