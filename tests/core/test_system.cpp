/*
 * Checks the system helpers against real files and folders: probing folders, choosing free names,
 * joining paths, comparing versions, parsing dates, copying ini sections and files, and keeping
 * registry values. Tests that touch the disk take folders from MakeTempDir, and expected results
 * are mostly tables of input and output. The command line parameters and the registry file are
 * state outside a single test: the parameter list is emptied again after use, while the registry
 * test leaves its values written and needs XDG_CONFIG_HOME to be set beforehand.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "TTntMemIniFile.h"
#include "CrampedFolder.h"
#include "TestEnv.h"
#include "zvErrors.h"
#include "zvSystem.h"

namespace {

using ZvTest::ReadFile;
using ZvTest::WriteFile;



// A date that cannot be encoded marks the calling test as failed but does not stop it; t starts at
// 0 so that the comparison which follows has a defined value.
TDateTime Date(int y, int m, int d)
{
    TDateTime t = 0;
    EXPECT_TRUE(ZvDate::TryEncodeDate(y, m, d, t));
    return t;
}

}

TEST(FolderProbe, WritableReadOnlyMissingAndCached)
{
    const QString dir = ZvTest::MakeTempDir("probe") + "/";
    EXPECT_FALSE(GlobalUtils::IsFolderReadOnly(dir + "anything.zvm"));
    // The probe must leave nothing behind. Hidden entries are counted too, or a leftover dot file
    // would go unnoticed.
    EXPECT_TRUE(QDir(dir).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // The answer is kept: the folder's removal goes unnoticed by the second call.
    QDir(dir).removeRecursively();
    EXPECT_FALSE(GlobalUtils::IsFolderReadOnly(dir));
    // Its parent has just been removed, so there is nowhere to create sub. The result also shows
    // that the answer kept for dir is not applied to folders beneath it.
    EXPECT_TRUE(GlobalUtils::IsFolderReadOnly(dir + "sub/x.zvm"));  // cannot be created

    // Places where nothing can be made, for the superuser too: an existing folder whose
    // path leaves no room for the probe's name, and a plain file where the folder goes.
    const QString cramped = ZvTest::MakeCrampedFolder(8);
    // Must stop here on failure: with an empty path the next check would probe the root folder
    // instead.
    ASSERT_FALSE(cramped.isEmpty());
    EXPECT_TRUE(GlobalUtils::IsFolderReadOnly(cramped + "/m.zvm"));
    const QString file = ZvTest::MakeTempDir("file") + "/plain";
    ZvTest::WriteFile(file);
    EXPECT_TRUE(GlobalUtils::IsFolderReadOnly(file + "/x.zvm"));
}

TEST(UniqueFileName, FirstFreeNameAndNeverAnExistingOne)
{
    // The folder name carries its own %s and a stray percent sign. Only the placeholder in the
    // file name may be filled, so formatting the whole path at once would break these
    // expectations.
    const QString dir = ZvTest::MakeTempDir("uniq%s 100%") + "/";
    const QString pattern = dir + "Notes%s.zvm";
    EXPECT_EQ(GlobalUtils::MakeUniqueFileName(pattern, "(%s)"), dir + "Notes.zvm");
    WriteFile(dir + "Notes.zvm");
    EXPECT_EQ(GlobalUtils::MakeUniqueFileName(pattern, "(%s)"), dir + "Notes(1).zvm");
    WriteFile(dir + "Notes(1).zvm");
    EXPECT_EQ(GlobalUtils::MakeUniqueFileName(pattern, "(%s)"), dir + "Notes(2).zvm");

    // Every candidate taken: an error, not the name of an existing file.
    const QString full = ZvTest::MakeTempDir("full") + "/";
    WriteFile(full + "a.x");
    // The plain name and the numbers 1 to 10000 are all taken, which exhausts the search. If the
    // search limit is raised, this loop has to grow with it.
    for (int i = 1; i <= 10000; ++i)
        QFile(full + QString("a%1.x").arg(i)).open(QIODevice::WriteOnly);
    EXPECT_THROW(GlobalUtils::MakeUniqueFileName(full + "a%s.x", "%s"), EZvError);
}

TEST(MergePaths, JoinsRepeatedFoldersAndRefusesEscapes)
{
    // Folders that end the base and also begin the relative path appear once in the result. The
    // match ignores case and keeps the base's spelling, and it can span several folders:
    // /m/Data/Bibles with Data/Bibles/a.x shares two.
    struct Case {
        const char *base, *rel, *expected;
    } cases[] = {
        {"/m/Data", "Data/Bibles/a.x", "/m/Data/Bibles/a.x"},
        {"/m/Data/", "data/Bibles/a.x", "/m/Data/Bibles/a.x"},
        {"/m/Data/Bibles", "Data/Bibles/a.x", "/m/Data/Bibles/a.x"},
        {"/C/M", "x/y.zvm", "/C/M/x/y.zvm"},
        {"/m/MyData", "Data/a.x", "/m/MyData/Data/a.x"},  // whole folder names only
        {"/m", "a/../b.zvm", "/m/b.zvm"},
        {"", "a.zvm", "a.zvm"},
        {"/m/", "", "/m/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalUtils::MergePaths(c.base, c.rel), c.expected) << c.base << " + " << c.rel;
    // Absolute paths and paths that climb above the base are refused. a/../../x.zvm goes down one
    // level and up two, ending outside, whereas a/../b.zvm in the table above stays inside and is
    // allowed.
    for (const char* bad : {"/etc/passwd", "../x.zvm", "a/../../x.zvm", "./../x"})
        EXPECT_THROW(GlobalUtils::MergePaths("/m/Data", bad), EZvError) << bad;
}

TEST(Versions, ComparedComponentByComponent)
{
    struct Case {
        const char* text;
        bool newer;
    } cases[] = {
        {"0", false},          {"abc", false},        {"", false},
        {"3.0.0.702", false},  {"3.0.0.703", true},   {"3.0.1", true},
        {"4", true},           {"2.99.99.9999", false},
        {"42.0.0.0", true},    // 42 x 100,000,000 overflowed the old single number
        {"3.0.0.99999999999", false},  // a component beyond 32 bits counts as 0
        {"v3.1 beta", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalUtils::IsNewerThanApp(c.text), c.newer) << c.text;

    // Only the running program's own path yields a real version; an empty path and an unrelated
    // existing file both give the placeholder text.
    EXPECT_EQ(GlobalUtils::GetProductVersion(QCoreApplication::applicationFilePath()), ZV_VERSION);
    EXPECT_EQ(GlobalUtils::GetProductVersion(""), "X.X.X.X");
    const QString other = ZvTest::MakeTempDir("ver") + "/other";
    WriteFile(other);
    EXPECT_EQ(GlobalUtils::GetProductVersion(other), "X.X.X.X");
}

TEST(Dates, YmdAndDashedForms)
{
    EXPECT_EQ(GlobalUtils::StrToDateYmd(" 2012-03-04\t"), Date(2012, 3, 4));
    EXPECT_EQ(GlobalUtils::StrToDateYmd("20120304"), Date(2012, 3, 4));
    // Text of the wrong shape gives 0 without an exception: single-digit parts, seven or nine
    // digits, or a trailing dash.
    for (const char* shape : {"2012-3-4", "", "2012034", "201203045", "2012-03-04-"})
        EXPECT_EQ(GlobalUtils::StrToDateYmd(shape), 0) << shape;
    // Here the shape is right but the content is not, and that throws: letters in place of digits,
    // or a day that February does not have.
    EXPECT_THROW(GlobalUtils::StrToDateYmd("abcd-ef-gh"), EConvertError);
    EXPECT_THROW(GlobalUtils::StrToDateYmd("2012-02-30"), EConvertError);

    // The dashed form is split at its dashes, so the width of each part does not matter. Unlike
    // the form above, it answers every bad input in this test with 0 and never throws.
    EXPECT_EQ(GlobalUtils::StrToDateDashed("2012-3-4"), Date(2012, 3, 4));
    EXPECT_EQ(GlobalUtils::StrToDateDashed("02012-003-04"), Date(2012, 3, 4));
    for (const char* bad : {"2012-13-01", "2012-03", "2012-03-04-01", "a-b-c", "2012--3"})
        EXPECT_EQ(GlobalUtils::StrToDateDashed(bad), 0) << bad;

    // Day zero of TDateTime, the same value the two parsers return for text they reject.
    EXPECT_EQ(Date(1899, 12, 30), 0);
    EXPECT_FALSE(GlobalUtils::DateToLocalStr(Date(2012, 3, 4), 1).isEmpty());
}

TEST(CopyIniSection, CopiesReplacesOrLeavesAlone)
{
    TTntMemIniFile ini, other;
    ini.SetText("[pane]\r\na=1\r\nplain line\r\n[copy]\r\nold=1\r\n");
    // Source and destination are one section spelled in different case. Clearing the destination
    // before reading the source would lose its lines.
    GlobalUtils::CopyIniSection(&ini, "pane", "PANE");  // same section of the same file
    EXPECT_EQ(ini.SectionLines("pane"), (QStringList{"a=1", "plain line"}));

    // The old content is replaced, not merged: old=1 is gone afterwards, and a line without an
    // equals sign is carried over as it stands.
    GlobalUtils::CopyIniSection(&ini, "pane", "copy");
    EXPECT_EQ(ini.SectionLines("copy"), (QStringList{"a=1", "plain line"}));
    GlobalUtils::CopyIniSection(&ini, "missing", "copy");
    EXPECT_EQ(ini.SectionLines("copy"), (QStringList{"a=1", "plain line"}));

    other.SetText("[empty]\r\n");
    // The source is read from the other file, where the section exists but holds no lines. That
    // empties the destination and keeps its header, while a missing source section leaves the
    // destination alone.
    GlobalUtils::CopyIniSection(&ini, "empty", "pane", &other);
    EXPECT_TRUE(ini.SectionExists("pane"));
    EXPECT_TRUE(ini.SectionLines("pane").isEmpty());
}

TEST(CommandLine, ParamIndexIgnoresAsciiCase)
{
    // Positions count from 1, so 0 is free to mean not found. The whole parameter must match:
    // -comp does not find -COMPACT.
    GlobalUtils::SetCommandLineParams({"x.zvm", "-COMPACT", "-exit"});
    EXPECT_EQ(GlobalUtils::ParamIndex("-compact"), 2);
    EXPECT_EQ(GlobalUtils::ParamIndex("-EXIT"), 3);
    EXPECT_EQ(GlobalUtils::ParamIndex("-comp"), 0);
    // The list is shared by the whole process, so it is emptied to keep these parameters out of
    // later tests.
    GlobalUtils::SetCommandLineParams({});
    EXPECT_EQ(GlobalUtils::ParamIndex("-compact"), 0);
}

TEST(Registry, ValuesLiveInTheUsersConfigFolder)
{
    const QString file = GlobalUtils::RegistryFileName(HKEY_CURRENT_USER);
    EXPECT_EQ(file, qEnvironmentVariable("XDG_CONFIG_HOME") + "/zelvora/registry.ini");
    EXPECT_EQ(GlobalUtils::ReadRegString("NoSuchValue", HKEY_CURRENT_USER), "");
    GlobalUtils::WriteRegString("DDS", "1", HKEY_CURRENT_USER);
    // The last two bytes are a Greek alpha in UTF-8, so the value must survive the file's encoding
    // as well as its blank.
    GlobalUtils::WriteRegString("Dir", "/opt/zelvora \xCE\xB1", HKEY_CURRENT_USER);
    EXPECT_EQ(GlobalUtils::ReadRegString("dds", HKEY_CURRENT_USER), "1");
    EXPECT_EQ(GlobalUtils::ReadRegString("Dir", HKEY_CURRENT_USER), "/opt/zelvora \xCE\xB1");
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST(Files, ListCopyAndInspect)
{
    const QString src = ZvTest::MakeTempDir("src") + "/";
    const QString dst = ZvTest::MakeTempDir("dst") + "/";
    WriteFile(src + "a.ZVM", "new a");
    WriteFile(src + "b.zvm", "b");
    WriteFile(src + "compact");
    WriteFile(src + ".hidden.zvm");
    QDir(src).mkdir("folder.zvm");

    // ListFiles appends and returns only the number it added: the earlier entry stays first and is
    // not part of the 3. The folder named folder.zvm matches the mask but is not listed.
    QStringList list{"kept"};
    EXPECT_EQ(GlobalUtils::ListFiles(src + "*.zvm", list), 3);
    EXPECT_EQ(list, (QStringList{"kept", src + ".hidden.zvm", src + "a.ZVM", src + "b.zvm"}));
    list.clear();
    EXPECT_EQ(GlobalUtils::ListFiles(src + "*.*", list), 4);  // names without a dot too

    WriteFile(dst + "a.ZVM", "old a");
    // With false an existing target is kept, so a.ZVM stays old while the missing files are still
    // copied.
    CopyFiles(src + "*.*", dst, false);
    EXPECT_EQ(ReadFile(dst + "a.ZVM"), "old a");
    EXPECT_EQ(ReadFile(dst + "b.zvm"), "b");
    EXPECT_EQ(ReadFile(dst + "compact"), "x");
    // CopyFiles passes over hidden files, although ListFiles reports them for the same kind of
    // mask.
    EXPECT_FALSE(QFileInfo::exists(dst + ".hidden.zvm"));
    CopyFiles(src + "*.zvm", dst, true);
    EXPECT_EQ(ReadFile(dst + "a.ZVM"), "new a");
    // A missing target folder is neither created nor reported by an exception, whereas CopyFileTo
    // below throws when its source is missing.
    CopyFiles(src + "*.*", dst + "missing/", true);
    EXPECT_FALSE(QFileInfo::exists(dst + "missing"));
    EXPECT_THROW(CopyFileTo(src + "nothing", dst + "nothing", true), EZvError);

    EXPECT_EQ(GlobalUtils::GetFileSize64(src + "a.ZVM"), 5);
    EXPECT_EQ(GlobalUtils::GetFileSize64(src + "nothing"), 0);
    const QString empty = ZvTest::MakeTempDir("empty");
    EXPECT_TRUE(GlobalUtils::IsFolderEmpty(empty));
    // A hidden file is enough to make the folder count as not empty, and a folder that does not
    // exist does not count as empty either.
    WriteFile(empty + "/.h");
    EXPECT_FALSE(GlobalUtils::IsFolderEmpty(empty));
    EXPECT_FALSE(GlobalUtils::IsFolderEmpty(empty + "/none"));
}
