#pragma once
// The program's own additions to RTF for the native stream: whole style sheets as
// "key=value;" texts inside ignorable groups, so that a native stream carries every
// style property, name and number even though plain RTF has no words for most of
// them. Values are percent-encoded, so ';' and '=' never appear inside them.
#include <QByteArray>
#include "RvStyles.h"

namespace RvRtfNative {
QByteArray TextStyleToText(const RvTextStyle& s);
RvTextStyle TextStyleFromText(QByteArrayView text);
QByteArray ParaStyleToText(const RvParaStyle& s);
RvParaStyle ParaStyleFromText(QByteArrayView text);
QByteArray SheetToText(const RvStyleSheet& s);   // sheet-wide values (hover colour ...)
void SheetFromText(QByteArrayView text, RvStyleSheet& s);
// Percent-encodes every byte outside A-Z a-z 0-9 - . _ and blanks; used for values.
QByteArray Escape(const QByteArray& raw);
QByteArray Unescape(QByteArrayView text);
}
