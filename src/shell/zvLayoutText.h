#pragma once
// What the main window checks and derives from layout texts and layout names, apart
// from any window: the size a layout text may have, whether a text describes anything
// a window can rebuild, and the name proposed for a new user layout.
#include <QList>
#include <QString>
#include <QStringList>
#include "zvSafeFormat.h"

class TTntMemIniFile;
struct TPaneFamily;

// A layout of many panes is a few dozen kilobytes; anything far beyond is no layout
// (layout texts may come from files found among the modules).
constexpr qsizetype MaxLayoutTextChars = 1024 * 1024;

// Whether the layout has the window's own section or a panel section of a family that
// can be rebuilt; a text that has neither (garbage, another kind of file) is refused
// before any pane closes.
bool LayoutNamesAnything(const TTntMemIniFile& layout, const QList<const TPaneFamily*>& families);

// Removes every setting that names a local file (a pane's background picture) from
// a layout that comes from outside the user's own settings.
void DropLocalFileSettings(TTntMemIniFile& layout);

// The translated text of key with the value filled in through the checked formatter;
// the English fallback when the translation does not fit the value.
QString LayoutMessage(const char* key, const char* fallback, const TFormatArg& value);

// The name "User layout N" (translated) with the first N from 1 on that no caption in
// the list has.
QString ProposedLayoutName(const QStringList& captions);
