#pragma once
// The language table behind the flags of module languages: the 77 languages with their
// codes and English names, the lookup of a module's language code in any of its forms, and
// the flag pictures. Plain data with a picture cache, no widgets: the Bible pane's tab
// flags and the module properties' language list both read it.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace LanguageFlags {

// The flag index of a language code (three letters, or two with aliases), -1 when the
// code is not known. "gr" and "el" give Greek, "fra" French, "br" Brazilian Portuguese.
int LanguageToFlagIndex(const QByteArray& code, bool aliases);
// The 77 language codes in flag order.
const char* LanguageCode(int flagIndex);
// The flags: one per language code, their English names, and the pictures. The pictures
// come from the system's public-domain flag set; a missing picture is a null image, so
// a cell showing it stays empty.
constexpr int FlagCount = 77;
QString LanguageName(int flagIndex);
QImage FlagImage(int flagIndex);
// Where the flag pictures are looked for (tests point it elsewhere).
void SetFlagFolder(const QString& folder);

} // namespace LanguageFlags
