/*
 * Builds what a query's word nodes are matched with, wildcard expressions and normalised number
 * tags, and frees the node list that owns them.
 */
#include "TaaSearchNodes.h"

TaaRPNNode::~TaaRPNNode()
{
    // A long query makes a long list: free it in a loop, not by recursion.
    std::unique_ptr<TaaRPNNode> rest = std::move(Next);
    // Each step detaches the successor before its old owner is deleted, so that node's destructor
    // finds Next empty and does not recurse.
    while (rest)
        rest = std::move(rest->Next);
}

QByteArray TaaRPNWord::WildcardPattern(const QString& word)
{
    static const QByteArray specials = "[\\^$.|+()]{}";
    QByteArray body;
    // Going byte by byte is enough: UTF-8 bytes of non-ASCII letters never equal an ASCII special.
    for (const char c : word.toUtf8()) {
        if (c == '*')
            body += "([\\pL\\pM]*)";
        else if (c == '?')
            body += "[\\pL\\pM]";
        else if (specials.contains(c))
            body += '\\' + QByteArray(1, c);
        else
            body += c;
    }
    return "(\\p{^L}|\\A)(?P<match>" + body + ")(?=(\\p{^L}|\\Z))";
}

TaaRPNWord::TaaRPNWord(const QString& word) : TaaRPNNode(TRpnKind::Word), Word(word)
{
    // Without wildcards, WildcardRegex stays null and WildcardWord empty.
    HasWildcards = word.contains(u'*') || word.contains(u'?');
    if (!HasWildcards)
        return;
    WildcardRegex = TPcre::Compile(WildcardPattern(word), PcreOpt::Utf8 | PcreOpt::Ungreedy);
    WildcardWord = word;
    if (!WildcardWord.startsWith(u'*'))
        WildcardWord.prepend(u'*');
    if (!WildcardWord.endsWith(u'*'))
        WildcardWord.append(u'*');
}

QString TaaRPNTag_Strong::WithoutLeadingZeros(const QString& number)
{
    qsizetype zeros = 0;
    // A zero is dropped only when a digit follows: "G0026" drops two and gives "G26", "G00" gives
    // "G0".
    while (1 + zeros + 1 < number.size() && number[1 + zeros] == u'0' && number[1 + zeros + 1] >= u'0' && number[1 + zeros + 1] <= u'9')
        ++zeros;
    return zeros ? number.left(1) + number.mid(1 + zeros) : number;
}

int ProximityDistance(const TaaRPNNode& node)
{
    if (node.Kind() == TRpnKind::Near)
        return static_cast<const TaaRPN_NEAR&>(node).Distance;
    if (node.Kind() == TRpnKind::NearW)
        return static_cast<const TaaRPN_NEARW&>(node).Distance;
    return 0;
}
