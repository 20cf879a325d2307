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
    // A numbered family: Name is the prefix, the keys are Name + n for n = 1..MaxNumber
    // (MaxNumber 0: no upper bound), each with the same type and default.
    bool Numbered = false;
    int MaxNumber = 0;
};

namespace BibleViewKeys {

// Every key, in the order the renderer reads them.
std::span<const TBibleViewKey> All();
// The entry of a key (matched without regard to case); a numbered key ("dbv.lookup.mods.3")
// gives its family's entry. EZvError for a key the catalogue does not hold (or a number
// outside its family), since asking for one is a mistake in the program.
const TBibleViewKey& Find(QByteArrayView name);
// The name of member n of a numbered family ("dbv.lookup.mods." and 3 give
// "dbv.lookup.mods.3").
QByteArray Numbered(QByteArrayView prefix, int n);
// The default as the reader gives it (the UI font's name for the font keys).
QString DefaultText(const TBibleViewKey& key);
// The default of a boolean, number or colour key as a number.
int DefaultNumber(QByteArrayView name);
// The word-click order as the options dialog and the pane use it: the digits 1..4 of the
// stored text in their order (anything else and repeats dropped), then each digit it
// lacks in ascending order ("31" gives "3124", "" and "1290" give "1234" and "1234").
QString WordClickOrder(const QString& stored);
// The section a key lives in, for a pane whose own section is paneSection.
QString SectionOf(const TBibleViewKey& key, const QString& paneSection);

// Values read from the key's section of the ini, the catalogue default when absent or
// (for numbers) unreadable.
bool ReadBool(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name);
int ReadInt(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name);
TColor ReadColor(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name);
QString ReadText(const TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name);

// Writes a value in its stored form to the key's section ("general" for the keys kept
// there): booleans as "1"/"0", numbers and colours as decimal text.
void WriteBool(TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name, bool value);
void WriteInt(TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name, int value);
void WriteText(TTntMemIniFile& ini, const QString& paneSection, QByteArrayView name, const QString& value);

// The name of the desktop's user-interface font (the language's choice when it made one).
QString UiFontName();

} // namespace BibleViewKeys
