#include <gtest/gtest.h>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include "zvFontSubstitutes.h"

using namespace FontSubstitutes;

namespace {

// A made-up system: which faces are fixed pitch and which have Greek or Hebrew letters.
bool FakeFixed(const QString& family) { return family.contains("Mono"); }
// DejaVu Serif has Greek but no Hebrew here and DejaVu Sans the reverse, so a case can make the
// script overrule the kind: Hebrew serif text must end up with DejaVu Sans.
bool FakeCovers(const QString& family, TScript script)
{
    if (script == TScript::Greek)
        return family.contains("Serif") || family.contains("Gentium");
    if (script == TScript::Hebrew)
        return family == "DejaVu Sans" || family == "Ezra SIL";
    return true;
}

TNeed Need(TKind kind, TScript script = TScript::Latin, QStringList twins = {})
{
    TNeed need;
    need.Kind = kind;
    need.Script = script;
    need.Twins = std::move(twins);
    return need;
}

// Restores Qt's substitution table, which is the process's.
struct TSubstitutionsGuard {
    // Being a destructor, this also runs when a failed ASSERT leaves the test early.
    ~TSubstitutionsGuard()
    {
        for (const QString& family : DefaultFamilies())
            QFont::removeSubstitutions(family);
    }
};

} // namespace

TEST(FontStandIn, ChoosesAnInstalledFaceOfTheSameKind)
{
    struct Case {
        const char* name;
        TNeed need;
        QStringList installed;
        const char* chosen;
    } const cases[] = {
        {"a twin before the faces of its kind", Need(TKind::Serif, TScript::Latin, {"Nimbus Roman"}),
         {"DejaVu Serif", "Nimbus Roman"}, "Nimbus Roman"},
        {"serif stays serif", Need(TKind::Serif), {"DejaVu Sans", "DejaVu Serif"}, "DejaVu Serif"},
        {"sans stays sans", Need(TKind::Sans), {"DejaVu Serif", "DejaVu Sans"}, "DejaVu Sans"},
        {"names match without regard to case", Need(TKind::Sans), {"dejavu sans"}, "dejavu sans"},
        {"fixed pitch from an unknown face", Need(TKind::Mono), {"DejaVu Sans", "Odd Mono"}, "Odd Mono"},
        {"a proportional face never stands in for fixed pitch", Need(TKind::Mono), {"DejaVu Sans"}, ""},
        {"a fixed-pitch face never stands in for text", Need(TKind::Sans), {"Odd Mono"}, ""},
        {"Greek needs its letters", Need(TKind::Serif, TScript::Greek), {"Plain Sans", "DejaVu Serif"}, "DejaVu Serif"},
        {"Hebrew before serif", Need(TKind::Serif, TScript::Hebrew), {"DejaVu Serif", "DejaVu Sans"}, "DejaVu Sans"},
        {"no face with the letters", Need(TKind::Serif, TScript::Hebrew), {"DejaVu Serif"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty result means that no installed face fits the need.
        EXPECT_EQ(ChooseInstalled(c.need, c.installed, FakeFixed, FakeCovers), QString::fromLatin1(c.chosen));
    }
}

TEST(FontStandIn, EveryDefaultFamilyIsDrawnWithAnInstalledFaceThatFits)
{
    const QStringList installed = QFontDatabase::families();
    TSubstitutionsGuard guard;
    SubstituteMissingDefaults();
    for (const QString& family : DefaultFamilies()) {
        SCOPED_TRACE(family.toStdString());
        TNeed need;
        ASSERT_TRUE(DefaultFamilyNeed(family, need));
        const QString drawn = InstalledFamilyFor(family);
        ASSERT_TRUE(installed.contains(drawn, Qt::CaseInsensitive)) << drawn.toStdString();
        // The equality works both ways: a Mono need must get a fixed-pitch face and any other need
        // must not.
        EXPECT_EQ(QFontDatabase::isFixedPitch(drawn), need.Kind == TKind::Mono) << drawn.toStdString();
        if (need.Script != TScript::Latin) {
            EXPECT_TRUE(QFontDatabase::writingSystems(drawn).contains(
                need.Script == TScript::Greek ? QFontDatabase::Greek : QFontDatabase::Hebrew))
                << drawn.toStdString();
        }
        EXPECT_EQ(QFontInfo(QFont(family)).family(), drawn) << "a font that names the family gets the stand-in";
    }
    TNeed unused;
    EXPECT_FALSE(DefaultFamilyNeed("Some Face", unused));
    EXPECT_EQ(InstalledFamilyFor("Some Face"), "Some Face") << "a name the program does not use stays";
    if (!installed.isEmpty()) {
        // The upper-cased query must come back in the database's own spelling.
        EXPECT_EQ(InstalledFamilyFor(installed.first().toUpper()), installed.first()) << "installed: its own name";
    }
}
