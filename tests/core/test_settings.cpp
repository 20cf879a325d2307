/*
 * Checks the settings store against real files in temporary folders, comparing the written
 * config.ini byte for byte. The SettingsObject tests drive the in-memory object and MergeIniFile
 * directly, while the Settings tests go through a program start: DecidePortableMode, then
 * CreateDataFolders, then OpenConfig, after which values are read through the ReadConfig wrappers
 * and saved by SaveConfigAtExit. That path depends on process-wide state, namely environment
 * variables, the program folder, the command line, PortableMode and StartupIncomplete, so the
 * fixture sets it up before a test and resets it afterwards.
 */
#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "CoreFakes.h"
#include "TestEnv.h"
#include "WideStringFile.h"
#include "zvFolders.h"
#include "zvSettings.h"
#include "zvSystem.h"

namespace {

using ZvTest::ReadFile;
using ZvTest::WriteFile;



// The file form config.ini must have: UTF-16LE, mark, CR LF, blank line after sections.
QByteArray IniBytes(const char* utf8Text)
{
    // True puts the mark in front. The shutdown save test passes false instead, because it
    // searches for a fragment in the middle of a file, where no mark stands.
    return WideStringFile::ToUtf16Le(QString::fromUtf8(utf8Text), true);
}

// Uses EXPECT rather than ASSERT because an ASSERT can only stand in a function that returns void.
// A refused date therefore fails the test but lets it run on.
TDateTime Date(int y, int m, int d)
{
    TDateTime t = 0;
    EXPECT_TRUE(ZvDate::TryEncodeDate(y, m, d, t));
    return t;
}

// Differs from a saved file on purpose: plain LF text with a comment, a line without an equals
// sign and blanks around one. A merge carries over neither the comment nor the stray line and
// writes "k = v" as "k=v"; the copy made for an installed program keeps the stray line but loses
// the comment.
const char kTemplate[] = "[general]\n"
                         "lang=English\n"
                         "; shipped defaults\n"
                         "verse.span.separator=-\n"
                         "a stray line\n"
                         "[Extra]\n"
                         "k = v\n";

// Each test gets its own program folder, data homes, command line and settings object.
class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be read before the qputenv calls below replace the values that TearDown puts back.
        m_saved = {{"XDG_DATA_HOME", qgetenv("XDG_DATA_HOME")},
                   {"XDG_CACHE_HOME", qgetenv("XDG_CACHE_HOME")},
                   {"XDG_CONFIG_DIRS", qgetenv("XDG_CONFIG_DIRS")}};
        root = ZvTest::MakeTempDir("settings");
        // The closing slash matters, since the tests build paths by plain concatenation, as in
        // program + "config.ini".
        program = root + "/program/";
        // Lies below the XDG_DATA_HOME set a few lines further on; a start that is not portable
        // keeps its config.ini here.
        userData = root + "/data/zelvora/";
        QDir().mkpath(program);
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root + "/etc").toUtf8());
        SetProgramFolder(program);
        GlobalUtils::SetCommandLineParams({});
        // With this flag set SaveConfigAtExit writes nothing, so a test that expects a save has to
        // clear it first.
        StartupIncomplete = true;
    }
    void TearDown() override
    {
        // Released first, while the folders it was opened from still belong to this test.
        FreeConfig();
        for (const auto& [name, value] : m_saved)
            qputenv(name, value);
        GlobalUtils::SetCommandLineParams({});
        SetProgramFolder(QString());
        PortableMode = false;
        ForgetFolders();
    }
    // Goes through the start in the program's order. The file "compact" beside the program selects
    // portable mode and has to exist before DecidePortableMode looks for it. It is not removed
    // again, so a test keeps to one mode throughout. A failed ASSERT in here leaves only this
    // helper, not the calling test.
    void Start(bool portable)
    {
        if (portable)
            WriteFile(program + "compact", "");
        ASSERT_EQ(DecidePortableMode(), portable);
        CreateDataFolders(portable);
        OpenConfig();
        ASSERT_NE(GetConfig(), nullptr);
    }
    // Stands for the next run of the program: the object is dropped without saving and everything
    // is read again from disk.
    void Restart(bool portable)
    {
        FreeConfig();
        Start(portable);
    }
    QString root, program, userData;

private:
    // The names are string literals, so bare pointers stay valid; the values are copies taken
    // before the test changed them.
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

}

// Section name, key and value are all converted on writing. Lookups are not: the section is found
// under its U+0001 name and not under the one with NUL.
TEST(SettingsObject, NulIsStoredAsU0001)
{
    TTntMemIniFileEx ini;
    const QString nul(QChar(0)), one(QChar(1));
    ini.WriteString("s" + nul, "k" + nul + "k", "v" + nul + "v" + nul);
    EXPECT_EQ(ini.ReadString("s" + one, "k" + one + "k", "?"), "v" + one + "v" + one);
    EXPECT_FALSE(ini.SectionExists("s" + nul));
    ini.WriteString("plain", "k", "v");
    // Sections keep the order in which they were written, and the last one also ends with a blank
    // line.
    EXPECT_EQ(ini.Text(), "[s" + one + "]\r\nk" + one + "k=v" + one + "v" + one
                              + "\r\n\r\n[plain]\r\nk=v\r\n\r\n");
}

TEST(SettingsObject, IsoDates)
{
    TTntMemIniFileEx ini;
    const TDateTime def = Date(2000, 1, 1);
    // The fraction is the time of day, 0.75 being 18:00. Only the day is written, so it reads back
    // as the whole number without the 0.75.
    ini.WriteIsoDate("d", "day", Date(2012, 3, 4) + 0.75);
    EXPECT_EQ(ini.ReadString("d", "day", ""), "2012-03-04");
    EXPECT_EQ(ini.ReadIsoDate("d", "day", def), Date(2012, 3, 4));
    // Two forms are read, with hyphens and as eight digits. Everything else gives the caller's
    // default, including a well-formed day that does not exist, such as 30 February.
    struct Case {
        const char* value;
        TDateTime expected;
    } cases[] = {
        {"20120304", Date(2012, 3, 4)},
        {"", def},
        {"2012-3-4", def},  // malformed: the default, not 30 December 1899
        {"2012-02-30", def},
        {"abcd-ef-gh", def},
        {"yesterday", def},
    };
    for (const Case& c : cases) {
        ini.WriteString("d", "v", c.value);
        EXPECT_EQ(ini.ReadIsoDate("d", "v", def), c.expected) << c.value;
    }
    // A missing key is treated like an empty value.
    EXPECT_EQ(ini.ReadIsoDate("d", "missing", def), def);
}

TEST(SettingsObject, MergeAddsOnlyWhatTheTargetLacks)
{
    const QString dir = ZvTest::MakeTempDir("merge") + "/";
    WriteFile(dir + "source.ini", kTemplate);
    WriteFile(dir + "target.ini", IniBytes("[general]\r\nlang=Deutsch\r\n\r\n"));
    // A source that does not exist leaves the target's bytes as they were.
    MergeIniFile(dir + "target.ini", dir + "missing.ini");
    EXPECT_EQ(ReadFile(dir + "target.ini"), IniBytes("[general]\r\nlang=Deutsch\r\n\r\n"));

    // The target's lang wins over the template's, the separator joins the existing [general]
    // section, and [Extra], which the target lacks entirely, is appended at the end.
    MergeIniFile(dir + "target.ini", dir + "source.ini");
    EXPECT_EQ(ReadFile(dir + "target.ini"),
              IniBytes("[general]\r\nlang=Deutsch\r\nverse.span.separator=-\r\n\r\n"
                       "[Extra]\r\nk=v\r\n\r\n"));
    // The merge only completes an existing file; it does not create the target, even with a good
    // source.
    MergeIniFile(dir + "none.ini", dir + "source.ini");
    EXPECT_FALSE(QFileInfo::exists(dir + "none.ini"));
}

TEST(SettingsObject, DefaultModuleTabLayouts)
{
    TTntMemIniFileEx ini;
    // A deleted flag of 1 keeps a tab from being created, while a flag of 0 counts as not deleted.
    // So Books is missing from the sections below and Reading_Plans is there.
    ini.SetText("[general]\r\nBTL.rc_Books.deleted=1\r\nBTL.rc_Reading_Plans.deleted=0\r\n");
    ini.AddDefaultBookTabLayouts();
    EXPECT_EQ(ini.ReadSections(),
              (QStringList{"general", "BTL.rc_All_modules", "BTL.rc_Dictionaries",
                           "BTL.rc_Commentaries", "BTL.rc_Maps_and_Graphics",
                           "BTL.rc_Reading_Plans"}));
    // The tab for all modules lists the five kinds it gathers, while the maps tab further down has
    // only btl.media.
    EXPECT_EQ(ini.SectionLines("BTL.rc_All_modules"),
              (QStringList{"btl.virtual=1", "btl.order.alpha=1", "visible=1", "order=1",
                           "btl.dct=1", "btl.cmt=1", "btl.book=1", "btl.media=1", "btl.plan=1"}));
    EXPECT_EQ(ini.SectionLines("BTL.rc_Maps_and_Graphics"),
              (QStringList{"btl.virtual=1", "btl.order.alpha=1", "visible=1", "order=4",
                           "btl.media=1"}));

    // Existing layouts stay as the user left them; an older all-modules layout learns
    // about reading plans; a removed one that was not deleted by the user comes back.
    ini.WriteInteger("BTL.rc_Dictionaries", "order", 9);
    ini.EraseSection("BTL.rc_Commentaries");
    TTntMemIniFileEx older;
    older.SetText("[BTL.rc_All_modules]\r\norder=7\r\n");
    older.AddDefaultBookTabLayouts();
    EXPECT_EQ(older.SectionLines("BTL.rc_All_modules"), (QStringList{"order=7", "btl.plan=1"}));
    // A second call on the same object has to be harmless: order 9 survives, Commentaries returns
    // because no deleted flag was set for it, and Books stays away because of its flag.
    ini.AddDefaultBookTabLayouts();
    EXPECT_EQ(ini.ReadInteger("BTL.rc_Dictionaries", "order", 0), 9);
    EXPECT_TRUE(ini.SectionExists("BTL.rc_Commentaries"));
    EXPECT_FALSE(ini.SectionExists("BTL.rc_Books"));

    // Here the flag and the section exist together. The flag decides, so the section does not get
    // btl.plan as the older layout above did.
    TTntMemIniFileEx gone;
    gone.SetText("[general]\r\nBTL.rc_All_modules.deleted=1\r\n[BTL.rc_All_modules]\r\norder=1\r\n");
    gone.AddDefaultBookTabLayouts();
    EXPECT_FALSE(gone.ValueExists("BTL.rc_All_modules", "btl.plan"));
}

TEST_F(Settings, WrappersReadGeneralForAnEmptySection)
{
    EXPECT_EQ(ReadConfigString("lang", "", "none"), "none");  // no settings object yet
    EXPECT_EQ(ReadConfigInteger("n", "", 5), 5);
    Start(false);
    GetConfig()->WriteString("general", "lang", "Español");
    // Integers may be written in hexadecimal: "0x10" is read as 16 below.
    GetConfig()->WriteString("other", "n", "0x10");
    GetConfig()->WriteString("general", "flag", "1");
    // Keys are found without regard to case, so LANG finds lang.
    EXPECT_EQ(ReadConfigString("LANG", "", "none"), "Español");
    EXPECT_EQ(ReadConfigInteger("n", "other", 5), 16);
    // An empty section name means [general] alone. The n stored in [other] is not searched for,
    // and the default comes back.
    EXPECT_EQ(ReadConfigInteger("n", "", 5), 5);
    EXPECT_TRUE(ReadConfigBool("flag", "", false));
    EXPECT_TRUE(ReadConfigBool("absent", "other", true));
}

TEST_F(Settings, PortableFileIsSeededFromTheTemplateBesideTheProgram)
{
    WriteFile(program + "Templates/config.ini", kTemplate);
    WriteFile(program + "Templates/default.layouts.zvm", "layouts");
    Start(true);
    EXPECT_EQ(GetConfigFilePath(), program + "config.ini");
    // The two flags are independent: the first tells whether a file was there before this start,
    // the second whether this start completed it from the template.
    EXPECT_FALSE(ConfigFileExisted);
    EXPECT_TRUE(ConfigUpgraded);
    const QByteArray seeded = IniBytes("[general]\r\nver.3=1\r\nlang=English\r\n"
                                       "verse.span.separator=-\r\n\r\n[Extra]\r\nk=v\r\n\r\n");
    // Here ver.3 stands before lang because the new file is marked first and the template's values
    // are merged in after it.
    EXPECT_EQ(ReadFile(program + "config.ini"), seeded);
    EXPECT_EQ(ReadConfigString("k", "Extra", ""), "v");  // the merge was read back
    EXPECT_FALSE(QFileInfo::exists(userData + "config.ini"));

    // The next start finds ver.3 and merges nothing, even from a grown template.
    WriteFile(program + "Templates/config.ini", QByteArray(kTemplate) + "added=1\n");
    // ver.3 alone decides whether to merge, so added=1 must not appear in the file.
    Restart(true);
    EXPECT_TRUE(ConfigFileExisted);
    EXPECT_FALSE(ConfigUpgraded);
    EXPECT_EQ(ReadFile(program + "config.ini"), seeded);
}

TEST_F(Settings, InstalledFileArrivesFromTheTemplatesFolder)
{
    WriteFile(program + "Templates/config.ini", kTemplate);
    WriteFile(program + "Templates/default.layouts.zvm", "layouts");
    // Without portable mode both templates are copied to the user's data folder, and the program
    // folder receives no config.ini.
    Start(false);
    EXPECT_EQ(GetConfigFilePath(), userData + "config.ini");
    EXPECT_FALSE(ConfigFileExisted);
    EXPECT_TRUE(ConfigUpgraded);
    EXPECT_EQ(ReadFile(userData + "default.layouts.zvm"), "layouts");
    // The copied template is written in the program's own form, marked as seeded.
    EXPECT_EQ(ReadFile(userData + "config.ini"),
              IniBytes("[general]\r\nlang=English\r\nverse.span.separator=-\r\na stray line\r\n"
                       "ver.3=1\r\n\r\n[Extra]\r\nk=v\r\n\r\n"));
    EXPECT_FALSE(QFileInfo::exists(program + "config.ini"));
}

TEST_F(Settings, OlderFileIsCompletedWithoutLosingTheUsersValues)
{
    WriteFile(program + "Templates/config.ini", kTemplate);
    WriteFile(program + "Templates/default.layouts.zvm", "layouts");
    WriteFile(userData + "default.layouts.zvm", "mine");
    WriteFile(userData + "config.ini", IniBytes("[general]\r\nlang=Deutsch\r\n\r\n[Own]\r\nx=1\r\n\r\n"));
    Start(false);
    EXPECT_TRUE(ConfigFileExisted);
    EXPECT_TRUE(ConfigUpgraded);
    EXPECT_EQ(ReadFile(userData + "default.layouts.zvm"), "mine");
    // The mark is appended to [general] before the merge adds the separator, hence their order.
    // Deutsch and [Own] stay as they were, and [Extra] follows them.
    EXPECT_EQ(ReadFile(userData + "config.ini"),
              IniBytes("[general]\r\nlang=Deutsch\r\nver.3=1\r\nverse.span.separator=-\r\n\r\n"
                       "[Own]\r\nx=1\r\n\r\n[Extra]\r\nk=v\r\n\r\n"));

    // Without any template the file is still marked, so the next start is quiet.
    QDir(program + "Templates").removeRecursively();
    QFile::remove(userData + "config.ini");
    Restart(false);
    // That lang=Deutsch is gone also shows that FreeConfig did not write the old object back
    // during the restart.
    EXPECT_EQ(ReadFile(userData + "config.ini"), IniBytes("[general]\r\nver.3=1\r\n\r\n"));
}

// The template shipped with the program gives the core services' defaults and never
// the run markers, which only a run may set.
TEST_F(Settings, ShippedTemplateSeedsTheCoreDefaults)
{
    // Climbs from the test data to the resources folder of the source tree; cleanPath resolves the
    // ".." parts.
    const QString shipped =
        QDir::cleanPath(ZvTest::TestDataDir() + "/../../resources/templates/config.ini");
    ASSERT_TRUE(QFileInfo::exists(shipped));
    TTntMemIniFile ini(shipped);
    // With ver.3 in the template, a copied file would look already seeded. With main.shown in it,
    // the shutdown save would take a run for shown whose main window never appeared.
    EXPECT_FALSE(ini.ValueExists("general", "ver.3"));
    EXPECT_FALSE(ini.ValueExists("general", "main.shown"));
    WriteFile(program + "Templates/config.ini", ReadFile(shipped));
    Start(true);
    // Each fallback is the opposite of the expected value, so a key missing from the template
    // fails the test.
    EXPECT_EQ(ReadConfigString("verse.span.separator", "", "?"), "-");
    EXPECT_TRUE(ReadConfigBool("complex.script.warn", "", false));
    EXPECT_FALSE(ReadConfigBool("debug", "", true));
}

TEST_F(Settings, ShutdownSaveOnlyAfterACompleteShownRun)
{
    // A save needs all three conditions at once. After the complete run, each further case breaks
    // just one of them.
    struct Case {
        const char* name;
        bool exitSwitch, startupIncomplete, mainShown, saved;
    } cases[] = {
        {"complete run", false, false, true, true},
        {"-exit given", true, false, true, false},
        {"volume manager never looked", false, true, true, false},
        {"main window never shown", false, false, false, false},
    };
    Start(false);
    const QString path = GetConfigFilePath();
    for (const Case& c : cases) {
        Restart(false);
        // Read after the restart, because the start itself may write to the file.
        const QByteArray before = ReadFile(path);
        // Given in capitals to show that the switch is recognised without regard to case.
        GlobalUtils::SetCommandLineParams(c.exitSwitch ? QStringList{"-EXIT"} : QStringList{});
        StartupIncomplete = c.startupIncomplete;
        // Written in every case, since the first one saves main.shown=1 to the file and later
        // restarts read it back.
        GetConfig()->WriteBool("general", "main.shown", c.mainShown);
        GetConfig()->WriteString("general", "changed", c.name);
        EXPECT_EQ(SaveConfigAtExit(), c.saved) << c.name;
        if (c.saved)
            EXPECT_TRUE(ReadFile(path).contains(WideStringFile::ToUtf16Le(c.name, false))) << c.name;
        else
            EXPECT_EQ(ReadFile(path), before) << c.name;
    }
}

TEST_F(Settings, AFailedShutdownSaveIsReported)
{
    Start(true);
    StartupIncomplete = false;
    GetConfig()->WriteBool("general", "main.shown", true);
    QDir(program).removeRecursively();  // nowhere left to write
    QString shown;
    // Answers the message box in place of a user and keeps its text. The handler refers to a local
    // variable, so it is removed again below before that variable goes away.
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        shown = r.text;
        EXPECT_EQ(r.type & MB_ICONMASK, uint32_t(MB_ICONERROR));
        return IDOK;
    });
    EXPECT_FALSE(SaveConfigAtExit());
    ZvTest::AnswerBoxes({});
    EXPECT_TRUE(shown.startsWith("Failed to update the configuration file (config.ini): Cannot create file"))
        << shown.toStdString();
}

// A disk that runs full during the save at exit: the message is shown, and the next
// start still reads every setting of the last good save.
TEST_F(Settings, AShutdownSaveOnAFullDiskKeepsTheLastGoodFile)
{
    Start(true);
    // Each line takes about 35 characters, or 70 bytes in UTF-16, so thirty of them come to
    // roughly 2,100 bytes and fit below the limit of 4096.
    for (int i = 0; i < 30; ++i)
        GetConfig()->WriteString("general", QStringLiteral("setting.%1").arg(i), "a value of some length");
    GetConfig()->UpdateFile();
    const QByteArray before = ReadFile(GetConfigFilePath());
    ASSERT_LT(before.size(), 4096);
    StartupIncomplete = false;
    GetConfig()->WriteBool("general", "main.shown", true);
    // Sixty more lines add about 4,200 bytes, which pushes the new file past the limit.
    for (int i = 30; i < 90; ++i)
        GetConfig()->WriteString("general", QStringLiteral("setting.%1").arg(i), "a value of some length");
    QString shown;
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        shown = r.text;
        return IDOK;
    });
    {
        // The limit holds only within this block, so the restart below can write normally again.
        ZvTest::TFileSizeLimit full(4096);
        EXPECT_FALSE(SaveConfigAtExit());
    }
    ZvTest::AnswerBoxes({});
    EXPECT_TRUE(shown.startsWith("Failed to update the configuration file (config.ini): ")) << shown.toStdString();
    EXPECT_EQ(ReadFile(GetConfigFilePath()), before);
    Restart(true);
    // The last setting of the good save, which shows that the file was read to its end.
    EXPECT_EQ(ReadConfigString("setting.29", "general", ""), "a value of some length");
    // The failed attempt must not leave a temporary file beside config.ini either; the pattern
    // would match one.
    EXPECT_EQ(QDir(program).entryList({"config.ini*"}, QDir::Files), QStringList{"config.ini"});
}

TEST_F(Settings, TemporariesOfAKilledSaveGoAtTheNextStart)
{
    Start(true);
    // Has the form of a save's temporary file: the target's name, a dot and six characters.
    const QString stale = program + "config.ini.Xy12Ab";
    WriteFile(stale, "half a save");
    QFile f(stale);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Dated ten minutes back, so that it looks left over from an earlier run and not like a save
    // in progress. Qt sets the time only on an open file.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    f.close();
    Restart(true);
    EXPECT_FALSE(QFileInfo::exists(stale));
    // The cleanup must not take the real file, whose name is the start of the temporary's.
    EXPECT_TRUE(QFileInfo::exists(program + "config.ini"));
}
