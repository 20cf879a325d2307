// The language flags of the tabs: module language codes in every form reach their flag,
// and the pictures come from the flag folder, a missing one giving an empty cell.
#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include "zvLanguageFlags.h"
#include "TestEnv.h"

using namespace LanguageFlags;

namespace {

TEST(LanguageFlags, EveryCodeFormReachesItsFlag)
{
    struct Case {
        const char* name;
        const char* code;
        int flag;
    } const cases[] = {
        {"Croatian by its two-letter code", "hr", 8},
        {"Croatian by its terminology code", "hrv", 8},
        {"Croatian by the withdrawn code of the table", "scr", 8},
        {"Serbian two-letter", "sr", 40},
        {"Serbian withdrawn", "scc", 40},
        {"Romanian terminology form", "ron", 38},
        {"Chinese terminology form", "zho", 7},
        {"Tibetan terminology form", "bod", 55},
        {"Slovak two-letter", "sk", 41},
        {"Irish by a private code", "iri", 25},
        {"Ancient Greek", "grc", 19},
        {"upper case", "HRV", 8},
        {"unknown", "qqq", -1},
        {"empty", "", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageToFlagIndex(c.code, true), c.flag) << c.name;
    EXPECT_EQ(LanguageToFlagIndex("hr", false), -1) << "aliases off";
}

TEST(LanguageFlags, PicturesComeFromTheFlagFolderOrStayEmpty)
{
    const QString folder = ZvTest::MakeTempDir("flags");
    QImage croatia(16, 11, QImage::Format_ARGB32);
    croatia.fill(Qt::red);
    ASSERT_TRUE(croatia.save(folder + "/hr.png"));
    SetFlagFolder(folder);
    EXPECT_EQ(FlagImage(8).size(), QSize(16, 11));
    EXPECT_TRUE(FlagImage(12).isNull()) << "no picture for English in this folder";
    EXPECT_TRUE(FlagImage(13).isNull()) << "Esperanto has no country flag";
    EXPECT_TRUE(FlagImage(77).isNull());
    EXPECT_EQ(LanguageName(8), QStringLiteral("Croatian"));
    EXPECT_TRUE(LanguageName(-1).isEmpty());
}

} // namespace
