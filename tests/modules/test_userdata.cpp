// The user data manager: the first start of a new user, loading and failing personal files,
// cross-reference files and sets, the one-time imports and the first-run personal modules.
#include <QDir>
#include <QFile>
#include "KindFixtures.h"
#include "PdataTestUtil.h"
#include "TModuleManager.h"
#include "TUserDataManager.h"
#include "zvFolders.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

namespace {

// Keys of the "general" section that a start reads or writes. The configuration outlives a single
// test, so a mark left behind would make the next test skip an import or open a file that is not
// its own.
const char* const kFlags[] = {"migrated.zv2.vsls",       "migrated.zv2.bhls",         "migrated.zv2.footnotes",
                              "migrated.zv2.versenotes", "migrated.zv2.subjectnotes", "checked.default.personal.modules",
                              "xrefs.file.paths", "xrefs.file.stopped.paths"};

// Each test plays one or more program starts over its own module folders, with the messages to the
// user recorded instead of shown.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override { ClearFlags(); }
    void TearDown() override
    {
        // The importers are set globally and may capture a test's local variables by reference, so
        // they must be gone before another test starts a manager.
        SetOldStoreImports({});
        manager.reset();
        modules.reset();
        ClearFlags();
    }
    static void ClearFlags()
    {
        for (const char* key : kFlags)
            GetConfig()->DeleteKey("general", key);
    }

    // Stands for a program start. The old manager is destroyed before the folders are scanned and
    // the new one opens the same files, so state can pass between two starts only through files
    // and configuration. References and set pointers from an earlier Start are dangling
    // afterwards.
    TUserDataManager& Start()
    {
        manager.reset();
        KindTest::TModuleFolders::Discover();
        manager = std::make_unique<TUserDataManager>();
        return *manager;
    }

    // A cross-reference file with the listed tables (each a set), made outside the manager.
    QString XrefFile(const QString& path, const std::vector<QByteArray>& tables)
    {
        // Each set is a temporary that ends with its statement, so the helper holds none of them
        // when the manager opens the file. The description follows the table: "xrefs_1" becomes
        // "set xrefs_1".
        for (const QByteArray& t : tables)
            TBXrefs(path, nullptr, t, true, QStringLiteral("set ") + QString::fromUtf8(t), true);
        return path;
    }

    // A missing key reads as false, the same as an import that has not been tried.
    static bool Flag(const char* key) { return ReadConfigBool(key, "general", false); }

    // Must stay declared before the two members below, which are initialised from it or after it:
    // the reference points into this object, and the data folder is asked for once the folders are
    // set up.
    KindTest::TModuleFolders folders;
    const QString& program = folders.program;
    const QString data = GetUserDataFolder();
    std::unique_ptr<TUserDataManager> manager;
    std::unique_ptr<TModuleManager> modules;
    ModuleTest::TServicesRecorder services;
};

} // namespace

TEST_F(UserDataTest, FirstStartMakesTheUsersFilesAndTriesEveryImportOnce)
{
    TUserDataManager& udm = Start();
    for (const char* file : {"my.lyts.zvm", "my.vsls.zvm", "my.bhls.zvm"})
        EXPECT_TRUE(QFile::exists(data + file)) << file;
    for (const char* file : {"Foot-notes.cmt.zvm", "Verse-notes.cmt.zvm", "Subject-notes.gbk.zvm"})
        EXPECT_FALSE(QFile::exists(data + file)) << file << ": nothing was imported into it";
    // No importer is installed here, yet each import counts as tried and is not attempted at later
    // starts.
    for (const char* key : {"migrated.zv2.vsls", "migrated.zv2.bhls", "migrated.zv2.footnotes",
                            "migrated.zv2.versenotes", "migrated.zv2.subjectnotes"})
        EXPECT_TRUE(Flag(key)) << key;
    ASSERT_TRUE(udm.GetLayouts());
    EXPECT_EQ(udm.GetLayouts()->Description(), QStringLiteral("Default user layouts"));
    EXPECT_EQ(udm.VerseListsCount(), 1);
    EXPECT_EQ(udm.HighlightsCount(), 1);
    EXPECT_EQ(udm.XrefSetCount(), 0);
    EXPECT_EQ(udm.DefaultLayouts(), nullptr);
    EXPECT_TRUE(services.messages.isEmpty());

    // The next start finds the files and makes nothing new.
    TUserDataManager& again = Start();
    EXPECT_EQ(again.VerseListsCount(), 1);
    EXPECT_EQ(again.HighlightsCount(), 1);
    // "my1" is the name a second verse list file would get, so its absence shows that the existing
    // file was used.
    EXPECT_FALSE(QFile::exists(data + "my1.vsls.zvm"));
    EXPECT_EQ(again.GetVerseLists(0)->FileName(), data + "my.vsls.zvm");
}

// Covers the four outcomes of an import: one that works, one that reports partial failure, one
// that throws, and the subject notes, for which no importer is set.
TEST_F(UserDataTest, ImportsRunThroughTheInstalledImporter)
{
    TOldStoreImports imports;
    imports.VerseLists = [](sqlite3* db, const QByteArray& master, const QByteArray&) {
        sql_exec(db, "insert into " + master + "(title) values('Old list')");
    };
    // One row was written, so the file is kept although the result is false. The false value only
    // brings the message about errors during the conversion.
    imports.Footnotes = [](sqlite3* db, int& count) {
        sql_exec(db, "insert into bible_refs(bi, ci, fvi, tvi) values(1, 1, 1, 1)");
        count = 1;
        return false;  // one text did not convert
    };
    imports.VerseNotes = [](sqlite3*, bool withBookAndChapterNotes, int&) -> bool {
        // The text depends on the argument, so the message check further down also proves that the
        // importer was called with book and chapter notes wanted.
        throw EZvError(withBookAndChapterNotes ? QStringLiteral("broken store") : QStringLiteral("?"));
    };
    SetOldStoreImports(imports);
    TUserDataManager& udm = Start();

    EXPECT_EQ(KindTest::Count(udm.GetVerseLists(0)->Db(), "select count(*) from verselists_master"), 1);
    EXPECT_TRUE(QFile::exists(data + "Foot-notes.cmt.zvm"));
    EXPECT_EQ(TFileManager::FindFileByName(QStringLiteral("Foot-notes.cmt.zvm")), data + "Foot-notes.cmt.zvm")
        << "registered for the module manager";
    EXPECT_TRUE(QFile::exists(data + "Verse-notes.cmt.zvm")) << "a failed import keeps its file";
    EXPECT_FALSE(QFile::exists(data + "Subject-notes.gbk.zvm"));
    // The size is asserted first because the checks below index into the list.
    ASSERT_EQ(services.messages.size(), 4);
    EXPECT_TRUE(services.messages[0].startsWith(QStringLiteral("There were some errors during the conversion of your footnotes")));
    EXPECT_TRUE(services.messages[1].startsWith(QStringLiteral("Your data of version 2")));
    EXPECT_TRUE(services.messages[2].endsWith(QStringLiteral("\rbroken store")));
    // A failed import is marked like a successful one. Otherwise each start would repeat it and
    // might add the same notes again.
    EXPECT_TRUE(Flag("migrated.zv2.versenotes")) << "not tried again at the next start";
}

TEST_F(UserDataTest, ImportIsSkippedWhenTheNotesWereMovedBefore)
{
    // A file of this name in the data folder is taken as a sign that the footnotes were moved
    // already.
    ZvTest::WriteFile(data + "My Footnotes.cmt.zvm");
    bool asked = false;
    TOldStoreImports imports;
    imports.Footnotes = [&asked](sqlite3*, int&) {
        asked = true;
        return true;
    };
    SetOldStoreImports(imports);
    Start();
    EXPECT_FALSE(asked);
    // The flag stays unset because the import was not tried. The existing file is what holds it
    // back, not a mark in the configuration.
    EXPECT_FALSE(Flag("migrated.zv2.footnotes"));
}

TEST_F(UserDataTest, BrokenFilesAreReportedAndLeftOut)
{
    ZvTest::WriteFile(program + "bad.hdgs.zvm", "not a database at all, just text");
    ZvTest::WriteFile(program + "bad.xrefs.zvm", "not a database at all, just text");
    {
        // The table is made on a connection opened here and closed again, so that the manager
        // opens the finished file by itself.
        sqlite3* db = sql_create(program + "good.hdgs.zvm");
        TBHeadings(program + "good.hdgs.zvm", db, "headings", false).CreateTable();
        sql_close(db);
    }
    TUserDataManager& udm = Start();
    EXPECT_EQ(udm.HeadingsCount(), 1);
    // The order of the messages follows the order of loading, cross-references before headings,
    // and not the order in which the files were written above. A broken file costs one message and
    // does not stop the good one from loading.
    ASSERT_EQ(services.messages.size(), 2);
    EXPECT_TRUE(services.messages[0].startsWith(QStringLiteral("Failed to open cross references file \"") + program
                                                + "bad.xrefs.zvm\": "));
    EXPECT_TRUE(services.messages[1].startsWith(QStringLiteral("Failed to open chapter headings file \"") + program
                                                + "bad.hdgs.zvm\": "));
    // An id is the file name without its folder, a dash and the table name.
    EXPECT_EQ(udm.FindHeadingsById(QStringLiteral("good.hdgs.zvm-headings")), udm.GetHeadings(0));
    EXPECT_EQ(udm.FindHeadingsById(QStringLiteral("GOOD.hdgs.zvm-headings")), nullptr) << "exact comparison";
}

TEST_F(UserDataTest, CrossReferenceFilesFromTheFoldersAndTheSetting)
{
    XrefFile(program + "a.xrefs.zvm", {"xrefs", "xrefs_1"});
    const QString outside = XrefFile(ZvTest::MakeTempDir("elsewhere") + "/b.zvm", {"xrefs"});
    const QString gone = ZvTest::MakeTempDir("gone") + "/gone.zvm";
    // The setting joins paths with a bar. The missing file is put first to show that it does not
    // keep the next one from being opened.
    GetConfig()->WriteString("general", "xrefs.file.paths", gone + "|" + outside);

    TUserDataManager& udm = Start();
    // Two sets come from the tables of a.xrefs.zvm and one from b.zvm. The missing file adds no
    // set and, as checked below, no message.
    ASSERT_EQ(udm.XrefSetCount(), 3);
    EXPECT_EQ(udm.GetXrefSet(0)->SharedDb(), udm.GetXrefSet(1)->SharedDb()) << "one connection per file";
    EXPECT_NE(udm.FindXrefsById(QStringLiteral("b.zvm-xrefs")), nullptr);
    EXPECT_TRUE(udm.GetXrefSet(2)->IsUserSet());
    EXPECT_EQ(GetConfig()->ReadString("general", "xrefs.file.paths", {}), gone + "|" + outside)
        << "a missing file stays in the setting";
    EXPECT_TRUE(services.messages.isEmpty());

    // Removing a file drops its set and only its own path, leaving the missing file's entry in
    // place.
    udm.RemoveXrefsFile(outside);
    EXPECT_EQ(udm.XrefSetCount(), 2);
    EXPECT_EQ(GetConfig()->ReadString("general", "xrefs.file.paths", {}), gone);

    // The accented name matters: "â" takes two bytes in UTF-8, so the stored path differs from the
    // path in memory.
    const QString third = XrefFile(ZvTest::MakeTempDir("third") + "/Grâce.zvm", {"xrefs"});
    udm.OpenXrefsFile(third, true);
    udm.OpenXrefsFile(third, true);
    const QString stored = GetConfig()->ReadString("general", "xrefs.file.paths", {});
    // One bar means two paths, the missing file and this one, although the file was opened twice.
    EXPECT_EQ(stored.count(u'|'), 1) << "added once";
    EXPECT_FALSE(stored.contains(QStringLiteral("â"))) << "stored as UTF-8 bytes";
    // The path must be converted the same way for removal as for storing, or the comparison would
    // find no match and leave the entry behind.
    udm.RemoveXrefsFile(third);
    EXPECT_EQ(GetConfig()->ReadString("general", "xrefs.file.paths", {}), gone) << "and found again when removed";
}

TEST_F(UserDataTest, AddingAndDeletingSets)
{
    TUserDataManager& udm = Start();
    const QString path = XrefFile(ZvTest::MakeTempDir("sets") + "/s.xrefs.zvm", {"xrefs", "xrefs_1"});
    udm.OpenXrefsFile(path, false);
    ASSERT_EQ(udm.XrefSetCount(), 2);
    TBXrefs* added = udm.AddXrefSet(QStringLiteral("Third"), path);
    // The new table takes the next free number after "xrefs" and "xrefs_1".
    EXPECT_EQ(added->TableName(), "xrefs_2");
    EXPECT_EQ(added->Description(), QStringLiteral("Third"));
    // Each set has its own "table.xrefs" row, so two existing sets and the new one make three.
    EXPECT_EQ(KindTest::Count(added->Db(), "select count(*) from config where name='table.xrefs'"), 3);
    // Sets loaded together from one file share a connection. Adding a set reopens them separately,
    // so the test fetches sets by index again instead of keeping pointers from before the call.
    EXPECT_NE(udm.GetXrefSet(0)->SharedDb(), udm.GetXrefSet(1)->SharedDb()) << "the file's sets were reopened";

    udm.DeleteXrefSet(added);
    EXPECT_EQ(udm.XrefSetCount(), 2);
    // Of the two remaining sets one goes, and the file has to stay for the other.
    udm.DeleteXrefSet(udm.GetXrefSet(0));
    EXPECT_TRUE(QFile::exists(path)) << "one set is left";
    // The last set is given a link, so the file's removal below does not depend on the set being
    // empty.
    udm.GetXrefSet(0)->AddXref(MakeBcv(1, 1, 1), MakeBcv(2, 1, 1));
    udm.DeleteXrefSet(udm.GetXrefSet(0));
    EXPECT_FALSE(QFile::exists(path)) << "the last set takes the file with it";
    EXPECT_EQ(udm.XrefSetCount(), 0);
}

TEST_F(UserDataTest, DeletingOneSetKeepsAnXrefsTableThatNoConfigRowLists)
{
    // The "xrefs" table is a set also without a "table.xrefs" row; deleting the file's
    // other set once removed the whole file with it.
    TUserDataManager& udm = Start();
    const QString path = XrefFile(ZvTest::MakeTempDir("unlisted") + "/u.xrefs.zvm", {"xrefs", "xrefs_1"});
    {
        // The block ends the set's life before the manager opens the file. Only the config row is
        // deleted; the table and its link remain.
        TBXrefs kept(path, nullptr, "xrefs", true, QString(), true);
        kept.AddXref(MakeBcv(43, 3, 16), MakeBcv(45, 5, 8));
        sql_exec(kept.Db(), "delete from config where name='table.xrefs' and value='xrefs'");
    }
    udm.OpenXrefsFile(path, true);
    ASSERT_EQ(udm.XrefSetCount(), 2);
    // The order in which the file's sets are listed is not relied on.
    TBXrefs* other = udm.GetXrefSet(0)->TableName() == "xrefs_1" ? udm.GetXrefSet(0) : udm.GetXrefSet(1);
    udm.DeleteXrefSet(other);
    ASSERT_TRUE(QFile::exists(path)) << "a set is left in the file";

    // A new start reads the sets from disk, so this checks what the deletion left in the file and
    // not just the list in memory. The file is found again because it was opened with its path
    // stored.
    TUserDataManager& again = Start();
    ASSERT_EQ(again.XrefSetCount(), 1);
    TBXrefs* left = again.GetXrefSet(0);
    EXPECT_EQ(left->TableName(), "xrefs");
    EXPECT_TRUE(left->HasXref({MakeBcv(43, 3, 16), MakeBcv(45, 5, 8)}));
}

TEST_F(UserDataTest, ANewSetNeverWritesIntoAFileThatIsNotACrossReferenceFile)
{
    TUserDataManager& udm = Start();
    // A commentary-like module: a database of another type.
    const QString module = ZvTest::MakeTempDir("mods") + "/notes.cmt.zvm";
    {
        // The connection closes with the block, so the bytes read next are those of a finished
        // file.
        PdataTest::TDbPtr db = PdataTest::OpenDb(module);
        sql_exec(db.get(), "create table config(name text, value text); insert into config values('type', '2')");
    }
    const QByteArray before = ZvTest::ReadFile(module);
    // The refusal has to come before the first write. Adding the table and then noticing the wrong
    // type would already have changed the module.
    EXPECT_THROW(udm.AddXrefSet(QStringLiteral("Mine"), module), std::exception);
    EXPECT_EQ(ZvTest::ReadFile(module), before) << "the module is left byte for byte";
    EXPECT_EQ(udm.XrefSetCount(), 0);
}

TEST_F(UserDataTest, ASetFileOutsideTheModuleFoldersIsOpenedAgainAtTheNextStart)
{
    TUserDataManager& udm = Start();
    const QString outside = ZvTest::MakeTempDir("outside") + "/mine.xrefs.zvm";
    // The file does not exist yet, so adding a set creates it. The link is checked after the next
    // start to show that it was really saved.
    udm.AddXrefSet(QStringLiteral("Outside"), outside)->AddXref(MakeBcv(1, 1, 1), MakeBcv(2, 1, 1));
    const QString inside = data + "in.xrefs.zvm";
    udm.AddXrefSet(QStringLiteral("Inside"), inside);
    // Only a path that the folder scan cannot reach needs an entry. "outside" is part of the
    // temporary folder's name, while the second file lies in the data folder.
    const QString stored = GetConfig()->ReadString("general", "xrefs.file.paths", {});
    EXPECT_TRUE(stored.contains(QStringLiteral("outside"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("in.xrefs.zvm"))) << "the scan finds files of the module folders";

    TUserDataManager& next = Start();
    TBXrefs* again = next.FindXrefsById(QStringLiteral("mine.xrefs.zvm-xrefs"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Description(), QStringLiteral("Outside"));
    EXPECT_TRUE(again->HasXref({MakeBcv(1, 1, 1), MakeBcv(2, 1, 1)}));
    // The file in the data folder comes back without any entry in the setting.
    EXPECT_NE(next.FindXrefsById(QStringLiteral("in.xrefs.zvm-xrefs")), nullptr);
}

TEST_F(UserDataTest, StoppingAFileOfTheModuleFoldersLastsUntilItIsAddedAgain)
{
    const QString path = XrefFile(program + "shared.xrefs.zvm", {"xrefs"});
    TUserDataManager& udm = Start();
    ASSERT_NE(udm.FindXrefsById(QStringLiteral("shared.xrefs.zvm-xrefs")), nullptr);
    // The file itself stays on disk, where the next scan would find it, so the removal has to be
    // remembered across starts.
    udm.RemoveXrefsFile(path);
    EXPECT_EQ(udm.XrefSetCount(), 0);
    EXPECT_EQ(Start().XrefSetCount(), 0) << "the next start leaves it out";

    // The start above replaced the manager, so the earlier reference may no longer be used and the
    // call goes through the fixture's pointer. Opening the file with its path stored also undoes
    // the stop.
    manager->OpenXrefsFile(path, true);
    EXPECT_EQ(Start().XrefSetCount(), 1) << "added again, it is used again";
}

TEST_F(UserDataTest, FilePathsAreComparedAsTheFileSystemSeesThem)
{
    TUserDataManager& udm = Start();
    const QString folder = ZvTest::MakeTempDir("case");
    // The two names differ only in case, so this test needs a file system that tells them apart.
    const QString lower = XrefFile(folder + "/set.xrefs.zvm", {"xrefs"});
    const QString upper = XrefFile(folder + "/SET.xrefs.zvm", {"xrefs"});
    udm.OpenXrefsFile(lower, true);
    udm.OpenXrefsFile(upper, true);
    EXPECT_EQ(udm.XrefSetCount(), 2);
    // One bar separates two stored paths. A comparison that ignored case would have dropped the
    // second.
    EXPECT_EQ(GetConfig()->ReadString("general", "xrefs.file.paths", {}).count(u'|'), 1)
        << "names differing in case are two files";
    // The extra "/./" makes the text differ from the stored path, so plain string comparison would
    // miss it. The set left over must be the one in upper case.
    udm.RemoveXrefsFile(folder + "/./set.xrefs.zvm");
    ASSERT_EQ(udm.XrefSetCount(), 1) << "another spelling of the same file";
    EXPECT_EQ(udm.GetXrefSet(0)->FileName(), upper);
}

TEST_F(UserDataTest, UserSetsRunOnHardenedConnections)
{
    TUserDataManager& udm = Start();
    const QString path = XrefFile(ZvTest::MakeTempDir("hard") + "/h.xrefs.zvm", {"xrefs"});
    udm.OpenXrefsFile(path, true);
    // A newly created file takes another way through the manager than an opened one, so both are
    // checked.
    TBXrefs* added = udm.AddXrefSet(QStringLiteral("New"), ZvTest::MakeTempDir("hard2") + "/n.xrefs.zvm");
    for (TBXrefs* set : {udm.GetXrefSet(0), added})
        EXPECT_EQ(KindTest::Count(set->Db(), "pragma trusted_schema"), 0) << set->FileName().toStdString();
}

TEST_F(UserDataTest, PersonalFilesOfTheModuleFoldersRunOnHardenedConnections)
{
    // Any of these files may have come from anywhere; they once ran on plain connections
    // that trust the file's schema.
    for (const QByteArray kind : {"hdgs", "prgs"}) {
        const QString path = program + "found." + kind + ".zvm";
        // Headings and paragraphs are built on a connection passed in, which is closed before the
        // manager starts. The other kinds below open their files themselves.
        sqlite3* db = sql_create(path);
        if (kind == "hdgs")
            TBHeadings(path, db, "headings", false).CreateTable();
        else
            TBParas(path, db, "paragraphs", false).CreateTable();
        sql_close(db);
    }
    TVerseLists(program + "found.vsls.zvm", nullptr, "verselists", true);
    TBibleHL(program + "found.bhls.zvm", nullptr, "highlight", true);
    TLayouts(program + "found.lyts.zvm", nullptr, "layouts", true);
    TLayouts(program + "default.layouts.zvm", nullptr, "layouts", true);
    // The file is made beforehand so that OpenMyXrefs opens an existing file here instead of
    // creating one.
    XrefFile(data + "my.xrefs.zvm", {"xrefs"});

    TUserDataManager& udm = Start();
    // The counts are asserted before the table below takes element 0 of each list.
    ASSERT_EQ(udm.HeadingsCount(), 1);
    ASSERT_EQ(udm.ParasCount(), 1);
    ASSERT_TRUE(udm.DefaultLayouts());
    // The entries are evaluated from top to bottom, so the last ones create their files after the
    // found files' connections were taken. Those connections must still be open when the loop
    // reads them.
    const struct {
        const char* name;
        sqlite3* db;
    } cases[] = {
        {"headings", udm.GetHeadings(0)->Db()},
        {"paragraphs", udm.GetParas(0)->Db()},
        {"verse lists", udm.GetVerseLists(0)->Db()},
        {"highlights", udm.GetHighlights(0)->Db()},
        {"layouts", udm.GetLayouts()->Db()},
        {"shipped layouts", udm.DefaultLayouts()->Db()},
        {"my cross-references", udm.OpenMyXrefs()->Db()},
        {"new verse lists", udm.CreateVerseListsFile()->Db()},
        {"new highlights", udm.CreateHighlightsFile()->Db()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KindTest::Count(c.db, "pragma trusted_schema"), 0) << c.name;
}

TEST_F(UserDataTest, MyXrefsAndXrefFileTest)
{
    TUserDataManager& udm = Start();
    TBXrefs* mine = udm.OpenMyXrefs();
    EXPECT_EQ(mine->FileName(), data + "my.xrefs.zvm");
    EXPECT_EQ(mine->Description(), QStringLiteral("My cross-references"));
    // The test goes by content: a verse list file is a valid database and is still refused, as are
    // a missing file and one that is no database.
    EXPECT_TRUE(TUserDataManager::IsXrefsFile(data + "my.xrefs.zvm"));
    EXPECT_FALSE(TUserDataManager::IsXrefsFile(data + "my.vsls.zvm"));
    EXPECT_FALSE(TUserDataManager::IsXrefsFile(data + "missing.zvm"));
    ZvTest::WriteFile(data + "junk.zvm", "junk");
    EXPECT_FALSE(TUserDataManager::IsXrefsFile(data + "junk.zvm"));

    TBXrefs* again = udm.OpenMyXrefs();
    EXPECT_EQ(again->Id(), mine->Id()) << "the existing file is opened";
    // The second call opens the file again as a further set with the same id. The first pointer
    // stays valid.
    EXPECT_EQ(udm.XrefSetCount(), 2);
}

TEST_F(UserDataTest, OverlayListTakesEachSetOnce)
{
    TUserDataManager& udm = Start();
    TBXrefs* mine = udm.OpenMyXrefs();
    // The list holds set ids joined by bars, and a new id is added at the end.
    GetConfig()->WriteString("bibleview1", "dbv.xrefs.overlay.userlist", "other-xrefs");
    udm.AddToOverlayList(mine, QStringLiteral("bibleview1"));
    EXPECT_EQ(GetConfig()->ReadString("bibleview1", "dbv.xrefs.overlay.userlist", {}),
              QStringLiteral("other-xrefs|my.xrefs.zvm-xrefs"));
    // Case is ignored when looking for the id, unlike in the lookup of headings by id. The entry
    // keeps its spelling and no second one is added.
    GetConfig()->WriteString("bibleview1", "dbv.xrefs.overlay.userlist", "MY.XREFS.ZVM-XREFS");
    udm.AddToOverlayList(mine, QStringLiteral("bibleview1"));
    EXPECT_EQ(GetConfig()->ReadString("bibleview1", "dbv.xrefs.overlay.userlist", {}),
              QStringLiteral("MY.XREFS.ZVM-XREFS"));
    // The fixture clears only keys of the "general" section, so this section is removed here.
    GetConfig()->EraseSection("bibleview1");
}

TEST_F(UserDataTest, NewVerseListAndHighlightFilesTakeTheNextFreeName)
{
    TUserDataManager& udm = Start();
    // The first start already made "my.vsls.zvm", so numbering goes on at 1. Each kind of file
    // counts for itself.
    EXPECT_EQ(udm.CreateVerseListsFile()->FileName(), data + "my1.vsls.zvm");
    EXPECT_EQ(udm.CreateHighlightsFile()->FileName(), data + "my1.bhls.zvm");
    EXPECT_EQ(udm.CreateHighlightsFile()->FileName(), data + "my2.bhls.zvm");
    EXPECT_EQ(udm.HighlightsCount(), 3);
    // New files go to the end of the list, so index 2 is the one created last.
    EXPECT_EQ(udm.GetHighlights(2)->Description(), QStringLiteral("My Bible highlighting"));
}

TEST_F(UserDataTest, ShippedDefaultLayoutsAreFound)
{
    // The layout is written by a temporary object before the start, since the manager looks for
    // the shipped file when it starts.
    TLayouts(program + "default.layouts.zvm", nullptr, "layouts", true).AddLayout(QStringLiteral("Study"), "x", true);
    TUserDataManager& udm = Start();
    ASSERT_TRUE(udm.DefaultLayouts());
    EXPECT_EQ(udm.DefaultLayouts()->FileName(), program + "default.layouts.zvm");
    EXPECT_NE(udm.GetLayouts(), udm.DefaultLayouts()) << "not one of the user's layouts";
}

// Regression: a default.layouts.zvm that an archive installed into a module subfolder
// replaced the shipped predefined layouts.
TEST_F(UserDataTest, ADefaultLayoutsFileInAModuleSubfolderIsNeverTakenForTheShippedOne)
{
    QDir().mkpath(data + "Books");
    TLayouts(data + "Books/default.layouts.zvm", nullptr, "layouts", true).AddLayout(QStringLiteral("Evil"), "x", true);
    // The file exists and is a valid layouts file, but only its place decides, so no default
    // layouts are found.
    EXPECT_EQ(Start().DefaultLayouts(), nullptr);
    TLayouts(program + "default.layouts.zvm", nullptr, "layouts", true).AddLayout(QStringLiteral("Study"), "x", true);
    TUserDataManager& udm = Start();
    ASSERT_TRUE(udm.DefaultLayouts());
    // Both files exist now, and the one in the program folder has to win.
    EXPECT_EQ(udm.DefaultLayouts()->FileName(), program + "default.layouts.zvm");
}

TEST_F(UserDataTest, FirstRunPersonalModulesGoToTheBooksFolderWhenNoCommentariesFolder)
{
    // Only this folder is made, so the commentary has to go to Books as well.
    QDir().mkpath(data + "Books");
    Start();
    // The folders are scanned again before the module manager is built, because the start above
    // may have added files.
    KindTest::TModuleFolders::Discover();
    modules = std::make_unique<TModuleManager>();
    // Only a plain pointer is handed over and the fixture keeps ownership, so the module manager
    // has to outlive the calls that use it.
    ZvTest::Provide<TModuleManager>(modules.get());
    manager->CreateDefaultPersonalModules();
    EXPECT_TRUE(QFile::exists(data + "Books/Verse-notes.cmt.zvm"));
    EXPECT_TRUE(QFile::exists(data + "Books/Subject-notes.gbk.zvm"));
    ASSERT_EQ(modules->Count(), 2);
    const TModulePtr cmt = modules->FindById(QStringLiteral("Verse-notes"), mkCommentary);
    ASSERT_TRUE(cmt);
    EXPECT_EQ(cmt->Title, QStringLiteral("My Verse-notes"));
    EXPECT_EQ(cmt->ContentType, "rvf");
    EXPECT_TRUE(cmt->IsUserModule());
    EXPECT_TRUE(Flag("checked.default.personal.modules"));
    // The new files are registered at once, without another scan.
    EXPECT_FALSE(TFileManager::FindFileByName(QStringLiteral("Subject-notes.gbk.zvm")).isEmpty());

    // With the flag set the second call does nothing, so a user who deletes the notes does not get
    // them back.
    QFile::remove(data + "Books/Verse-notes.cmt.zvm");
    manager->CreateDefaultPersonalModules();
    EXPECT_FALSE(QFile::exists(data + "Books/Verse-notes.cmt.zvm")) << "done once";
}

TEST_F(UserDataTest, ExistingUserModulesAreEnough)
{
    Start();
    // One user commentary and one user media module cover both kinds of notes, so neither default
    // module is made and the count stays at two.
    ModuleTest::CreateModuleFile(program + "n.cmt.zvm", mkCommentary, {{"type", "2"}, {"user", "1"}});
    ModuleTest::CreateModuleFile(program + "m.map.zvm", mkMedia, {{"type", "4"}, {"user", "1"}});
    KindTest::TModuleFolders::Discover();
    modules = std::make_unique<TModuleManager>();
    ZvTest::Provide<TModuleManager>(modules.get());
    manager->CreateDefaultPersonalModules();
    EXPECT_EQ(modules->Count(), 2) << "a media module counts as a book";
    EXPECT_FALSE(QFile::exists(data + "Verse-notes.cmt.zvm"));
}
