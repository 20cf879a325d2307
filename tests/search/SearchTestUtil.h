#pragma once
// Small Bibles in memory for query tests: verse texts by index (plain and tagged), the
// parser's neighbour callbacks over them, and readable forms of parsed queries and hits.
#include <map>
#include <memory>
#include <QString>
#include <QStringList>
#include "TaaSearchParser.h"
#include "zvEncoding.h"

namespace SearchTest {

struct TOptions {
    bool IgnoreCase = false;
    bool WholeWords = false;
    bool DefaultOr = false;
    bool NearMeansVerses = true;
    int NearWords = 5;
    int NearVerses = 2;
};

// Verses first..last exist; those without a text given are empty. A verse's tagged text
// defaults to its plain text.
struct TFakeBible {
    int First = 1;
    int Last = 100;
    std::map<int, QString> Plain;
    std::map<int, QString> Tagged;
    uint16_t CodePage = 1252;  // for the code-page callback
    int PlainFetches = 0;
    int TaggedFetches = 0;

    QString Text(int verse, bool tagged) const
    {
        if (tagged) {
            if (auto it = Tagged.find(verse); it != Tagged.end())
                return it->second;
        }
        auto it = Plain.find(verse);
        return it == Plain.end() ? QString() : it->second;
    }
    void Get(int verse, int offset, QString& text, bool& outOfRange, bool tagged)
    {
        ++(tagged ? TaggedFetches : PlainFetches);
        const int target = verse + offset;
        outOfRange = target < First || target > Last;
        text = outOfRange ? QString() : Text(target, tagged);
    }
    TVerseWideTextEvent Wide()
    {
        return [this](int v, int o, QString& t, bool& out, bool tagged) { Get(v, o, t, out, tagged); };
    }
    TVerseTextEvent Ansi()
    {
        return [this](int v, int o, QByteArray& t, bool& out, bool tagged) {
            QString wide;
            Get(v, o, wide, out, tagged);
            t = GlobalUtils::WideToAnsi(wide, CodePage);
        };
    }
};

inline std::unique_ptr<TaaSearchParser> Parse(const QString& query, const TOptions& o = {},
                                              TFakeBible* bible = nullptr, bool unicode = true)
{
    return std::make_unique<TaaSearchParser>(
        query, o.NearMeansVerses, o.NearWords, o.NearVerses, o.DefaultOr ? 2 : 1, o.IgnoreCase, o.WholeWords,
        bible ? bible->CodePage : uint16_t(1252), bible ? bible->Wide() : TVerseWideTextEvent(),
        bible ? bible->Ansi() : TVerseTextEvent(), unicode);
}

inline QString NodeName(const TaaRPNNode& n)
{
    switch (n.Kind()) {
    case TRpnKind::Word: return static_cast<const TaaRPNWord&>(n).Word;
    case TRpnKind::Strong: return "S:" + static_cast<const TaaRPNWord&>(n).Word;
    case TRpnKind::Morph: return "M:" + static_cast<const TaaRPNWord&>(n).Word;
    case TRpnKind::And: return "AND";
    case TRpnKind::Or: return "OR";
    case TRpnKind::Xor: return "XOR";
    case TRpnKind::Not: return "NOT";
    case TRpnKind::Xlat: return "TR";
    case TRpnKind::Near: return "NEAR" + QString::number(ProximityDistance(n));
    case TRpnKind::NearW: return "NEARW" + QString::number(ProximityDistance(n));
    }
    return "?";
}

// The RPN list, nodes separated by blanks ("a b AND").
inline QString RpnText(const TaaSearchParser& p)
{
    QStringList parts;
    for (const TaaRPNNode* n = p.RpnList.get(); n; n = n->Next.get())
        parts << NodeName(*n);
    return parts.join(u' ');
}

// The tree with every operator in parentheses ("(a AND (NOT b))").
inline QString TreeText(const TaaRPNNode* n)
{
    if (!n)
        return {};
    if (n->IsWord())
        return NodeName(*n);
    if (n->Kind() == TRpnKind::Not)
        return "(NOT " + TreeText(n->Right) + ")";
    return "(" + TreeText(n->Left) + " " + NodeName(*n) + " " + TreeText(n->Right) + ")";
}

// Hit ranges as "start-end:word", blank-separated.
inline QString HitsText(const TVsRef& ref)
{
    QStringList parts;
    for (size_t i = 0; i < ref.HitStarts.size(); ++i)
        parts << QStringLiteral("%1-%2:%3").arg(ref.HitStarts[i]).arg(ref.HitEnds[i]).arg(ref.HitQueryWords[i]);
    return parts.join(u' ');
}

} // namespace SearchTest
