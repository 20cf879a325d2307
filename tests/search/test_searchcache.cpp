// Searches through the per-Bible text cache: a query gives the same verses, verse spans
// and hit marks with a cache made for it, with one kept from an earlier search and with
// verse texts made straight from the volume; and a kept cache is never served once the
// Bible's text, its verse rules or the answers of the rule switches have changed.
#include <gtest/gtest.h>
#include "../modules/BibleFixtures.h"
#include "SearchLibraryFixture.h"
#include "TSearchTextCache.h"
#include "TSearchVerseTexts.h"
#include "TVolume.h"
#include "TestEnv.h"
#include "zvEncoding.h"
#include "zvMarkupFilters.h"

namespace {

struct TQuery {
    const char* Text;
    bool IgnoreCase = true;
    bool WholeWords = true;
    TNearBreak Break = nbNone;
};

struct TResult {
    int Verse = 0;
    int From = 0;
    int To = 0;
    std::vector<int32_t> Starts, Ends, Words;
    bool operator==(const TResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TResult& r)
{
    out << r.Verse << " [" << r.From << ',' << r.To << "] hits";
    for (size_t i = 0; i < r.Starts.size(); ++i)
        out << ' ' << r.Starts[i] << '-' << r.Ends[i] << ':' << r.Words[i];
    return out;
}

class Switches : public TOptionSwitches {
public:
    QByteArrayList On;
    bool IsOptionOn(const QByteArray& name) override { return name.isEmpty() || On.contains(name); }
};

// The plain text of a verse made from the volume without any cache, as the search makes it.
void PlainFromVolume(TVolume& volume, int verse, TOptionSwitches* options, QByteArray& text)
{
    if (volume.IsUtf8())
        volume.GetVerseText(verse, nullptr, text, options, nullptr, vmSearchRules);
    else
        volume.GetRawVerseText(verse, text);
    Filters::ToPlainText(text);
}

// Every verse of the volume that matches, with its span and the words a hit list marks.
// uncached: the verse itself is evaluated on text made straight from the volume (its
// neighbours still come through the search's texts).
std::vector<TResult> Search(TVolume& volume, const TQuery& q, TOptionSwitches* options = nullptr,
                         bool uncached = false, int codePage = -1)
{
    TSearchVerseTexts texts(volume, q.Break, options);
    TaaSearchParser parser(QString::fromUtf8(q.Text), true, 5, 2, 1, q.IgnoreCase, q.WholeWords,
                           codePage < 0 ? volume.CodePage : uint16_t(codePage), texts.WideTextEvent(),
                           texts.TextEvent(), volume.IsUtf8());
    std::vector<TResult> out;
    QByteArray plain;
    for (int v = volume.GetFirstVerse(); v <= volume.GetLastVerse(); ++v) {
        TResult r;
        r.Verse = v;
        bool hit;
        if (uncached) {
            PlainFromVolume(volume, v, options, plain);
            TNearWData state;
            hit = volume.IsUtf8()
                      ? parser.EvaluateWide(Utf8ToWide(plain), parser.Root, state, r.To, r.From, v)
                      : parser.Evaluate(plain, parser.Root, state, r.To, r.From, v);
        } else {
            hit = texts.EvaluateVerse(parser, v, r.From, r.To);
        }
        if (!hit)
            continue;
        TVsRef ref;
        if (volume.IsUtf8())
            parser.MarkHitsWide(texts.PlainWide(v), ref);
        else
            parser.MarkHits(texts.Plain(v), ref);
        r.Starts = ref.HitStarts;
        r.Ends = ref.HitEnds;
        r.Words = ref.HitQueryWords;
        out.push_back(std::move(r));
    }
    return out;
}

// Cold (cache made by this search), warm (kept from it) and without the cache.
void ExpectSameEverywhere(TVolume& volume, const TQuery& q, TOptionSwitches* options = nullptr)
{
    TSearchTextCache::Forget(&volume);
    const std::vector<TResult> cold = Search(volume, q, options);
    const std::vector<TResult> warm = Search(volume, q, options);
    const std::vector<TResult> direct = Search(volume, q, options, true);
    EXPECT_FALSE(cold.empty()) << q.Text;
    EXPECT_EQ(cold, warm) << q.Text;
    EXPECT_EQ(cold, direct) << q.Text;
}

std::vector<int> Verses(const std::vector<TResult>& results)
{
    std::vector<int> out;
    for (const TResult& r : results)
        out.push_back(r.Verse);
    return out;
}

std::unique_ptr<TVolume> Open(const QString& path)
{
    return std::make_unique<TVolume>(std::make_unique<TBibleModule>(path), QStringList{});
}

const int Matthew11 = 23146;

} // namespace

TEST(SearchCache, KjvQueriesGiveTheSameResultsColdWarmAndUncached)
{
    auto kjv = Open(ZvTest::SamplesDir() + "/kjv.ont");
    const TQuery queries[] = {
        {"love God"},
        {"\"the lord thy god\""},
        {"lov*"},
        {"G25"},
        {"God so loved G25 world*"},
        {"faith #3 hope"},
        {"faith #1 hope", true, true, nbChapters},
        {"faith @10 hope", true, false},
        {"God", false, true},       // case counts: the text as stored, not folded
        {"lov", true, false},       // inside words
        {"love xor not hate"},
        {"faith or hope"},
        {"love @2 God"},
        {"charity and not envieth"},
    };
    for (const TQuery& q : queries)
        ExpectSameEverywhere(*kjv, q);
    EXPECT_LT(Search(*kjv, {"God", false, true}).size(), Search(*kjv, {"God"}).size());
    TSearchTextCache::Forget(kjv.get());
}

TEST(SearchCache, CodePageBibleColdWarmUncachedAndAnotherCodePage)
{
    Fixture::TBibleText t;
    t.Verse = [](int vi) {
        if (vi == Matthew11)
            return QByteArray("\xC2\xDF\xE2\xEB\xEF\xF2 <TS>\xE1<Ts> \xE3\xE5\xED\xDD\xF3\xE5\xF9\xF2");
        return vi % 7 == 0 ? QByteArray("\xE2\xDF\xE2\xEB\xEF\xF2 <FI>x<Fi> v") : QByteArray("v");
    };
    t.Info = "\ncharset=161\n";
    auto greek = Open(Fixture::WriteBible(ZvTest::MakeTempDir("greek"), "gr.nt", t));
    ASSERT_FALSE(greek->IsUtf8());
    for (const TQuery& q : {TQuery{"βιβλος"}, TQuery{"Βίβλος", false}, TQuery{"βιβλ*"}, TQuery{"βιβλος #1 γενεσεως"}})
        ExpectSameEverywhere(*greek, q);
    std::vector<int> expected{Matthew11};
    for (int vi = greek->GetFirstVerse(); vi <= greek->GetLastVerse(); ++vi)
        if (vi % 7 == 0)
            expected.push_back(vi);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Verses(Search(*greek, {"βιβλος"})), expected);
    EXPECT_EQ(Verses(Search(*greek, {"Βίβλος", false})), std::vector<int>{Matthew11});

    // A parser told another code page decodes the bytes its own way, cache or not.
    const TQuery latin{"\xE2\xDF\xE2\xEB\xEF\xF2", false, false};
    EXPECT_EQ(Search(*greek, latin, nullptr, false, 1252), Search(*greek, latin, nullptr, true, 1252));
    TSearchTextCache::Forget(greek.get());
}

TEST(SearchCache, RuleSwitchesAndEditedRulesMakeFreshTexts)
{
    Fixture::TBibleText t{.Bom = true};
    t.Info = "\nverse.rule.1=\"v(\\d+)\",\"word$1\",\"onsearch=1 toggle=words\"\n"
             "verse.rule.2=\"^\",\"shown \",\"toggle=shown\"\n";
    auto v = Open(Fixture::WriteBible(ZvTest::MakeTempDir("rules"), "rules.nt", t));
    const int verses = v->GetLastVerse() - v->GetFirstVerse() + 1;
    Switches sw;
    const TQuery word{"word*", true, false};
    EXPECT_TRUE(Search(*v, word, &sw).empty());
    sw.On = {"words"};
    EXPECT_EQ(Search(*v, word, &sw).size(), size_t(verses));
    sw.On = {"words", "shown"};
    EXPECT_TRUE(Search(*v, {"shown"}, &sw).empty());  // a rule not marked for searching never applies
    // ... so its switch leaves the kept texts as they are.
    const auto withShown = TSearchTextCache::For(*v, &sw);
    sw.On = {"words"};
    EXPECT_EQ(TSearchTextCache::For(*v, &sw), withShown);
    sw.On.clear();
    EXPECT_TRUE(Search(*v, word, &sw).empty());
    EXPECT_EQ(Search(*v, word).size(), size_t(verses));  // no switches: every searching rule

    v->VerseRules[0].Replacement = "text$1";
    EXPECT_TRUE(Search(*v, word).empty());
    EXPECT_EQ(Search(*v, {"text26137", true, true}).size(), 1u);
    sw.On = {"words"};
    ExpectSameEverywhere(*v, {"text*", true, false}, &sw);

    // An index outside every Bible is an error, as reading the verse from the volume makes it.
    TSearchVerseTexts texts(*v);
    TaaSearchParser parser("word", true, 5, 2, 1, true, true, v->CodePage, texts.WideTextEvent(),
                           texts.TextEvent(), true);
    int from = 0, to = 0;
    for (int bad : {0, MaxVerseIndex + 1}) {
        EXPECT_THROW(texts.EvaluateVerse(parser, bad, from, to), EZvError) << bad;
        EXPECT_THROW(texts.PlainWide(bad), EZvError) << bad;
    }
    EXPECT_TRUE(texts.PlainWide(1).isEmpty());  // a verse this New Testament lacks

    // The same switches keep the same texts; Forget lets them go.
    EXPECT_EQ(TSearchTextCache::For(*v, nullptr).get(), TSearchTextCache::For(*v, nullptr).get());
    const size_t kept = TSearchTextCache::CachedCount();
    TSearchTextCache::Forget(v.get());
    EXPECT_LT(TSearchTextCache::CachedCount(), kept);
    EXPECT_EQ(TSearchTextCache::For(*v, nullptr)->PlainWide(Matthew11), "text23146");
    TSearchTextCache::Forget(v.get());
}

TEST(SearchCache, AReloadedBibleIsSearchedInItsNewText)
{
    const QString dir = ZvTest::MakeTempDir("reload");
    Fixture::TBibleText t{.Bom = true};
    t.Verse = [](int vi) { return vi == Matthew11 ? QByteArray("the <FI>old<Fi> text") : QByteArray("v"); };
    const QString path = Fixture::WriteBible(dir, "re.nt", t);
    auto v = Open(path);
    EXPECT_EQ(Verses(Search(*v, {"old"})), std::vector<int>{Matthew11});

    // Freed and opened again, perhaps at the same address, on a changed file.
    v.reset();
    t.Verse = [](int vi) { return vi == Matthew11 + 1 ? QByteArray("a new text here") : QByteArray("v"); };
    Fixture::WriteBible(dir, "re.nt", t);
    v = Open(path);
    EXPECT_TRUE(Search(*v, {"old"}).empty());
    EXPECT_EQ(Verses(Search(*v, {"new"})), std::vector<int>{Matthew11 + 1});
    TSearchTextCache::Forget(v.get());
}

TEST(SearchCache, AFreedBibleTakesItsTextsAlong)
{
    SearchTest::TSearchLibrary search;
    const QString dir = ZvTest::MakeTempDir("freed");
    Fixture::TBibleText t{.Bom = true};
    t.Verse = [](int vi) { return vi == Matthew11 ? QByteArray("kept text") : QByteArray("v"); };
    auto v = Open(Fixture::WriteBible(dir, "fr.nt", t));
    const size_t before = TSearchTextCache::CachedCount();
    EXPECT_EQ(Verses(Search(*v, {"kept"})), std::vector<int>{Matthew11});
    EXPECT_EQ(TSearchTextCache::CachedCount(), before + 1);
    v.reset();
    EXPECT_EQ(TSearchTextCache::CachedCount(), before);
}

// The blank the markup filter puts where a title stood is no part of the searched text,
// at either end of a verse; how many went from the start is kept, so that positions can be
// carried back to the filter's text.
TEST(SearchCache, SearchedTextsKeepNoBlankAtEitherEnd)
{
    struct Case {
        const char* name;
        const char* verse;
        const char* searched;
        int leading;
    } cases[] = {
        {"title first", "<TS>Title<Ts>Paul, a servant", "Paul, a servant", 1},
        {"title and a blank of the text", "<TS>Title<Ts> Paul", "Paul", 1},
        {"blanks of the text", "  two<CL>lines  ", "two lines", 2},
        {"title last", "the end <TS>Next<Ts>", "the end", 0},
        {"title inside", "end.<TS>Title<Ts>Start", "end. Start", 0},
        {"nothing to cut", "plain", "plain", 0},
        {"blanks only", "<TS>Title<Ts> ", "", 1},
    };
    const int n = int(std::size(cases));
    for (const bool codePage : {false, true}) {
        Fixture::TBibleText t{.Bom = !codePage};
        t.Verse = [&](int vi) {
            const int i = vi - Matthew11;
            return i >= 0 && i < n ? QByteArray(cases[i].verse) : QByteArray("v");
        };
        if (codePage)
            t.Info = "\ncharset=161\n";
        auto v = Open(Fixture::WriteBible(ZvTest::MakeTempDir("trim"), "trim.nt", t));
        ASSERT_EQ(v->IsUtf8(), !codePage);
        const auto texts = TSearchTextCache::For(*v, nullptr);
        TSearchVerseTexts run(*v);
        for (int i = 0; i < n; ++i) {
            const Case& c = cases[i];
            EXPECT_EQ(texts->PlainWide(Matthew11 + i), QString(c.searched)) << c.name << " code page " << codePage;
            EXPECT_EQ(texts->Folded(Matthew11 + i), QString(c.searched).toLower()) << c.name;
            EXPECT_EQ(texts->LeadingBlanks(Matthew11 + i), c.leading) << c.name;
            EXPECT_EQ(run.Plain(Matthew11 + i), QByteArray(c.searched)) << c.name;
            if (codePage) {
                EXPECT_EQ(texts->Plain(Matthew11 + i), QByteArray(c.searched)) << c.name;
            }
        }
        TSearchTextCache::Forget(v.get());
    }

    // The bundled KJV: every verse is the filter's text without its end blanks.
    auto kjv = Open(ZvTest::SamplesDir() + "/kjv.ont");
    const auto texts = TSearchTextCache::For(*kjv, nullptr);
    QByteArray plain;
    int cut = 0;
    for (int vi = kjv->GetFirstVerse(); vi <= kjv->GetLastVerse(); ++vi) {
        PlainFromVolume(*kjv, vi, nullptr, plain);
        const QString filtered = Utf8ToWide(plain);
        const QString searched = texts->PlainWide(vi);
        const int leading = texts->LeadingBlanks(vi);
        ASSERT_EQ(filtered.mid(leading, searched.size()), searched) << vi;
        ASSERT_FALSE(searched.startsWith(u' ') || searched.endsWith(u' ')) << vi;
        ASSERT_TRUE(filtered.left(leading).trimmed().isEmpty()) << vi;
        cut += leading > 0;
    }
    EXPECT_GT(cut, 100);
    EXPECT_TRUE(texts->PlainWide(BcvToVerseIndex(MakeBcv(45, 1, 1))).startsWith("Paul, a servant"));
    TSearchTextCache::Forget(kjv.get());
}

namespace {

// Every verse's texts as a cache holds them.
struct TAllTexts {
    std::vector<QString> Wide, Folded;
    std::vector<QByteArray> Bytes;
    std::vector<int> Leading;
    bool operator==(const TAllTexts&) const = default;
};

TAllTexts AllTexts(const TSearchTextCache& texts, const TVolume& volume)
{
    TAllTexts all;
    for (int vi = volume.GetFirstVerse(); vi <= volume.GetLastVerse(); ++vi) {
        all.Wide.push_back(texts.PlainWide(vi));
        all.Folded.push_back(texts.Folded(vi));
        all.Bytes.push_back(texts.Plain(vi));
        all.Leading.push_back(texts.LeadingBlanks(vi));
    }
    return all;
}

// The first verse where two sets of texts part, for a readable failure.
std::string FirstDifference(const TAllTexts& a, const TAllTexts& b)
{
    for (size_t i = 0; i < std::min(a.Wide.size(), b.Wide.size()); ++i)
        if (a.Wide[i] != b.Wide[i] || a.Folded[i] != b.Folded[i] || a.Bytes[i] != b.Bytes[i]
            || a.Leading[i] != b.Leading[i])
            return "verse #" + std::to_string(i) + ": " + a.Wide[i].toStdString() + " | " + b.Wide[i].toStdString();
    return a.Wide.size() == b.Wide.size() ? "none" : "verse counts";
}

} // namespace

// Texts made ahead on a thread of their own, with the verse rules and switches of the
// moment, are the texts a search makes from the volume; and a search that comes while
// they are made (or after the making was stopped) finishes them with the same result.
TEST(SearchCache, TextsMadeAheadAreTheTextsASearchMakes)
{
    Fixture::TBibleText rules{.Bom = true};
    rules.Info = "\nverse.rule.1=\"v(\\d+)\",\"word$1 [vref]\",\"onsearch=1 toggle=words\"\n"
                 "verse.rule.2=\"^\",\"shown \",\"toggle=shown\"\n";
    Fixture::TBibleText greek;
    greek.Verse = [](int vi) {
        return vi % 5 == 0 ? QByteArray("<TS>\xC2\xDF\xE2<Ts> \xE2\xDF\xE2\xEB\xEF\xF2 ") : QByteArray("v");
    };
    greek.Info = "\ncharset=161\n";
    auto kjv = Open(ZvTest::SamplesDir() + "/kjv.ont");
    auto ruled = Open(Fixture::WriteBible(ZvTest::MakeTempDir("ahead"), "rules.nt", rules));
    auto coded = Open(Fixture::WriteBible(ZvTest::MakeTempDir("ahead"), "gr.nt", greek));
    Switches words;
    words.On = {"words"};
    struct TCase {
        const char* name;
        TVolume* volume;
        TOptionSwitches* options;
    } cases[] = {
        {"the bundled KJV", kjv.get(), nullptr},
        {"verse rules, all for searching", ruled.get(), nullptr},
        {"verse rules, the switch on", ruled.get(), &words},
        {"a code-page Bible", coded.get(), nullptr},
    };
    enum TWhen { Waited, AskedAtOnce, Stopped };
    for (const TCase& c : cases) {
        TSearchTextCache::Forget(c.volume);
        const TAllTexts made = AllTexts(*TSearchTextCache::For(*c.volume, c.options), *c.volume);
        for (const TWhen when : {Waited, AskedAtOnce, Stopped}) {
            SCOPED_TRACE(std::string(c.name) + ", when " + std::to_string(int(when)));
            TSearchTextCache::Forget(c.volume);
            auto ahead = TSearchTextCache::Prepare(*c.volume, c.options);
            if (when == Waited) {
                ahead->Wait();
                EXPECT_TRUE(ahead->IsReady());
            } else if (when == Stopped) {
                ahead.reset();
            }
            const auto texts = TSearchTextCache::For(*c.volume, c.options);
            const TAllTexts got = AllTexts(*texts, *c.volume);
            EXPECT_TRUE(got == made) << FirstDifference(got, made);
            // Kept as any other texts: the next search takes the same ones.
            EXPECT_EQ(TSearchTextCache::For(*c.volume, c.options), texts);
            EXPECT_GT(texts->Bytes(), made.Wide.size() * sizeof(QString));
        }
        TSearchTextCache::Forget(c.volume);
    }
}

// A Bible file changed since the volume read it is not read behind the volume's back:
// the making ahead gives up, and the search makes the texts from the volume.
TEST(SearchCache, AChangedFileLeavesTheTextsToTheSearch)
{
    const QString dir = ZvTest::MakeTempDir("changed");
    Fixture::TBibleText t{.Bom = true};
    t.Verse = [](int vi) { return vi == Matthew11 ? QByteArray("the first text") : QByteArray("v"); };
    const QString path = Fixture::WriteBible(dir, "ch.nt", t);
    auto v = Open(path);
    t.Verse = [](int vi) { return vi == Matthew11 ? QByteArray("a longer second text") : QByteArray("vv"); };
    Fixture::WriteBible(dir, "ch.nt", t);
    auto ahead = TSearchTextCache::Prepare(*v, nullptr);
    ahead->Wait();
    EXPECT_FALSE(ahead->IsReady());
    const auto texts = TSearchTextCache::For(*v, nullptr);
    QByteArray plain;
    for (int vi = v->GetFirstVerse(); vi <= v->GetLastVerse(); ++vi) {
        PlainFromVolume(*v, vi, nullptr, plain);
        ASSERT_EQ(texts->PlainWide(vi), Utf8ToWide(plain).trimmed()) << vi;
    }
    TSearchTextCache::Forget(v.get());
}
