/*
 * Builds and takes apart the strings that links carry. A target starts with an address made of
 * scheme, optional kind, name, query and anchor, and may go on with marker pieces set off by "|".
 * MakeLink assembles the address for the Bible, text, topic and commentary links, while the Strong
 * and morphology builders write theirs directly. The readers find markers again and undo the
 * escapes, so a change to a builder has to be matched in its reader. No state is kept between
 * calls.
 */
#include "zvLinks.h"

#include "zvErrors.h"
#include "zvStrings.h"

namespace ZvLinks {

namespace {
// No ranges give an empty text, so a Bible link made from them carries a bare "id=".
QByteArray JoinedRanges(const TBCVRs& ranges)
{
    QByteArray out;
    for (const TBCVR& r : ranges) {
        if (!out.isEmpty())
            out += ',';
        out += BcvrToStr(r);
    }
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Strict decimal (optional "-"), as the signed values of an "_XREF_" marker are written.
bool ReadInt(const QByteArray& text, qint64& value)
{
    // toLongLong would also accept "+5" or " 5", which the test below refuses.
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && !text.isEmpty() && !text.startsWith('+') && !text.startsWith(' ');
}
}

// The first marker has no number; 3 gives "_STRONG3_".
QByteArray StrongMarker(int n)
{
    CheckRange(n, 1, 6);
    return n == 1 ? QByteArray(MarkStrong) : "_STRONG" + QByteArray::number(n) + '_';
}

// Empty parts are left out together with their separator. Nothing is escaped here, so name, query
// and anchor must arrive in the form they are to have in the link.
QByteArray MakeLink(const QByteArray& kind, const QByteArray& name, const QByteArray& query,
                    const QByteArray& anchor)
{
    QByteArray out = Scheme;
    if (!kind.isEmpty())
        out += kind + '.';
    out += name;
    if (!query.isEmpty())
        out += '?' + query;
    if (!anchor.isEmpty())
        out += '#' + anchor;
    return out;
}

QByteArray MakeBibleLink(const TBCVRs& ranges, const QByteArray& volume, const QByteArray& extraQuery)
{
    QByteArray query = "id=" + JoinedRanges(ranges);
    if (!extraQuery.isEmpty())
        query += '&' + extraQuery;
    return MakeLink(KindBible, volume, query);
}

QByteArray MakeBibleLink(const TBCVR& range, const QByteArray& volume, const QByteArray& extraQuery)
{
    return MakeBibleLink(TBCVRs{range}, volume, extraQuery);
}

QByteArray TopicQuery(const QString& subject)
{
    return "t=" + GlobalUtils::EscapeLinkValue(subject).toUtf8();
}

QByteArray EscapeAnchor(const QString& name)
{
    // The general escaping has to run first. Done afterwards, it would escape the percent signs of
    // the two replacements as well.
    QString s = GlobalUtils::EscapeLinkValue(name);
    s.replace(u'-', QLatin1String("%2D"));
    s.replace(u':', QLatin1String("%3A"));
    return s.toUtf8();
}

QString UnescapeAnchor(const QByteArray& anchor)
{
    QString s = QString::fromUtf8(anchor);
    if (!s.contains(u'%'))
        return s;
    // Every "%" of an escaped anchor starts an escape ("%" itself is "%25"), so these
    // two cannot match inside another escape.
    s.replace(QLatin1String("%2D"), QLatin1String("-"), Qt::CaseInsensitive);
    s.replace(QLatin1String("%3A"), QLatin1String(":"), Qt::CaseInsensitive);
    // Runs last, because it turns "%25" back into "%". The anchor "a%252Db" thus gives "a%2Db";
    // with the steps swapped it would end as "a-b".
    return GlobalUtils::UnescapeLinkValue(s);
}

QByteArray MakeTxtLink(const QByteArray& rtfUtf8, TTxtValue form)
{
    return MakeLink(KindAny, NameAnyVolume, "txt=" + (form == TTxtValue::Encode ? EncodeTxtValue(rtfUtf8) : rtfUtf8));
}

QByteArray EncodeTxtValue(const QByteArray& text)
{
    // Blanks are frequent in RTF sources; "+" keeps such links short and readable.
    QByteArray out = GlobalUtils::UrlEncode(text);
    // DecodeTxtValue reads each plus as a blank, so the way back works only as long as UrlEncode
    // writes a real plus as an escape.
    out.replace("%20", "+");
    return out;
}

QByteArray DecodeTxtValue(const QByteArray& value)
{
    QByteArray out;
    out.reserve(value.size());
    // An incomplete or invalid escape is copied as it stands: "a+%7Bb%" gives "a {b%". The extra
    // step of 2 skips the two digits just used.
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 &&
                   HexValue(value[i + 2]) >= 0) {
            out += char(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Both ends are written as signed 32-bit numbers, so values with the top bit set appear with a
// minus sign.
QByteArray MakeXrefMarker(const TBCVR& range)
{
    return MarkXref + QByteArray::number(qint32(range.First)) + ':' +
           QByteArray::number(qint32(range.Last));
}

bool ReadXrefMarker(const QByteArray& target, TBCVR& range)
{
    // Reset first, so after a failure the caller holds a default range and not an old one.
    range = TBCVR{};
    const qsizetype at = target.indexOf(MarkXref);
    if (at < 0)
        return false;
    // sizeof counts the closing zero of the array, hence the minus 1; this needs MarkXref to be an
    // array, as a pointer would give the wrong length.
    const qsizetype start = at + qsizetype(sizeof(MarkXref) - 1);
    qsizetype end = target.indexOf('|', start);
    if (end < 0)
        end = target.size();
    const QByteArray value = target.mid(start, end - start);
    const qsizetype colon = value.indexOf(':');
    qint64 first = 0;
    qint64 last = 0;
    if (colon < 0 || !ReadInt(value.left(colon), first) || !ReadInt(value.mid(colon + 1), last))
        return false;
    // Read as 64 bits so that a value such as 2147483648 is refused here and not wrapped to a
    // negative number.
    if (first < INT32_MIN || first > INT32_MAX || last < INT32_MIN || last > INT32_MAX)
        return false;
    range = TBCVR{TBCV(qint32(first)), TBCV(qint32(last))};
    return true;
}

QByteArray MakeXrefTarget(const TBCVR& range)
{
    return MakeBibleLink(range) + '|' + MakeXrefMarker(range) + '|' + MarkIgnore;
}

QByteArray MakeXrefMultiTarget(const TBCVRs& ranges)
{
    QByteArray out = MakeBibleLink(ranges) + '|' + MarkXrefMulti + '|' + MarkIgnore;
    // A single range does not get the click marker.
    if (ranges.size() > 1)
        out += QByteArray("|") + MarkActivateOnClick;
    return out;
}

QByteArray MakeStrongTarget(const QByteArray& dictionary, const QByteArray& number, bool popupOnCtrl,
                            TStrongFlag flag)
{
    QByteArray out;
    AppendStrongTarget(out, dictionary, number, popupOnCtrl, flag);
    return out;
}

// Adds to whatever out already holds and does not clear it, so a caller can build a longer string
// in one buffer. The flag marker, if there is one, comes last.
void AppendStrongTarget(QByteArray& out, QByteArrayView dictionary, QByteArrayView number, bool popupOnCtrl,
                        TStrongFlag flag)
{
    out.append(Scheme).append(dictionary).append("?t=").append(number).append('&');
    if (popupOnCtrl)
        out.append("popup=2");
    out.append('|').append(MarkStrong).append(number).append('|').append(MarkIgnore);
    if (flag == TStrongFlag::InOrig)
        out.append('|').append(MarkStrongInOrig);
    else if (flag == TStrongFlag::SameAsPrev)
        out.append('|').append(MarkStrongSameAsPrev);
}

QByteArray MakeMorphTarget(const QByteArray& dictionary, const QByteArray& code, bool popupOnCtrl,
                           const QByteArray& lemmaPart)
{
    QByteArray out = Scheme + dictionary + "?t=" + code + '&';
    if (popupOnCtrl)
        out += "&popup=2";
    // No "|" is put between the ignore marker and lemmaPart, so a lemmaPart that is not empty has
    // to bring its own; otherwise the two would run together into one piece.
    out += QByteArray("|") + MarkIgnore + lemmaPart + '|' + MarkMorph + code + '|';
    return out;
}

QByteArray MakeTopicIdTarget(const QByteArray& moduleId, int topicId)
{
    return MakeLink({}, moduleId, "tid=" + QByteArray::number(topicId)) + '|' + MarkIgnore;
}

QByteArray MakeCommentaryLink(const QByteArray& moduleId, int topicId, int popupMode)
{
    return MakeLink(KindCommentary, moduleId,
                    "tid=" + QByteArray::number(topicId) + "&popup=" + QByteArray::number(popupMode));
}

// Only a whole piece between "|" signs counts. Looking for "_AB_" in "x|_AB_7|_AB_" passes over
// the match at 2, which a 7 follows, and accepts the one at 8.
bool HasMarker(const QByteArray& target, const char* marker)
{
    const QByteArray m(marker);
    if (m.isEmpty())
        return false;
    qsizetype from = 0;
    while (true) {
        const qsizetype at = target.indexOf(m, from);
        if (at < 0)
            return false;
        const qsizetype end = at + m.size();
        const bool startsPiece = at == 0 || target[at - 1] == '|';
        const bool endsPiece = end == target.size() || target[end] == '|';
        if (startsPiece && endsPiece)
            return true;
        from = at + 1;
    }
}

// The scheme may stand anywhere in the text, not just at its start.
bool IsInternalLink(const QByteArray& text) { return text.contains(Scheme); }
bool IsInternalLink(const QString& text) { return text.contains(QLatin1String(Scheme)); }

} // namespace ZvLinks
