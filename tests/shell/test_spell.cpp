// Spelling settings and the dictionary loader: the dictionary lists as config.ini keeps
// them, the custom word file's format, that nothing ever shortens or replaces the user's
// word file, and what the loader finds, loads and tells the main window.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include "CoreFakes.h"
#include "TSpelling.h"
#include "TTntMemIniFile.h"
#include "TestEnv.h"
#include "zvFolders.h"
#include "zvMessages.h"
#include "zvSettings.h"
#include "zvSpell.h"

namespace {

// Each UTF-16 code unit goes out low byte first and no byte order mark is added, so the result can
// be compared with a word file byte for byte: "a" (U+0061) gives 61 00 and "ω" (U+03C9) gives C9
// 03.
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

TEST(SpellLists, SplitKnownPairsAndDisabledPaths)
{
    TTntMemIniFile ini;
    // The known list is flat: a path, its language, the next path, its language. These five pieces
    // make two pairs and one path left over, hence the size of 2 below.
    ini.WriteString("general", "spell.dcts.known", "/d/en_US.dic|en_US|\"/d/my es.dic\"|es|/d/lone.dic");
    // The closing bar leaves an empty last piece, which must not come back as a third path.
    ini.WriteString("general", "spell.dcts.disabled", "/d/en_US.dic|/d/x.dic|");
    const QList<Spell::TKnownDictionary> known = Spell::ReadKnownDictionaries(ini);
    // Quotes around a piece go; a path without its language is not a dictionary to list.
    ASSERT_EQ(known.size(), 2);
    EXPECT_EQ(known[0], (Spell::TKnownDictionary{"/d/en_US.dic", "en_US"}));
    EXPECT_EQ(known[1], (Spell::TKnownDictionary{"/d/my es.dic", "es"}));
    EXPECT_EQ(Spell::ReadDisabledDictionaries(ini), QStringList({"/d/en_US.dic", "/d/x.dic"}));

    // The writer puts a bar after each path, the last one included, so two paths give two bars and
    // an empty list gives an empty value. The "?" fallback tells a stored empty value from a
    // missing key.
    Spell::WriteDisabledDictionaries(ini, {"/d/a.dic", "/d/b.dic"});
    EXPECT_EQ(ini.ReadString("general", "spell.dcts.disabled", "?"), "/d/a.dic|/d/b.dic|");
    Spell::WriteDisabledDictionaries(ini, {});
    EXPECT_EQ(ini.ReadString("general", "spell.dcts.disabled", "?"), "");
}

TEST(SpellLists, CustomPathKeepsTheStoredChoiceEvenWithoutItsFile)
{
    TTntMemIniFile ini;
    EXPECT_EQ(Spell::CustomDictionaryPath(ini), Spell::DefaultCustomDictionaryPath());
    EXPECT_TRUE(Spell::DefaultCustomDictionaryPath().endsWith("/customdct.txt"));
    // Neither the "usb" folder nor the file in it is created, so this path points to nothing on
    // disk.
    const QString missing = ZvTest::MakeTempDir("spell") + "/usb/words.txt";
    ini.WriteString("general", "spell.custom.dct.path", missing);
    EXPECT_EQ(Spell::CustomDictionaryPath(ini), missing) << "a missing file must not bring back the default";

    // The key still holds the path stored above, so this shows that choosing the default removes
    // an existing entry rather than just not adding one.
    Spell::WriteCustomDictionaryPath(ini, Spell::DefaultCustomDictionaryPath());
    EXPECT_FALSE(ini.ValueExists("general", "spell.custom.dct.path")) << "the default path is not stored";
    Spell::WriteCustomDictionaryPath(ini, missing);
    EXPECT_EQ(ini.ReadString("general", "spell.custom.dct.path", ""), missing);
}

TEST(SpellCustomWords, ReadsUtf16LeLinesAndRefusesOddFiles)
{
    const QString folder = ZvTest::MakeTempDir("words") + "/";
    struct Case {
        const char* name;
        QByteArray bytes;
        bool read;
        QStringList words;
    };
    // The odd case is six characters, 12 bytes, plus one more: 13 bytes cannot be split into
    // two-byte units, so the whole file is refused, not just its last byte. An empty file is a
    // valid list without words.
    const Case cases[] = {
        {"two words", Utf16Le("Zelvora\r\nἀγάπη\r\n"), true, {"Zelvora", "ἀγάπη"}},
        {"no final line end", Utf16Le("one\r\ntwo"), true, {"one", "two"}},
        {"empty file", QByteArray(), true, {}},
        {"odd size", Utf16Le("word\r\n") + "x", false, {}},
    };
    for (const Case& c : cases) {
        ZvTest::WriteFile(folder + "w.txt", c.bytes);
        // The list starts with a leftover word, so a reader that only appends, or returns early on
        // a bad file without clearing the list, fails the comparison below.
        QStringList words{"stale"};
        EXPECT_EQ(Spell::ReadCustomWords(folder + "w.txt", words), c.read) << c.name;
        EXPECT_EQ(words, c.words) << c.name;
    }
    QStringList words;
    EXPECT_FALSE(Spell::ReadCustomWords(folder + "none.txt", words));
}

TEST(SpellCustomWords, WritingNeverEmptiesTheFile)
{
    const QString path = ZvTest::MakeTempDir("words") + "/w.txt";
    QString error;
    ASSERT_TRUE(Spell::WriteCustomWords(path, {"alpha", "ωμέγα"}, error));
    EXPECT_EQ(ZvTest::ReadFile(path), Utf16Le("alpha\r\nωμέγα\r\n"));
    // An empty list counts as success although nothing is written, so callers get no error, and
    // the two words saved above stay on disk.
    EXPECT_TRUE(Spell::WriteCustomWords(path, {}, error));
    EXPECT_EQ(ZvTest::ReadFile(path), Utf16Le("alpha\r\nωμέγα\r\n")) << "an empty list replaced the user's words";
}

// A window that counts the WM_SPELLING_READY it is sent.
class TReadyCounter : public QObject {
public:
    int Count = 0;
    bool event(QEvent* e) override
    {
        // This counts deliveries. The tests therefore run processEvents after waiting for the
        // loader and before they read Count.
        if (e->type() == ZvMessages::WM_SPELLING_READY)
            ++Count;
        return QObject::event(e);
    }
};

// Each test gets its own open configuration and a new dictionary folder, so the lists one test
// writes cannot reach the next.
class SpellLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateDataFolders(false);
        OpenConfig();
        // A fatal failure in SetUp keeps googletest from running the test body, so Ini() can
        // dereference the configuration without a check of its own.
        ASSERT_NE(GetConfig(), nullptr);
        folder = ZvTest::MakeTempDir("dicts") + "/";
        // Copies of the installed English dictionary under names of our own.
        for (const char* name : {"en_US", "en_GB"}) {
            // Both names hold the same words, so the tests tell the two dictionaries apart by path
            // and language, not by spelling results. The copies need the English hunspell files
            // installed at this place.
            QFile::copy("/usr/share/hunspell/en_US.dic", folder + name + ".dic");
            QFile::copy("/usr/share/hunspell/en_US.aff", folder + name + ".aff");
        }
        // A word list with no .aff file beside it, which the loader must pass over.
        ZvTest::WriteFile(folder + "noaff.dic", "1\nword\n");
    }
    void TearDown() override { FreeConfig(); }
    TTntMemIniFile& Ini() { return *GetConfig(); }

    QString folder;
};

TEST_F(SpellLoader, LoadsFoundDictionariesAndKeepsTheListsUpToDate)
{
    // Both lists start out of date: each names one file that exists and one that does not, and
    // en_GB is switched off before the loader runs.
    Ini().WriteString("general", "spell.dcts.known", folder + "gone.dic|gone|" + folder + "en_US.dic|en_US");
    Ini().WriteString("general", "spell.dcts.disabled", folder + "en_GB.dic|" + folder + "gone2.dic|");
    TSpelling spelling;
    TReadyCounter window;
    spelling.StartLoader(&window, {folder + "en_US.dic", folder + "en_GB.dic", folder + "noaff.dic"});
    spelling.WaitForLoader();
    ASSERT_TRUE(spelling.LoaderFinished());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Count, 1);
    EXPECT_TRUE(spelling.Speller().IsReady());
    // A misspelling that is refused shows that real dictionary data was loaded, not just that the
    // speller calls itself ready.
    EXPECT_FALSE(spelling.Speller().Check("recieve"));
    // The switched-off dictionary stays off and listed; the one without .aff is not known;
    // entries whose files are gone leave both lists.
    EXPECT_EQ(spelling.Speller().Dictionaries(), (QList<TSpeller::TDictionaryInfo>{{folder + "en_US.dic", "en_US"}}));
    EXPECT_EQ(Spell::ReadKnownDictionaries(Ini()), (QList<Spell::TKnownDictionary>{{folder + "en_US.dic", "en_US"}}));
    EXPECT_EQ(Spell::ReadDisabledDictionaries(Ini()), QStringList{folder + "en_GB.dic"});

    // Switched on in the preferences: loaded at once; en_US switched off: unloaded.
    Ini().WriteString("general", "spell.dcts.known", folder + "en_US.dic|en_US|" + folder + "en_GB.dic|en_GB");
    // What gets loaded is the known list less the disabled one: en_US and en_GB without en_US
    // leaves en_GB. With both disabled further down, nothing is left and the speller is no longer
    // ready.
    Spell::WriteDisabledDictionaries(Ini(), {folder + "en_US.dic"});
    spelling.ApplyDictionarySelection(Ini());
    EXPECT_EQ(spelling.Speller().Dictionaries(), (QList<TSpeller::TDictionaryInfo>{{folder + "en_GB.dic", "en_GB"}}));
    Spell::WriteDisabledDictionaries(Ini(), {folder + "en_US.dic", folder + "en_GB.dic"});
    spelling.ApplyDictionarySelection(Ini());
    EXPECT_FALSE(spelling.Speller().IsReady()) << "no dictionary left";
}

TEST_F(SpellLoader, WithoutDictionariesItStillTellsTheWindow)
{
    TSpelling spelling;
    TReadyCounter window;
    spelling.StartLoader(&window, {folder + "noaff.dic"});
    spelling.WaitForLoader();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Count, 1);
    EXPECT_FALSE(spelling.Speller().IsReady());
    // An empty value instead of "?" shows that the key exists even when no dictionary was found.
    EXPECT_EQ(Ini().ReadString("general", "spell.dcts.known", "?"), "");
}

TEST_F(SpellLoader, AddedWordsAreSavedAtOnceToTheWordFile)
{
    const QString words = folder + "mine.txt";
    ZvTest::WriteFile(words, Utf16Le("Zelvora\r\n"));
    // The path has to be set before StartLoader, which reads the word file it names.
    Ini().WriteString("general", "spell.custom.dct.path", words);
    TSpelling spelling;
    // The loader also has to run with no window to tell.
    spelling.StartLoader(nullptr, {folder + "en_US.dic"});
    spelling.WaitForLoader();
    EXPECT_TRUE(spelling.Speller().Check("Zelvora")) << "the word file is read when the loader starts";
    spelling.Speller().AddWord("Ezrahite");
    EXPECT_EQ(ZvTest::ReadFile(words), Utf16Le("Zelvora\r\nEzrahite\r\n"));
    // AddWord has already saved the word, so no change is left pending.
    EXPECT_FALSE(spelling.Speller().CustomWords().Changed);

    // Another word file: the words of the old one no longer count.
    QString error;
    // new.txt does not exist yet. Switching to it still succeeds, and the first word added creates
    // it with that word alone.
    ASSERT_TRUE(spelling.SetCustomDictionary(folder + "new.txt", error));
    EXPECT_FALSE(spelling.Speller().Check("Ezrahite"));
    spelling.Speller().AddWord("Jeduthun");
    EXPECT_EQ(ZvTest::ReadFile(folder + "new.txt"), Utf16Le("Jeduthun\r\n"));
}

TEST_F(SpellLoader, AWordFileItCannotReadIsNeverOverwritten)
{
    QStringList asked;
    // The handler answers each message box at once and keeps its text, so the failed save can be
    // counted and does not wait for a user.
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        asked.append(r.text);
        return IDOK;
    });
    // Twelve bytes of text and one extra make 13, the odd size that ReadCustomWords refuses.
    const QByteArray odd = Utf16Le("mine\r\n") + "!";
    ZvTest::WriteFile(folder + "odd.txt", odd);
    TSpelling spelling;
    QString error;
    // Choosing the unreadable file is accepted. The protection shows at the save that AddWord
    // starts, which must fail and leave these bytes alone. No loader runs in this test.
    ASSERT_TRUE(spelling.SetCustomDictionary(folder + "odd.txt", error));
    spelling.Speller().AddWord("Ezrahite");
    EXPECT_EQ(ZvTest::ReadFile(folder + "odd.txt"), odd);
    ASSERT_EQ(asked.size(), 1) << "the failed save is told";
    EXPECT_TRUE(asked[0].contains(folder + "odd.txt"));
    // The word is kept: switching files is refused while it cannot be saved.
    EXPECT_FALSE(spelling.SetCustomDictionary(folder + "other.txt", error));
    EXPECT_TRUE(spelling.Speller().Check("Ezrahite"));
}

} // namespace
