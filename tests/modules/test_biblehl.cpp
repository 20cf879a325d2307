// Bible highlighting: rows per volume and verse, the marked-verse set, failures, and the
// recently used values.
#include "DebugLogRecorder.h"
#include "PdataTestUtil.h"
#include "TBibleHL.h"

using namespace PdataTest;

namespace {
// A new folder for each call, so no volume or recent value of one test reaches another.
std::unique_ptr<TBibleHL> NewHighlights()
{
    return std::make_unique<TBibleHL>(NewFile("my.bhls.zvm"), nullptr, "highlight", true, "Highlights");
}

TTagDataList Runs(std::initializer_list<TTagData> runs)
{
    TTagDataList list;
    for (const TTagData& r : runs)
        list.push_back(std::make_shared<TTagData>(r));
    return list;
}

// The runs as comparable tuples.
std::vector<std::tuple<QByteArray, int, int, int>> Flat(const TTagDataList& list)
{
    // The list holds shared pointers, and comparing two lists directly would compare addresses
    // instead of the runs' values.
    std::vector<std::tuple<QByteArray, int, int, int>> out;
    for (const auto& t : list)
        out.emplace_back(t->Tag, t->StartPos, t->EndPos, t->Kind);
    return out;
}

const TBCV John3_16 = MakeBcv(43, 3, 16);
}

// Storing an empty list for an unknown volume writes nothing, so looking at a Bible without
// marking it adds no master row. Once made, the row outlives the volume's last run.
TEST(Highlights, ReplaceVerseRowsCreatesTheVolumeOnlyWhenNeeded)
{
    auto hl = NewHighlights();
    hl->ReplaceVerseRows("kjv", John3_16, {});
    EXPECT_EQ(Count(hl->Db(), "select count(*) from highlight_master"), 0);

    const TTagDataList runs = Runs({{"#ffff00", 0, 5, 2}, {"", 3, 9, 4}, {"2px ridge red", 10, 12, 1}});
    hl->ReplaceVerseRows("kjv", John3_16, runs);
    EXPECT_EQ(Count(hl->Db(), "select count(*) from highlight_master where descr = 'kjv'"), 1);
    // One of the three runs has an empty tag. Reading it back must give an empty tag again, as the
    // comparison with the stored runs below shows.
    EXPECT_EQ(Count(hl->Db(), "select count(*) from highlight where value is null"), 1) << "empty value stored as NULL";

    TTagDataList back;
    hl->GetVerseRows("kjv", John3_16, back);
    EXPECT_EQ(Flat(back), Flat(runs));
    back.clear();
    hl->GetVerseRows("web", John3_16, back);
    hl->GetVerseRows("kjv", MakeBcv(43, 3, 17), back);
    EXPECT_TRUE(back.empty()) << "other volume, other verse";

    hl->ReplaceVerseRows("kjv", John3_16, {});
    hl->GetVerseRows("kjv", John3_16, back);
    EXPECT_TRUE(back.empty());
    EXPECT_EQ(Count(hl->Db(), "select count(*) from highlight_master"), 1) << "the volume stays";
}

TEST(Highlights, MarkedVersesCountRowsAndSetBits)
{
    auto hl = NewHighlights();
    hl->ReplaceVerseRows("kjv", John3_16, Runs({{"b", 0, 1, 4}, {"i", 1, 2, 5}}));
    hl->ReplaceVerseRows("kjv", MakeBcv(1, 1, 1), Runs({{"b", 0, 1, 4}}));
    hl->ReplaceVerseRows("web", MakeBcv(66, 22, 21), Runs({{"b", 0, 1, 4}}));
    TVerseBits bits;
    // The result counts rows and the bits count verses: John 3:16 has two runs and Genesis 1:1
    // one, which makes 3 rows but 2 set bits.
    EXPECT_EQ(hl->GetMarkedVerses("kjv", bits), 3);
    // The set is indexed by the absolute verse index itself, hence one place more than there are
    // verses.
    ASSERT_EQ(bits.size(), size_t(MaxVerseIndex + 1));
    EXPECT_TRUE(bits[size_t(BcvToVerseIndex(John3_16))]);
    EXPECT_TRUE(bits[1]);
    // The last verse is marked in "web" only, so a set bit here would mean that volumes are mixed.
    EXPECT_FALSE(bits[MaxVerseIndex]);
    EXPECT_EQ(std::count(bits.begin(), bits.end(), true), 2);
    EXPECT_EQ(hl->GetMarkedVerses("rv1909", bits), 0);
}

TEST(Highlights, ADamagedRowIsSkippedAndTheRestOfTheBibleStillShows)
{
    // One such row once made the whole Bible fail to show.
    const QByteArray verse = QByteArray::number(SqlBcv::ToSql(John3_16));
    // Two good rows always count, and the damaged one is added when its verse can still be read: 2
    // for a bad verse, 3 for a bad kind or position.
    struct Case {
        const char* what;
        QByteArray row;  // volumeid, typ, vi, pos1, pos2
        int marking;     // rows that mark a verse: a damaged run still names its verse
    } cases[] = {
        {"verse in book 70", "1, 2, " + QByteArray::number(70 << 24 | 1 << 16 | 1 << 8) + ", 0, 1", 2},
        {"verse past its chapter", "1, 2, " + QByteArray::number(SqlBcv::ToSql(MakeBcv(43, 3, 99))) + ", 0, 1", 2},
        {"verse beyond 32 bits", "1, 2, 4294967296, 0, 1", 2},
        {"kind beyond a byte", "1, 300, " + verse + ", 0, 1", 3},
        {"negative kind", "1, -1, " + verse + ", 0, 1", 3},
        {"position beyond 32 bits", "1, 2, " + verse + ", 0, 4294967296", 3},
    };
    const TTagDataList good = Runs({{"#ffff00", 0, 5, 2}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hl = NewHighlights();
        hl->ReplaceVerseRows("kjv", John3_16, good);
        hl->ReplaceVerseRows("kjv", MakeBcv(43, 3, 17), Runs({{"", 0, 3, 4}}));
        // Inserted by plain SQL to store values the class would not write. Volume 1 is "kjv", the
        // first volume of a new file.
        sql_exec(hl->Db(), "insert into highlight(volumeid, typ, vi, pos1, pos2) values(" + c.row + ")");
        ZvTest::TDebugLogRecorder log;

        TVerseBits bits;
        EXPECT_EQ(hl->GetMarkedVerses("kjv", bits), c.marking);
        // The damaged rows with a readable verse lie on John 3:16, which is marked already, so the
        // number of set bits is 2 in every case.
        EXPECT_EQ(std::count(bits.begin(), bits.end(), true), 2);
        EXPECT_TRUE(bits[size_t(BcvToVerseIndex(John3_16))]);
        EXPECT_TRUE(bits[size_t(BcvToVerseIndex(MakeBcv(43, 3, 17)))]);
        TTagDataList rows;
        hl->GetVerseRows("kjv", John3_16, rows);
        EXPECT_EQ(Flat(rows), Flat(good));
        // A second pass over the same row checks that repeated reading adds no further line to the
        // log.
        hl->GetMarkedVerses("kjv", bits);
        EXPECT_EQ(log.Count(hl->FileName()), 1) << "logged once per file: " << log.Lines().join(" | ").toStdString();

        // Highlighting the verse again replaces its good runs and leaves the damaged row.
        hl->ReplaceVerseRows("kjv", John3_16, Runs({{"#00ff00", 1, 2, 2}}));
        // The new run, the run on 3:17 and the damaged row. A count of 2 would mean that replacing
        // also deleted the row it could not read.
        EXPECT_EQ(Count(hl->Db(), "select count(*) from highlight"), 3);
    }
}

TEST(Highlights, FailedWriteIsRaisedAndRolledBack)
{
    auto hl = NewHighlights();
    const TTagDataList old = Runs({{"#ff0000", 0, 4, 2}});
    hl->ReplaceVerseRows("kjv", John3_16, old);
    // The trigger refuses kind 5 alone, so a list of kinds 4 and 5 fails after its first row has
    // gone in.
    sql_exec(hl->Db(), "create trigger refuse before insert on highlight when new.typ = 5 "
                       "begin select raise(abort, 'disk full'); end");
    // By the time of the failure the old run is replaced in part; the comparison below finds it
    // unchanged, so the whole step was undone.
    EXPECT_THROW(hl->ReplaceVerseRows("kjv", John3_16, Runs({{"", 0, 1, 4}, {"", 0, 1, 5}})), ESQLiteError);
    // "web" has no master row yet, so this failure must also take back the one made for it.
    EXPECT_THROW(hl->ReplaceVerseRows("web", John3_16, Runs({{"", 0, 1, 5}})), ESQLiteError);
    TTagDataList back;
    hl->GetVerseRows("kjv", John3_16, back);
    EXPECT_EQ(Flat(back), Flat(old));
    EXPECT_EQ(Count(hl->Db(), "select count(*) from highlight_master"), 1) << "no master row for the failed volume";
}

TEST(Highlights, RecentValuesNewestFirstWithoutDuplicates)
{
    auto hl = NewHighlights();
    hl->AddRecentValue("fmt.backclr", "#FF0000");
    hl->AddRecentValue("fmt.backclr", "#00ff00");
    hl->AddRecentValue("fmt.backclr", "rgb(1, 2, 3)");
    // Differs from the first value just in letter case, so it counts as the same colour and moves
    // to the front instead of adding a fourth item.
    hl->AddRecentValue("fmt.backclr", "#ff0000");
    // The rgb value is quoted because its commas and blanks would otherwise split it into several
    // items.
    EXPECT_EQ(hl->GetRecentValues("fmt.backclr"), "#ff0000,\"rgb(1, 2, 3)\",#00ff00");
    EXPECT_EQ(CommaText::Split(hl->GetRecentValues("fmt.backclr")),
              (QByteArrayList{"#ff0000", "rgb(1, 2, 3)", "#00ff00"}));
    // The four additions share one config row, named by the key with "highlight." in front.
    EXPECT_EQ(Count(hl->Db(), "select count(*) from config where name = 'highlight.fmt.backclr'"), 1);
    EXPECT_EQ(hl->GetRecentValues("fmt.uclr"), "");
    // A long run of colours keeps only the newest ones.
    for (int i = 0; i < 40; ++i)
        hl->AddRecentValue("fmt.foreclr", QByteArray::number(i));
    const QByteArrayList kept = CommaText::Split(hl->GetRecentValues("fmt.foreclr"));
    EXPECT_EQ(kept.size(), TBibleHL::MaxRecentValues);
    EXPECT_EQ(kept.first(), "39");
    hl->ClearRecentValues("fmt.backclr");
    EXPECT_EQ(hl->GetRecentValues("fmt.backclr"), "");
}

TEST(Highlights, RecentValuesKeepTheNewestUpToTheLimit)
{
    // The list once grew with every colour ever chosen.
    auto hl = NewHighlights();
    const int n = TBibleHL::MaxRecentValues;
    for (int i = 0; i < n + 5; ++i)
        hl->AddRecentValue("fmt.foreclr", QByteArray::number(i));
    const QByteArrayList kept = CommaText::Split(hl->GetRecentValues("fmt.foreclr"));
    ASSERT_EQ(kept.size(), n);
    // The values 0 to n + 4 were added; the newest n of them run from n + 4 down to 5, so 0 to 4
    // are gone.
    EXPECT_EQ(kept.front(), QByteArray::number(n + 4)) << "newest first";
    EXPECT_EQ(kept.back(), QByteArray::number(5)) << "the oldest dropped off";

    // A longer list stored by an earlier version reads as its newest items.
    QByteArrayList longList;
    for (int i = 0; i < n + 3; ++i)
        longList << QByteArray::number(100 + i);
    // Written past AddRecentValue, which would have cut the list; the limit must therefore hold on
    // reading too.
    sql_exec_params(hl->Db(), "update config set value=? where name='highlight.fmt.foreclr'",
                    {CommaText::Join(longList)});
    EXPECT_EQ(CommaText::Split(hl->GetRecentValues("fmt.foreclr")), longList.mid(0, n));
}

TEST(Highlights, CommaTextQuotesWhatWouldSplit)
{
    struct Case {
        QByteArrayList items;
        QByteArray text;
    } cases[] = {
        {{"a", "b"}, "a,b"},
        {{"say \"hi\"", "x,y", "two words"}, "\"say \"\"hi\"\"\",\"x,y\",\"two words\""},
        {{}, ""},
    };
    // Quotes inside an item are doubled, and an empty text splits into no items, not into one
    // empty item.
    for (const Case& c : cases) {
        EXPECT_EQ(CommaText::Join(c.items), c.text);
        EXPECT_EQ(CommaText::Split(c.text), c.items) << c.text.constData();
    }
    // Blanks outside quotes split too; an empty item between commas is kept.
    EXPECT_EQ(CommaText::Split("  a b,,c,"), (QByteArrayList{"a", "b", "", "c", ""}));
}
