#pragma once
// The 16 custom colours of the colour dialog, shared by every colour button of the program
// and kept in `general`/`custom.colors`.
//
// Stored form (written): comma text of exactly 16 entries "ColorA=BBGGRR" .. "ColorP=BBGGRR",
// the value being the stored colour 0x00BBGGRR in six upper-case hex digits; an unused place
// is "FFFFFFFF". This is also the line form the colour button exchanges with its host.
//
// Reading is lenient, since older settings and hand edits differ: entries may be quoted
// and padded with blanks; a name "ColorX" (any case, X = A..P) puts the entry in its place,
// an entry without a usable name takes the place after the previous one; the value may
// carry "$", "0x" or "#" in front; an unreadable value, a value above 0xFFFFFF (system
// colours, "none") and entries past the 16th leave their places unused.
#include <array>
#include <QString>
#include <QStringList>
#include "zvColor.h"

class TTntMemIniFile;

namespace CustomColors {

constexpr int Count = 16;
// clNone marks an unused place.
using TPlaces = std::array<TColor, Count>;

TPlaces Parse(const QString& text);
QString Format(const TPlaces& places);
// The 16 lines "ColorA=BBGGRR" .. of the colour button, and back (read like the text).
QStringList ToLines(const TPlaces& places);
TPlaces FromLines(const QStringList& lines);

// From and to `general`/`custom.colors`; nothing but unused places when absent.
TPlaces Read(const TTntMemIniFile& ini);
void Write(TTntMemIniFile& ini, const TPlaces& places);

} // namespace CustomColors
