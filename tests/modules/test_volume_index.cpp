// A volume's side index (cross references, headings, paragraph marks from its text)
// and the user's highlights drawn into its verses.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "BibleFixtures.h"
#include "TBHeadings.h"
#include "TBParas.h"
#include "TBXrefs.h"
#include "TBibleHL.h"
#include "TVolume.h"
#include "TestEnv.h"
#include "zvFolders.h"
#include "zvSqlite.h"

using namespace Fixture;

namespace {

std::unique_ptr<TVolume> OpenVolume(const QString& path)
{
    return std::make_unique<TVolume>(std::make_unique<TBibleModule>(path), QStringList{});
}

// The same verse as MakeBcv(40, 1, 1). The volume's text is addressed by running number, the side
// index by book, chapter and verse.
const int Mt1v1 = 23146;

// Verse 1 has one heading, two cross references and a CM mark. Verse 2 has a reference that cannot
// be stored and a CL mark. Verse 3 has two headings, one of them of level 2.
QByteArray TaggedVerse(int vi)
{
    switch (vi) {
    case Mt1v1: return "<TS>Genealogy<Ts>The book<RX 43.3.16>of the<RX 1.1.1-3><CM>";
    case Mt1v1 + 1: return "Abraham<RX 300.1.1> became<CL><WG1>";  // a tag number past 255
    case Mt1v1 + 2: return "<TS2>Part<Ts2><TS>Sub<Ts>Text";
    default: return "v" + QByteArray::number(vi);
    }
}

void SetTime(const QString& path, const QDateTime& t)
{
    // Qt sets a file time only through an open file. ReadWrite is used because it leaves the text
    // as it is, where WriteOnly alone would empty it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

} // namespace

TEST(VolumeSideIndex, BuiltFromTheTextAndReusedWhileTheTextIsUnchanged)
{
    TBibleText t{.Bom = true};
    t.Verse = TaggedVerse;
    const QString path = WriteBible(ZvTest::MakeTempDir("idx"), "tagged.nt", t);
    const QString idx3 = GetCacheFilePath(path, SideIndexSuffix);
    // The first pass has to build the index from the text, and the second has to find it unchanged
    // on disk. Both go through the same checks, so stored data must equal freshly built data. Each
    // volume is closed at the end of its pass.
    for (bool rebuilt : {true, false}) {
        auto v = OpenVolume(path);
        ASSERT_EQ(v->Module->Rebuilt, rebuilt);
        EXPECT_TRUE(QFileInfo::exists(idx3));
        ASSERT_TRUE(v->HasXrefs());
        EXPECT_TRUE(v->HasHeadings());
        EXPECT_TRUE(v->HasParas());
        TBCVRs xrefs;
        v->GetXrefs(BcvToBcvr(MakeBcv(40, 1, 1)), xrefs);
        // The bad tag of the next verse was skipped without losing the volume.
        ASSERT_EQ(xrefs.size(), 2u);
        // References do not come back in the order of the text: the one to book 1 stands second in
        // the verse but is returned first.
        EXPECT_EQ(xrefs[0], (TBCVR{MakeBcv(40, 1, 1), MakeBcv(1, 1, 1) + 2}));
        EXPECT_EQ(xrefs[1], (TBCVR{MakeBcv(40, 1, 1), MakeBcv(43, 3, 16)}));
        int count = 0, level = 0, pos = 0;
        EXPECT_EQ(v->GetHeading(MakeBcv(40, 1, 1), 1, count, level, pos), "Genealogy");
        EXPECT_EQ(count, 1);
        // Headings of a verse are numbered from 1, and count tells how many the verse has,
        // whichever was asked for. Here "Part" is the first and "Sub" the second.
        EXPECT_EQ(v->GetHeading(MakeBcv(40, 1, 3), 2, count, level, pos), "Sub");
        EXPECT_EQ(count, 2);
        // The mark is 2 for CM in verse 1 and 1 for CL in verse 2.
        EXPECT_EQ(v->GetParasTable()->GetParaMark(MakeBcv(40, 1, 1)), 2);
        EXPECT_EQ(v->GetParasTable()->GetParaMark(MakeBcv(40, 1, 2)), 1);
        EXPECT_EQ(v->GetXrefsTable()->Description(), "tagged");
    }
}

TEST(VolumeSideIndex, ReindexedTextWithoutTagsLeavesNoSideIndex)
{
    TBibleText t;
    t.Verse = TaggedVerse;
    const QString path = WriteBible(ZvTest::MakeTempDir("noidx"), "n.nt", t);
    const QString idx3 = GetCacheFilePath(path, SideIndexSuffix);
    // The temporary volume is gone at the end of this statement, so nothing holds the file open
    // when the text is rewritten below.
    OpenVolume(path);
    ASSERT_TRUE(QFileInfo::exists(idx3));
    WriteBible(QFileInfo(path).path(), "n.nt", {});
    // Both texts may be written within the same tick of the file clock. Moving the time ten
    // seconds ahead makes sure that the change is noticed.
    SetTime(path, QDateTime::currentDateTimeUtc().addSecs(10));
    auto v = OpenVolume(path);
    EXPECT_TRUE(v->Module->Rebuilt);
    // Building from a text without tags has to remove the old side index too, or references of the
    // former text would live on.
    EXPECT_FALSE(QFileInfo::exists(idx3));
    EXPECT_FALSE(v->HasXrefs() || v->HasHeadings() || v->HasParas());
    EXPECT_EQ(v->GetXrefsTable(), nullptr);
    // The list and the count start out filled, so the checks prove that the calls clear them and
    // do not just leave them alone.
    TBCVRs xrefs{{1, 1}};
    v->GetXrefs(BcvToBcvr(MakeBcv(40, 1, 1)), xrefs);
    EXPECT_TRUE(xrefs.empty());
    int count = 5, level = 0, pos = 0;
    EXPECT_EQ(v->GetHeading(MakeBcv(40, 1, 1), 1, count, level, pos), "");
    EXPECT_EQ(count, 0);
}

TEST(VolumeHighlights, MarksAreStoredPerVerseAndDrawnOutsideTitlesAndNotes)
{
    const QString dir = ZvTest::MakeTempDir("hl");
    TBibleText t{.Bom = true};
    t.Verse = [](int vi) { return vi == Mt1v1 ? QByteArray("<TS>Tí<Ts>abc<RF>n<Rf>déf") : QByteArray("plain"); };
    const QString path = WriteBible(dir, "hl.nt", t);
    TBibleHL store(dir + "/my.bhls.zvm", nullptr, "highlight", true);
    auto v = OpenVolume(path);
    QByteArray text;
    v->GetVerseText(Mt1v1, &store, text, nullptr, nullptr, vmAllRules);
    // The set of marked verses is loaded from the store by the first fetch that is given one, not
    // when the volume is opened.
    EXPECT_TRUE(v->HighlightSetLoaded);
    // Positions count the text outside title and note, "abcdéf", with an exclusive end. 1 to 5 is
    // "bcdé" and 0 to 6 the whole. The note lies between c and d, so both marks are closed before
    // it and opened again behind it.
    v->SetVerseHighlight(&store, Mt1v1, 1, 5, "", hkBold);
    v->SetVerseHighlight(&store, Mt1v1, 0, 6, "#ff0", hkBackground);
    EXPECT_TRUE(v->HighlightSet[Mt1v1]);

    // A fresh volume learns the marked verses from the store on first use.
    auto again = OpenVolume(path);
    again->GetVerseText(Mt1v1, &store, text, nullptr, nullptr, vmAllRules);
    EXPECT_EQ(QString::fromUtf8(text),
              QString("<TS>Tí<Ts><span style=\"background:#ff0\">a<b>bc</b></span><RF>n<Rf>"
                      "<span style=\"background:#ff0\"><b>dé</b>f</span>"));
    again->GetVerseText(Mt1v1 + 1, &store, text, nullptr, nullptr, vmAllRules);
    EXPECT_EQ(text, "plain");

    // Bold over a bold range clears it; clearing the background leaves no row.
    again->SetVerseHighlight(&store, Mt1v1, 1, 5, "", hkBold);
    again->SetVerseHighlight(&store, Mt1v1, 0, 6, TagNoValue, hkBackground);
    EXPECT_FALSE(again->HighlightSet[Mt1v1]);
    // Dropping the loaded bits makes the next fetch ask the store again, which shows that the
    // marks are gone there and not only in memory.
    again->ResetHighlightBits();
    again->GetVerseText(Mt1v1, &store, text, nullptr, nullptr, vmAllRules);
    EXPECT_EQ(QString::fromUtf8(text), QString("<TS>Tí<Ts>abc<RF>n<Rf>déf"));
}

TEST(VolumeHighlights, DamagedRowRaisesRangeError)
{
    const QString dir = ZvTest::MakeTempDir("hlbad");
    const QString path = WriteBible(dir, "bad.nt", {});
    TBibleHL store(dir + "/bad.bhls.zvm", nullptr, "highlight", true);
    // The row is written straight to the store because a start of -7 is no position in a verse.
    // The name "bad" has to equal the volume's name, or the row would not be found.
    TTagDataList rows{std::make_shared<TTagData>(" ", -7, 2, hkBold)};
    store.ReplaceVerseRows("bad", MakeBcv(40, 1, 1), rows);
    auto v = OpenVolume(path);
    QByteArray text;
    EXPECT_THROW(v->GetVerseText(Mt1v1, &store, text, nullptr, nullptr, vmAllRules), ERangeError);
    // The error belongs to the one damaged verse: the same volume still delivers its neighbour.
    v->GetVerseText(Mt1v1 + 1, &store, text, nullptr, nullptr, vmAllRules);
    EXPECT_EQ(text, "v23147");
}
