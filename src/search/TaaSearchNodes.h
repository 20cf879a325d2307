#pragma once
// The nodes of a parsed Bible query. One list in reverse Polish order owns every node
// (through Next); the expression tree reuses the same nodes through Left and Right.
// Consumers tell nodes apart by Kind(); tags are words too, so test IsTag() first.
#include <cstdint>
#include <memory>
#include <QString>
#include "zvErrors.h"
#include "zvPcre.h"

// Every syntax error of a query; the search skips the Bible it was parsed for.
class BooleanSearchParseException : public EZvError {
public:
    using EZvError::EZvError;
};

enum class TRpnKind : uint8_t { Word, Strong, Morph, And, Or, Xor, Not, Xlat, Near, NearW };

class TaaRPNNode {
public:
    virtual ~TaaRPNNode();
    TaaRPNNode(const TaaRPNNode&) = delete;
    TaaRPNNode& operator=(const TaaRPNNode&) = delete;

    TRpnKind Kind() const { return m_kind; }
    bool IsTag() const { return m_kind == TRpnKind::Strong || m_kind == TRpnKind::Morph; }
    bool IsWord() const { return m_kind == TRpnKind::Word || IsTag(); }
    bool IsOperator() const { return !IsWord(); }

    std::unique_ptr<TaaRPNNode> Next;  // the rest of the list
    TaaRPNNode* Left = nullptr;         // operands in the tree; NOT uses Right only
    TaaRPNNode* Right = nullptr;

protected:
    explicit TaaRPNNode(TRpnKind kind) : m_kind(kind) {}

private:
    TRpnKind m_kind;
};

// A search word or quoted phrase. A word with "*" or "?" carries the expression that
// finds it as a whole word and the glob that cheaply rules texts out first.
class TaaRPNWord : public TaaRPNNode {
public:
    explicit TaaRPNWord(const QString& word);

    QString Word;
    TPcrePtr WildcardRegex;
    bool HasWildcards = false;
    QString WildcardWord;  // Word with "*" added at each end that lacks one

    // The expression that finds a wildcard word in UTF-8 text: group "match" is the word,
    // standing between non-letters or the text's edges.
    static QByteArray WildcardPattern(const QString& word);

protected:
    TaaRPNWord(TRpnKind kind, const QString& word) : TaaRPNNode(kind), Word(word) {}
};

class TaaRPNTag : public TaaRPNWord {
protected:
    using TaaRPNWord::TaaRPNWord;
};

// A Strong's number such as "G26" (upper case). Leading zeros of the number, as other
// software writes it ("G0026"), are dropped: they name the same number.
class TaaRPNTag_Strong : public TaaRPNTag {
public:
    explicit TaaRPNTag_Strong(const QString& number)
        : TaaRPNTag(TRpnKind::Strong, WithoutLeadingZeros(number)), Tag(QStringLiteral("<W") + Word + u'>')
    {
    }
    // The number's letter and its digits without leading zeros (one zero stays for 0).
    static QString WithoutLeadingZeros(const QString& number);
    QString Tag;  // the markup tag of the number, "<WG26>"
};

// A morphology pattern, without its "m/".
class TaaRPNTag_Morph : public TaaRPNTag {
public:
    explicit TaaRPNTag_Morph(const QString& pattern) : TaaRPNTag(TRpnKind::Morph, pattern) {}
};

template <TRpnKind K>
class TaaRPNOperator : public TaaRPNNode {
public:
    TaaRPNOperator() : TaaRPNNode(K) {}
};

using TaaRPN_AND = TaaRPNOperator<TRpnKind::And>;
using TaaRPN_OR = TaaRPNOperator<TRpnKind::Or>;
using TaaRPN_XOR = TaaRPNOperator<TRpnKind::Xor>;
using TaaRPN_NOT = TaaRPNOperator<TRpnKind::Not>;
using TaaRPN_XLAT = TaaRPNOperator<TRpnKind::Xlat>;  // "translated as"

// Proximity in verses (Near) or in words (NearW).
template <TRpnKind K>
class TaaRPNProximity : public TaaRPNNode {
public:
    explicit TaaRPNProximity(int distance) : TaaRPNNode(K), Distance(distance) {}
    int Distance;
};

using TaaRPN_NEAR = TaaRPNProximity<TRpnKind::Near>;
using TaaRPN_NEARW = TaaRPNProximity<TRpnKind::NearW>;

// The distance of a proximity node (0 for other nodes).
int ProximityDistance(const TaaRPNNode& node);
