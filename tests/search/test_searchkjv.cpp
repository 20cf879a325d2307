// Queries over the whole bundled KJV through its volume, checked against simple scans of
// the same verse texts: words, phrases, wildcards, Strong's numbers, proximity in verses
// (with and without the chapter limit) and in words.
#include <gtest/gtest.h>
#include <QRegularExpression>
#include "TSearchVerseTexts.h"
#include "TVolume.h"
#include "TestEnv.h"
#include "zvEncoding.h"
#include "zvFoldings.h"
#include "zvMarkupFilters.h"
#include "zvSearchRegex.h"
#include "zvSearchTags.h"
#include "zvStrings.h"

namespace {

// Opens the module on the first call and keeps it in a function-local static, so the helpers and
// tests below share one volume and the KJV is loaded once. The volume takes ownership of the
// module.
TVolume& Kjv()
{
    static std::unique_ptr<TVolume> v;
    if (!v)
        v = std::make_unique<TVolume>(std::make_unique<TBibleModule>(ZvTest::SamplesDir() + "/kjv.ont"), QStringList{});
    return *v;
}

// Every verse's tagged and plain text, read straight from the volume.
struct TScan {
    // Both vectors are indexed by the verse index itself, which starts at 1. Entry 0 exists just
    // to keep that indexing simple and stays empty.
    std::vector<QByteArray> Tagged;
    std::vector<QString> Plain;
    TScan() : Tagged(MaxVerseIndex + 1), Plain(MaxVerseIndex + 1)
    {
        for (int v = 1; v <= MaxVerseIndex; ++v) {
            Kjv().GetVerseText(v, nullptr, Tagged[v], nullptr, nullptr, vmSearchRules);
            // ToPlainText rewrites its argument, so it gets a copy. The tagged text has to survive
            // for the Strong's number and "translated as" checks.
            QByteArray plain = Tagged[v];
            Filters::ToPlainText(plain);
            Plain[v] = Utf8ToWide(plain);
        }
    }
    std::vector<bool> Matching(const QRegularExpression& re) const
    {
        // Entry 0 and entry MaxVerseIndex + 1 stay false, so both neighbours of any verse can be
        // read without leaving the vector.
        std::vector<bool> hit(MaxVerseIndex + 2, false);
        for (int v = 1; v <= MaxVerseIndex; ++v)
            hit[v] = re.match(Plain[v]).hasMatch();
        return hit;
    }
};

// Built on first use and then shared, because the constructor reads and filters the whole Bible.
// It is handed out as const, so no test can change what another compares against.
const TScan& Scan()
{
    static const TScan scan;
    return scan;
}

// Tests the neighbouring characters by Unicode class, since \b without the Unicode option knows
// ASCII word characters alone. With "love" it finds "love," but neither "loved" nor "beloved". The
// word enters the pattern unescaped, so it must hold no regex metacharacters.
QRegularExpression WholeWordCaseless(const QString& word)
{
    return QRegularExpression("(?<![\\p{L}\\p{N}])" + word + "(?![\\p{L}\\p{N}])",
                              QRegularExpression::CaseInsensitiveOption);
}

// From and To are verse offsets relative to Verse, not indexes. For "faith #1 hope" with faith in
// Verse and hope in the verse before, they are -1 and 0.
struct THit {
    int Verse;
    int From;
    int To;
};

// Runs the query engine directly on verse after verse, with no pane involved. The parser fetches
// its texts through the two events of texts, so texts has to be created before it and outlive it;
// the declaration order sees to both.
std::vector<THit> Search(const QString& query, bool ignoreCase, bool wholeWords, TNearBreak nearBreak = nbNone)
{
    TSearchVerseTexts texts(Kjv(), nearBreak);
    TaaSearchParser parser(query, true, 5, 2, 1, ignoreCase, wholeWords, Kjv().CodePage, texts.WideTextEvent(),
                           texts.TextEvent(), Kjv().IsUtf8());
    std::vector<THit> hits;
    for (int v = Kjv().GetFirstVerse(); v <= Kjv().GetLastVerse(); ++v) {
        // Reset for each verse, so the span of one hit cannot leak into the next.
        int from = 0, to = 0;
        if (texts.EvaluateVerse(parser, v, from, to))
            hits.push_back({v, from, to});
    }
    return hits;
}

std::vector<int> Verses(const std::vector<THit>& hits)
{
    std::vector<int> out;
    for (const THit& h : hits)
        out.push_back(h.Verse);
    return out;
}

// Reads entries 1 to MaxVerseIndex and gives the verses in ascending order, the order in which
// Search reports its hits. The two can therefore be compared as whole lists.
std::vector<int> Verses(const std::vector<bool>& flags)
{
    std::vector<int> out;
    for (int v = 1; v <= MaxVerseIndex; ++v)
        if (flags[v])
            out.push_back(v);
    return out;
}

int Vi(int b, int c, int v) { return BcvToVerseIndex(MakeBcv(b, c, v)); }

int ChapterOf(int verse)
{
    // upper_bound finds the first chapter that starts after the verse, and the one before it holds
    // the verse. With chapter 1 starting at verse 1 and chapter 2 at 32, verse 31 stops at entry 2
    // and gives 1, while verse 32 stops at entry 3 and gives 2. Entry 0 is skipped because
    // chapters count from 1.
    return int(std::upper_bound(ChapterFirstVerse.begin() + 1, ChapterFirstVerse.end(), verse)
               - ChapterFirstVerse.begin()) - 1;
}

} // namespace

TEST(SearchKjv, WordsPhrasesWildcardsAndStrongs)
{
    const TScan& scan = Scan();
    const std::vector<int> love = Verses(scan.Matching(WholeWordCaseless("love")));
    // Without a floor the comparison below would also pass on two empty lists, for example if no
    // text had been read.
    EXPECT_GT(love.size(), 250u);
    EXPECT_EQ(Verses(Search("love", true, true)), love);

    std::vector<bool> both = scan.Matching(WholeWordCaseless("faith"));
    const std::vector<bool> hope = scan.Matching(WholeWordCaseless("hope"));
    // Words set side by side must both occur in the verse, in whatever order, so the expected set
    // is the intersection of two separate scans.
    for (int v = 1; v <= MaxVerseIndex; ++v)
        both[v] = both[v] && hope[v];
    EXPECT_EQ(Verses(Search("faith hope", true, true)), Verses(both));

    // The phrase is searched with case respected and whole words off, which is just what a pattern
    // without options or word borders tests.
    const std::vector<int> soLoved = Verses(scan.Matching(QRegularExpression("so loved")));
    EXPECT_EQ(Verses(Search("\"so loved\"", false, false)), soLoved);
    EXPECT_NE(std::find(soLoved.begin(), soLoved.end(), Vi(43, 3, 16)), soLoved.end());

    // A trailing star frees the right end of the word but not the left: "loveth" counts, while
    // "beloved" alone does not, even though the search runs with whole words off.
    const QRegularExpression lovWords("(?<!\\p{L})lov\\p{L}*(?!\\p{L})", QRegularExpression::CaseInsensitiveOption);
    const std::vector<int> lov = Verses(scan.Matching(lovWords));
    EXPECT_GT(lov.size(), love.size());
    EXPECT_EQ(Verses(Search("lov*", true, false)), lov);

    std::vector<int> g25;
    for (int v = 1; v <= MaxVerseIndex; ++v)
        if (scan.Tagged[v].contains("<WG25>"))
            g25.push_back(v);
    EXPECT_GT(g25.size(), 100u);
    EXPECT_EQ(Verses(Search("G25", false, false)), g25);
}

TEST(SearchKjv, VerseProximityWithAndWithoutChapterLimit)
{
    const std::vector<bool> faith = Scan().Matching(WholeWordCaseless("faith"));
    const std::vector<bool> hope = Scan().Matching(WholeWordCaseless("hope"));
    for (TNearBreak limit : {nbNone, nbChapters}) {
        std::vector<THit> expected;
        for (int v = 1; v <= MaxVerseIndex; ++v) {
            int from = 0, to = 0;
            bool any = false;
            // The distance #1 reaches one verse back and one ahead; k = 0 covers both words
            // standing in the same verse.
            for (int k = -1; k <= 1; ++k) {
                const int n = v + k;
                if (n < 1 || n > MaxVerseIndex || (limit == nbChapters && ChapterOf(n) != ChapterOf(v)))
                    continue;
                // The words may come in either order. As from and to start at 0, the span includes
                // the verse itself: a partner in the verse before gives -1 to 0, one on each side
                // gives -1 to 1.
                if ((faith[v] && hope[n]) || (hope[v] && faith[n])) {
                    any = true;
                    from = std::min(from, k);
                    to = std::max(to, k);
                }
            }
            if (any)
                expected.push_back({v, from, to});
        }
        const std::vector<THit> found = Search("faith #1 hope", true, true, limit);
        // Has to stop the test on a mismatch, because the loop below reads both lists by the same
        // index.
        ASSERT_EQ(found.size(), expected.size()) << int(limit);
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].Verse, expected[i].Verse);
            EXPECT_EQ(found[i].From, expected[i].From) << found[i].Verse;
            EXPECT_EQ(found[i].To, expected[i].To) << found[i].Verse;
        }
    }
}

TEST(SearchKjv, WordProximityAcrossVerses)
{
    // The Bible as one run of words, verses one blank apart: for every word, its verse
    // and whether "faith" or "hope" occurs in it.
    struct TWord {
        int Verse;
        bool Faith;
        bool Hope;
    };
    std::vector<TWord> words;
    for (int v = 1; v <= MaxVerseIndex; ++v) {
        // The search ignores case, so the words are compared in folded form with lower-case
        // letters.
        const QString text = Foldings::Fold(Scan().Plain[v]);
        for (qsizetype i = 0; i < text.size();) {
            // Characters that are no letters separate words and get no entry, so distances between
            // entries count words alone.
            if (!IsLetterChar(text[i])) {
                ++i;
                continue;
            }
            qsizetype j = i;
            while (j < text.size() && IsLetterChar(text[j]))
                ++j;
            const QString w = text.mid(i, j - i);
            // The query runs with whole words off, so a part of a word is enough: "faithful"
            // counts as faith.
            words.push_back({v, w.contains(u"faith"), w.contains(u"hope")});
            i = j;
        }
    }
    // A verse matches when an occurrence of the anchor (faith when the verse holds it, else
    // hope) has the other word within d words.
    const size_t d = 10;
    std::vector<bool> expected(MaxVerseIndex + 1, false);
    // Needs a pass of its own, because the anchor depends on the whole verse: faith may come after
    // hope in it, and by then the hope entries would have been judged wrongly.
    std::vector<bool> hasFaith(MaxVerseIndex + 1, false);
    for (const TWord& w : words)
        hasFaith[w.Verse] = hasFaith[w.Verse] || w.Faith;
    for (size_t i = 0; i < words.size(); ++i) {
        const int v = words[i].Verse;
        const bool anchorFaith = hasFaith[v];
        if (anchorFaith ? !words[i].Faith : !words[i].Hope)
            continue;
        // The index is unsigned, so i - d would wrap round near the start: for i = 3 the window is
        // 0 to 13. The window may reach into other verses, but the match is credited to the verse
        // of the anchor.
        for (size_t j = i >= d ? i - d : 0; j <= std::min(words.size() - 1, i + d); ++j)
            if (anchorFaith ? words[j].Hope : words[j].Faith)
                expected[v] = true;
    }
    const std::vector<int> found = Verses(Search("faith @10 hope", true, false));
    EXPECT_GT(found.size(), 10u);
    EXPECT_EQ(found, Verses(expected));
}

TEST(SearchKjv, NeighbourVersesStopAtTheLimits)
{
    TSearchVerseTexts none(Kjv()), books(Kjv(), nbBooks), chapters(Kjv(), nbChapters);
    // The last verses of a chapter, of a book and of the Bible. Adding 1 to the first two crosses
    // exactly the border under test. An answer of 0 means there is no such neighbour, which is
    // unambiguous because verse indexes start at 1.
    const int gen131 = Vi(1, 1, 31), gen5026 = Vi(1, 50, 26), rev2221 = Vi(66, 22, 21);
    EXPECT_EQ(none.NearVerseIndex(gen131, 1), gen131 + 1);
    EXPECT_EQ(chapters.NearVerseIndex(gen131, 1), 0);
    EXPECT_EQ(chapters.NearVerseIndex(gen131 + 1, -1), 0);
    EXPECT_EQ(books.NearVerseIndex(gen131, 1), gen131 + 1);
    EXPECT_EQ(books.NearVerseIndex(gen5026, 1), 0);
    EXPECT_EQ(books.NearVerseIndex(gen5026 + 1, -1), 0);
    // A jump of several verses over the border is refused as well, not just the step next to it.
    EXPECT_EQ(books.NearVerseIndex(gen5026 + 1, -5), 0);
    EXPECT_EQ(chapters.NearVerseIndex(1, -1), 0);
    EXPECT_EQ(books.NearVerseIndex(rev2221 - 1, 1), rev2221);
    EXPECT_EQ(books.NearVerseIndex(rev2221, 1), 0);

    QString text;
    bool outOfRange = false;
    chapters.GetNearTextW(gen131, 1, text, outOfRange, false);
    EXPECT_TRUE(outOfRange);
    EXPECT_TRUE(text.isEmpty());
    // outOfRange still holds true from the call above, so the next check also shows that a
    // successful call resets it. The last argument chooses between the tagged text (true) and the
    // plain one (false).
    none.GetNearTextW(Vi(43, 3, 15), 1, text, outOfRange, true);
    EXPECT_FALSE(outOfRange);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("<FR>¶ For<WG1063> God<WG2316>"))) << qPrintable(text);
    none.GetNearTextW(Vi(43, 3, 15), 1, text, outOfRange, false);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("¶ For God so loved the world"))) << qPrintable(text);
}

TEST(SearchKjv, HitsOfAShownVerse)
{
    TSearchVerseTexts texts(Kjv());
    TaaSearchParser parser("God so loved G25 world*", true, 5, 2, 1, true, true, Kjv().CodePage,
                           texts.WideTextEvent(), texts.TextEvent(), true);
    const int john316 = Vi(43, 3, 16);
    int from = 0, to = 0;
    // The verse is evaluated before its hits are marked, and the positions count characters of the
    // plain text passed to MarkHitsWide.
    ASSERT_TRUE(texts.EvaluateVerse(parser, john316, from, to));
    const QString text = texts.PlainWide(john316);
    TVsRef ref;
    parser.MarkHitsWide(text, ref);
    QStringList marked;
    for (size_t i = 0; i < ref.HitStarts.size(); ++i)
        marked << text.mid(ref.HitStarts[i], ref.HitEnds[i] - ref.HitStarts[i]) + ":"
                      + QString::number(ref.HitQueryWords[i]);
    // G25 has no characters in the plain text, so it gives no stretch and is reported in
    // StrongNumbers. It takes no word number either: "world*" is the fifth term of the query but
    // has number 3.
    EXPECT_EQ(marked.join(u' '), "God:0 so:1 loved:2 world:3");
    EXPECT_EQ(ref.StrongNumbers, (std::vector<QByteArray>{"G25"}));
}

TEST(SearchKjv, StarredWordsAndPaddedStrongsNumbers)
{
    const TScan& scan = Scan();
    struct Case {
        const char* name;
        const char* query;
        // A star lifts the whole-word demand on its own side alone, so each expression keeps a
        // border just where the query has no star: "*eth" checks the right end, "lov*" the left,
        // "*ove*" neither.
        const char* expression;  // the same words as a scan of the plain texts finds them
    } cases[] = {
        {"leading star", "*eth", "eth(?!\\p{L})"},
        {"stars at both ends", "*ove*", "ove"},
        {"trailing star", "lov*", "(?<!\\p{L})lov"},
    };
    for (const Case& c : cases) {
        const std::vector<int> expected =
            Verses(scan.Matching(QRegularExpression(c.expression, QRegularExpression::CaseInsensitiveOption)));
        EXPECT_GT(expected.size(), 100u) << c.name;
        EXPECT_EQ(Verses(Search(c.query, true, true)), expected) << c.name;
    }

    const std::vector<int> g25 = Verses(Search("G25", false, false));
    EXPECT_GT(g25.size(), 100u);
    // Leading zeros and the case of the letter make no difference, so these must give the very
    // list that G25 gave.
    for (const char* padded : {"G0025", "g025", "G00025"})
        EXPECT_EQ(Verses(Search(padded, false, false)), g25) << padded;
    EXPECT_NE(Verses(Search("G250", false, false)), g25);  // a zero inside the number counts
}

// "Translated as" looks for the number in the whole verse before it pairs words with tags;
// the verses found must be those that pairing every verse finds.
TEST(SearchKjv, TranslatedAsFindsWhatPairingEveryVerseFinds)
{
    const TScan& scan = Scan();
    struct Case {
        const char* query;
        std::vector<const char*> tags;  // any of these numbers
        const char* words;              // with this whole word, any case
    } cases[] = {
        {"G26 > love", {"<WG26>"}, "love"},
        {"G0026 > charity", {"<WG26>"}, "charity"},
        {"(H430 | H410) > god", {"<WH430>", "<WH410>"}, "god"},
    };
    for (const Case& c : cases) {
        const QRegularExpression word = WholeWordCaseless(c.words);
        std::vector<int> expected;
        for (int v = 1; v <= MaxVerseIndex; ++v) {
            for (const TWordTagPair& pair : PairWordsWithTags(Utf8ToWide(scan.Tagged[v]))) {
                const bool tagged = std::any_of(c.tags.begin(), c.tags.end(),
                                                [&](const char* t) { return pair.Tag == QLatin1String(t); });
                // Number and word have to meet in the same pair. A verse holding both in different
                // pairs is not expected, and the break lists a verse once however many of its
                // pairs fit.
                if (tagged && word.match(pair.Words).hasMatch()) {
                    expected.push_back(v);
                    break;
                }
            }
        }
        EXPECT_GT(expected.size(), 10u) << c.query;
        EXPECT_EQ(Verses(Search(c.query, true, true)), expected) << c.query;
    }
}

// Regular expressions run on the kept search texts: the same verses and the same ranges
// (bytes of the filtered, maybe folded text) as on a text filtered and folded again, except
// that the start of a verse is where its words start.
TEST(SearchKjv, RegexOnKeptTextsAsOnTextsMadeAgain)
{
    const TScan& scan = Scan();
    struct Case {
        const char* name;
        const char* pattern;
        bool ignoreCase;
    } cases[] = {
        {"words and any run", "lov(e|ed|eth)\\b.*god", true},
        {"case counts", "Jesus wept", false},
        {"several per verse", "\\blord\\b", true},
        {"alternatives", "(faith|hope|charity)", true},
    };
    TSearchVerseTexts texts(Kjv());
    for (const Case& c : cases) {
        const auto re = SearchRegex::Compile(c.pattern, true, c.ignoreCase, Kjv().CodePage);
        ASSERT_TRUE(re) << c.name;
        int hits = 0;
        for (int v = 1; v <= MaxVerseIndex; ++v) {
            TVsRef kept, again;
            const bool found = SearchRegex::MatchVerse(*re, texts, v, c.ignoreCase, kept);
            // The plain text goes back to UTF-8 because the ranges count bytes. This side takes no
            // text from texts, so the two results are reached by different routes.
            const QByteArray searched =
                SearchRegex::SearchedText(WideToUtf8(scan.Plain[v]), true, c.ignoreCase, Kjv().CodePage);
            // Ends the test at the first verse that differs; otherwise one disagreement could be
            // reported for thousands of verses.
            ASSERT_EQ(found, SearchRegex::MatchVerse(*re, searched, again)) << c.name << ' ' << v;
            EXPECT_EQ(kept.HitStarts, again.HitStarts) << c.name << ' ' << v;
            EXPECT_EQ(kept.HitEnds, again.HitEnds) << c.name << ' ' << v;
            hits += found;
        }
        EXPECT_GT(hits, 0) << c.name;
    }

    // Anchored at the start: verses after a title (whose filtered text begins with a blank)
    // are found too, and their ranges still count that blank.
    const auto paul = SearchRegex::Compile("^paul", true, true, Kjv().CodePage);
    std::vector<int> found;
    for (int v = 1; v <= MaxVerseIndex; ++v) {
        TVsRef ref;
        if (!SearchRegex::MatchVerse(*paul, texts, v, true, ref))
            continue;
        found.push_back(v);
        ASSERT_EQ(ref.HitStarts.size(), 1u);
        // The text searched again keeps the title's blank, so after a title "paul" stands at bytes
        // 1 to 5 rather than 0 to 4. It reads in lower case because the text is folded.
        const QByteArray searched = SearchRegex::SearchedText(WideToUtf8(scan.Plain[v]), true, true, 0);
        EXPECT_EQ(searched.mid(ref.HitStarts[0], ref.HitEnds[0] - ref.HitStarts[0]), "paul") << v;
    }
    EXPECT_EQ(Verses(scan.Matching(QRegularExpression("^ *Paul"))), found);
    // Two verses of Acts, and the first verse of each of Paul's thirteen letters, after its title.
    EXPECT_EQ(found.size(), 15u);
    // Thirteen of the fifteen start with the blank a title leaves; the two verses of Acts do not.
    EXPECT_EQ(std::count_if(found.begin(), found.end(), [&](int v) { return scan.Plain[v].startsWith(u' '); }), 13);
    EXPECT_NE(std::find(found.begin(), found.end(), Vi(45, 1, 1)), found.end());
}
