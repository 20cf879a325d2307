#pragma once
// Stand-ins for the font families the program names by default (the classic Windows
// faces and the Greek and Hebrew faces of the original-language texts) on a system that
// lacks them. A missing family is drawn with an installed one of the same kind: serif,
// sans-serif or fixed pitch, and with Greek or Hebrew letters where the face is meant for
// them. Without this the font system picks whatever it likes, and the option dialogs
// name a face that is not the one on the screen.
#include <QString>
#include <QStringList>

namespace FontSubstitutes {
// What a family is for: the kind of face and the script it must cover.
enum class TKind { Serif, Sans, Mono };
enum class TScript { Latin, Greek, Hebrew };
struct TNeed {
    TKind Kind = TKind::Sans;
    TScript Script = TScript::Latin;
    QStringList Twins;  // faces made to the same measure, tried first
};

// The families the program names by default.
QStringList DefaultFamilies();
// The needs of the families the program uses by default; false for any other name.
bool DefaultFamilyNeed(const QString& family, TNeed& need);

// Picks from the installed families the first one that meets the need: its twins, then
// the well-known faces of that kind, then any family of the right pitch with the script. Empty
// when nothing fits.
QString ChooseInstalled(const TNeed& need, const QStringList& installed,
                        bool (*isFixedPitch)(const QString&), bool (*covers)(const QString&, TScript));

// The family drawn for a name: the name itself when installed, or for a default family
// the installed stand-in; an unknown missing name stays as it is. Needs the GUI
// application (without one every name stays).
QString InstalledFamilyFor(const QString& family);

// Makes every missing default family resolve to its stand-in wherever a font names it
// (Qt's family substitution table). Run once the GUI application exists.
void SubstituteMissingDefaults();
}
