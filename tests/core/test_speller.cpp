// The spell checker over the installed English dictionary: what it accepts and suggests,
// the user's words and ignored words, which dictionary files it refuses, and the word
// splitting and skip rules of live spelling.
#include <gtest/gtest.h>
#include <QFile>
#include "TestEnv.h"
#include "zvSpeller.h"

namespace {

// Only the .dic is named; AddDictionary expects the .aff file of the same name beside it.
const QString EnglishDic = QStringLiteral("/usr/share/hunspell/en_US.dic");

TEST(Speller, ChecksRealWordsAgainstTheEnglishDictionary)
{
    TSpeller speller;
    ASSERT_TRUE(speller.AddDictionary(EnglishDic)) << "hunspell-en-us is installed by the test script";
    // Case counts in one direction. A lower-case dictionary word may be capitalised, so "Receive"
    // passes, but a name stored with a capital is wrong in lower case, so "jerusalem" fails.
    struct Case {
        const char* name;
        QString word;
        bool right;
    } cases[] = {
        {"plain word", "receive", true},
        {"capital at sentence start", "Receive", true},
        {"apostrophe", "don't", true},
        {"typographic apostrophe", QString::fromUtf8("don\u2019t"), true},
        {"proper name", "Jerusalem", true},
        {"transposed letters", "recieve", false},
        {"made-up word", "Zelvoran", false},
        {"lower-case name", "jerusalem", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(speller.Check(c.word), c.right) << c.name;
    ASSERT_EQ(speller.Dictionaries().size(), 1);
    // The short name is the file name without folder and extension.
    EXPECT_EQ(speller.Dictionaries()[0], (TSpeller::TDictionaryInfo{EnglishDic, "en_US"}));
}

TEST(Speller, SuggestsTheRightSpellingFirst)
{
    TSpeller speller;
    ASSERT_TRUE(speller.AddDictionary(EnglishDic));
    const QStringList suggestions = speller.Suggest("recieve");
    ASSERT_FALSE(suggestions.isEmpty());
    EXPECT_EQ(suggestions.first(), "receive");
    // removeDuplicates changes the list it is called on and returns how many entries it removed,
    // so it works on a copy and 0 means there were no repeats.
    QStringList once = suggestions;
    EXPECT_EQ(once.removeDuplicates(), 0);
    EXPECT_TRUE(speller.Suggest("qxzqxzqxzqxz").isEmpty());
}

TEST(Speller, UserWordsAndIgnoredWordsPassAndCountAsChanges)
{
    TSpeller speller;
    ASSERT_TRUE(speller.AddDictionary(EnglishDic));
    const quint64 before = speller.Revision();
    speller.AddWord("Zelvora");
    speller.IgnoreAll("Mahershalalhashbaz");
    // Each of the two changes must move the counter, but by how much is left open, hence the
    // comparison with at least two more.
    EXPECT_GE(speller.Revision(), before + 2);
    EXPECT_TRUE(speller.Check("Zelvora"));
    // An added word is known to the dictionary too, so it takes the usual case forms.
    EXPECT_TRUE(speller.Check("ZELVORA"));
    EXPECT_TRUE(speller.Check("Mahershalalhashbaz"));
    EXPECT_FALSE(speller.Check("mahershalalhashbaz")) << "ignoring is for that spelling only";
    const TSpeller::TCustomWords custom = speller.CustomWords();
    EXPECT_EQ(custom.Words, QStringList({"Zelvora"})) << "ignored words are not the user's words";
    // Adding a word marks the list as differing from its file.
    EXPECT_TRUE(custom.Changed);

    // Another word file: its words replace the old ones in every dictionary.
    speller.SetCustomWords({"/words.txt", {"Ezrahite"}, true, false});
    // Gone from the dictionary that was already loaded, not only from the list.
    EXPECT_FALSE(speller.Check("Zelvora"));
    EXPECT_TRUE(speller.Check("Ezrahite"));
    // A dictionary loaded later learns the user's words as well.
    ASSERT_TRUE(speller.RemoveDictionary(EnglishDic));
    // The freshly loaded dictionary has no Ezrahite of its own, so the word can only come from the
    // list the speller keeps.
    ASSERT_TRUE(speller.AddDictionary(EnglishDic));
    EXPECT_TRUE(speller.Check("Ezrahite"));
    // Removing a path that was not loaded reports false and does not throw.
    EXPECT_FALSE(speller.RemoveDictionary("/nowhere/xx.dic"));
}

// With nothing to compare against, a word counts as right, so a text is not marked wrong from end
// to end. IsReady is what tells this state from a real check.
TEST(Speller, WithoutDictionariesEveryWordPasses)
{
    TSpeller speller;
    EXPECT_TRUE(speller.Check("recieve"));
    EXPECT_TRUE(speller.Suggest("recieve").isEmpty());
    EXPECT_FALSE(speller.IsReady());
}

TEST(Speller, RefusesDictionariesItCannotOpen)
{
    const QString folder = ZvTest::MakeTempDir("dicts") + "/";
    ZvTest::WriteFile(folder + "noaff.dic", "1\nword\n");
    ZvTest::WriteFile(folder + "empty.dic", "");
    ZvTest::WriteFile(folder + "empty.aff", "SET UTF-8\n");
    ZvTest::WriteFile(folder + "words.txt", "1\nword\n");
    ZvTest::WriteFile(folder + "words.aff", "SET UTF-8\n");
    // Each case isolates one reason. empty.dic and words.txt both have an .aff beside them, so
    // they are refused for being empty and for the extension.
    struct Case {
        const char* name;
        QString path;
    } cases[] = {
        {"no .aff beside it", folder + "noaff.dic"},
        {"no such file", folder + "missing.dic"},
        {"empty .dic", folder + "empty.dic"},
        {"not a .dic", folder + "words.txt"},
    };
    TSpeller speller;
    for (const Case& c : cases)
        EXPECT_FALSE(speller.AddDictionary(c.path)) << c.name;
    // A refused file leaves no half-loaded entry behind.
    EXPECT_TRUE(speller.Dictionaries().isEmpty());
}

TEST(Speller, ReadsDictionariesInTheirOwnEncoding)
{
    // A Latin-1 dictionary: words with accents are found and suggested as Unicode text.
    const QString folder = ZvTest::MakeTempDir("latin1") + "/";
    // SET names the encoding of both files. In the .dic the first line is the word count, and \xE9
    // and \xEF are single Latin-1 bytes that would not be valid UTF-8.
    ZvTest::WriteFile(folder + "fr.aff", "SET ISO8859-1\nTRY esaicnrtolud\n");
    ZvTest::WriteFile(folder + "fr.dic", QByteArray("2\ncaf\xE9\nna\xEFve\n"));
    TSpeller speller;
    ASSERT_TRUE(speller.AddDictionary(folder + "fr.dic"));
    EXPECT_TRUE(speller.Check(QString::fromUtf8("café")));
    EXPECT_TRUE(speller.Check(QString::fromUtf8("naïve")));
    // The accent is part of the spelling, so the bare form is wrong, though close enough to bring
    // up the accented word as a suggestion.
    EXPECT_FALSE(speller.Check("cafe"));
    EXPECT_TRUE(speller.Suggest("cafe").contains(QString::fromUtf8("café")));
    // The opposite direction: the Unicode word has to be converted to Latin-1 for this dictionary.
    speller.AddWord(QString::fromUtf8("crème"));
    EXPECT_TRUE(speller.Check(QString::fromUtf8("crème")));
}

TEST(SpellWords, SplitsWordsKeepingInnerApostrophes)
{
    using W = SpellWords::TWord;
    // Each word is given as start and length, counted in UTF-16 units. In the first case
    // "beginning" starts at 7 and has 9 letters; the comma and the blank take 16 and 17, so "God"
    // starts at 18. A combining mark counts as a unit of its own, which makes the accented "ete" 5
    // long.
    struct Case {
        const char* name;
        QString text;
        QList<W> words;
    } cases[] = {
        {"punctuation between", "In the beginning, God.", {{0, 2}, {3, 3}, {7, 9}, {18, 3}}},
        {"inner apostrophe", "Paul's don't", {{0, 6}, {7, 5}}},
        {"quote marks around", "'word'", {{1, 4}}},
        {"typographic apostrophe", QString::fromUtf8("it\u2019s"), {{0, 4}}},
        {"digits belong to the word", "v2 1st", {{0, 2}, {3, 3}}},
        {"combining marks stay", QString::fromUtf8("e\u0301te\u0301"), {{0, 5}}},
        {"Greek", QString::fromUtf8("ἀγάπη καὶ"), {{0, 5}, {6, 3}}},
        {"nothing but blanks", "  -- ", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpellWords::Split(c.text), c.words) << c.name;
}

TEST(SpellWords, SkipRulesForCapitalsAndDigits)
{
    // The first rule skips words all in capitals, the second words with a digit, and true means
    // skip. One capital at the start is not enough, so "Niv" is still checked. The Greek case
    // shows that capitals are not limited to ASCII.
    struct Case {
        const char* name;
        QString word;
        SpellWords::TSkipRules rules;
        bool skipped;
    } cases[] = {
        {"capitals skipped", "NIV", {true, true}, true},
        {"capitals checked when asked", "NIV", {false, true}, false},
        {"capitalised word is checked", "Niv", {true, true}, false},
        {"digit skipped", "1st", {true, true}, true},
        {"digit checked when asked", "1st", {true, false}, false},
        {"Greek capitals", QString::fromUtf8("ΘΕΟΣ"), {true, true}, true},
        {"plain word", "word", {true, true}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpellWords::Skipped(c.word, c.rules), c.skipped) << c.name;
}

} // namespace
