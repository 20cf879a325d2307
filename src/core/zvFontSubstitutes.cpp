/*
 * Finds installed fonts to stand in for the default families a system lacks.
 * SubstituteMissingDefaults walks the Defaults table, asks InstalledFamilyFor for each family and
 * registers any differing answer with QFont. InstalledFamilyFor turns a missing family into a
 * TNeed, and ChooseInstalled matches that against the installed fonts. The font database needs a
 * QGuiApplication, so without one names come back unchanged and nothing is registered.
 */
#include "zvFontSubstitutes.h"
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace FontSubstitutes {
namespace {

// A row gives both the name to look for and the need that guides the search when it is missing.
struct TDefault {
    const char* family;
    TKind kind;
    TScript script;
    const char* twins[3];  // unused places are null
};

// The families the program's settings and styles name out of the box; the twins share
// the face's measures, so text set for it keeps its line breaks.
const TDefault Defaults[] = {
    {"Tahoma", TKind::Sans, TScript::Latin, {}},
    {"Segoe UI", TKind::Sans, TScript::Latin, {}},
    {"Verdana", TKind::Sans, TScript::Latin, {}},
    {"Microsoft Sans Serif", TKind::Sans, TScript::Latin, {}},
    {"MS Sans Serif", TKind::Sans, TScript::Latin, {}},
    {"Arial", TKind::Sans, TScript::Latin, {"Liberation Sans", "Arimo", "Nimbus Sans"}},
    {"Times New Roman", TKind::Serif, TScript::Latin, {"Liberation Serif", "Tinos", "Nimbus Roman"}},
    {"Georgia", TKind::Serif, TScript::Latin, {}},
    {"Palatino Linotype", TKind::Serif, TScript::Latin, {"P052", "TeX Gyre Pagella"}},
    {"Courier New", TKind::Mono, TScript::Latin, {"Liberation Mono", "Cousine", "Nimbus Mono PS"}},
    {"Consolas", TKind::Mono, TScript::Latin, {}},
    {"Gentium", TKind::Serif, TScript::Greek, {"Gentium Plus", "Gentium Book Plus", "Gentium Basic"}},
    {"SBL Greek", TKind::Serif, TScript::Greek, {}},
    {"Cardo", TKind::Serif, TScript::Hebrew, {}},
    {"SBL Hebrew", TKind::Serif, TScript::Hebrew, {"Ezra SIL"}},
};

// Well-known faces by kind.
const char* const SerifFaces[] = {"DejaVu Serif", "Noto Serif", "Liberation Serif", "FreeSerif", "Nimbus Roman"};
const char* const SansFaces[] = {"DejaVu Sans", "Noto Sans", "Liberation Sans", "Open Sans", "FreeSans"};
const char* const MonoFaces[] = {"DejaVu Sans Mono", "Noto Sans Mono", "Liberation Mono", "Noto Mono", "FreeMono"};
// Faces made for the original-language texts, tried before the general ones.
const char* const GreekFaces[] = {"Gentium Plus", "Gentium Book Plus", "Gentium Basic", "GFS Didot",
                                  "Noto Serif", "DejaVu Serif", "FreeSerif"};
const char* const HebrewFaces[] = {"Ezra SIL", "SBL Hebrew", "Taamey Frank CLM", "Frank Ruehl CLM", "David CLM",
                                   "Noto Serif Hebrew", "FreeSerif", "DejaVu Serif", "DejaVu Sans", "Noto Sans Hebrew"};

// Lists faces from best to worst: the twins, then faces for the script, then general faces of the
// kind, without repeats. Gentium gives its three twins, then GFS Didot, Noto Serif, DejaVu Serif
// and FreeSerif from the Greek list, and last Liberation Serif and Nimbus Roman from the serif
// list.
QStringList Candidates(const TNeed& need)
{
    QStringList list = need.Twins;
    auto add = [&list](const auto& faces) {
        for (const char* face : faces)
            if (!list.contains(QLatin1String(face)))
                list << QString::fromLatin1(face);
    };
    if (need.Script == TScript::Greek)
        add(GreekFaces);
    else if (need.Script == TScript::Hebrew)
        add(HebrewFaces);
    switch (need.Kind) {
    case TKind::Serif: add(SerifFaces); break;
    case TKind::Sans: add(SansFaces); break;
    case TKind::Mono: add(MonoFaces); break;
    }
    return list;
}

// Returns the name in the system's own spelling, or an empty string when the family is not
// installed.
QString InstalledName(const QStringList& installed, const QString& family)
{
    for (const QString& name : installed)
        if (name.compare(family, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

bool SystemFixedPitch(const QString& family) { return QFontDatabase::isFixedPitch(family); }

// Latin is taken for granted; only Greek and Hebrew are looked up in the font database.
bool SystemCovers(const QString& family, TScript script)
{
    if (script == TScript::Latin)
        return true;
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    return systems.contains(script == TScript::Greek ? QFontDatabase::Greek : QFontDatabase::Hebrew);
}

// False without an application object and also under a plain QCoreApplication, as in a console
// tool.
bool HasGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

QStringList DefaultFamilies()
{
    QStringList families;
    for (const TDefault& d : Defaults)
        families << QString::fromLatin1(d.family);
    return families;
}

// Leaves need untouched when the family is not in the table.
bool DefaultFamilyNeed(const QString& family, TNeed& need)
{
    for (const TDefault& d : Defaults)
        if (family.compare(QLatin1String(d.family), Qt::CaseInsensitive) == 0) {
            need.Kind = d.kind;
            need.Script = d.script;
            // The caller's need may still hold the twins of an earlier family.
            need.Twins.clear();
            for (const char* twin : d.twins)
                if (twin)
                    need.Twins << QString::fromLatin1(twin);
            return true;
        }
    return false;
}

// The two callbacks answer for pitch and script, so the choice itself does not touch the font
// database. Pitch must match both ways: a fixed-pitch font is refused for a serif or sans need
// just as a proportional one is for mono. A known face that is installed but fails the test is
// passed over. An empty result means no installed family fits.
QString ChooseInstalled(const TNeed& need, const QStringList& installed, bool (*isFixedPitch)(const QString&),
                        bool (*covers)(const QString&, TScript))
{
    const bool mono = need.Kind == TKind::Mono;
    auto fits = [&](const QString& family) { return isFixedPitch(family) == mono && covers(family, need.Script); };
    for (const QString& candidate : Candidates(need)) {
        const QString name = InstalledName(installed, candidate);
        if (!name.isEmpty() && fits(name))
            return name;
    }
    // None of the known faces: any family of the right pitch that has the letters.
    for (const QString& family : installed)
        if (fits(family))
            return family;
    return {};
}

QString InstalledFamilyFor(const QString& family)
{
    if (!HasGui())
        return family;
    const QStringList installed = QFontDatabase::families();
    // An installed family is used as it is, without a test of its pitch or script.
    if (const QString name = InstalledName(installed, family); !name.isEmpty())
        return name;
    TNeed need;
    // Nothing is known about a family outside the table, so its name is returned as given.
    if (!DefaultFamilyNeed(family, need))
        return family;
    const QString chosen = ChooseInstalled(need, installed, SystemFixedPitch, SystemCovers);
    return chosen.isEmpty() ? family : chosen;
}

void SubstituteMissingDefaults()
{
    if (!HasGui())
        return;
    for (const TDefault& d : Defaults) {
        const QString family = QString::fromLatin1(d.family);
        const QString standIn = InstalledFamilyFor(family);
        // Equal names mean the family is installed or nothing fits; either way there is nothing to
        // register. Ignoring case keeps a family from being substituted by its own differently
        // spelled name.
        if (standIn.compare(family, Qt::CaseInsensitive) != 0)
            QFont::insertSubstitution(family, standIn);
    }
}

} // namespace FontSubstitutes
