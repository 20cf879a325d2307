// Search scope, results bookkeeping, history and the regular-expression matcher: the
// widget-free pieces under the Bible search pane.
#include <gtest/gtest.h>
#include "CoreFakes.h"
#include "TSearchResults.h"
#include "zvErrors.h"
#include "TestEnv.h"
#include "TTntMemIniFile.h"
#include "zvMessageBox.h"
#include "zvSearchHistory.h"
#include "zvSearchRegex.h"
#include "zvSearchScope.h"

using namespace SearchScope;

namespace {

int Index(int book, int chapter, int verse)
{
    return GlobalUtils::EncodeVerseIndex(book, chapter, verse);
}

std::vector<int> Flagged(const TBCVRs& ranges, int first = 1, int last = MaxVerseIndex, int* countOut = nullptr)
{
    std::vector<uint8_t> flags;
    int count = -1;
    BuildRangeFlags(ranges, first, last, count, flags);
    EXPECT_EQ(flags.size(), size_t(MaxVerseIndex + 1));
    EXPECT_EQ(flags[0], 0);
    std::vector<int> out;
    for (int v = 1; v <= MaxVerseIndex; ++v)
        if (flags[size_t(v)])
            out.push_back(v);
    EXPECT_EQ(count, int(out.size()));
    if (countOut)
        *countOut = count;
    return out;
}

}  // namespace

TEST(SearchScope, PredefinedRangesCoverTheirBooks)
{
    // Johannine writings: John, the three letters and Revelation, nothing between.
    const std::vector<int> john = Flagged(PredefinedRanges(12));
    const int expected = (BookFirstVerse[44] - BookFirstVerse[43]) + (BookFirstVerse[65] - BookFirstVerse[62]) +
                         (BookFirstVerse[67] - BookFirstVerse[66]);
    EXPECT_EQ(int(john.size()), expected);
    EXPECT_EQ(john.front(), Index(43, 1, 1));
    EXPECT_EQ(john.back(), MaxVerseIndex);
    EXPECT_EQ(Flagged(PredefinedRanges(0)).size(), size_t(MaxVerseIndex));
    EXPECT_EQ(Flagged(PredefinedRanges(1)).back(), BookFirstVerse[40] - 1);
    // A New-Testament-only Bible searched over the Old Testament visits nothing.
    int count = -1;
    EXPECT_TRUE(Flagged(PredefinedRanges(1), BookFirstVerse[40], MaxVerseIndex, &count).empty());
    EXPECT_EQ(count, 0);
}

TEST(SearchScope, RangeFlagsNeverLeaveTheVerseArray)
{
    // Stored or typed ranges that name verses past the versification are clamped, and
    // cleared or reversed ranges flag nothing; none of them writes past the array.
    const TBCVRs wild = {
        {MakeBcv(66, 22, 200), MakeBcv(66, 22, 250)},  // verses past Revelation's end
        {MakeBcv(200, 1, 1), MakeBcv(250, 1, 1)},      // books past 66
        {0, 0},                                          // cleared
        {MakeBcv(2, 1, 1), MakeBcv(1, 1, 1)},          // reversed
        {MakeBcv(1, 60, 1), MakeBcv(1, 70, 1)},        // chapters past Genesis
    };
    const std::vector<int> flagged = Flagged(wild);
    EXPECT_EQ(flagged, (std::vector<int>{Index(1, 50, 26), MaxVerseIndex}));
}

TEST(SearchScope, CurrentBookItemAndSavedRanges)
{
    EXPECT_TRUE(RangesForItem(CurrentBookItem, "", 0, {}, nullptr).empty());  // no book known yet
    const std::vector<int> genesis = Flagged(RangesForItem(CurrentBookItem, "", 1, {}, nullptr));
    EXPECT_EQ(genesis.front(), 1);
    EXPECT_EQ(genesis.back(), BookFirstVerse[2] - 1);
    EXPECT_EQ(genesis.size(), size_t(BookFirstVerse[2] - 1));

    TTntMemIniFile ini(ZvTest::MakeTempDir("ranges") + "/r.ini");
    WriteRange({{MakeBcv(41, 1, 1), MakeBcv(41, 1, 5)}, BcvToBcvr(MakeBcv(43, 3, 16))}, ini, SavedRangesSection,
               "mine");
    EXPECT_EQ(ini.ReadString(SavedRangesSection, "mine", ""), "41.1.1-41.1.5|43.3.16");
    EXPECT_EQ(Flagged(RangesForItem(15, "mine", 0, {}, &ini)).size(), 6u);
    // A stored value that holds no range is reported and the custom range is used.
    QStringList shown;
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) { shown.append(r.text); return 1; });
    ini.WriteString(SavedRangesSection, "junk", "not a range");
    const TBCVRs custom = {BcvToBcvr(MakeBcv(1, 1, 1))};
    EXPECT_EQ(Flagged(RangesForItem(15, "junk", 0, custom, &ini)), std::vector<int>{1});
    ZvTest::AnswerBoxes({});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("Failed to read search range from ini file: "));
    // Pieces that do not parse are skipped, the others kept.
    EXPECT_EQ(ParseRangeList("1.1.1|garbage|43.3.16").size(), 2u);
}

TEST(SearchScope, ShortTextOfManyRangesIsCut)
{
    TBCVRs many;
    for (int c = 1; c <= 20; ++c)
        many.push_back(BcvToBcvr(MakeBcv(19, c, 1)));
    const QString text = RangesToShortText(many, 50);
    EXPECT_TRUE(text.endsWith("; ...")) << text.toStdString();
    EXPECT_GT(text.size() - 5, 45);
    EXPECT_LT(text.size(), 70);
    EXPECT_FALSE(RangesToShortText({BcvToBcvr(MakeBcv(19, 1, 1))}, 50).endsWith("..."));
}

TEST(SearchResults, HitsStayOrderedOneFirstVerseWidestExtent)
{
    TSearchResults r(nullptr, nullptr);
    auto hit = [](int first, int extent) {
        auto h = std::make_unique<TBSearchRec>();
        h->FirstVerse = first;
        h->Extent = uint16_t(extent);
        return h;
    };
    r.InsertHit(hit(100, 1));
    r.InsertHit(hit(100, 3));  // the same first verse: one hit, extent 3
    r.InsertHit(hit(50, 0));   // a proximity match reaching back goes in before
    r.InsertHit(hit(200, 0));
    r.InsertHit(hit(200, 0));  // found twice: kept once
    ASSERT_EQ(r.HitCount(), 3);
    EXPECT_EQ(r.Hits[0]->FirstVerse, 50);
    EXPECT_EQ(r.Hits[1]->Extent, 3);
    EXPECT_EQ(r.FindHit(200), 2);
    EXPECT_EQ(r.FindHit(150), -1);
    EXPECT_EQ(r.GetBookCount(), 1);
    EXPECT_EQ(r.GetNthBook(0), 1);
    EXPECT_EQ(r.GetBookHits(1), 3);
    r.InsertHit(hit(BookFirstVerse[40], 0));
    EXPECT_EQ(r.GetBookCount(), 2);
    EXPECT_EQ(r.GetNthBook(1), 40);
    EXPECT_EQ(r.MaxBookHits(), 3);
    EXPECT_THROW(r.GetBookHits(67), ERangeError);
}

TEST(SearchHistory, AddsNewestFirstWithoutRepeatsAndCuts)
{
    TVolume* a = reinterpret_cast<TVolume*>(0x10);
    TVolume* b = reinterpret_cast<TVolume*>(0x20);
    TSearchHistory list;
    auto run = [](const QString& phrase, TVolumes vols) {
        SearchParams p;
        p.Phrase = phrase;
        p.Volumes = std::move(vols);
        return p;
    };
    SearchHistory::AddToHistory(list, run("love", {a}), 3);
    SearchHistory::AddToHistory(list, run("love", {a}), 3);
    EXPECT_EQ(list.size(), 1u);
    SearchHistory::AddToHistory(list, run("love", {a, b}), 3);
    SearchHistory::AddToHistory(list, run("love", {b, a}), 3);  // another order is another entry
    EXPECT_EQ(list.size(), 3u);
    SearchHistory::AddToHistory(list, run("hope", {a}), 3);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.front().Phrase, "hope");
    EXPECT_EQ(list.back().Volumes, (TVolumes{a, b}));  // the oldest is gone
    SearchParams longOne = run(QString(60, u'x'), {});
    EXPECT_EQ(SearchHistory::HistoryCaption(longOne), QString(50, u'x') + "...");
}

TEST(SearchRegex, MatchesBytesAndSurvivesBrokenUtf8)
{
    auto re = SearchRegex::Compile("lo.e", true, false, 0);
    ASSERT_TRUE(re);
    TVsRef ref;
    EXPECT_TRUE(SearchRegex::MatchVerse(*re, "God is love, love is kind", ref));
    EXPECT_EQ(ref.HitStarts, (std::vector<int32_t>{7, 13}));
    EXPECT_EQ(ref.HitEnds, (std::vector<int32_t>{11, 17}));
    // Module text with bytes that are not UTF-8 is no match, never a crash.
    TVsRef broken;
    EXPECT_FALSE(SearchRegex::MatchVerse(*re, QByteArray("lo\xff\xfe love \xc3", 12), broken));
    EXPECT_TRUE(broken.HitStarts.empty());
    // Ignoring case folds the text: accents and capitals match the plain pattern.
    auto folded = SearchRegex::Compile("creme", true, true, 0);
    EXPECT_TRUE(folded->Match(SearchRegex::SearchedText(QString("Crème").toUtf8(), true, true, 0)));
    EXPECT_FALSE(SearchRegex::Compile("(", true, false, 0));
    for (const char* boolean : {"G3056", "love m/N", "h1"})
        EXPECT_TRUE(SearchRegex::LooksBoolean(boolean)) << boolean;
    EXPECT_FALSE(SearchRegex::LooksBoolean("Gods? love"));
}
