/*
 * Checks how the data, cache and template folders follow from portable mode, the XDG variables,
 * the command line and a configured shared folder, and how cache files are named and deleted. A
 * fixture gives each test its own tree and points process-wide settings at it. The portable
 * decision is stored, so DecidePortableMode runs again after the program folder, the marker file
 * or the parameters change, and ForgetFolders runs after the shared folder is configured. Cache
 * names join the source's file name, a hash of its path and an extension.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "TestEnv.h"
#include "zvFolders.h"
#include "zvSystem.h"

namespace {

// Creates missing parent folders first, then leaves an empty file at the path; opening for writing
// also empties a file that exists.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// Runs a test with its own program folder, data and cache homes and command line;
// everything is put back afterwards.
class FolderScheme : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before anything is overwritten. A variable that was not set is saved as an empty
        // value and put back as empty, which the XDG rules treat like an unset one.
        m_saved = {{"XDG_DATA_HOME", qgetenv("XDG_DATA_HOME")},
                   {"XDG_CACHE_HOME", qgetenv("XDG_CACHE_HOME")},
                   {"XDG_CONFIG_HOME", qgetenv("XDG_CONFIG_HOME")},
                   {"XDG_CONFIG_DIRS", qgetenv("XDG_CONFIG_DIRS")}};
        root = ZvTest::MakeTempDir("folders");
        program = root + "/program/";
        QDir().mkpath(program);
        qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
        qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
        qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root + "/etc").toUtf8());
        SetProgramFolder(program);
        GlobalUtils::SetCommandLineParams({});
        // Comes last because the decision depends on the program folder and the parameters set
        // just above.
        DecidePortableMode();
    }
    void TearDown() override
    {
        for (const auto& [name, value] : m_saved)
            qputenv(name, value);
        GlobalUtils::SetCommandLineParams({});
        SetProgramFolder(QString());
        // The flag is cleared directly instead of being decided again, and the remembered folders
        // are dropped so that no path into this test's tree reaches the next test.
        PortableMode = false;
        ForgetFolders();
    }
    QString root, program;

private:
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

}

TEST(PathHash, KnownValues)
{
    // These values become part of cache file names, so a changed hash would leave existing caches
    // unfound.
    EXPECT_EQ(PathHash("abc"), "396");
    EXPECT_EQ(PathHash("book.patterns"), "533862");
    EXPECT_EQ(PathHash(""), "1");
    // U+0002 gives 1 + 1*2/1 = 3; then U+0003 adds 3*3/2 = 4.5, rounded to even 4.
    EXPECT_EQ(PathHash(QString(QChar(2)) + QChar(3)), "7");
}

TEST_F(FolderScheme, PortableModeNeedsAWritableFolderAndAMarker)
{
    EXPECT_FALSE(PortableMode);  // writable, but neither "compact" nor "-compact"
    EXPECT_EQ(GetUserDataFolder(), root + "/data/zelvora/");
    EXPECT_EQ(GetCacheFolder(), root + "/cache/zelvora/");
    EXPECT_EQ(GetCommonDataFolder(), root + "/data/zelvora/");
    EXPECT_EQ(GetProgramFolder(), program);

    // The switch is recognised in any case and after another argument.
    GlobalUtils::SetCommandLineParams({"file.zvm", "-COMPACT"});
    EXPECT_TRUE(DecidePortableMode());
    GlobalUtils::SetCommandLineParams({});
    EXPECT_FALSE(DecidePortableMode());
    // The marker file alone is enough; the command line is empty here.
    Touch(program + "compact");
    EXPECT_TRUE(DecidePortableMode());
    EXPECT_EQ(GetUserDataFolder(), program);
    EXPECT_EQ(GetCommonDataFolder(), program);
    EXPECT_EQ(GetCacheFolder(), program + "Cache/");
    EXPECT_EQ(GetBackgroundsFolder(), program + "Backgrounds/");
    // In portable mode this is the program folder itself, without the "Misc" subfolder used
    // otherwise.
    EXPECT_EQ(GetMiscFolder(), program);
    EXPECT_EQ(GetTemplatesFolder(), program + "Templates/");

    // A program folder that cannot be written is never portable.
    const QString gone = root + "/not-there/";
    SetProgramFolder(gone);
    // The switch is given, so only the missing folder can be the reason for the refusal.
    GlobalUtils::SetCommandLineParams({"-compact"});
    EXPECT_FALSE(DecidePortableMode());
    EXPECT_EQ(GetUserDataFolder(), root + "/data/zelvora/");
}

TEST_F(FolderScheme, InstalledProgramFolderIsTheShareFolder)
{
    QDir().mkpath(root + "/usr/bin");
    EXPECT_EQ(ProgramFolderOf(root + "/usr/bin", false), root + "/usr/bin/");  // no share folder yet
    QDir().mkpath(root + "/usr/share/zelvora");
    EXPECT_EQ(ProgramFolderOf(root + "/usr/bin", false), root + "/usr/share/zelvora/");
    // With true as the second argument the program's own folder is kept, even though the share
    // folder now exists.
    EXPECT_EQ(ProgramFolderOf(root + "/usr/bin/", true), root + "/usr/bin/");
    EXPECT_EQ(ProgramFolderOf(root + "/opt/zv", false), root + "/opt/zv/");
}

TEST_F(FolderScheme, DataFoldersAreCreatedAndASharedFolderCanBeConfigured)
{
    CreateDataFolders(false);
    EXPECT_TRUE(QFileInfo(root + "/data/zelvora").isDir());
    EXPECT_TRUE(QFileInfo(root + "/cache/zelvora").isDir());
    EXPECT_TRUE(QFileInfo(GetMiscFolder()).isDir());
    EXPECT_EQ(GetMiscFolder(), root + "/data/zelvora/Misc/");

    // Templates: the installed ones until the common folder has its own.
    EXPECT_EQ(GetTemplatesFolder(), program + "Templates/");
    // The folder on disk is in lower case. It must be found all the same, and the result carries
    // the spelling on disk.
    QDir().mkpath(program + "templates");
    EXPECT_EQ(GetTemplatesFolder(), program + "templates/");

    GlobalUtils::WriteRegString("CommonDataDir", (root + "/shared").toUtf8(), HKEY_CURRENT_USER);
    // The common folder was already asked for above, so remembered paths must be dropped before
    // the new setting can show.
    ForgetFolders();
    EXPECT_EQ(GetCommonDataFolder(), root + "/shared/");
    // Only the common folder moves; the user's own data stays where it was.
    EXPECT_EQ(GetUserDataFolder(), root + "/data/zelvora/");
    QDir().mkpath(root + "/shared/Templates");
    EXPECT_EQ(GetTemplatesFolder(), root + "/shared/Templates/");
}

TEST_F(FolderScheme, CacheNamesFollowTheSourceAndSurviveAMovedProgramFolder)
{
    EXPECT_EQ(GetCacheFileName("book.patterns", ".dat"),
              GetCacheFolder() + "book.patterns.533862.dat");

    const QString inside = program + "Bibles/kjv.ont";
    const QString name = QFileInfo(GetCacheFileName(inside, ".idx")).fileName();
    // Inside the program folder only the relative path is hashed, which is why the name stays the
    // same after the move below. Neither file exists: names come from the path text alone.
    EXPECT_EQ(name, "kjv.ont." + PathHash("Bibles/kjv.ont") + ".idx");
    EXPECT_EQ(GetCacheFilePath(inside, ".idx"), GetCacheFolder() + name);

    const QString moved = root + "/elsewhere/";
    SetProgramFolder(moved);
    EXPECT_EQ(QFileInfo(GetCacheFileName(moved + "Bibles/kjv.ont", ".idx")).fileName(), name);

    // Outside the program folder the full path is hashed, so files with the same name in different
    // folders get different caches.
    const QString outside = root + "/other/kjv.ont";
    EXPECT_EQ(QFileInfo(GetCacheFileName(outside, ".idx")).fileName(),
              "kjv.ont." + PathHash(outside) + ".idx");
}

// Deleting one Bible's caches once took every file whose name merely began with the
// Bible's file name, and could match the program's own lists.
TEST_F(FolderScheme, DeleteCacheFilesTakesOnlyThatSourcesCaches)
{
    const QString bible = program + "kjv.ont";
    const QString sameNameElsewhere = root + "/copy/kjv.ont";
    const QString cache = GetCacheFolder();
    QStringList own = {GetCacheFileName(bible, ".idx"), GetCacheFileName(bible, ".ltrs.bin"),
                       GetCacheFileName(bible, ".idx3"), GetCacheFileName(bible, "")};
    // Near misses that must survive: the same file name from another folder, a longer file name,
    // another source, the right hash with a digit added, and files that belong to no source.
    QStringList others = {GetCacheFileName(sameNameElsewhere, ".idx"),
                          GetCacheFileName(program + "kjv.ontx", ".idx"),
                          GetCacheFileName(program + "web.ont", ".idx"),
                          cache + "kjv.ont." + PathHash("kjv.ont") + "7.idx",
                          cache + "install.modules.list", cache + "errors.log"};
    for (const QString& f : own + others)
        Touch(f);

    // The list names extensions to keep. The other three caches of this source go, including the
    // one with an empty extension.
    DeleteCacheFiles(bible, {".idx"});
    EXPECT_TRUE(QFileInfo::exists(own[0]));  // the index being rebuilt stays
    for (int i = 1; i < own.size(); ++i)
        EXPECT_FALSE(QFileInfo::exists(own[i])) << own[i].toStdString();
    for (const QString& f : others)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
    // Without a keep list the index spared above is removed too.
    DeleteCacheFiles(bible);
    EXPECT_FALSE(QFileInfo::exists(own[0]));
}
