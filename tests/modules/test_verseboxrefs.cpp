// Typed references with the built-in English language file: what the verse box offers
// first for a typed text, and what the free-text reader finds in the same texts. The
// box's own scoring and the language's book-name patterns must agree on every book.
#include <gtest/gtest.h>
#include <algorithm>
#include <QFile>
#include "TLangManager.h"
#include "TVolume.h"
#include "TestEnv.h"
#include "zvBookPatterns.h"
#include "zvClasses.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvRefParser.h"
#include "zvSettings.h"
#include "zvTypedRefs.h"

namespace {

// A portable program folder of its own, whose language is the built-in English file.
class EnglishRefs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The global book table is saved before the language data overwrites it, so that tests
        // running later in the same program find it unchanged.
        std::copy(std::begin(BookInfos), std::end(BookInfos), std::begin(m_savedBooks));
        SetProgramFolder(ZvTest::MakeTempDir("englishrefs") + '/');
        PortableMode = true;
        // Folder paths are remembered, so they have to be forgotten after the program folder and
        // portable mode change. The configuration is opened after that and so lands in the
        // temporary folder.
        ForgetFolders();
        OpenConfig();
        const QString folder = ExtractDefaultLanguageFile();
        ASSERT_FALSE(folder.isEmpty());
        m_manager = std::make_unique<TLangManager>();
        // The manager must be registered before LangManager() is used on the next lines.
        ZvTest::Provide(m_manager.get());
        LangManager()->SetLangsDir(folder);
        LangManager()->SetCurrentLang(QStringLiteral("english"));
        LoadLanguageData();
        // Guards the whole suite: with missing or few patterns, the cases that expect no offer
        // would pass for the wrong reason.
        ASSERT_GT(BookSearchPatterns.Count(), 150);
    }
    // The language manager and configuration are freed while the temporary folder is still set.
    // Only then are the folders forgotten again and the saved books copied back.
    void TearDown() override
    {
        FreeLanguageManager();
        FreeConfig();
        SetProgramFolder(QString());
        PortableMode = false;
        ForgetFolders();
        std::copy(std::begin(m_savedBooks), std::end(m_savedBooks), std::begin(BookInfos));
    }

private:
    // Books count from 1 to MaxBook, so the copy needs one more element.
    TBookInfo m_savedBooks[MaxBook + 1];
    std::unique_ptr<TLangManager> m_manager;
};

// Encodes the expected verse the way the suggestions store it in their item data.
int Vi(int book, int chapter, int verse) { return GlobalUtils::EncodeVerseIndex(book, chapter, verse); }

// The verse the box offers first (what Enter picks), -1 when it offers nothing.
int FirstOffered(const QString& text, int currentVerse = 0)
{
    TTntStringListWin9x items;
    ListVerseBoxSuggestions(text, nullptr, currentVerse, items);
    return items.Count() > 0 ? int(items.Data(0)) : -1;
}

// The positions in the text are required by the call but not compared in these tests.
TBCVRs Found(const QString& text)
{
    TBCVRs ranges;
    std::vector<int> starts, ends;
    Utils::FindReferences(text, ranges, starts, ends, 0, 0);
    return ranges;
}

// Used only for failure messages. The check for a positive index keeps -1, which means no offer,
// away from the formatter.
std::string Name(int vi)
{
    return vi > 0 ? GlobalUtils::VerseRangeToDisplayText(vi, 1, 0).toStdString() : std::string("nothing");
}

struct TBoxCase {
    const char* text;
    int verse;  // -1: nothing offered
};

void ExpectFirstOffered(const std::vector<TBoxCase>& cases, int currentVerse = 0)
{
    // A failed case does not end the loop, so one run lists every text that is read wrongly.
    for (const TBoxCase& c : cases) {
        const int got = FirstOffered(QString::fromUtf8(c.text), currentVerse);
        EXPECT_EQ(got, c.verse) << '"' << c.text << "\" offers " << Name(got) << ", not " << Name(c.verse);
    }
}

} // namespace

TEST_F(EnglishRefs, EveryBookByItsFullAndShortName)
{
    for (int book = 1; book <= MaxBook; ++book)
        for (int style : {1, 3}) {
            // The two styles are the full and the short name. Each is tried as written, in lower
            // and in upper case, because matching must not depend on how the user types it.
            const QString name = BookInfos[book].Names[size_t(style)].Name;
            ASSERT_FALSE(name.isEmpty()) << book;
            for (const QString& typed : {name, name.toLower(), name.toUpper()}) {
                const QString text = typed + QStringLiteral(" 1:2");
                const int got = FirstOffered(text);
                EXPECT_EQ(got, Vi(book, 1, 2)) << text.toStdString() << " offers " << Name(got);
                // The free-text reader gets the same text and must find exactly one range starting
                // at the same verse.
                const TBCVRs found = Found(text);
                ASSERT_EQ(found.size(), 1u) << text.toStdString();
                EXPECT_EQ(found[0].First, MakeBcv(book, 1, 2)) << text.toStdString();
            }
        }
}

TEST_F(EnglishRefs, CommonAbbreviationsAndNamesThatShareABeginning)
{
    // Scoring by letter position alone would put Jonah before John for "jn", 97000 against 96000.
    // Here John is expected first, so the language's patterns have to outrank that score.
    ExpectFirstOffered({
        {"Gn 1:1", Vi(1, 1, 1)},       {"Ge 1:1", Vi(1, 1, 1)},        {"Ex 3:14", Vi(2, 3, 14)},
        {"Exo 3:14", Vi(2, 3, 14)},    {"Lv 19:18", Vi(3, 19, 18)},    {"Nm 6:24", Vi(4, 6, 24)},
        {"Dt 6:4", Vi(5, 6, 4)},       {"Jos 1:9", Vi(6, 1, 9)},       {"Jdg 6:12", Vi(7, 6, 12)},
        {"Ru 1:16", Vi(8, 1, 16)},     {"1 Sa 3:10", Vi(9, 3, 10)},    {"1Sam 3:10", Vi(9, 3, 10)},
        {"2 Sa 7:12", Vi(10, 7, 12)},  {"1 Ki 18:21", Vi(11, 18, 21)}, {"2 Ki 2:11", Vi(12, 2, 11)},
        {"1 Ch 16:34", Vi(13, 16, 34)}, {"2 Ch 7:14", Vi(14, 7, 14)},  {"Ezr 7:10", Vi(15, 7, 10)},
        {"Ne 8:10", Vi(16, 8, 10)},    {"Est 4:14", Vi(17, 4, 14)},    {"Jb 19:25", Vi(18, 19, 25)},
        {"Psa 23:1", Vi(19, 23, 1)},   {"Psalm 23:1", Vi(19, 23, 1)},  {"Pr 3:5", Vi(20, 3, 5)},
        {"Prv 3:5", Vi(20, 3, 5)},     {"Ecc 3:1", Vi(21, 3, 1)},      {"Song of Songs 2:4", Vi(22, 2, 4)},
        {"Is 40:31", Vi(23, 40, 31)},  {"Jr 29:11", Vi(24, 29, 11)},   {"La 3:22", Vi(25, 3, 22)},
        {"Ezk 37:4", Vi(26, 37, 4)},   {"Dn 3:17", Vi(27, 3, 17)},     {"Ho 6:6", Vi(28, 6, 6)},
        {"Jl 2:28", Vi(29, 2, 28)},    {"Am 5:24", Vi(30, 5, 24)},     {"Ob 1:4", Vi(31, 1, 4)},
        {"Jnh 2:9", Vi(32, 2, 9)},     {"Mi 6:8", Vi(33, 6, 8)},       {"Na 1:7", Vi(34, 1, 7)},
        {"Hb 2:4", Vi(35, 2, 4)},      {"Zep 3:17", Vi(36, 3, 17)},    {"Hg 2:9", Vi(37, 2, 9)},
        {"Zec 4:6", Vi(38, 4, 6)},     {"Ml 3:10", Vi(39, 3, 10)},     {"Mt 5:3", Vi(40, 5, 3)},
        {"Mk 1:1", Vi(41, 1, 1)},      {"Lk 2:10", Vi(42, 2, 10)},     {"Ac 2:38", Vi(44, 2, 38)},
        {"Ro 8:28", Vi(45, 8, 28)},    {"1 Co 13:4", Vi(46, 13, 4)},   {"2 Co 5:17", Vi(47, 5, 17)},
        {"Ga 2:20", Vi(48, 2, 20)},    {"Ep 2:8", Vi(49, 2, 8)},       {"Php 4:13", Vi(50, 4, 13)},
        {"Cl 3:23", Vi(51, 3, 23)},    {"1 Th 5:16", Vi(52, 5, 16)},   {"2 Th 3:3", Vi(53, 3, 3)},
        {"1 Ti 6:10", Vi(54, 6, 10)},  {"2 Ti 3:16", Vi(55, 3, 16)},   {"Tt 2:11", Vi(56, 2, 11)},
        {"Heb 11:1", Vi(58, 11, 1)},   {"Jas 1:5", Vi(59, 1, 5)},      {"1 Pe 5:7", Vi(60, 5, 7)},
        {"2 Pe 3:9", Vi(61, 3, 9)},    {"1 Jn 4:8", Vi(62, 4, 8)},     {"Rv 21:4", Vi(66, 21, 4)},
        // Names that share a beginning: the language's patterns decide.
        {"Jn 1:1", Vi(43, 1, 1)},      {"jn 1:1", Vi(43, 1, 1)},       {"Joh 1:1", Vi(43, 1, 1)},
        {"Jon 1:1", Vi(32, 1, 1)},     {"Jonah 1:1", Vi(32, 1, 1)},    {"Joel 1:1", Vi(29, 1, 1)},
        {"Job 1:1", Vi(18, 1, 1)},     {"1 John 1:1", Vi(62, 1, 1)},   {"1Jn 1:1", Vi(62, 1, 1)},
        {"Jude 1:3", Vi(65, 1, 3)},    {"Judg 1:3", Vi(7, 1, 3)},      {"Judges 1:3", Vi(7, 1, 3)},
        {"Phil 1:1", Vi(50, 1, 1)},    {"Philem 1", Vi(57, 1, 1)},     {"Phlm 1:1", Vi(57, 1, 1)},
        {"Ezra 1:1", Vi(15, 1, 1)},    {"Ezek 1:1", Vi(26, 1, 1)},     {"Eze 1:1", Vi(26, 1, 1)},
        // A name alone is its book's first verse, as the language reads the name.
        {"Jn", Vi(43, 1, 1)},          {"Phil", Vi(50, 1, 1)},         {"Gen.", Vi(1, 1, 1)},
        {"Gen. 1:1", Vi(1, 1, 1)},
    });
}

TEST_F(EnglishRefs, BooksOfOneChapterCitedByVerseAlone)
{
    // For a book with a single chapter a lone number is the verse: "Jude 24" is chapter 1 verse
    // 24, while the same form in a longer book names a chapter.
    ExpectFirstOffered({
        {"Jude 24", Vi(65, 1, 24)},   {"Obad 3", Vi(31, 1, 3)},       {"Philem 5", Vi(57, 1, 5)},
        {"3 John 4", Vi(64, 1, 4)},   {"2 Jn 12", Vi(63, 1, 12)},     {"Phlm 25", Vi(57, 1, 25)},
        {"Obadiah 21", Vi(31, 1, 21)}, {"2 John 13", Vi(63, 1, 13)},  {"3 Jn 14", Vi(64, 1, 14)},
        // Chapter 1 of such a book is the chapter, as in any other book.
        {"Jude 1", Vi(65, 1, 1)},     {"Jude 1:25", Vi(65, 1, 25)},
    });
}

TEST_F(EnglishRefs, NumbersPastTheEndAndNamesOfNoBookOfferNothing)
{
    // Several numbers lie just past a real end: John 3 stops at verse 36, Jude at 25, Obadiah at
    // 21 and Psalms at 150. They must not be cut back to the last verse, and unknown names must
    // not fall back to a book with similar letters.
    ExpectFirstOffered({
        {"Ps 151", -1},     {"John 3:999", -1}, {"John 3:37", -1},  {"Jude 26", -1},
        {"Rev 23:1", -1},   {"Gen 51:1", -1},   {"Obad 22", -1},    {"3 John 15", -1},
        {"Juan 3:16", -1},  {"Hezekiah 1:1", -1}, {"Enoch 1:9", -1}, {"Juan", -1},
        {"Maccabees 1:1", -1},
    });
    // The reader must reject such texts as well, or the box and the free text would disagree about
    // what exists.
    for (const char* text : {"Ps 151", "John 3:999", "John 3:300", "Jude 26", "Rev 23:1", "Juan 3:16",
                             "Hezekiah 1:1", "Enoch 1:9"})
        EXPECT_TRUE(Found(QString::fromUtf8(text)).empty()) << text;
}

TEST_F(EnglishRefs, NumbersAloneAreReadInTheBookShown)
{
    // Any verse of the book would do as the current one; only its book is used. John has 21
    // chapters, so "21" is chapter 21 from its first verse and "22:1" offers nothing.
    const int john11 = Vi(43, 1, 1);
    ExpectFirstOffered({{"3:1", Vi(43, 3, 1)}, {"3:16", Vi(43, 3, 16)}, {"21", Vi(43, 21, 1)},
                        {"22:1", -1}},
                       john11);
    // In a book of one chapter the lone number is again the verse, even when the book comes from
    // the current verse.
    ExpectFirstOffered({{"3", Vi(65, 1, 3)}}, Vi(65, 1, 1));     // Jude's verse 3
    ExpectFirstOffered({{"2:4", Vi(22, 2, 4)}}, Vi(22, 1, 1));   // a name of three words
    // A text with a letter is read as typed, whatever book is shown.
    ExpectFirstOffered({{"Gen 3:1", Vi(1, 3, 1)}}, john11);
    // With no book shown, numbers alone name nothing.
    ExpectFirstOffered({{"3:1", -1}});
}

TEST_F(EnglishRefs, ListsRangesAndNamesOfSeveralWords)
{
    // For a list or range the box offers the first verse only. The whole extent is checked with
    // the reader below.
    ExpectFirstOffered({
        {"Song of Solomon 2:4", Vi(22, 2, 4)},   {"Rom 8:28\u201330", Vi(45, 8, 28)},
        {"John 3:16; 1 John 2:1", Vi(43, 3, 16)}, {"Gen 1:1-5", Vi(1, 1, 1)},
    });
    // An end of 0 means a single reference, and verse 0 in a start means the whole chapter. One
    // call returns the ranges of the first book only, so the 1 John and 2 Corinthians parts are
    // absent, while "4:1" without a name carries on in John. Romans has 16 chapters, which is why
    // an end at 17:1 leaves nothing.
    struct Case {
        const char* text;
        TBCVRs ranges;
    } cases[] = {
        {"Song of Solomon 2:4", {{MakeBcv(22, 2, 4), 0}}},
        {"Song of Songs 8:6", {{MakeBcv(22, 8, 6), 0}}},
        {"Rom 8:28\u201330", {{MakeBcv(45, 8, 28), MakeBcv(45, 8, 30)}}},
        {"Rom 8:28\u20149:2", {{MakeBcv(45, 8, 28), MakeBcv(45, 9, 2)}}},
        // The "1" of a following "1 John" is no chapter.
        {"John 3:16; 1 John 2:1", {{MakeBcv(43, 3, 16), 0}}},
        {"John 3:16, 2 Cor 5:17", {{MakeBcv(43, 3, 16), 0}}},
        {"Gen 1; 2 Sam 3", {{MakeBcv(1, 1, 0), 0}}},
        {"John 3:16; 4:1", {{MakeBcv(43, 3, 16), 0}, {MakeBcv(43, 4, 1), 0}}},
        // An end past its chapter stops at the chapter's last verse; one past the book
        // names nothing; a verse past the end drops out of a list.
        {"John 3:16-99", {{MakeBcv(43, 3, 16), MakeBcv(43, 3, 36)}}},
        {"Rom 8:28-17:1", {}},
        {"John 3:99; 4:1", {{MakeBcv(43, 4, 1), 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Found(QString::fromUtf8(c.text)), c.ranges) << c.text;
}
