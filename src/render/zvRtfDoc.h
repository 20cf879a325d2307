#pragma once
// RTF documents around converted markup (TParsingHelper::WrapRtf, HeadingToRtf) and the
// text helpers they use.
#include <QByteArray>

// 8-bit text in the system code page as RTF: characters above 127 as "\uN?".
QByteArray AnsiToRtfText(const QByteArray& text);

// The body with its braces balanced: a "}" that would close a group the body did not open
// is dropped and groups left open are closed at the end, so one verse's broken markup
// cannot close the groups of the document around it. Escaped braces do not count.
QByteArray BalanceRtfGroups(const QByteArray& body);
