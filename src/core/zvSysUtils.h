#pragma once
// Colour shades, code-page languages, single ini values and clipboard formats: the
// services of the window utilities that need no widget (those live in the platform layer).
#include <QByteArray>
#include <QLocale>
#include <QString>
#include "zvColor.h"

// Clipboard formats the copy commands write besides plain text (MIME types here; the
// clipboard maps them to the desktop's own names).
inline const QString HtmlClipboardFormat = QStringLiteral("text/html");
inline const QString RtfClipboardFormat = QStringLiteral("text/rtf");

namespace Utils {
// The colour (system colours resolved) with its HLS luminance set on the 0..240 scale
// (clamped); hue and saturation stay.
TColor ColorWithLuminance(TColor color, int luminance);
// HLS luminance 0..240 of the colour (system colours resolved).
int ColorLuminance(TColor color);

// The language id of an ANSI code page's main language; other code pages give the
// language id of the current locale.
int CodePageToLangId(int codePage);
// The Windows-style language id (LCID) of a locale; English (United States) for the C
// locale and for languages the program has no id for.
int LocaleToLangId(const QLocale& locale);

// One value of an ini-style file: the key's first line in the section (names without
// regard to case), trimmed; a value ending with "\" continues on the next line. The
// default when the file, the section or the key is missing.
QByteArray ReadIniValue(const QString& fileName, const QByteArray& section, const QByteArray& key,
                        const QByteArray& defaultValue);
}
