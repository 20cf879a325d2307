// Book-name patterns: reading them from language files, the choice of languages, the
// cache file, and the built-in English patterns against the book-name matcher.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include "TLangManager.h"
#include "TestEnv.h"
#include "zvBookPatterns.h"
#include "zvFoldings.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvRefParser.h"
#include "zvSettings.h"

namespace {

// Packs book, chapter and verse into one byte each from the top and leaves the lowest byte 0:
// Bcv(46, 13, 4) is 0x2E0D0400.
constexpr TBCV Bcv(int b, int c, int v) { return TBCV(b) << 24 | TBCV(c) << 16 | TBCV(v) << 8; }

// The first range found in a text, 0 when none.
TBCV FirstFound(const QString& text)
{
    TBCVRs ranges;
    std::vector<int> starts, ends;
    Utils::FindReferences(text, ranges, starts, ends, 0, 0);
    return ranges.empty() ? 0 : ranges[0].First;
}

// A portable program folder of its own (settings and cache inside it) with a manager
// over it.
class BookPatterns : public ::testing::Test {
protected:
    // The folder and the portable mode are set before OpenConfig, so that the settings opened are
    // those of the test's own folder.
    void SetUp() override
    {
        // The slash at the end matters: the tests append file names to this path directly.
        program = ZvTest::MakeTempDir("patterns") + '/';
        SetProgramFolder(program);
        PortableMode = true;
        ForgetFolders();
        OpenConfig();
    }
    // The pattern list, the folder and the mode are globals, so they are put back here, or the
    // next test would start with this one's. The settings are freed while the folder still points
    // at the place they were opened in.
    void TearDown() override
    {
        BookSearchPatterns.Clear();
        FreeConfig();
        SetProgramFolder(QString());
        PortableMode = false;
        ForgetFolders();
    }
    // Writes a language file the way the reader meets one: byte-order mark, main section with the
    // name, then the pattern lines. Calling it again for the same name replaces the file and gives
    // it a new date.
    void Lng(const QString& name, const QByteArray& patterns)
    {
        ZvTest::WriteFile(program + name + ".lng", "\xEF\xBB\xBF[_main_]\r\nname=" + name.toUtf8()
                                                       + "\r\n[Search.Patterns]\r\n" + patterns);
    }
    void Manager(const QString& current)
    {
        manager.SetLangsDir(program);
        manager.SetCurrentLang(current);
    }
    static void SetAge(const QString& path, const QDateTime& t)
    {
        // ReadWrite keeps the contents; WriteOnly alone would empty the file. A failed ASSERT
        // leaves only this helper, and the test that called it goes on.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    }
    // The list as "pattern|book" items joined by blanks.
    static std::string Entries(const TTntStringListWin9x& list = BookSearchPatterns)
    {
        // Keeps the order of the list, so a comparison also checks the sorting.
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.Strings(i) + '|' + QString::number(list.Data(i));
        return out.join(' ').toStdString();
    }
    QString program;
    TLangManager manager;
};

TEST_F(BookPatterns, ReadsThePatternSectionOnly)
{
    // Only the exactly spelled section counts: the line before any section, the lower-case section
    // and the one after it give nothing. Within it, the third field of 1 keeps the accent and the
    // capital, while the same line without it is folded to "genesis".
    const QByteArray file = "Before|1\r\n"
                            "[_main_]\r\n"
                            "[search.patterns]\r\nWrongCase|2\r\n"
                            "[Search.Patterns]\r\n"
                            "# Comment|3\r\n"
                            "G\xC3\xA9nesis|1\r\n"             // folded
                            "G\xC3\xA9nesis|1|1\r\n"           // marked: as written
                            "   \"Exodus\"|'2'\r\n"            // blank-led, quoted pieces
                            "-Is|0\r\n"                        // exclusion
                            "NoNumber\r\n"
                            "Bad|x\r\n"
                            "Zero|0\r\n"                       // 0 only for exclusions
                            "TooBig|67\r\n"
                            "|5\r\n"                           // no pattern
                            "\r\n"
                            "Lev|3\r\n"
                            "[Books]\r\nAfter|4\r\n";
    ZvTest::WriteFile(program + "x.lng", file);
    TTntStringListWin9x list;
    ASSERT_TRUE(ReadSearchPatterns(program + "x.lng", list));
    // The list was not set to sort, so the entries stand in file order. 67 is dropped because the
    // books end at 66.
    EXPECT_EQ(Entries(list), "genesis|1 G\xC3\xA9nesis|1 exodus|2 -is|0 lev|3");
    EXPECT_FALSE(ReadSearchPatterns(program + "missing.lng", list));
}

// One row of the choice test: the setting, the current language, and the names expected back,
// joined by commas in the order returned.
struct TChoiceCase {
    const char* name;
    QByteArray setting;
    const char* current;
    const char* expected;
};

TEST_F(BookPatterns, ChoosesLanguagesFromTheSetting)
{
    // The names differ in case on purpose: "deutsch" in a setting must come back as "Deutsch",
    // spelled like the file. Russian has no patterns at all and is still chosen, so the choice
    // goes by the files and not by what they hold.
    Lng("english", "Genesis|1\r\n");
    Lng("Deutsch", "1.Mose|1\r\n");
    Lng("russian", "");
    const TChoiceCase cases[] = {
        {"empty, current English: once", "", "english", "english"},
        {"empty: English and the current", " ", "russian", "english,russian"},
        {"star: every file", "*", "english", "Deutsch,english,russian"},
        {"current and a listed language", "current, deutsch", "russian", "Deutsch,russian"},
        {"only an unknown language", "klingon", "Deutsch", "Deutsch,english"},
        {"duplicates dropped", "English,english, CURRENT", "english", "english"},
    };
    // The manager is pointed at the row's current language first, because both "current" and an
    // empty setting depend on it. An unknown name alone falls back to the same answer as an empty
    // setting: English and the current language.
    for (const TChoiceCase& c : cases) {
        Manager(c.current);
        EXPECT_EQ(ChooseSearchLanguages(&manager, c.setting).join(',').toStdString(), c.expected) << c.name;
    }
}

TEST_F(BookPatterns, CacheIsReusedUntilALanguageFileChanges)
{
    Lng("english", "Genesis|1\r\nExodus|2\r\n");
    Lng("Deutsch", "1.Mose|1\r\n");
    // A fixed date makes the packed age below a known number and lets the test put the same date
    // back after rewriting the file.
    const QDateTime old = QDateTime(QDate(2020, 5, 17), QTime(10, 20, 30));
    SetAge(program + "english.lng", old);
    Manager("english");

    LoadSearchPatterns(&manager, "");
    EXPECT_EQ(Entries(), "exodus|2 genesis|1");
    EXPECT_TRUE(BookSearchPatterns.Sorted());
    const QString cache = SearchPatternsCacheFile();
    QStringList lines;
    ASSERT_TRUE(QFile::exists(cache));
    {
        // Read into a plain list, not a sorted one, so the lines keep the order they have in the
        // cache file.
        TTntStringListWin9x saved;
        saved.LoadFromFile(cache);
        lines = saved.ToStringList();
    }
    // The header holds the version, then each chosen language with its file's age directly behind
    // the name. It is the last line; the lines before it put the book first and follow the
    // language file, so genesis comes before exodus here although the loaded list sorts them the
    // other way.
    const QString header = "VER.1|english" + QString::number(PackedFileAge(program + "english.lng")) + '|';
    EXPECT_EQ(lines, QStringList({"1|genesis", "2|exodus", header}));
    // The age is packed like a DOS date: years since 1980, month and day above hours, minutes and
    // halved seconds. 2020 gives 40 and 30 seconds give 15, so the whole is 1353798287.
    EXPECT_EQ(PackedFileAge(program + "english.lng"), (40 << 25) | (5 << 21) | (17 << 16) | (10 << 11) | (20 << 5) | 15);

    // Same date: the cache answers, even though the file now says something else.
    Lng("english", "Leviticus|3\r\n");
    // Rewriting the file gave it a new date, so the old one is set again; otherwise the list would
    // be rebuilt and the reuse not tested.
    SetAge(program + "english.lng", old);
    LoadSearchPatterns(&manager, "");
    EXPECT_EQ(Entries(), "exodus|2 genesis|1");

    // A new date rebuilds.
    SetAge(program + "english.lng", old.addSecs(60));
    LoadSearchPatterns(&manager, "");
    EXPECT_EQ(Entries(), "leviticus|3");

    // Another choice of languages rebuilds too.
    LoadSearchPatterns(&manager, "*");
    // The star adds Deutsch, so the header no longer matches although no file has changed since
    // the last load.
    EXPECT_EQ(Entries(), "1.mose|1 leviticus|3");
}

TEST_F(BookPatterns, DamagedOrForeignCacheIsRebuilt)
{
    Lng("english", "Genesis|1\r\n-Is|0\r\n");
    Manager("english");
    LoadSearchPatterns(&manager, "");
    const QString cache = SearchPatternsCacheFile();
    TTntStringListWin9x saved;
    saved.LoadFromFile(cache);
    // The genuine header is kept for the damaged files. With it the language and the date still
    // match, so only the bad line can make the loader refuse the cache.
    const QString header = saved.Strings(saved.Count() - 1);

    // Each line is what a damaged cache might hold; a number outside the books once came
    // back from the matcher as a book and made the reference readers raise.
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"no number", "x|genesis"},
        {"book past the Bible", "70|genesis"},
        {"negative book", "-1|genesis"},
        {"book 0 on a plain pattern", "0|genesis"},
        {"empty pattern", "1|"},
        {"no separator", "genesis"},
    };
    for (const auto& c : cases) {
        TTntStringListWin9x damaged;
        damaged.Add(QString::fromLatin1(c.line));
        // A valid exclusion, where 0 is the right number. It shows what would be left if the
        // loader merely skipped the bad line.
        damaged.Add("0|-is");
        damaged.Add(header);
        damaged.SaveToFile(cache, TFileDurability::Rebuildable);
        LoadSearchPatterns(&manager, "");
        // The damaged cache has no good line for genesis, so genesis|1 can only come from reading
        // the language file again. Skipping the bad line would have given "-is|0" alone.
        EXPECT_EQ(Entries(), "-is|0 genesis|1") << c.name;
        // Derived from the list just loaded, so it is set again after each load and before any
        // reference is read.
        ShortestPatternLength = ShortestPatternLengthOf(BookSearchPatterns);
        EXPECT_EQ(FirstFound("Genesis 1:1"), Bcv(1, 1, 1)) << c.name;
        TBRef ref;
        EXPECT_NO_THROW(Utils::ParseReference(QStringLiteral("Genesis 1:1"), ref)) << c.name;
        EXPECT_EQ(ref.Book, 1) << c.name;
        TTntStringListWin9x rewritten;
        // None of the damaged lines equals "1|genesis", so finding it first proves that the
        // rebuild also replaced the file.
        rewritten.LoadFromFile(cache);
        EXPECT_EQ(rewritten.Strings(0), "1|genesis") << c.name << ": the cache is written again";
    }

    // Here even the header is gone, so nothing in the file can be matched with the chosen
    // languages.
    ZvTest::WriteFile(cache, "not a list at all");
    LoadSearchPatterns(&manager, "");
    EXPECT_EQ(Entries(), "-is|0 genesis|1");
}

TEST_F(BookPatterns, MissingFileContributesNothingAndOthersStillCount)
{
    Lng("russian", "Bytie|1\r\n");
    Manager("russian");
    LoadSearchPatterns(&manager, "");  // english chosen but absent, sorted first
    EXPECT_EQ(Entries(), "bytie|1");
    // "bytie" is the only pattern and has five letters. An empty list gives the largest int
    // instead of 0, so no pattern length can be mistaken for it.
    EXPECT_EQ(ShortestPatternLengthOf(BookSearchPatterns), 5);
    EXPECT_EQ(ShortestPatternLengthOf(TTntStringListWin9x()), std::numeric_limits<int>::max());
}

// ---------------------------------------------------------------------------------------
// The built-in English patterns against the book-name matcher and the reference reader.

TEST_F(BookPatterns, EnglishPatternsReadTheUsualAbbreviations)
{
    // The built-in file is written out first, and the manager then looks for languages in the
    // cache folder instead of the program folder, where this test puts no language file.
    ASSERT_FALSE(ExtractDefaultLanguageFile().isEmpty());
    manager.SetLangsDir(GetCacheFolder());
    manager.SetCurrentLang("english");
    LoadSearchPatterns(&manager, "");
    ShortestPatternLength = ShortestPatternLengthOf(BookSearchPatterns);
    // Stops here when the patterns did not load, instead of reporting nearly every row of the
    // table below.
    ASSERT_GT(BookSearchPatterns.Count(), 150);
    EXPECT_GE(ShortestPatternLengthOf(BookSearchPatterns), 2) << "no one-letter pattern";

    // The reader joins a number prefix and the name without the blank.
    const std::pair<const char*, int> cases[] = {
        {"Gen", 1}, {"Ge", 1}, {"Gn", 1}, {"G\xC3\xA9nesis", 1}, {"Ex", 2}, {"Exo", 2}, {"Lev", 3},
        {"Num", 4}, {"Nm", 4}, {"Deut", 5}, {"Dt", 5}, {"Josh", 6}, {"Judg", 7}, {"Jdg", 7},
        {"Ruth", 8}, {"1Sam", 9}, {"1Sa", 9}, {"1S", 9}, {"1 Sam", 9}, {"ISam", 9}, {"IISam", 10},
        {"2Sam", 10}, {"1Kgs", 11}, {"IKgs", 11}, {"2Kgs", 12}, {"2Ki", 12}, {"1Chr", 13},
        {"IIChr", 14}, {"Ezra", 15}, {"Neh", 16}, {"Esth", 17}, {"Job", 18}, {"Ps", 19},
        {"Psa", 19}, {"Pss", 19}, {"Psalm", 19}, {"Prov", 20}, {"Eccl", 21}, {"Song", 22},
        {"Song of Songs", 22}, {"Isa", 23}, {"Jer", 24}, {"Lam", 25}, {"Ezek", 26}, {"Dan", 27},
        {"Hos", 28}, {"Joel", 29}, {"Am", 30}, {"Ob", 31}, {"Jon", 32}, {"Jnh", 32}, {"Mic", 33},
        {"Nah", 34}, {"Hab", 35}, {"Zeph", 36}, {"Hag", 37}, {"Zech", 38}, {"Mal", 39},
        {"Mt", 40}, {"Matt", 40}, {"Mk", 41}, {"Mark", 41}, {"Lk", 42}, {"Luke", 42}, {"Jn", 43},
        {"JN", 43}, {"John", 43}, {"Acts", 44}, {"Rom", 45}, {"1Cor", 46}, {"ICor", 46},
        {"2Cor", 47}, {"Gal", 48}, {"Eph", 49}, {"Phil", 50}, {"Phi", 50}, {"Php", 50},
        {"Col", 51}, {"1Thess", 52}, {"1Th", 52}, {"2Thess", 53}, {"1Tim", 54}, {"ITim", 54},
        {"2Tim", 55}, {"Tit", 56}, {"Phlm", 57}, {"Philem", 57}, {"Philemon", 57}, {"Heb", 58},
        {"Jas", 59}, {"1Pet", 60}, {"2Pet", 61}, {"1Jn", 62}, {"1John", 62}, {"1 John", 62},
        {"2Jn", 63}, {"3Jn", 64}, {"IIIJn", 64}, {"Jude", 65}, {"Rev", 66}, {"Revelation", 66},
        // Words that must stay words, and texts that name nothing.
        {"as", -1}, {"on", -1}, {"in", -1}, {"to", -1}, {"is", -1}, {"at", -1}, {"so", -1},
        {"he", -1}, {"me", -1}, {"its", -1}, {"Iam", -1}, {"the", -1}, {"see", -1}, {"page", -1},
        {"genx", -1}, {"1Sx", -1},
    };
    // This lookup takes no list and works on the loaded global patterns; -1 means that the text
    // names no book.
    for (const auto& [text, book] : cases)
        EXPECT_EQ(Utils::FindBookByName(QString::fromUtf8(text)), book) << text;

    // Whole references as the reader meets them in text.
    const std::pair<const char*, TBCV> texts[] = {
        {"1 Sam 3:1", Bcv(9, 3, 1)},     {"1 S 3:1", Bcv(9, 3, 1)},      {"I Cor 13:4", Bcv(46, 13, 4)},
        {"II Kgs 2:11", Bcv(12, 2, 11)}, {"Phi 4:13", Bcv(50, 4, 13)},   {"Phlm 4", Bcv(57, 1, 4)},
        {"1 Jn 4:8", Bcv(62, 4, 8)},     {"Ps. 23", Bcv(19, 23, 0)},     {"Rev 22:20", Bcv(66, 22, 20)},
        {"as 3 of them", 0},             {"I am 3 years", 0},            {"at 5 pm", 0},
    };
    // 0 stands for no reference found. "Ps. 23" names a whole chapter, so its verse is 0, and
    // "Phlm 4" is read as verse 4 of chapter 1, because that book has only one chapter.
    for (const auto& [text, first] : texts)
        EXPECT_EQ(FirstFound(QString::fromUtf8(text)), first) << text;
}

// Regression: the built-in file once carried a second copy of its [_main_] block (behind
// stray byte-order marks) and of the whole pattern list.
TEST(BuiltInEnglish, OneOfEachSectionAndNoPatternTwice)
{
    // Comes before the file is opened: Qt finds a ":/" path only once its resource data is
    // registered.
    InitCoreResources();
    QFile file(QStringLiteral(":/DEFAULT_LNG"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray bom = "\xEF\xBB\xBF";
    // Fatal, because the loop below cuts off the length of the mark and would otherwise lose the
    // start of the first line.
    ASSERT_TRUE(bytes.startsWith(bom));
    EXPECT_EQ(bytes.count(bom), 1) << "a byte-order mark inside the file";
    EXPECT_EQ(bytes.count("[_main_]"), 1);

    QStringList sections;
    QHash<QString, QString> patterns;  // folded pattern -> its line
    bool inPatterns = false;
    for (QByteArray line : bytes.mid(bom.size()).split('\n')) {
        // Trimming also removes the carriage return that splitting at "\n" leaves, without which
        // no section name would compare equal.
        line = line.trimmed();
        if (line.startsWith('[')) {
            EXPECT_FALSE(sections.contains(QString::fromUtf8(line))) << line.constData() << " twice";
            sections << QString::fromUtf8(line);
            // Set anew at every section line, so the next section of any other name ends the
            // patterns.
            inPatterns = line == "[Search.Patterns]";
            continue;
        }
        if (!inPatterns || line.isEmpty() || line.startsWith('#'))
            continue;
        const QString text = QString::fromUtf8(line);
        // Compared after folding, so a plain "Genesis|1" and a marked "Génesis|1|1" count as a
        // repeat even though the reader would keep them as two different patterns.
        const QString pattern = Foldings::Fold(text.section(u'|', 0, 0));
        EXPECT_FALSE(patterns.contains(pattern))
            << text.toStdString() << " repeats " << patterns.value(pattern).toStdString();
        // Replaces the line stored for a repeated pattern, so a third copy is reported against the
        // second.
        patterns.insert(pattern, text);
    }
    // These last checks keep the test from passing on a file in which the loop found nothing to
    // compare.
    EXPECT_TRUE(sections.contains(QStringLiteral("[_main_]")));
    EXPECT_GT(patterns.size(), 150);
}

} // namespace
