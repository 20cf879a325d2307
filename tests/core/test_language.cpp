// Translated texts with their English fallback, the choice of language, language-file
// headers, book names and the start-up of the language.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "CoreFakes.h"
#include "TLangManager.h"
#include "TestEnv.h"
#include "zvBookPatterns.h"
#include "zvConst.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvSettings.h"

namespace {

// A portable program folder of its own (settings and cache inside it); every global the
// language touches is put back afterwards.
class Language : public ::testing::Test {
protected:
    // The order matters: the program folder and portable mode are set before the remembered
    // folders are dropped, and the configuration is opened last, so that it lands in the temporary
    // folder.
    void SetUp() override
    {
        // Books are numbered from 1, which is why savedBooks has MaxBook + 1 elements.
        for (int b = 1; b <= MaxBook; ++b)
            savedBooks[b] = BookInfos[b];
        // Message boxes are answered with OK and logged as "caption: text", so a test can require
        // that none was shown.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            errors << r.caption + ": " + r.text;
            return IDOK;
        });
        program = ZvTest::MakeTempDir("language") + '/';
        SetProgramFolder(program);
        PortableMode = true;
        ForgetFolders();
        OpenConfig();
        FreeEnglishTexts();
    }
    void TearDown() override
    {
        // The global manager is released first; ownManager itself lives until the fixture is
        // destroyed, after TearDown.
        FreeLanguageManager();
        FreeEnglishTexts();
        FreeConfig();
        SetProgramFolder(QString());
        PortableMode = false;
        ForgetFolders();
        for (int b = 1; b <= MaxBook; ++b)
            BookInfos[b] = savedBooks[b];
    }
    void Lng(const QString& name, const QByteArray& body)
    {
        // Files written through this helper start with a UTF-8 byte order mark, so the readers
        // must cope with one before the first header.
        ZvTest::WriteFile(program + name + ".lng", "\xEF\xBB\xBF" + body);
    }
    // A manager over the program folder with the language current.
    void Manager(const QString& current)
    {
        // The fixture keeps ownership and Provide gets only the raw pointer. Assigning here
        // destroys an earlier manager, so a test that calls this twice must free the global one
        // first. The folder is set before the language, which is looked up in it.
        ownManager = std::make_unique<TLangManager>();
        ZvTest::Provide(ownManager.get());
        LangManager()->SetLangsDir(program);
        LangManager()->SetCurrentLang(current);
    }
    static QByteArray BuiltInEnglish()
    {
        // The resources have to be registered before the ":/" path can be read.
        InitCoreResources();
        return ZvTest::ReadFile(":/DEFAULT_LNG");
    }
    static QString Lang() { return ReadConfigString("lang", "general", "<none>"); }

    QString program;
    std::unique_ptr<TLangManager> ownManager;
    QStringList errors;
    TBookInfo savedBooks[MaxBook + 1];
};

TEST_F(Language, MissingTextsComeFromEnglishThenDots)
{
    // #13 stands outside the quotes and becomes a carriage return, so the pieces join to "Only
    // \rEnglish".
    Lng("english", "[_main_]\r\nname=English (EN)\r\n"
                   "[Messages]\r\nrc_both='Both'\r\nrc_only_en='Only '#13'English'\r\n"
                   "[Books]\r\nrc_in_books='not a message'\r\n");
    Lng("deutsch", "[Messages]\r\nrc_both='Beide'\r\n");
    Manager("deutsch");
    EXPECT_EQ(Translate("rc_both"), "Beide");
    EXPECT_FALSE(EnglishLines) << "the English file is read on the first missing text only";
    EXPECT_EQ(Translate("rc_only_en"), "Only \rEnglish");
    EXPECT_EQ(Translate("RC_ONLY_EN"), "Only \rEnglish") << "English keys without regard to case";
    EXPECT_EQ(Translate("rc_nowhere"), "...");
    EXPECT_EQ(Translate("rc_in_books"), "...") << "only the Messages section answers";
    ASSERT_TRUE(EnglishLines);
    // The whole file is kept, not just its messages: three section headers and four entries make 7
    // lines.
    EXPECT_EQ(EnglishLines->size(), 7);
}

TEST_F(Language, EnglishMessagesHeaderIsFoundInAnyCaseAndSpacing)
{
    // Case and blanks inside or around the brackets do not matter, but the name must match in
    // full: "[Messages2]" is another section and a bare "Messages" is no header.
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"[Messages]", "Found"}, {"[messages]", "Found"}, {"  [ MESSAGES ]  ", "Found"},
        {"[\tMessages\t]", "Found"}, {"[Messages2]", "..."}, {"Messages", "..."},
    };
    // An empty Messages section sends each lookup on to the English file.
    Lng("deutsch", "[Messages]\r\n");
    Manager("deutsch");
    for (const auto& [header, expected] : cases) {
        Lng("english", "[_main_]\r\n" + header + "\r\nrc_x='Found'\r\n[Books]\r\n");
        // Without this the lines read for the previous header would go on answering.
        FreeEnglishTexts();
        EXPECT_EQ(TranslateUtf8("rc_x"), expected) << header.constData();
    }
}

TEST_F(Language, WithoutAnyEnglishFileTheBuiltInTextsAnswer)
{
    // An english.lng in the working folder could answer instead of the built-in texts and make
    // this test meaningless.
    ASSERT_FALSE(QFile::exists(QDir::currentPath() + "/english.lng"));
    EXPECT_EQ(Translate("chapter.verse.separator"), ":") << "no manager at all";
    Lng("deutsch", "[Messages]\r\n");
    Manager("deutsch");
    // Drops what the first Translate loaded, so the second has to find the built-in texts again
    // with a manager present.
    FreeEnglishTexts();
    EXPECT_EQ(Translate("chapter.verse.separator"), ":") << "no english.lng beside the others";
}

TEST_F(Language, SectionsComeFromTheCurrentLanguageElseFromEnglish)
{
    Lng("english", "[_main_]\r\n[Notice]\r\n{\\rtf1 line one\r\n  indented = kept\r\n\r\nafter blank\r\n"
                   "[welcome-basic-description]\r\n<p>Welcome</p>\r\n[Other]\r\n");
    Lng("deutsch", "[Welcome-Basic-Description]\r\n<p>Willkommen</p>\r\n\r\n<p>zwei = drei</p>\r\n");
    Manager("deutsch");
    // A section of the current language is put together from its entries: the empty line
    // disappears and "zwei = drei" loses the blanks around the equals sign. The English block
    // below keeps its lines untouched.
    EXPECT_EQ(TranslateSection("welcome-basic-description"), "<p>Willkommen</p>\r\n<p>zwei=drei</p>");
    EXPECT_EQ(TranslateSection("notice"), "{\\rtf1 line one\r\n  indented = kept\r\n")
        << "English block up to the first empty line, lines as written";
    EXPECT_EQ(TranslateSection("nowhere"), "");
}

struct TChoiceCase {
    const char* name;
    const char* setting;
    int userLangId;
    const char* expected;
};

TEST_F(Language, LanguageChoiceFollowsSettingThenUserLanguage)
{
    Lng("deutsch", "[_main_]\r\nname=Deutsch\r\nlangid=1031\r\n");
    Lng("espanol", "[_main_]\r\n  langid = 3082 \r\n");
    Lng("late", "[_main_]\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nlangid=1049\r\n");
    Lng("wrongcase", "[_main_]\r\nLangId=1036\r\n");
    // An empty setting means that nothing was chosen yet, and only then does the user's language
    // count. 0x10000 | 1031 is 66567, whose low 16 bits are 1031 again.
    const TChoiceCase cases[] = {
        {"the setting wins", "Deutsch", 3082, "Deutsch"},
        {"a file declaring the user's language", "", 1031, "deutsch"},
        {"blanks around key and value", "", 3082, "espanol"},
        {"only the low 16 bits of the id count", "", 0x10000 | 1031, "deutsch"},
        {"no file declares the language", "", 1040, "english"},
        {"langid below the tenth line is not seen", "", 1049, "english"},
        {"the key is case-sensitive", "", 1036, "english"},
    };
    for (const TChoiceCase& c : cases) {
        // ChooseLanguage stores its answer, so the setting is written anew for each case;
        // otherwise the previous answer would win.
        GetConfig()->WriteString("general", "lang", c.setting);
        ZvTest::TUserLangId user(c.userLangId);
        TLangManager m;
        m.SetLangsDir(program);
        EXPECT_EQ(ChooseLanguage(&m), c.expected) << c.name;
        EXPECT_EQ(Lang(), c.expected) << c.name << ": the choice is stored";
    }
}

TEST_F(Language, UnreadableFileEndsTheLanguageScan)
{
    Lng("a-gone", "[_main_]\r\nlangid=1040\r\n");
    Lng("b-deutsch", "[_main_]\r\nlangid=1031\r\n");
    ZvTest::TUserLangId german(1031);
    TLangManager m;
    m.SetLangsDir(program);
    GetConfig()->WriteString("general", "lang", "");
    // While a-gone can be read, its langid 1040 does not match and the scan goes on to the next
    // file.
    EXPECT_EQ(ChooseLanguage(&m), "b-deutsch");

    QFile::remove(program + "a-gone.lng");  // listed, then gone: the scan stops there
    // The call above stored "b-deutsch", which would now win as the setting without any scan.
    GetConfig()->WriteString("general", "lang", "");
    EXPECT_EQ(ChooseLanguage(&m), "english");
}

TEST_F(Language, HeaderValuesComeFromTheFirstLinesOnly)
{
    // Four lines come before the loop, which starts at 5, so entry kN stands on line N and the
    // limit can be tested exactly.
    QByteArray body = "[_main_]\r\nname=Test = one\r\nfont= Tahoma \r\nFONTX=1\r\n";
    for (int i = 5; i <= 25; ++i)
        body += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    Lng("test", body);
    const QString file = program + "test.lng";
    // Only the first equals sign divides key from value; the second belongs to the value.
    EXPECT_EQ(ReadLngHeaderValue(file, "name", 10), "Test = one");
    EXPECT_EQ(ReadLngHeaderValue(file, "font", 20), " Tahoma ") << "value not trimmed";
    EXPECT_EQ(ReadLngHeaderValue(file, "Font", 20), "") << "key case matters";
    EXPECT_EQ(ReadLngHeaderValue(file, "k20", 20), "20");
    EXPECT_EQ(ReadLngHeaderValue(file, "k21", 20), "") << "line 21 is beyond 20 lines";
    EXPECT_EQ(ReadLngHeaderValue(program + "missing.lng", "name", 10), "");
}

// Writes full names as alias 1 and short names as alias 3 but no alias 2, so style 2 has to take
// its names from style 3. The caller's defAlias line goes first and may be empty.
QByteArray BooksSection(const QByteArray& defAlias)
{
    QByteArray s = "[Books]\r\n" + defAlias;
    for (int b = 1; b <= MaxBook; ++b) {
        const QByteArray n = QByteArray::number(b);
        s += "rc_bk_alias1_" + n + "='Full " + n + "'\r\nrc_bk_alias3_" + n + "='S" + n + "'\r\n";
    }
    return s;
}

TEST_F(Language, DefaultNameStyleIsOneUnlessTwoOrThree)
{
    // Both "3" and a quoted "2" give "S1", the latter because style 2 repeats style 3 here. Any
    // other value, even a non-number, gives style 1.
    const std::pair<QByteArray, const char*> cases[] = {
        {"", "Full 1"},        {"rc_bk_def_alias=1\r\n", "Full 1"}, {"rc_bk_def_alias=0\r\n", "Full 1"},
        {"rc_bk_def_alias=4\r\n", "Full 1"},  {"rc_bk_def_alias=x\r\n", "Full 1"},
        {"rc_bk_def_alias=3\r\n", "S1"},      {"rc_bk_def_alias='2'\r\n", "S1"},
    };
    for (const auto& [line, expected] : cases) {
        Lng("test", BooksSection(line));
        // Manager destroys the previous TLangManager, so the global reference to it has to go
        // first.
        FreeLanguageManager();
        Manager("test");
        LoadLanguageData();
        EXPECT_EQ(BookInfos[1].Name, expected) << line.constData();
    }
    // Names is indexed by style, from 1; entry 0 stays empty. These checks look at what the last
    // case loaded.
    EXPECT_EQ(BookInfos[66].Names[1].Name, "Full 66");
    EXPECT_EQ(BookInfos[66].Names[2].Name, "S66") << "style 2 repeats style 3";
    EXPECT_TRUE(BookInfos[66].Names[0].Name.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(Language, MissingBookNamesAreReportedOnce)
{
    Lng("test", "[Books]\r\nrc_bk_alias1_1='Genesis'\r\n");
    Manager("test");
    LoadLanguageData();
    // There is one box however many books lack a name.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "Critical Error: The language file is corrupted (book names are missing). "
                         "Please, reinstall the application.\rProgram behaviour may be unexpected");
    EXPECT_EQ(BookInfos[1].Name, "Genesis") << "the names that were there are kept";
}

TEST_F(Language, WithoutLanguageFilesTheProgramRunsOnTheBuiltInEnglish)
{
    // The user's language is German but no file declares it, so the choice still falls on English.
    ZvTest::TUserLangId german(1031);
    CreateLanguageManager();
    EXPECT_EQ(Lang(), "english");
    FinishLanguageSetup();
    const QString cache = GetCacheFolder();
    EXPECT_EQ(LangManager()->LangFileName(QStringLiteral("english")), cache + "english.lng")
        << "the built-in English, written into the cache, is the language offered";
    EXPECT_EQ(ZvTest::ReadFile(cache + "english.lng"), BuiltInEnglish());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(BookInfos[1].Name, "Genesis");
    EXPECT_EQ(BookInfos[22].Name, "Song of Solomon");
    EXPECT_EQ(BookInfos[9].Names[3].Name, "1 Sam");
    EXPECT_EQ(BookInfos[66].Names[3].Name, "Rev");
    EXPECT_GT(BookSearchPatterns.Count(), 0);
    // The length has to be worked out again whenever the patterns are rebuilt; a stale value would
    // no longer match the list.
    EXPECT_EQ(ShortestPatternLength, ShortestPatternLengthOf(BookSearchPatterns));
    EXPECT_EQ(Translate("chapter.verse.separator"), ":");
}

TEST_F(Language, ChangingTheLanguageReloadsBookNames)
{
    ZvTest::WriteFile(program + "english.lng", BuiltInEnglish());
    QByteArray german = "[_main_]\r\nlangid=1031\r\nfont=DejaVu Sans\r\n" + BooksSection("");
    // The closing quote limits the change to book 1; without it "Full 10" and its like would be
    // altered too.
    german.replace("Full 1'", "1. Mose'");
    Lng("deutsch", german);
    ZvTest::TUserLangId english(1033);
    CreateLanguageManager();
    FinishLanguageSetup();
    EXPECT_EQ(LangManager()->LangsDir(), program);
    EXPECT_EQ(BookInfos[1].Name, "Genesis");
    EXPECT_EQ(DefaultFontHeight, 0) << "English names no font";

    // LoadLanguageData is not called here: once the setup is finished, changing the language is
    // enough to reload the names. The font follows only with SetupDefaultFont.
    LangManager()->SetCurrentLang("deutsch");
    EXPECT_EQ(BookInfos[1].Name, "1. Mose");
    SetupDefaultFont();
    EXPECT_EQ(DefaultFontName, "DejaVu Sans");
    EXPECT_EQ(DefaultFontHeight, 14);
}

TEST_F(Language, ExtractedEnglishFileIsRewrittenOnlyWhenItDiffers)
{
    const QString folder = ExtractDefaultLanguageFile();
    ASSERT_EQ(folder, GetCacheFolder());
    const QString file = folder + "english.lng";
    ZvTest::WriteFile(file, "outdated");
    EXPECT_EQ(ExtractDefaultLanguageFile(), folder);
    EXPECT_EQ(ZvTest::ReadFile(file), BuiltInEnglish());
    const QDateTime written = QFileInfo(file).lastModified();
    {
        // The inner block closes the file before the next extraction looks at it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // An hour back is far enough for a rewrite to show even where file times are coarse.
        ASSERT_TRUE(f.setFileTime(written.addSecs(-3600), QFileDevice::FileModificationTime));
    }
    ExtractDefaultLanguageFile();
    EXPECT_EQ(QFileInfo(file).lastModified(), written.addSecs(-3600)) << "same content: left alone";
}

TEST(LocaleLanguageCode, NamesTheLanguageOfALocaleId)
{
    // Several ids share their low ten bits and differ only in the part above: 1044 (0x414) is nb
    // but 2068 (0x814) is nn, and 1050, 3098 and 5146 are hr, sr and bs. A bare 9, without that
    // upper part, gives no code, and neither does 0x10409, which has a bit above the low 16.
    const std::pair<int, const char*> cases[] = {
        {1033, "en"}, {2057, "en"}, {1031, "de"}, {3082, "es"}, {2052, "zh"}, {1037, "he"},
        {1044, "nb"}, {2068, "nn"}, {1050, "hr"}, {3098, "sr"}, {5146, "bs"}, {1049, "ru"},
        {0, ""},      {9, ""},      {0x7F, ""},   {0x10409, ""},
    };
    for (const auto& [id, code] : cases)
        EXPECT_EQ(GetLocaleLanguageCode(id), code) << id;
}

} // namespace

TEST_F(Language, ReferenceConventionsFollowTheLanguage)
{
    // The fixture does not cover these two globals, so the test saves them and puts them back
    // itself.
    const QString savedSeparator = ChapterVerseSeparator, savedDigits = NativeDigits;
    ZvTest::WriteFile(program + "english.lng", BuiltInEnglish());
    Lng("arabic", "[_main_]\r\nlangid=1025\r\n[Messages]\r\nchapter.verse.separator=','\r\n"
                  "digits='\xD9\xA0\xD9\xA1\xD9\xA2\xD9\xA3\xD9\xA4\xD9\xA5\xD9\xA6\xD9\xA7\xD9\xA8\xD9\xA9'\r\n");
    Lng("short", "[_main_]\r\nlangid=1111\r\n[Messages]\r\ndigits='0123'\r\n");
    Manager("arabic");
    ApplyLanguageTextConventions();
    EXPECT_EQ(ChapterVerseSeparator, ",");
    // Each digit serves as an index into the ten characters of "digits": 105 takes those at 1, 0
    // and 5.
    EXPECT_EQ(GlobalUtils::IntToDigits(105), QString::fromUtf8("\xD9\xA1\xD9\xA0\xD9\xA5"));
    // A language without a separator gets ":" (from English here); digits that are not ten
    // characters long are ignored and the ASCII digits come back: the previous language's
    // digits must not stay in references.
    LangManager()->SetCurrentLang("short");
    ApplyLanguageTextConventions();
    EXPECT_EQ(ChapterVerseSeparator, ":");
    EXPECT_EQ(GlobalUtils::IntToDigits(105), "105");
    ChapterVerseSeparator = savedSeparator;
    NativeDigits = savedDigits;
}

// A `lang` value without a language file (a removed file, a hand-edited value) starts in
// English instead of reporting a damaged installation at every start; the value stays.
TEST_F(Language, LanguageWithoutItsFileFallsBackToEnglish)
{
    struct Case {
        const char* name;
        const char* lang;
        bool englishFile;  // english.lng beside the program, or only the built-in one
    } cases[] = {
        {"unknown language, English file present", "klingon", true},
        {"unknown language, built-in English only", "klingon", false},
        {"a path instead of a name", "../config", true},
        {"a path, built-in English only", "/etc/passwd", false},
    };
    for (const Case& c : cases) {
        // Each case starts without the file left by the one before, so the built-in English is
        // really what answers when englishFile is false.
        QFile::remove(program + "english.lng");
        if (c.englishFile)
            ZvTest::WriteFile(program + "english.lng", BuiltInEnglish());
        Lng("deutsch", "[_main_]\r\nlangid=1031\r\n" + BooksSection(""));
        GetConfig()->WriteString("general", "lang", c.lang);
        errors.clear();
        CreateLanguageManager();
        FinishLanguageSetup();
        EXPECT_TRUE(errors.isEmpty()) << c.name << ": " << errors.join('\n').toStdString();
        EXPECT_EQ(LangManager()->CurrentLang(), "english") << c.name;
        EXPECT_EQ(BookInfos[1].Name, "Genesis") << c.name;
        EXPECT_EQ(Translate("chapter.verse.separator"), ":") << c.name;
        // Unlike an empty setting, which is replaced by the language chosen, an unusable one is
        // not overwritten. If its file appears later, the old choice is still on record.
        EXPECT_EQ(Lang(), c.lang) << c.name << ": the setting is kept";
        // Frees the manager and the English texts so that the next case goes through the whole
        // start-up again.
        FreeLanguageManager();
        FreeEnglishTexts();
    }
}
