// Spelling settings without an engine: the dictionary lists as config.ini keeps them,
// the custom word file's format, and that nothing ever shortens or replaces the user's
// word file.
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QFile>
#include "TTntMemIniFile.h"
#include "TestEnv.h"
#include "zvSpell.h"

namespace {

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
    ini.WriteString("general", "spell.dcts.known", "/d/en_US.dic|en_US|\"/d/my es.dic\"|es|/d/lone.dic");
    ini.WriteString("general", "spell.dcts.disabled", "/d/en_US.dic|/d/x.dic|");
    const QList<Spell::TKnownDictionary> known = Spell::ReadKnownDictionaries(ini);
    // Quotes around a piece go; a path without its language is not a dictionary to list.
    ASSERT_EQ(known.size(), 2);
    EXPECT_EQ(known[0], (Spell::TKnownDictionary{"/d/en_US.dic", "en_US"}));
    EXPECT_EQ(known[1], (Spell::TKnownDictionary{"/d/my es.dic", "es"}));
    EXPECT_EQ(Spell::ReadDisabledDictionaries(ini), QStringList({"/d/en_US.dic", "/d/x.dic"}));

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
    const QString missing = ZvTest::MakeTempDir("spell") + "/usb/words.txt";
    ini.WriteString("general", "spell.custom.dct.path", missing);
    EXPECT_EQ(Spell::CustomDictionaryPath(ini), missing) << "a missing file must not bring back the default";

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
    const Case cases[] = {
        {"two words", Utf16Le("Zelvora\r\nἀγάπη\r\n"), true, {"Zelvora", "ἀγάπη"}},
        {"no final line end", Utf16Le("one\r\ntwo"), true, {"one", "two"}},
        {"empty file", QByteArray(), true, {}},
        {"odd size", Utf16Le("word\r\n") + "x", false, {}},
    };
    for (const Case& c : cases) {
        ZvTest::WriteFile(folder + "w.txt", c.bytes);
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
    EXPECT_TRUE(Spell::WriteCustomWords(path, {}, error));
    EXPECT_EQ(ZvTest::ReadFile(path), Utf16Le("alpha\r\nωμέγα\r\n")) << "an empty list replaced the user's words";
}

TEST(SpellCustomWords, SwitchingFilesSavesChangedWordsAndLeavesUnreadFilesAlone)
{
    const QString folder = ZvTest::MakeTempDir("switch") + "/";
    const QByteArray odd = Utf16Le("mine\r\n") + "!";
    ZvTest::WriteFile(folder + "odd.txt", odd);
    ZvTest::WriteFile(folder + "good.txt", Utf16Le("kept\r\n"));
    Spell::TCustomWords& custom = Spell::CustomWords();
    QString error;

    ASSERT_TRUE(Spell::SetCustomDictionary(folder + "odd.txt", error));
    EXPECT_FALSE(custom.Loaded);
    ASSERT_TRUE(Spell::SetCustomDictionary(folder + "good.txt", error));
    EXPECT_EQ(ZvTest::ReadFile(folder + "odd.txt"), odd) << "a file that was never read is never written";
    EXPECT_TRUE(custom.Loaded);
    EXPECT_EQ(custom.Words, QStringList({"kept"}));

    custom.Words.append("added");
    custom.Changed = true;
    ASSERT_TRUE(Spell::SetCustomDictionary(folder + "new.txt", error));
    EXPECT_EQ(ZvTest::ReadFile(folder + "good.txt"), Utf16Le("kept\r\nadded\r\n"));
    EXPECT_FALSE(custom.Loaded) << "new.txt does not exist yet";
    custom = Spell::TCustomWords();
}

TEST(SpellLoader, WithoutAnEngineNothingStartsAndNothingWaits)
{
    ASSERT_TRUE(Spell::SpellingDisabled);
    Spell::StartSpellingLoader();
    EXPECT_TRUE(Spell::LoaderFinished);
    EXPECT_FALSE(Spell::DictionariesReady);
    QElapsedTimer timer;
    timer.start();
    Spell::WaitForSpellingLoader();
    EXPECT_LT(timer.elapsed(), 1000);
    Spell::ApplyDictionarySelection();
    EXPECT_FALSE(Spell::DictionariesReady);
}

} // namespace
