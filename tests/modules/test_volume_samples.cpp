// The three bundled Bibles read through their volumes: telling verses at the edges of
// books and testaments, their properties and what their side indexes hold.
#include <gtest/gtest.h>

#include <map>

#include "TBParas.h"
#include "TVolume.h"
#include "TestEnv.h"

namespace {

// Opens a bundled module on the first request for its name and returns the same volume on later
// ones, so the tests below share one object per Bible. The static map owns the volumes until the
// process ends; callers must not delete what they get, and a change made to a volume would be seen
// by the tests that run after.
TVolume& Sample(const QString& name)
{
    static std::map<QString, std::unique_ptr<TVolume>> volumes;
    auto& v = volumes[name];
    // The lookup above inserts a null pointer for a new name, which is how a first request is told
    // from a later one. If opening throws, the entry stays null and the next call tries again.
    if (!v)
        v = std::make_unique<TVolume>(std::make_unique<TBibleModule>(ZvTest::SamplesDir() + "/" + name),
                                      QStringList{});
    return *v;
}

int Vi(int b, int c, int v) { return BcvToVerseIndex(MakeBcv(b, c, v)); }

} // namespace

// Reads six verses from each Bible: the first and last of each testament, the last verse of Psalm
// 119 and John 3:16. A line offset that is off by one, or wrong from some book on, would show up
// as the text of a neighbouring verse.
TEST(SampleBibles, TellingVerses)
{
    struct Case {
        const char* file;
        int verseIndex;
        const char* begins;
    } cases[] = {
        {"kjv.ont", Vi(1, 1, 1), "<TS>The First Book of Moses, called Genesis<Ts>In the beginning<WH7225> God<WH430>"},
        {"kjv.ont", Vi(19, 119, 176), "I have gone astray<WH8582> like a lost<WH6> sheep<WH7716>;"},
        {"kjv.ont", Vi(39, 4, 6), "And he shall turn<WH7725> the heart<WH3820>"},
        {"kjv.ont", Vi(40, 1, 1), "<TS>THE GOSPEL ACCORDING TO ST. MATTHEW<Ts>The book<WG976>"},
        {"kjv.ont", Vi(43, 3, 16), "<FR>¶ For<WG1063> God<WG2316> so<WG3779> loved<WG25>"},
        {"kjv.ont", Vi(66, 22, 21), "The grace<WG5485> of our<WG2257> Lord<WG2962>"},
        {"rv1909.ont", Vi(1, 1, 1), "<TS>Génesis<Ts>EN el principio<WH7225> crió<WH1254> Dios<WH430>"},
        {"rv1909.ont", Vi(19, 119, 176), "Yo anduve errante<WH8582> como oveja<WH7716>"},
        {"rv1909.ont", Vi(39, 4, 6), "El convertirá<WH7725> el corazón<WH3820>"},
        {"rv1909.ont", Vi(40, 1, 1), "<TS>San Mateo<Ts>LIBRO<WG976>"},
        {"rv1909.ont", Vi(43, 3, 16), "Porque<WG1063> de tal manera<WG3779> amó<WG25> Dios<WG2316>"},
        {"rv1909.ont", Vi(66, 22, 21), "La<WG3588> gracia<WG5485> de nuestro<WG2257> Señor<WG2962>"},
        {"web.ont", Vi(1, 1, 1), "<TS>The First Book of Moses, Commonly Called Genesis<Ts>In the beginning, God<RF>"},
        {"web.ont", Vi(19, 119, 176), "I have gone astray like a lost sheep. <CL>Seek your servant"},
        {"web.ont", Vi(39, 4, 6), "He will turn the hearts of the fathers to the children"},
        {"web.ont", Vi(40, 1, 1), "<TS>The Good News According to Matthew<Ts>The book of the genealogy"},
        {"web.ont", Vi(43, 3, 16), "<FR>For God so loved the world, that he gave his only born<Fr>"},
        {"web.ont", Vi(66, 22, 21), "The grace of the Lord Jesus Christ be with all the saints. Amen.<CM>"},
    };
    for (const Case& c : cases) {
        const QByteArray text = Sample(c.file).GetVerseText(c.verseIndex, vmAllRules);
        EXPECT_TRUE(text.startsWith(c.begins)) << c.file << " " << c.verseIndex << ": " << text.left(120).constData();
    }
    // The table above compares only beginnings. This compares a whole verse, read with the default
    // mode, so the markup after the last word is checked as well.
    EXPECT_EQ(Sample("kjv.ont").GetVerseText(Vi(66, 22, 21)),
              "The grace<WG5485> of our<WG2257> Lord<WG2962> Jesus<WG2424> Christ<WG5547> <FI>be<Fi> with<WG3326> "
              "you<WG5216> all<WG3956>. Amen<WG281>.<CM>");
    // A footnote sits between two words: with notes hidden the words must not run together.
    const QByteArray matt11 = Sample("web.ont").GetVerseText(Vi(40, 1, 1));
    // The comma stands right before the note and the space right after it, so cutting out
    // everything from <RF> to <Rf> leaves "Christ, the son of David".
    EXPECT_TRUE(matt11.contains("Christ,<RF>")) << matt11.constData();
    EXPECT_TRUE(matt11.contains("<Rf> the son of David")) << matt11.constData();
}

TEST(SampleBibles, PropertiesFromTheInformationBlock)
{
    struct Case {
        const char* file;
        const char* name;
        const char* shortTitle;
        const char* description;
        const char* lang;
    } cases[] = {
        {"kjv.ont", "kjv", "KJV", "King James Version (1769) with Strong's Numbers", "eng"},
        {"rv1909.ont", "rv1909", "RV1909", "Reina-Valera 1909 con números de Strong", "spa"},
        {"web.ont", "web", "WEB", "World English Bible", "eng"},
    };
    for (const Case& c : cases) {
        TVolume& v = Sample(c.file);
        EXPECT_EQ(v.Name, c.name);
        EXPECT_EQ(v.ShortTitle, c.shortTitle);
        EXPECT_EQ(v.Description, QString::fromUtf8(c.description));
        // The Id equals the short title ("KJV"), while Name is the file name without its extension
        // ("kjv"). Lookups by the one must not be given the other.
        EXPECT_EQ(v.Id, QString(c.shortTitle));
        EXPECT_EQ(v.Lang, c.lang);
        EXPECT_TRUE(v.IsUtf8());
        EXPECT_EQ(v.GetTestamentScope(), tsWholeBible);
        EXPECT_EQ(v.VersionMajor, 1);
        EXPECT_EQ(v.RequiresNewer, 0);
        EXPECT_TRUE(v.GetAboutText().startsWith("<html><head><meta"));
    }
    EXPECT_EQ(Sample("web.ont").XrefsNumberingScheme, "alpha.verse");
}

TEST(SampleBibles, SideIndexesHoldHeadingsMarksAndCrossReferences)
{
    TVolume& web = Sample("web.ont");
    // These are ASSERTs because the table pointer is used below without a check of its own.
    ASSERT_TRUE(web.HasXrefs());
    ASSERT_TRUE(web.HasHeadings());
    ASSERT_TRUE(web.HasParas());
    int count = 0, level = 0, pos = 0;
    EXPECT_EQ(web.GetHeading(MakeBcv(40, 1, 1), 1, count, level, pos), "The Good News According to Matthew");
    EXPECT_EQ(web.GetParasTable()->GetParaMark(MakeBcv(66, 22, 21)), 2);
    // Psalm titles carry a heading level.
    web.GetHeading(MakeBcv(19, 3, 1), 1, count, level, pos);
    EXPECT_EQ(level, 3);

    TVolume& kjv = Sample("kjv.ont");
    EXPECT_FALSE(kjv.HasXrefs());
    EXPECT_TRUE(kjv.HasHeadings());
    // The heading is the text between <TS> and <Ts> at the start of Genesis 1:1, without the tags.
    EXPECT_EQ(kjv.GetHeading(MakeBcv(1, 1, 1), 1, count, level, pos), "The First Book of Moses, called Genesis");
    EXPECT_EQ(kjv.GetParasTable()->GetParaMark(MakeBcv(39, 4, 6)), 2);
    // Asking a volume that has no cross-references must simply leave the list empty.
    TBCVRs none;
    kjv.GetXrefs(BcvToBcvr(MakeBcv(43, 3, 16)), none);
    EXPECT_TRUE(none.empty());
}
