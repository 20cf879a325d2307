#pragma once
// Pieces the markup converter's units share: link fields and the writers of the link kinds.
#include <QByteArray>
#include <QByteArrayView>
#include "zvLinks.h"

class TParsingHelper;

namespace MarkupRtf {

// Target of the fields that only group text and must not act as links.
using ZvLinks::NoLinkTarget;

// A link field: the result text follows "\fldrslt" directly (most begin with a blank).
QByteArray LinkField(const QByteArray& target, const QByteArray& result);
// The same field left open (its group is closed later by "}}").
QByteArray OpenLinkField(const QByteArray& target, const QByteArray& result);

// Plain text from a tag or a setting, made safe to stand in RTF: braces and backslashes
// escaped, so the text cannot open or close groups or start control words.
QByteArray RtfText(const QByteArray& text);
// A value read from markup that is still RTF-escaped (a kept tag): unescaped and escaped
// again, so a value cut in the middle of an escape cannot leave a lone backslash.
QByteArray RtfTextFromEscaped(const QByteArray& text);
// A module or dictionary id inside a link target: bytes that would end the target or
// break the RTF ("%", quote, backslash, braces) percent-encoded, bytes of 128 and above
// written as "\'hh"; the reader turns both back into the bytes.
QByteArray TargetText(const QByteArray& text);

// The writers of the link kinds; each answers the replacement of the tag (the Strong's
// writer, which runs for most tags of a verse, appends it to out).
void StrongLink(QByteArrayView name, TParsingHelper& state, QByteArray& out);
QByteArray MorphLink(const QByteArray& tag, TParsingHelper& state);
QByteArray ExplicitLink(const QByteArray& tag, const QByteArray& href, TParsingHelper& state);

} // namespace MarkupRtf
