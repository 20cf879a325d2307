/*
 * Turns a typed query into a list of nodes in reverse Polish order and links that list into an
 * expression tree. The constructor does all of it: Parse pulls tokens through NextToken, and
 * ParseExpression, ParseNot and ParseFactor call one another, sharing Token, Position and InQuote.
 * RpnList owns the nodes through their Next pointers, while Root, Left and Right only point into
 * that list. A syntax error leaves the constructor as BooleanSearchParseException.
 */
#include "TaaSearchParser.h"
#include <algorithm>
#include <QRegularExpression>
#include "zvFoldings.h"

namespace {

const QString MissingCloseParenthesis = QStringLiteral("TaaSearchParser: missing close parenthesis in phrase");
const QString MissingFinalWord = QStringLiteral("TaaSearchParser: missing final search word");
const QString OperatorAsWord = QStringLiteral("TaaSearchParser: operator used as search word");
const QString MissingCloseQuote = QStringLiteral("TaaSearchParser: missing close quote in phrase");

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool IsSingleCharToken(QChar c)
{
    return c == u'(' || c == u')' || c == u'&' || c == u'|' || c == u'~' || c == u'^' || c == u'>';
}

// Characters that end a word unless a backslash stands right before them.
bool EndsPlainWord(QChar c)
{
    // "#" and "@" are here but not in IsSingleCharToken, because they start a token that may go on
    // with digits: "faith#3" gives "faith" and then "#3".
    return c == u'&' || c == u'|' || c == u'~' || c == u'^' || c == u'>' || c == u'#' || c == u'@';
}

bool IsKeyword(const QString& token, const char* keyword)
{
    return token.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

// A bare "near" occurs only in the anchored patterns, so just one family claims it. With verses as
// the default, "near5" is a verse operator, while "nearw5" is refused by (?!w) and taken by the
// unanchored words pattern.
const QRegularExpression& NearPattern(bool verses, bool anchored)
{
    constexpr auto ci = QRegularExpression::CaseInsensitiveOption;
    static const QRegularExpression versesAnchored(QStringLiteral("^(#(\\d+)?)|^(near(?!w)(v)?(\\d+)?)"), ci);
    static const QRegularExpression versesAnywhere(QStringLiteral("(#(\\d+)?)|(nearv(\\d+)?)"), ci);
    static const QRegularExpression wordsAnchored(QStringLiteral("^(@(\\d+)?)|^(near(?!v)(w)?(\\d+)?)"), ci);
    static const QRegularExpression wordsAnywhere(QStringLiteral("(\\@(\\d+)?)|(nearw((\\d+))?)"), ci);
    if (verses)
        return anchored ? versesAnchored : versesAnywhere;
    return anchored ? wordsAnchored : wordsAnywhere;
}

// The number written in the operator's text, else the default; never above the maximum
// (a long run of digits must not overflow).
int ProximityDistanceOf(const QString& matched, int defaultDistance, int maximum)
{
    const qsizetype first = std::find_if(matched.begin(), matched.end(), IsAsciiDigit) - matched.begin();
    if (first >= matched.size())
        return std::min(defaultDistance, maximum);
    int value = 0;
    // The cap is applied at each digit, not at the end: with a maximum of 200, "#1234" goes 1, 12,
    // 123, 200, and the product can never grow past 2009.
    for (qsizetype i = first; i < matched.size() && IsAsciiDigit(matched[i]); ++i)
        value = std::min(maximum, value * 10 + (matched[i].unicode() - u'0'));
    return value;
}

bool MatchNear(const QString& token, bool verses, bool anchored, int defaultDistance, int maximum, int* distance)
{
    const QRegularExpressionMatch m = NearPattern(verses, anchored).match(token);
    if (!m.hasMatch())
        return false;
    if (distance)
        *distance = ProximityDistanceOf(m.captured(0), defaultDistance, maximum);
    return true;
}

// Appends right and then op behind left, giving postfix order: a, b, AND. A null right adds
// nothing, which is how NOT gets its single operand.
std::unique_ptr<TaaRPNNode> Join(std::unique_ptr<TaaRPNNode> left, std::unique_ptr<TaaRPNNode> right,
                                 std::unique_ptr<TaaRPNNode> op)
{
    TaaSearchParser::AppendRpnNode(left, std::move(right));
    TaaSearchParser::AppendRpnNode(left, std::move(op));
    return left;
}

// Works from the back of the list, where an operator's right operand lies. The whole right subtree
// must be consumed before the left operand becomes the last entry: in a, b, c, OR, AND the root
// AND takes OR, OR takes c and b, and a is left for AND.
void LinkRpnOperands(TaaRPNNode* node, std::vector<TaaRPNNode*>& stack)
{
    if (!node->IsOperator() || stack.empty())
        return;
    node->Right = stack.back();
    stack.pop_back();
    LinkRpnOperands(node->Right, stack);
    if (node->Kind() == TRpnKind::Not || stack.empty())
        return;
    node->Left = stack.back();
    stack.pop_back();
    LinkRpnOperands(node->Left, stack);
}

} // namespace

TaaSearchParser::TaaSearchParser(const QString& query, bool nearMeansVerses, int nearWordsRange,
                                 int nearVersesRange, int defaultOperator, bool ignoreCase, bool wholeWords,
                                 uint16_t codePage, TVerseWideTextEvent onVerseWideText,
                                 TVerseTextEvent onVerseText, bool isUnicode)
    : DefaultOperator(defaultOperator),
      NearVersesRange(std::clamp(nearVersesRange, 0, MaxNearVerses)),
      NearWordsRange(std::clamp(nearWordsRange, 0, MaxNearWords)),
      WholeWords(wholeWords),
      IgnoreCase(ignoreCase),
      CodePage(codePage),
      Query(query),
      IsUnicode(isUnicode),
      OnVerseText(std::move(onVerseText)),
      OnVerseWideText(std::move(onVerseWideText)),
      NearMeansVerses(nearMeansVerses)
{
    Parse();
    // Built only once the list is complete, since the tree points at its nodes. An empty or blank
    // query leaves Root null.
    if (RpnList)
        Root = BuildRpnTree(RpnList.get());
}

TaaSearchParser::~TaaSearchParser() = default;

bool TaaSearchParser::IsNearVerses(const QString& token, int* distance) const
{
    return MatchNear(token, true, NearMeansVerses, NearVersesRange, MaxNearVerses, distance);
}

bool TaaSearchParser::IsNearWords(const QString& token, int* distance) const
{
    // The negated flag mirrors IsNearVerses, so that both can't claim a bare "near".
    return MatchNear(token, false, !NearMeansVerses, NearWordsRange, MaxNearWords, distance);
}

void TaaSearchParser::NextToken()
{
    // Position is the 1-based start of the current token, so each call first steps over the
    // previous one. An empty Token afterwards tells the parser that the query has ended.
    Position += int(Token.size());
    Token.clear();
    // For a phrase, Position stood behind the opening quote, so adding the length lands on the
    // closing one. In "a b" with its quotes that is 2 + 3 = 5, and this step moves on to 6.
    if (InQuote) {
        ++Position;
        InQuote = false;
    }
    const int n = int(Query.size());
    while (Position <= n && Query[Position - 1] == u' ')
        ++Position;
    if (Position > n)
        return;
    const int start = Position - 1;
    const QChar c = Query[start];
    if (IsSingleCharToken(c)) {
        Token = c;
        return;
    }
    if (c == u'"') {
        InQuote = true;
        ++Position;
        const qsizetype close = Query.indexOf(u'"', start + 1);
        // A phrase without its closing quote is half typed: searching it as far as it
        // goes would look for words the user has not finished.
        if (close < 0)
            throw BooleanSearchParseException(MissingCloseQuote);
        Token = Query.mid(start + 1, close - start - 1);
        return;
    }
    // The first character is taken unseen, so a token is at least one character long and the
    // parser moves on.
    int end = start + 1;
    if (c == u'#' || c == u'@') {
        while (end < n && IsAsciiDigit(Query[end]))
            ++end;
    } else {
        // A morphology word keeps operator characters: they are part of its codes.
        const bool morph = c == u'm' && start + 1 < n && Query[start + 1] == u'/';
        for (; end < n; ++end) {
            const QChar ch = Query[end];
            // These end a word even after a backslash or inside a morphology code.
            if (ch == u' ' || ch == u'(' || ch == u')')
                break;
            if (!morph && EndsPlainWord(ch) && Query[end - 1] != u'\\')
                break;
        }
    }
    Token = Query.mid(start, end - start);
}

void TaaSearchParser::Parse()
{
    RpnList.reset();
    if (Query.isEmpty())
        return;
    Position = 1;
    Token.clear();
    InQuote = false;
    NextToken();
    // Whatever follows an unmatched ")" is ignored.
    if (!Token.isEmpty())
        RpnList = ParseExpression();
}

std::unique_ptr<TaaRPNNode> TaaSearchParser::BinaryOperatorFor(const QString& token) const
{
    if (IsKeyword(token, "and") || token == u"&")
        return std::make_unique<TaaRPN_AND>();
    if (IsKeyword(token, "or") || token == u"|")
        return std::make_unique<TaaRPN_OR>();
    if (IsKeyword(token, "xor") || token == u"^")
        return std::make_unique<TaaRPN_XOR>();
    if (IsKeyword(token, "tr") || token == u">")
        return std::make_unique<TaaRPN_XLAT>();
    int distance = 0;
    if (IsNearVerses(token, &distance))
        return std::make_unique<TaaRPN_NEAR>(distance);
    if (IsNearWords(token, &distance))
        return std::make_unique<TaaRPN_NEARW>(distance);
    return nullptr;
}

// All binary operators share one precedence and group to the right.
std::unique_ptr<TaaRPNNode> TaaSearchParser::ParseExpression()
{
    // On entry Token is the first token of the expression; on return it is empty or ")". The
    // recursion on the right side turns "a and b or c" into a, b, c, OR, AND, which means a AND (b
    // OR c).
    std::unique_ptr<TaaRPNNode> term = ParseNot();
    NextToken();
    if (std::unique_ptr<TaaRPNNode> op = BinaryOperatorFor(Token)) {
        NextToken();
        std::unique_ptr<TaaRPNNode> rest = ParseExpression();
        return Join(std::move(term), std::move(rest), std::move(op));
    }
    if (Token.isEmpty() || Token == u")")
        return term;
    // Two terms side by side: the rest, from this token on, joined by the default operator.
    std::unique_ptr<TaaRPNNode> rest = ParseExpression();
    std::unique_ptr<TaaRPNNode> op;
    if (DefaultOperator == 1)
        op = std::make_unique<TaaRPN_AND>();
    else
        op = std::make_unique<TaaRPN_OR>();
    return Join(std::move(term), std::move(rest), std::move(op));
}

// NOT binds tighter than the binary operators: "not a and b" becomes a, NOT, b, AND.
std::unique_ptr<TaaRPNNode> TaaSearchParser::ParseNot()
{
    if (!IsKeyword(Token, "not") && Token != u"~")
        return ParseFactor();
    NextToken();
    return Join(ParseNot(), nullptr, std::make_unique<TaaRPN_NOT>());
}

bool TaaSearchParser::IsOperatorToken(const QString& token) const
{
    for (const char* keyword : {"and", "or", "xor", "not", "tr"})
        if (IsKeyword(token, keyword))
            return true;
    if (token.size() == 1 && QStringLiteral("&|^~>").contains(token[0]))
        return true;
    return IsNearVerses(token) || IsNearWords(token);
}

std::unique_ptr<TaaRPNNode> TaaSearchParser::ParseFactor()
{
    if (Token == u"(") {
        NextToken();
        std::unique_ptr<TaaRPNNode> inner = ParseExpression();
        // ParseExpression stops on ")" without passing it. It stays in Token until the enclosing
        // ParseExpression asks for the next token.
        if (Token != u")")
            throw BooleanSearchParseException(MissingCloseParenthesis);
        return inner;
    }
    if (Token.isEmpty())
        throw BooleanSearchParseException(MissingFinalWord);
    // Must come before IsOperatorToken, whose unanchored patterns would take a "#" or "@" within
    // the codes for a proximity operator.
    if (Token.size() >= 3 && (Token[0] == u'm' || Token[0] == u'M') && Token[1] == u'/')
        return std::make_unique<TaaRPNTag_Morph>(Token.mid(2));
    if (IsOperatorToken(Token))
        throw BooleanSearchParseException(OperatorAsWord);
    if (Token.size() > 1 && QStringLiteral("GHgh").contains(Token[0]) && IsAsciiDigit(Token[1]))
        return std::make_unique<TaaRPNTag_Strong>(Token.toUpper());
    QString word = IgnoreCase ? Foldings::Fold(Token) : Token;
    // A leading backslash lets an operator be searched as a word: "\and" passes IsOperatorToken
    // because of it and loses it here.
    if (word.startsWith(u'\\'))
        word.remove(0, 1);
    return std::make_unique<TaaRPNWord>(word);
}

void TaaSearchParser::AppendRpnNode(std::unique_ptr<TaaRPNNode>& list, std::unique_ptr<TaaRPNNode> node)
{
    std::unique_ptr<TaaRPNNode>* tail = &list;
    while (*tail)
        tail = &(*tail)->Next;
    *tail = std::move(node);
}

// In postfix order the last node is the root, and all the others are its operands.
TaaRPNNode* TaaSearchParser::BuildRpnTree(TaaRPNNode* list)
{
    std::vector<TaaRPNNode*> stack;
    for (TaaRPNNode* n = list; n; n = n->Next.get())
        stack.push_back(n);
    if (stack.empty())
        return nullptr;
    TaaRPNNode* root = stack.back();
    stack.pop_back();
    LinkRpnOperands(root, stack);
    return root;
}
