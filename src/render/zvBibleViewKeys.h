#pragma once
// The one catalogue of Bible view settings: every key a Bible pane's options are stored
// under, its type, its default and its section (the pane's own section, or "general").
// The Bible renderer and the options dialog both read through it, so a key that is absent
// means the same thing to both.
#include <span>
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include "zvColor.h"

class TTntMemIniFile;

enum class TBvType : uint8_t {
    Bool,    // "1" / "0" (any integer other than 0 is true)
    Int,     // decimal, "0x" hexadecimal allowed
    Color,   // an integer holding 0x00BBGGRR or a system colour 0xFF0000nn
    Text,    // text as typed
    Digits,  // a string of digits, read as an integer
};

struct TBibleViewKey {
    const char* Name;
    TBvType Type;
    const char* Default;  // text form; ignored when UiFont is set
    bool General = false; // stored in section "general", not in the pane's section
    bool UiFont = false;  // the default is the user-interface font's name
};

namespace BibleViewKeys {

// Every key, in the order the renderer reads them.
std::span<const TBibleViewKey> All();
// The entry of a key (matched without regard to case); EZvError for a key the catalogue
// does not hold, since asking for one is a mistake in the program.
const TBibleViewKey& Find(QByteArrayView name);
// The default as the reader gives it (the UI font's name for the font keys).
QString DefaultText(const TBibleViewKey& key);
// The section a key lives in, for a pane whose own section is paneSection.
QString SectionOf(const TBibleViewKey& key, const QString& paneSection);

// Values read from the key's section of the ini, the catalogue default when absent or
// (for numbers) unreadable.
bool ReadBool(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name);
int ReadInt(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name);
TColor ReadColor(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name);
QString ReadText(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name);

// The name of the desktop's user-interface font (the language's choice when it made one).
QString UiFontName();

} // namespace BibleViewKeys
