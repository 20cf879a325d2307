#pragma once
// Installed font families for font pickers, and the font tests module texts need.
// Families whose name is not plain ASCII are listed under their English name, so font
// names stored in settings and module properties mean the same font under any
// user-interface language.
#include <functional>
#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>
#include "zvClasses.h"

// Attached to each family of the font list. Both names are set only when the family is
// listed under another name than the one the font system reports.
class TFontData : public TObject {
public:
    QString LocalName;
    QString EnglishName;
};

namespace FontUtils {
// "Default" and every installed family, sorted without regard to case. Built on first use
// and kept for the run; callers copy it (the copy shares the TFontData objects).
const TTntStringListWin9x& GetFontList();

// Builds a font list from enumerated family names; englishName reads a family's English
// name (empty when it has none). GetFontList runs this on the installed families.
TTntStringListWin9x BuildFontList(const QStringList& families,
                                  const std::function<QString(const QString&)>& englishName);

// Only letters a-z and A-Z, digits, blank and hyphen (true for an empty name).
bool IsAsciiFontName(const QString& name);

// The English (United States) family name from the font's name table; empty when the
// family is not installed, has no name table or no such record.
QString GetEnglishFontName(const QFont& font);
// The first family-name record (platform 3, language 1033, name 1) of a raw TrueType/
// OpenType "name" table; records that point outside the table are skipped.
QString EnglishFamilyFromNameTable(const QByteArray& table);

// Whether the family (UTF-8 name) is installed with the symbol character set.
bool IsSymbolFont(const QByteArray& faceName);

// Family name as the font system lists it, without Qt's " [foundry]" suffix.
QString FamilyWithoutFoundry(const QString& qtFamily);
}

// Whether the face (UTF-8 name, any case) is an installed fixed-pitch family.
bool IsFixedPitchFont(const QByteArray& faceName);
