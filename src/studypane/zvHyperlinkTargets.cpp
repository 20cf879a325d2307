/*
 * Builds link targets as bytes from plain values, leaving the escaping and final assembly to
 * ZvLinks. TopicTarget first picks one way to name the topic, then appends the popup mode and the
 * anchor.
 */
#include "zvHyperlinkTargets.h"
#include "zvLinks.h"
#include "zvSafeFormat.h"
#include "zvStrings.h"

namespace HyperlinkTargets {

QByteArray BibleTarget(const QString& bibleName, const TBCVR& range)
{
    const QByteArray name = bibleName.isEmpty() ? QByteArray(ZvLinks::NameAnyVolume) : bibleName.toUtf8();
    return ZvLinks::MakeBibleLink(range, name);
}

QByteArray KindWord(TModuleKind kind)
{
    switch (kind) {
    case mkBook: return "bk";
    case mkDictionary: return ZvLinks::KindDictionary;
    case mkCommentary: return ZvLinks::KindCommentary;
    case mkMedia: return "map";
    default: return {};
    }
}

QByteArray TopicTarget(const TTopicTarget& t)
{
    QByteArray query;
    // The topic id wins over the verse range, and the range over the subject.
    if (t.UseTopicId)
        query = "tid=" + QByteArray::number(t.TopicId);
    else if (t.Commentary)
        query = "t=" + BcvrToStr(t.Range);
    else
        query = ZvLinks::TopicQuery(t.Subject);
    if (t.PopupMode != 1)
        query += "&popup=" + QByteArray::number(t.PopupMode);
    QByteArray anchor;
    // An end anchor without a start is dropped, and UntilNext overrides AnchorEnd. The dash is
    // added after escaping, as a separator: anchor "a" gives "a-" with UntilNext, or "a-b" with
    // end "b".
    if (!t.Anchor.isEmpty()) {
        anchor = ZvLinks::EscapeAnchor(t.Anchor);
        if (t.UntilNext)
            anchor += '-';
        else if (!t.AnchorEnd.isEmpty())
            anchor += '-' + ZvLinks::EscapeAnchor(t.AnchorEnd);
    }
    return ZvLinks::MakeLink(t.Kind, t.Module.toUtf8(), query, anchor);
}

QString DefaultTopicText(const QString& format, const QString& abbrev, const QString& name)
{
    return FormatTextOr(format, QStringLiteral("%s: %s"), {abbrev, name});
}

} // namespace HyperlinkTargets
