/*
 * Runs TFileManager's search for module files against real folders and checks which files, roots
 * and disabled modules it ends up knowing. A test writes files and settings first and then calls
 * Initialize, which scans them; the results are read through static look-ups. The manager, the
 * program folder and the configuration are shared by the whole process, so the fixture resets them
 * around each test. Message boxes are answered by a handler that keeps their text, which lets a
 * test check what the user would have been told.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "CoreFakes.h"
#include "CrampedFolder.h"
#include "TestEnv.h"
#include "zvFolders.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

namespace {

class Discovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration is opened once and stays open for later tests, which is why TearDown
        // deletes the keys that tests set.
        if (!GetConfig())
            OpenConfig();
        // The closing slash matters: Touch and the tests append relative names directly to this
        // string.
        program = ZvTest::MakeTempDir("prog") + "/";
        SetProgramFolder(program);
        // Drops whatever an earlier test left in the manager, so that the next Initialize starts
        // afresh.
        TFileManager::Finalize();
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            messages.append(r.text);
            return IDOK;
        });
    }
    void TearDown() override
    {
        // Left in place, these keys would steer the next test's scan; an old disabled.modules list
        // could also suppress the message another test waits for.
        for (const char* key : {"module.root.paths", "extra.paths", "volume.root.paths", "disabled.modules"})
            GetConfig()->DeleteKey("general", key);
        TFileManager::Finalize();
        SetProgramFolder(QString());
    }
    QString Touch(const QString& relative)
    {
        ZvTest::WriteFile(program + relative);
        return program + relative;
    }
    bool Known(const QString& path) const { return TFileManager::GetAllFiles().IndexOf(path) >= 0; }

    QString program;
    QStringList messages;
};

} // namespace

TEST_F(Discovery, ScansRootsRecursivelySkippingTemplatesAndHiddenFolders)
{
    // Files whose paths are kept must be found; those touched without keeping the path must be
    // skipped.
    const QString a = Touch("Bibles/a.ont");
    const QString upper = Touch("Bibles/Old/b.ZVM");
    const QString xrefs = Touch("My.XREFS.zvm");
    // Only a folder named exactly "templates", in any letter case, is left out. This name merely
    // contains the word and must be scanned.
    const QString myTemplates = Touch("My Templates/w.zvm");
    const QString skin = Touch("skins/dark.skn");
    Touch("templates/x.zvm");
    Touch("TEMPLATES/sub/x2.zvm");
    // The extension is a valid one, so the leading dash of the folder is the only reason to skip
    // the file. The same goes for the dot below.
    Touch("-old/y.nt");
    Touch(".git/z.ot");
    Touch("readme.txt");
    // This file lies outside the temporary program folder, so the test removes it itself at the
    // end.
    const QString user = GetUserDataFolder() + "mine.nt";
    ZvTest::WriteFile(user);
    // The list mixes a relative path, a quoted absolute one, a folder that does not exist and an
    // empty last entry. Old lies inside Bibles, so b.ZVM is reached by two roots.
    GetConfig()->WriteString("general", "module.root.paths", "Bibles;\"" + program + "Bibles/Old\";missing;");

    TFileManager::Initialize();
    for (const QString& p : {a, upper, xrefs, myTemplates, skin, user})
        EXPECT_TRUE(Known(p)) << p.toStdString();
    EXPECT_EQ(TFileManager::GetAllFiles().Count(), 6);  // found twice, known once
    const TTntStringListWin9x& roots = TFileManager::GetRootFolders();
    // Roots are stored as full paths with a closing slash, even when the setting gave a relative
    // name.
    EXPECT_GE(roots.IndexOf(program + "Bibles/"), 0);
    EXPECT_GE(roots.IndexOf(program + "Bibles/Old/"), 0);
    EXPECT_GE(roots.IndexOf(GetUserDataFolder()), 0);
    EXPECT_LT(roots.IndexOf(program + "missing/"), 0);
    EXPECT_LT(roots.IndexOf(program), 0);  // the program folder is a root only in portable mode
    auto info = TFileManager::GetAllFiles().ObjectAs<TFileInfoCache>(TFileManager::GetAllFiles().IndexOf(a));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Size, 1);
    EXPECT_NE(info->Time, 0u);
    EXPECT_TRUE(messages.isEmpty());
    QFile::remove(user);
}

TEST_F(Discovery, LookUpsByExtensionAndName)
{
    const QString a = Touch("a.ont"), b = Touch("sub/B.nt"), x = Touch("My.XREFS.zvm"), z = Touch("z.zvm");
    TFileManager::Initialize();
    QStringList bibles, sets;
    TFileManager::GetBibleModules(bibles);
    // The user data folder is scanned too and may hold other texts, so only paths in this test's
    // folder are compared.
    EXPECT_EQ(bibles.filter(program), (QStringList{a, b}));
    TFileManager::GetFilesByExt(".xrefs.zvm", sets);
    EXPECT_EQ(sets, QStringList{x});
    // Letter case is ignored, and the result is the full path as spelled on disk.
    EXPECT_EQ(TFileManager::FindFileByName("b.NT"), b);
    EXPECT_EQ(TFileManager::FindFileByName("none.nt"), "");
    // No such file was written: AddFile takes the path without needing the file to exist.
    TFileManager::AddFile(program + "later.zvm");
    EXPECT_TRUE(Known(program + "later.zvm"));
    const QString extra = ZvTest::MakeTempDir("extra");
    ZvTest::WriteFile(extra + "/c.ot");
    // The folder is scanned at once but does not join the list of roots.
    TFileManager::AddRoot(extra);
    EXPECT_TRUE(Known(extra + "/c.ot"));
    EXPECT_LT(TFileManager::GetRootFolders().IndexOf(extra + "/"), 0);

    struct Case {
        const char* name;
        bool module;
    } cases[] = {{"x.ZVM", true}, {"x.Ont", true}, {"x.nt", true}, {"x.skn", false}, {"x.txt", false}, {"zvm", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TFileManager::IsModuleFile(c.name), c.module) << c.name;
    EXPECT_TRUE(TFileManager::IsBibleTextExt(".OT"));
    EXPECT_FALSE(TFileManager::IsBibleTextExt(".zvm"));
}

TEST_F(Discovery, DisabledListShowsSixFilesThenTheMoreLine)
{
    QStringList files;
    for (int i = 1; i <= 8; ++i)
        files.append(QString("/m/%1.zvm").arg(i));
    // Eight files give six names and the closing line, seven in all. Empty parts are dropped, so
    // separators at the ends do not count.
    const QStringList lines = TFileManager::DisabledListText(files).split('\r', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "  - /m/1.zvm");
    EXPECT_EQ(lines[5], "  - /m/6.zvm");
    EXPECT_EQ(lines[6], "  - ... and more");
}

TEST_F(Discovery, ReadOnlyModulesAreDisabledAndReportedOnce)
{
    // Names of up to 8 characters fit; the folder's probe file does not (CrampedFolder.h).
    const QString ro = ZvTest::MakeCrampedFolder(8);
    ASSERT_FALSE(ro.isEmpty());
    for (int i = 1; i <= 8; ++i)
        ZvTest::WriteFile(ro + QString("/m%1.zvm").arg(i));
    // This is the ninth .zvm file, and its name has exactly the 8 characters that fit.
    ZvTest::WriteFile(ro + "/100%.zvm");
    ZvTest::WriteFile(ro + "/text.ont");
    GetConfig()->WriteString("general", "extra.paths", ro);
    TFileManager::Initialize();
    EXPECT_EQ(TFileManager::GetDisabledModules().Count(), 9);
    EXPECT_TRUE(Known(ro + "/text.ont"));  // Bible texts are never disabled
    EXPECT_FALSE(Known(ro + "/m1.zvm"));
    ASSERT_EQ(messages.size(), 1);
    // Only six of the nine names are shown, so this one must also be among them.
    EXPECT_TRUE(messages[0].contains("  - " + ro + "/100%.zvm"));  // the percent sign survives
    EXPECT_TRUE(messages[0].contains("... and more"));
    // The names are saved as one string joined by "|". The next start compares against it to
    // decide whether there is anything new to report.
    EXPECT_EQ(GetConfig()->ReadString("general", "disabled.modules", "").split('|').size(), 9);

    // Imitates a restart: the manager forgets its lists while the saved setting stays.
    TFileManager::Finalize();
    messages.clear();
    TFileManager::Initialize();
    EXPECT_TRUE(messages.isEmpty());  // nothing new since the last start
}

TEST_F(Discovery, EmbeddedFontNamesCannotLeaveTheCacheFolder)
{
    // The folder part of the name is dropped and the file is written into the cache folder. The
    // call still returns false because the bytes are no font, yet the file remains.
    EXPECT_FALSE(TFileManager::InstallEmbeddedFont("../../outside.ttf", "not a font"));
    EXPECT_TRUE(QFileInfo::exists(GetCacheFolder() + "outside.ttf"));
    EXPECT_FALSE(QFileInfo::exists(QDir(GetCacheFolder()).absoluteFilePath("../../outside.ttf")));
    EXPECT_FALSE(TFileManager::InstallEmbeddedFont("..", "x"));
    TFileManager::LoadFonts();  // no Fonts folder: nothing
    EXPECT_TRUE(TFileManager::LoadedFonts().isEmpty());
}
