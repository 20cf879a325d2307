// The desktop-session start-up entry: the Exec line's quoting, what reading the file on
// disk makes of it, and that writing and removing touch only this program's entry.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include "TestEnv.h"
#include "zvAutostart.h"

namespace {

// Points XDG_CONFIG_HOME at a fresh folder for one test, so nothing reaches ~/.config.
class AutostartEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An unset variable comes back as an empty array, so TearDown then leaves it set but
        // empty. EntryPath reads an empty value like a missing one, as the fallback test below
        // shows.
        m_old = qgetenv("XDG_CONFIG_HOME");
        config = ZvTest::MakeTempDir("xdgconfig");
        qputenv("XDG_CONFIG_HOME", config.toUtf8());
    }
    void TearDown() override { qputenv("XDG_CONFIG_HOME", m_old); }
    // Read afresh from disk on each call, at whatever path the environment gives at that moment.
    QString EntryText() const { return QString::fromUtf8(ZvTest::ReadFile(Autostart::EntryPath())); }
    QString config;

private:
    QByteArray m_old;
};

TEST(AutostartExec, QuotesAnArgumentByTheDesktopEntryRules)
{
    // With always set, the argument is quoted even if nothing in it asks for quotes; otherwise the
    // content decides.
    struct Case {
        const char* name;
        QString argument;
        bool always;
        QString expected;
    };
    const Case cases[] = {
        {"plain path stays bare", "/usr/bin/zelvora", false, "/usr/bin/zelvora"},
        {"plain path quoted on request", "/usr/bin/zelvora", true, "\"/usr/bin/zelvora\""},
        {"blank needs quotes", "/opt/My Apps/zelvora", false, "\"/opt/My Apps/zelvora\""},
        {"quote, backtick, dollar, backslash escaped", "/a\"b`c$d\\e", false, "\"/a\\\"b\\`c\\$d\\\\e\""},
        {"percent doubles (no field code)", "/opt/100%/zelvora", false, "/opt/100%%/zelvora"},
        {"percent doubles inside quotes", "/opt/100 %/z", false, "\"/opt/100 %%/z\""},
        {"shell characters need quotes", "/opt/a;b&c", false, "\"/opt/a;b&c\""},
        {"empty argument is kept as \"\"", "", false, "\"\""},
    };
    // Traced for the fourth row: /a"b`c$d\e holds four characters that get a backslash each, and
    // the whole then goes between quotes. A percent sign alone is doubled but brings no quotes, so
    // /opt/100%/zelvora stays bare.
    for (const Case& c : cases)
        EXPECT_EQ(Autostart::QuoteExecArgument(c.argument, c.always), c.expected) << c.name;
}

TEST(AutostartExec, SplittingGivesBackWhatQuotingPutIn)
{
    // Each path tries another hazard: a blank, the four escaped characters together, a percent
    // sign, letters outside ASCII, and a single quote, which must not be taken as a quoting
    // character inside double quotes.
    const QStringList paths = {"/usr/bin/zelvora", "/opt/My Apps/zelvora", "/a\"b`c$d\\e f", "/opt/100%/z",
                               "/home/ü ñ/Zelvora.AppImage", "/x/y'z"};
    for (const QString& path : paths) {
        const QString command = Autostart::QuoteExecArgument(path, true) + " -minimized";
        // Through the file's string escapes and back, as a desktop reads it.
        const QString read = Autostart::UnescapeValue(Autostart::EscapeValue(command));
        // Exactly two parts must come back. A blank inside the path must not split it, the blank
        // before -minimized must, and a doubled percent sign has to return as one.
        EXPECT_EQ(Autostart::SplitExec(read), QStringList({path, "-minimized"})) << path.toStdString();
    }
}

TEST(AutostartExec, TheEntryKeepsTheTemplateAndReplacesItsExecLine)
{
    // Two groups carry an Exec line, and TryExec ends in the same word, so a plain text
    // replacement of "Exec=" would hit the wrong lines.
    const QString tmpl = "[Desktop Entry]\nType=Application\nName=Zelvora\nExec=zelvora\nTryExec=zelvora\n"
                         "Icon=zelvora\n[Desktop Action New]\nExec=zelvora -new\n";
    const QString entry = Autostart::BuildEntry(tmpl, "/opt/z z/zelvora", true);
    EXPECT_TRUE(entry.contains("Name=Zelvora\n"));
    EXPECT_TRUE(entry.contains("Icon=zelvora\n"));
    EXPECT_TRUE(entry.contains("Exec=\"/opt/z z/zelvora\" -minimized\n"));
    EXPECT_FALSE(entry.contains("TryExec")) << "TryExec would name the installed program, not this one";
    EXPECT_TRUE(entry.contains("[Desktop Action New]\nExec=zelvora -new\n")) << "other groups are left alone";
    // The action's Exec line is bare and therefore not counted. A count of 2 would mean that the
    // path had also been written into another line.
    EXPECT_EQ(entry.count("Exec=\""), 1);
    // A backslash in the path doubles twice: once for the quoting, once for the file.
    EXPECT_TRUE(Autostart::BuildEntry(tmpl, "/a\\b", false).contains("Exec=\"/a\\\\\\\\b\"\n"));
    // The built-in template is the program's menu entry.
    EXPECT_TRUE(Autostart::TemplateText().contains("[Desktop Entry]"));
}

TEST_F(AutostartEntry, LivesUnderXdgConfigHomeAndFallsBackToDotConfig)
{
    EXPECT_EQ(Autostart::EntryPath(), config + "/autostart/zelvora.desktop");
    // A relative value is passed over just like an empty one. The path is worked out on each call,
    // so changing the variable in mid-test takes effect at once.
    for (const char* ignored : {"", "relative/dir"}) {
        qputenv("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(Autostart::EntryPath(), QDir::homePath() + "/.config/autostart/zelvora.desktop") << ignored;
    }
}

TEST_F(AutostartEntry, WrittenEntryReadsBackAndRemovalDeletesIt)
{
    const QString program = "/opt/Zelvora Bible/zelvora";
    QString error;
    // Nothing here creates the autostart folder beforehand, so WriteEntry has to make it along
    // with the file.
    ASSERT_TRUE(Autostart::WriteEntry(true, error, program)) << error.toStdString();
    EXPECT_TRUE(EntryText().contains("Exec=\"/opt/Zelvora Bible/zelvora\" -minimized"));
    // Ours is judged against the program path handed in, so the same path must be given for
    // writing, reading and removing.
    Autostart::TEntryState state = Autostart::ReadEntry(program);
    EXPECT_TRUE(state.Ours);
    EXPECT_TRUE(state.Minimized);

    // Writing over an existing entry replaces its options: the -minimized of the first write must
    // not survive.
    ASSERT_TRUE(Autostart::WriteEntry(false, error, program));
    state = Autostart::ReadEntry(program);
    EXPECT_TRUE(state.Ours);
    EXPECT_FALSE(state.Minimized);

    // The path is passed here too, because removal first has to find out whose entry this is.
    ASSERT_TRUE(Autostart::RemoveEntry(error, program));
    EXPECT_FALSE(QFile::exists(Autostart::EntryPath()));
    EXPECT_TRUE(Autostart::RemoveEntry(error, program)) << "nothing to remove is no failure";
}

TEST_F(AutostartEntry, ReadingJudgesTheFileOnDisk)
{
    struct Case {
        const char* name;
        QByteArray file;
        // An entry that is not ours reports Minimized as false as well, even if its Exec line has
        // the option; the row with /usr/bin/zelvora shows this.
        bool ours;
        bool minimized;
    };
    const QString program = "/opt/zelvora/zelvora";
    const Case cases[] = {
        {"quoted path", "[Desktop Entry]\nExec=\"/opt/zelvora/zelvora\"\n", true, false},
        {"bare path, -MINIMIZED in capitals", "[Desktop Entry]\nExec=/opt/zelvora/zelvora -MINIMIZED\n", true, true},
        {"path differs in case only", "[Desktop Entry]\nExec=/opt/Zelvora/zelvora\n", false, false},
        {"another copy of the program", "[Desktop Entry]\nExec=/usr/bin/zelvora -minimized\n", false, false},
        {"switched off by the desktop", "[Desktop Entry]\nExec=/opt/zelvora/zelvora\nHidden=true\n", false, false},
        {"Exec of another group only", "[Desktop Entry]\nName=Z\n[Other]\nExec=/opt/zelvora/zelvora\n", false, false},
        {"CR LF line ends", "[Desktop Entry]\r\nExec=/opt/zelvora/zelvora -minimized\r\n", true, true},
    };
    for (const Case& c : cases) {
        // Each row overwrites the file of the one before, so the rows do not depend on each other.
        ZvTest::WriteFile(Autostart::EntryPath(), c.file);
        const Autostart::TEntryState state = Autostart::ReadEntry(program);
        // Exists says only that there is a file. It holds in every row, also where the entry
        // belongs to another program or is hidden.
        EXPECT_TRUE(state.Exists) << c.name;
        EXPECT_EQ(state.Ours, c.ours) << c.name;
        EXPECT_EQ(state.Minimized, c.minimized) << c.name;
    }
    QFile::remove(Autostart::EntryPath());
    EXPECT_FALSE(Autostart::ReadEntry(program).Exists);
}

TEST_F(AutostartEntry, RemovingLeavesAnotherProgramsEntryAlone)
{
    ZvTest::WriteFile(Autostart::EntryPath(), "[Desktop Entry]\nExec=/usr/bin/zelvora\n");
    QString error;
    // Leaving a foreign entry in place counts as success, so the return value alone does not tell
    // whether a file was deleted.
    EXPECT_TRUE(Autostart::RemoveEntry(error, "/opt/zelvora/zelvora"));
    EXPECT_TRUE(QFile::exists(Autostart::EntryPath()));
}

TEST_F(AutostartEntry, AWriteThatCannotHappenSaysWhy)
{
    // The autostart folder is a file: neither the folder nor the entry can be made.
    ZvTest::WriteFile(config + "/autostart", "not a folder");
    QString error;
    EXPECT_FALSE(Autostart::WriteEntry(false, error, "/opt/zelvora/zelvora"));
    // The caller gets the reason through the error argument, so a false result must come with a
    // text.
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
