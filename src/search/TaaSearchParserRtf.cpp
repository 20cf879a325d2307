// The parsed query drawn as a small RTF document, so the user sees how the search reads
// what was typed: operators in colour, nested groups in bracket colours by depth, Strong's
// numbers and morphology patterns in the tag colour.
#include <QGuiApplication>
#include "TaaSearchParser.h"
#include "zvEncoding.h"
#include "zvRtfColor.h"

namespace {

// The code page this system reads 8-bit text of unknown origin in.
constexpr uint16_t SystemAnsiCodePage = 1252;

QByteArray OperatorLabel(const TaaRPNNode& node)
{
    QByteArray name;
    switch (node.Kind()) {
    case TRpnKind::And: name = "AND"; break;
    case TRpnKind::Or: name = "OR"; break;
    case TRpnKind::Xor: name = "XOR"; break;
    case TRpnKind::Xlat: name = "TRANSLATED"; break;
    case TRpnKind::Not: name = "NOT"; break;
    case TRpnKind::Near: name = "NEARv" + QByteArray::number(ProximityDistance(node)); break;
    case TRpnKind::NearW: name = "NEARw" + QByteArray::number(ProximityDistance(node)); break;
    default: break;
    }
    return "{\\x\\fs18\\cf2 " + name + "}";
}

bool NeedsQuotes(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() <= 0x20 || c.unicode() == 0xA0)
            return true;
    return false;
}

QByteArray WordToRtf(const TaaRPNWord& node, bool largeWords)
{
    QString text = GlobalUtils::EscapeRtfW(node.Word);
    if (NeedsQuotes(text))
        text = u'"' + text + u'"';
    if (node.Kind() == TRpnKind::Morph)
        text.prepend(u"morph:");
    QByteArray rtf = (largeWords ? "{\\fs30\\b0 " : "{\\fs20\\b0 ") + GlobalUtils::WideToRtf(text) + "}";
    if (node.IsTag())
        rtf = "{\\cf4 " + rtf + "}";
    return rtf;
}

void NodeToRtf(const TaaRPNNode* node, bool largeWords, int& nesting, QByteArray& out)
{
    if (!node)
        return;
    if (node->IsWord()) {
        out += WordToRtf(*static_cast<const TaaRPNWord*>(node), largeWords);
        return;
    }
    const int n = ++nesting;
    const QByteArray colour = QByteArray::number(n % 6 + 1);
    if (n > 1)
        out += "{\\fs20\\cf" + colour + " (}";
    if (node->Left)
        NodeToRtf(node->Left, largeWords, nesting, out);
    if (node->Kind() != TRpnKind::Not)
        out += ' ';
    out += OperatorLabel(*node) + ' ';
    NodeToRtf(node->Right, largeWords, nesting, out);
    if (n > 1)
        out += "{\\fs20\\cf" + colour + ")}";
    --nesting;
}

QByteArray FontName(const QString& name)
{
    return GlobalUtils::WideToRtf(GlobalUtils::EscapeRtfW(name));
}

QString UserInterfaceFontName()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::font().family()
                                                                        : QStringLiteral("Sans Serif");
}

} // namespace

void TaaSearchParser::QueryToRtf(const QByteArray& prefix, const QString& fontName, QByteArray& rtf,
                                 bool largeWords, const QByteArray& suffix) const
{
    QByteArray body;
    int nesting = 0;
    NodeToRtf(Root, largeWords, nesting, body);
    // Red, blue, green, orange, brown, teal and grey: operators use 2, tags 4, and the
    // brackets of nesting level n use (n mod 6) + 1.
    static const char* const colours = "\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red100\\green204\\blue20;"
                                       "\\red255\\green102\\blue54;\\red180\\green103\\blue51;"
                                       "\\red18\\green192\\blue192;\\red130\\green130\\blue130;";
    const QByteArray charset = QByteArray::number(GlobalUtils::CodePageToCharset(SystemAnsiCodePage));
    rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang0{\\fonttbl{\\f0\\fcharset0 "
          + FontName(UserInterfaceFontName()) + ";}{\\f1\\fcharset0 " + FontName(fontName) + ";}{\\f2\\fcharset"
          + charset + " Arial;}}{\\colortbl ;" + colours + "}\\uc1\\f0\\fs18{" + prefix + "\\f1\\fs18\\qc " + body
          + "}" + suffix + "}";
}
