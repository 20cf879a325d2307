// The module manager on generated module folders: kinds, failures, newer modules, duplicate
// ids, look-ups, the Strong's choice, the cache of computed values and the list files.
#include <functional>
#include <QFile>
#include "CrampedFolder.h"
#include "KindFixtures.h"
#include "StartupWindow.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TMemDictionary.h"
#include "TModuleManager.h"
#include "TReadingPlan.h"
#include "WideStringFile.h"
#include "zvBookPatterns.h"
#include "zvLanguage.h"

using namespace KindTest;
using TConfigRows = std::vector<std::pair<QByteArray, QByteArray>>;

namespace {

// Stands in for the start-up window and keeps each text and step it is given. It claims to be
// showing, but has no real window to offer.
class TRecordingStartupWindow : public IStartupWindow {
public:
    void SetStatusText(const QString& text) override { texts.append(text); }
    void StepProgress(int percent) override { steps.push_back(percent); }
    bool IsShowing() const override { return true; }
    QObject* Window() override { return nullptr; }
    QStringList texts;
    std::vector<int> steps;
};

// Gives each test its own module folders and starts the manager on request. Tests first write
// files with Module() or StrongsModule(), then call Start(); files added later are seen only after
// another Start().
class ModuleManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both files lie in the cache folder of the test program: an earlier test's stay.
        QFile::remove(TModuleManager::CacheFileName());
        QFile::remove(TModuleManager::KnownModulesFileName());
    }
    void TearDown() override
    {
        // The settings object outlives the single test, so keys a test may have set, by itself or
        // through the manager, are deleted here. Otherwise a remembered dictionary or an extra
        // folder would affect the next test.
        manager.reset();
        for (const char* key : {"dbv.strongs.dct", "dbv.morph.dct", "known.modules.list", "extra.paths"})
            GetConfig()->DeleteKey("general", key);
    }

    // Discovers the folder again and starts a new manager (the old one writes its cache).
    TModuleManager& Start()
    {
        // The old manager must be gone before the new one is made. Assigning over it would build
        // the new manager first, which would then read the cache before the old one had written
        // it.
        manager.reset();
        TModuleFolders::Discover();
        manager = std::make_unique<TModuleManager>();
        // Only the raw pointer is handed out; the fixture stays the owner. References returned by
        // an earlier Start() are no longer valid after this call.
        ZvTest::Provide<TModuleManager>(manager.get());
        return *manager;
    }

    // Creates a module file in the program folder, runs extra SQL on it if given, and returns the
    // full path. The name is appended directly to the folder, which therefore ends in a separator.
    QString Module(const QString& name, TModuleKind kind, const TConfigRows& config, const QByteArray& sql = {})
    {
        const QString path = folder + name;
        ModuleTest::CreateModuleFile(path, kind, config);
        if (!sql.isEmpty())
            ModuleTest::ExecOnFile(path, sql);
        return path;
    }

    // The added column is what sets a Strong's dictionary apart: a dictionary with the "strong"
    // row but without strong_orig_word is loaded as an ordinary one. The column is added first,
    // then the topics are inserted.
    QString StrongsModule(const QString& name, const QByteArray& id, const QByteArray& topics)
    {
        return Module(name, mkDictionary, {{"type", "1"}, {"id", id}, {"strong", "1"}},
                      "alter table topics add column strong_orig_word text;" + topics);
    }

    // Keeps the manager's own order, so comparing the result with a list checks the sorting as
    // well as which modules were loaded.
    QStringList Ids() const
    {
        QStringList ids;
        for (const TModulePtr& m : manager->Modules())
            ids << m->Id;
        return ids;
    }

    TModuleFolders folders;
    // Refers to a member of folders, so it has to be declared after it: members are initialised in
    // the order of their declaration.
    const QString& folder = folders.program;
    std::unique_ptr<TModuleManager> manager;
    ModuleTest::TServicesRecorder services;
};

} // namespace

// The "type" row decides the class, not the kind a file was created with: the plan is made as
// mkBook with type 5 and comes back as mkReadingPlan. Seven files give a count of 6, because the
// template is kept in a list of its own.
TEST_F(ModuleManagerTest, EveryKindGetsItsClassAndTemplatesStayApart)
{
    Module("book.gbk.zvm", mkBook, {{"type", "3"}, {"id", "book"}});
    StrongsModule("strong.dct.zvm", "strong", "insert into topics(id, subject) values(1, 'G1')");
    Module("plain.dct.zvm", mkDictionary, {{"type", "1"}, {"id", "plain"}, {"strong", "1"}});  // no source words
    Module("notes.cmt.zvm", mkCommentary, {{"type", "2"}, {"id", "notes"}});
    Module("maps.map.zvm", mkMedia, {{"type", "4"}, {"id", "maps"}});
    Module("plan.rdp.zvm", mkBook, {{"type", "5"}, {"id", "plan"}});
    Module("tmpl.rdp.zvm", mkBook, {{"type", "5"}, {"id", "tmpl"}, {"template", "1"}});

    TModuleManager& mm = Start();
    EXPECT_EQ(mm.Count(), 6);
    ASSERT_EQ(mm.TemplatePlans().size(), 1u);
    EXPECT_EQ(mm.TemplatePlans()[0]->Id, QStringLiteral("tmpl"));
    // Templates cannot be found by id, so they never turn up where a usable plan is expected.
    EXPECT_FALSE(mm.FindById(QStringLiteral("tmpl")));
    EXPECT_TRUE(std::dynamic_pointer_cast<TStrongDictionary>(mm.FindById(QStringLiteral("strong"))));
    // It has the "strong" row too, but lacks the column with the source words.
    EXPECT_FALSE(std::dynamic_pointer_cast<TStrongDictionary>(mm.FindById(QStringLiteral("plain"))));
    const std::pair<const char*, TModuleKind> kinds[] = {
        {"book", mkBook}, {"notes", mkCommentary}, {"maps", mkMedia}, {"plan", mkReadingPlan}, {"plain", mkDictionary}};
    for (const auto& [id, kind] : kinds) {
        const TModulePtr m = mm.FindById(QString::fromLatin1(id));
        ASSERT_TRUE(m) << id;
        EXPECT_EQ(m->GetKind(), kind) << id;
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<TCommentary>(mm.FindById(QStringLiteral("notes"))));
    EXPECT_TRUE(std::dynamic_pointer_cast<TReadingPlan>(mm.FindById(QStringLiteral("plan"))));
    EXPECT_TRUE(mm.FailedPaths.isEmpty());
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_FALSE(mm.FindById(QStringLiteral("strong"))->NeedsTopicsWordIndex()) << "built at start";
}

// Three outcomes are told apart. Files that are no database or have no config table are recorded
// as failed; databases whose type is 12 or not a number are passed over without a record; the
// sound module loads in spite of its neighbours.
TEST_F(ModuleManagerTest, BrokenFilesAreRecordedAndOthersSkippedSilently)
{
    ZvTest::WriteFile(folder + "a-broken.zvm", "this is not a database, only some text");
    ZvTest::WriteFile(folder + "b-broken.zvm", QByteArray(4096, '\x7f'));
    const QString personal = Module("my.bhls.zvm", mkDictionary, {{"type", "12"}});
    const QString odd = Module("odd.zvm", mkDictionary, {{"type", "one"}});
    Module("noconfig.zvm", mkDictionary, {});
    ModuleTest::ExecOnFile(folder + "noconfig.zvm", "drop table config");
    Module("good.zvm", mkDictionary, {{"type", "1"}});
    // Read before the start, to show afterwards that looking at a file that is no module did not
    // change a byte of it.
    const QByteArray personalBytes = ZvTest::ReadFile(personal);

    TModuleManager& mm = Start();
    EXPECT_EQ(Ids(), QStringList{QStringLiteral("good")});
    // The failures are two texts joined by "|" that run in parallel: the error at one position
    // belongs to the path at the same position.
    const QStringList paths = mm.FailedPaths.split(u'|');
    const QStringList errors = mm.FailedErrors.split(u'|');
    ASSERT_EQ(paths.size(), 3) << mm.FailedPaths.toStdString();
    EXPECT_EQ(paths[0], folder + "a-broken.zvm");
    EXPECT_EQ(paths[1], folder + "b-broken.zvm");
    EXPECT_EQ(paths[2], folder + "noconfig.zvm");
    ASSERT_EQ(errors.size(), 3);
    // The reader's words first, the engine's message after them for a bug report.
    EXPECT_TRUE(errors[0].startsWith(Translate("rc_modfail_notdb"))) << errors[0].toStdString();
    // 26 is SQLite's result code SQLITE_NOTADB.
    EXPECT_TRUE(errors[0].contains(QStringLiteral("[26]: file is not a database"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[2].contains(QStringLiteral("config")));
    EXPECT_FALSE(mm.FailedPaths.contains(odd));
    EXPECT_TRUE(services.messages.isEmpty());
    EXPECT_EQ(ZvTest::ReadFile(personal), personalBytes) << "files that are no module are only read";
}

// Four hundred topics with contents: a file of about a hundred pages.
const QByteArray kManyTopics =
    "with recursive n(v) as (select 1 union all select v + 1 from n where v < 400) "
    "insert into topics(id, subject) select v, 'topic ' || v from n;"
    "with recursive n(v) as (select 1 union all select v + 1 from n where v < 400) "
    "insert into content(topic_id, data) select v, randomblob(900) from n";

// Damaged or incomplete module files were once taken in and failed later as empty topics
// (or were dropped without a word): each is now recorded with what is wrong in plain words.
TEST_F(ModuleManagerTest, DamagedAndIncompleteFilesAreRecordedInPlainWords)
{
    // The bytes look random but come from a fixed seed, so each run tests the same file. The
    // highest byte of each step is used because the low bits of such a generator repeat after a
    // short period. The unsigned arithmetic wraps around by definition.
    QByteArray noise(8192, '\0');
    quint32 seed = 12345;
    for (char& c : noise)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    const QByteArray naves = ZvTest::ReadFile(ZvTest::SamplesDir() + "/naves.dct.zvm");
    // Half of this sample must still be a large file with a proper beginning, so that it is
    // recognised as a database and then found to be incomplete.
    ASSERT_GT(naves.size(), 100000);
    // A module whose last pages (topic contents) were overwritten: its settings still read.
    const QString overwritten =
        Module("overwritten.zvm", mkDictionary, {{"type", "1"}},
               kManyTopics);
    QByteArray bytes = ZvTest::ReadFile(overwritten);
    // Replaces 8192 bytes starting 12288 bytes before the end, so the last 4096 bytes and the
    // file's length stay as they were. Neither the header nor the size gives the damage away; the
    // pages themselves have to be read.
    bytes.replace(bytes.size() - 3 * 4096, 2 * 4096, QByteArray(2 * 4096, '\xA5'));

    // make writes the file and returns its path; reason is the key of the text the recorded error
    // has to begin with.
    struct Case {
        const char* name;
        std::function<QString()> make;
        const char* reason;
    };
    // The lambdas with a comma expression write the file first and then yield its path. They
    // capture by reference, so noise, naves, bytes and overwritten must stay alive and unchanged
    // until the loop below has called them.
    const Case cases[] = {
        {"random bytes", [&] { return ZvTest::WriteFile(folder + "random.zvm", noise), folder + "random.zvm"; },
         "rc_modfail_notdb"},
        {"a real module cut in half",
         [&] { return ZvTest::WriteFile(folder + "half.zvm", naves.left(naves.size() / 2)), folder + "half.zvm"; },
         "rc_modfail_damaged"},
        {"pages overwritten", [&] { return ZvTest::WriteFile(overwritten, bytes), overwritten; },
         "rc_modfail_damaged"},
        {"an empty file", [&] { return ZvTest::WriteFile(folder + "empty.zvm", {}), folder + "empty.zvm"; },
         "rc_modfail_noconfig"},
        {"a dictionary without contents",
         [&] { return Module("nocontent.zvm", mkDictionary, {{"type", "1"}}, "drop table content"); },
         "rc_modfail_tables"},
        {"a book whose topics lack their parent column",
         [&] {
             // The columns match those of a book's topics except for pid, without which the tree
             // of topics cannot be built.
             return Module("nopid.zvm", mkBook, {{"type", "3"}},
                           "drop table topics; create table topics(id integer primary key, subject text, "
                           "rel_order, content_type)");
         },
         "rc_modfail_tables"},
        {"a commentary without verse ranges",
         [&] { return Module("norefs.zvm", mkCommentary, {{"type", "2"}}, "drop table bible_refs"); },
         "rc_modfail_tables"},
        // Regression: a config view over an endless recursive query hung the start forever.
        {"settings that are a view over an endless query",
         [&] {
             // A query that reads this view to its end never returns. It has to be recognised as a
             // view before its rows are asked for.
             return Module("endless.zvm", mkDictionary, {{"type", "1"}},
                           "drop table config; create view config as with recursive r(n) as (select 1 union all "
                           "select n + 1 from r) select 'type' as name, n as value from r");
         },
         "rc_modfail_views"},
        {"topics that are a view",
         [&] {
             // The view offers id, pid, subject, rel_order and content_type, so a check of column
             // names alone would accept it. What counts is that topics is no table.
             return Module("topicsview.zvm", mkBook, {{"type", "3"}},
                           "drop table topics; create view topics as select 1 as id, 0 as pid, 'a' as subject, "
                           "1 as rel_order, 'rtf' as content_type");
         },
         "rc_modfail_views"},
        {"a dictionary carrying a trigger",
         [&] {
             // The tables themselves are complete. The trigger would delete the contents at the
             // first insert into topics, and it is refused for the same reason as a view.
             return Module("trigger.zvm", mkDictionary, {{"type", "1"}},
                           "create trigger t after insert on topics begin delete from content; end");
         },
         "rc_modfail_views"},
    };
    QStringList expectedPaths, expectedReasons;
    // The files are made here, before the start. The two lists grow in the order of the cases, so
    // one index serves the path, the reason and the case name.
    for (const Case& c : cases) {
        expectedPaths << c.make();
        expectedReasons << Translate(c.reason);
    }
    Module("good.zvm", mkDictionary, {{"type", "1"}});

    TModuleManager& mm = Start();
    EXPECT_EQ(Ids(), QStringList{QStringLiteral("good")});
    EXPECT_TRUE(services.messages.isEmpty()) << "reported by the start-up notice, not one box per file";
    const QStringList paths = mm.FailedPaths.split(u'|');
    const QStringList errors = mm.FailedErrors.split(u'|');
    ASSERT_EQ(paths.size(), errors.size());
    for (qsizetype i = 0; i < expectedPaths.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Each path is looked up by its text, so the test does not depend on the order in which
        // the files were discovered.
        const qsizetype at = paths.indexOf(expectedPaths[i]);
        ASSERT_GE(at, 0) << mm.FailedPaths.toStdString();
        EXPECT_NE(expectedReasons[i], "...");
        EXPECT_TRUE(errors[at].startsWith(expectedReasons[i])) << errors[at].toStdString();
    }
    // Together with the look-ups above this shows that no other file, such as the sound one, was
    // recorded.
    EXPECT_EQ(paths.size(), expectedPaths.size());
}

// A file checked once is not read through again while it stays the same; the mark comes
// from the cache file only, so a module cannot claim it for itself.
TEST_F(ModuleManagerTest, TheCheckIsRememberedOnlyByTheCache)
{
    // The module carries the mark in its own config table and has damaged pages. If that mark were
    // believed, the pages would not be read and the module would load; it has to fail instead.
    const QString claims = Module("claims.zvm", mkDictionary, {{"type", "1"}, {"_cache.file.checked", "1"}},
                                  kManyTopics);
    QByteArray bytes = ZvTest::ReadFile(claims);
    bytes.replace(bytes.size() - 3 * 4096, 2 * 4096, QByteArray(2 * 4096, '\xA5'));
    ZvTest::WriteFile(claims, bytes);
    Module("fine.zvm", mkDictionary, {{"type", "1"}});

    Start();
    EXPECT_TRUE(manager->FailedPaths.contains(claims));
    manager.reset();  // writes the cache
    QStringList lines;
    ASSERT_TRUE(WideStringFile::Load(TModuleManager::CacheFileName(), lines));
    // Each module has a section in the cache, headed by its path in square brackets.
    const qsizetype fine = lines.indexOf(u'[' + folder + "fine.zvm]");
    ASSERT_GE(fine, 0);
    // mid() runs from the header to the end of the file. That is enough here, because the other
    // module failed and has no section that could supply the line.
    EXPECT_TRUE(lines.mid(fine).contains(QStringLiteral("_cache.file.checked=1")));
    EXPECT_FALSE(lines.contains(u'[' + claims + u']'));
}

// The "requires" row names the program version a module needs. 99.0 is beyond this program, so the
// module is reported in a message box and skipped; 2.5 and no row at all both load. Such a module
// is not damaged and does not appear among the failures.
TEST_F(ModuleManagerTest, ModuleForANewerProgramIsReportedOnceAndSkipped)
{
    const QString newer = Module("newer.zvm", mkDictionary, {{"type", "1"}, {"requires", "99.0"}});
    Module("older.zvm", mkDictionary, {{"type", "1"}, {"requires", "2.5"}});
    Module("plain.zvm", mkDictionary, {{"type", "1"}});
    const QByteArray bytes = ZvTest::ReadFile(newer);

    TModuleManager& mm = Start();
    EXPECT_EQ(Ids(), (QStringList{QStringLiteral("older"), QStringLiteral("plain")}));
    ASSERT_EQ(services.messages.size(), 1);
    EXPECT_TRUE(services.messages[0].contains(newer));
    EXPECT_TRUE(services.messages[0].contains(QStringLiteral("newer version")));
    EXPECT_TRUE(mm.FailedPaths.isEmpty());
    EXPECT_EQ(ZvTest::ReadFile(newer), bytes) << "no word index written into it";
}

// Ids are compared without case, so "Same" and "same" collide. The list is sorted by abbreviation,
// which puts b.zvm with "A" first, while the look-up goes by the order of loading and answers
// a.zvm.
TEST_F(ModuleManagerTest, DuplicateIdsBothLoadAndTheFirstAnswers)
{
    Module("a.zvm", mkDictionary, {{"type", "1"}, {"id", "Same"}, {"abbrev", "Z"}});
    Module("b.zvm", mkBook, {{"type", "3"}, {"id", "same"}, {"abbrev", "A"}});
    TModuleManager& mm = Start();
    EXPECT_EQ(mm.Count(), 2);
    EXPECT_EQ(mm.GetModule(0)->FileName, folder + "b.zvm") << "sorted by abbreviation";
    EXPECT_EQ(mm.FindById(QStringLiteral("SAME"))->FileName, folder + "a.zvm") << "the first loaded keeps the id";
    // The id is resolved first and the kind checked afterwards. That b.zvm is a book with the same
    // id does not help while a.zvm holds the id.
    EXPECT_EQ(mm.FindById(QStringLiteral("same"), mkBook), nullptr) << "the id's module is a dictionary";

    // Removing the first hands the id to the other one.
    const TModulePtr first = mm.RemoveModule(mm.FindById(QStringLiteral("same")).get());
    ASSERT_TRUE(first);
    // The module has left the list, but the pointer is still good because first owns it.
    EXPECT_FALSE(mm.ContainsModule(first.get()));
    EXPECT_EQ(mm.FindById(QStringLiteral("same"))->FileName, folder + "b.zvm");
}

// Without an id row the id is the file name less ".zvm", here "Verse-notes.cmt". The look-up also
// accepts it without ".cmt" and in any case, and mkAny lifts the filter by kind.
TEST_F(ModuleManagerTest, FindByIdFiltersKindsAndDropsAnExtension)
{
    Module("Verse-notes.cmt.zvm", mkCommentary, {{"type", "2"}});
    Module("d.zvm", mkDictionary, {{"type", "1"}, {"id", "dict"}});
    TModuleManager& mm = Start();
    EXPECT_EQ(mm.FindById(QStringLiteral("Verse-notes.cmt"))->GetKind(), mkCommentary);
    EXPECT_EQ(mm.FindById(QStringLiteral("verse-NOTES"))->Id, QStringLiteral("Verse-notes.cmt"));
    EXPECT_EQ(mm.FindById(QStringLiteral("Verse-notes"), mkDictionary), nullptr);
    EXPECT_EQ(mm.FindById(QStringLiteral("dict"), mkCommentary), nullptr);
    EXPECT_EQ(mm.FindById(QStringLiteral("dict"), mkAny)->GetKind(), mkDictionary);
    EXPECT_EQ(mm.FindById(QStringLiteral("nothing")), nullptr);

    auto mem = TMemDictionary::Create();
    // Dictionaries held in memory are found only when the last argument asks for them. The manager
    // does not keep them alive, so the look-up has to notice when the owner has let go.
    EXPECT_EQ(mm.FindById(mem->Id, mkAny, true), mem);
    EXPECT_EQ(mm.FindById(mem->Id, mkAny, false), nullptr);
    // Copied, because the module that holds the id is freed on the next line.
    const QString id = mem->Id;
    mem.reset();
    EXPECT_EQ(mm.FindById(id, mkAny, true), nullptr) << "a freed one is gone";
}

TEST_F(ModuleManagerTest, ModulesByIdsAndTheirOrder)
{
    Module("a.zvm", mkDictionary, {{"type", "1"}, {"id", "a"}});
    Module("b.zvm", mkCommentary, {{"type", "2"}, {"id", "b"}});
    Module("c.zvm", mkCommentary, {{"type", "2"}, {"id", "c"}});
    TModuleManager& mm = Start();
    TModules found;
    // The empty part between the two commas is skipped and not looked up as an id.
    mm.GetModulesByIds(QStringLiteral("a,,b"), mkAny, found, u',');
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->Id, QStringLiteral("a"));
    EXPECT_EQ(found[1]->Id, QStringLiteral("b"));
    // Goes through c, a without its quotes, c again and the unknown x, which is dropped: three
    // modules. The list is replaced at each call, so the two modules found before do not add to
    // the count.
    mm.GetModulesByIds(QStringLiteral("c|\"a\"|c|x"), mkAny, found, u'|');
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[2], found[0]) << "named twice, listed twice";
    // An empty list of ids means every module of the kind, here the two commentaries b and c.
    mm.GetModulesByIds({}, mkCommentary, found, u',');
    EXPECT_EQ(found.size(), 2u);
}

// Sorting ignores case, while uniqueness does not. "_" is 0x5F, behind "Z" at 0x5A but before "a"
// at 0x61, so its last place fits a comparison in capitals; comparing in small letters would put
// "_x" first.
TEST_F(ModuleManagerTest, AbbreviationsSortWithoutCaseAndStayUnique)
{
    Module("1.zvm", mkDictionary, {{"type", "1"}, {"id", "1"}, {"abbrev", "ABD"}});
    Module("2.zvm", mkDictionary, {{"type", "1"}, {"id", "2"}, {"abbrev", "abc"}});
    Module("3.zvm", mkDictionary, {{"type", "1"}, {"id", "3"}, {"abbrev", "KJ"}});
    Module("4.zvm", mkDictionary, {{"type", "1"}, {"id", "4"}, {"abbrev", "KJ 1"}});
    Module("5.zvm", mkDictionary, {{"type", "1"}, {"id", "5"}, {"abbrev", "_x"}});
    TModuleManager& mm = Start();
    EXPECT_EQ(Ids(), (QStringList{"2", "1", "3", "4", "5"})) << "abc before ABD; '_' sorts after letters";
    // "KJ" and "KJ 1" are taken, so counting goes on to 2. "abc" is taken once and gets 1. "ABC"
    // differs from "abc" in an exact comparison and is returned as it is.
    EXPECT_EQ(mm.MakeUniqueAbbrev(QStringLiteral("KJ")), QStringLiteral("KJ 2"));
    EXPECT_EQ(mm.MakeUniqueAbbrev(QStringLiteral("abc")), QStringLiteral("abc 1"));
    EXPECT_EQ(mm.MakeUniqueAbbrev(QStringLiteral("ABC")), QStringLiteral("ABC")) << "exact comparison";
}

// A dictionary with both G and H topics is preferred to one that has only G1. The choice is saved
// in the "general" section, and a view can override it through the same key in its own section.
TEST_F(ModuleManagerTest, StrongsDictionaryWithBothTestamentsIsChosenAndRemembered)
{
    StrongsModule("g.dct.zvm", "greek", "insert into topics(id, subject) values(1, 'G1')");
    StrongsModule("gh.dct.zvm", "both", "insert into topics(id, subject) values(1, 'G1'), (2, 'H1')");
    Module("m.dct.zvm", mkDictionary, {{"type", "1"}, {"id", "morph"}, {"morph", "1"}});
    TModuleManager& mm = Start();
    EXPECT_EQ(mm.GetStrongsDictionary(QStringLiteral("bibleview1"))->Id, QStringLiteral("both"));
    EXPECT_EQ(GetConfig()->ReadString("general", "dbv.strongs.dct", {}), QStringLiteral("both"));
    GetConfig()->WriteString("bibleview1", "dbv.strongs.dct", "greek");
    EXPECT_EQ(mm.GetStrongsDictionary(QStringLiteral("bibleview1"))->Id, QStringLiteral("greek"));
    // TearDown clears keys of the "general" section only, so the section made by this test is
    // erased here.
    GetConfig()->EraseSection("bibleview1");
    EXPECT_EQ(mm.GetMorphologyDictionary()->Id, QStringLiteral("morph"));
}

// The only Strong's dictionary is used although it lacks the H topics, but the choice is not
// stored. With no value saved, a dictionary with both testaments that is added later can still be
// chosen.
TEST_F(ModuleManagerTest, OnlyOneTestamentFallsBackToTheFirstWithoutSaving)
{
    StrongsModule("g.dct.zvm", "greek", "insert into topics(id, subject) values(1, 'G1')");
    TModuleManager& mm = Start();
    EXPECT_EQ(mm.GetStrongsDictionary()->Id, QStringLiteral("greek"));
    EXPECT_FALSE(GetConfig()->ValueExists("general", "dbv.strongs.dct"));
    // No module has the "morph" row, and there is no fall-back to another dictionary.
    EXPECT_EQ(mm.GetMorphologyDictionary(), nullptr);
}

TEST_F(ModuleManagerTest, SampleModulesAnswerAndStrongsIsTheBiblesChoice)
{
    // The samples are copied, so the start may write to the copies while the originals stay as
    // they are.
    for (const char* name : {"mhcc.cmt.zvm", "strongs.dct.zvm", "naves.dct.zvm"})
        ASSERT_TRUE(QFile::copy(ZvTest::SamplesDir() + "/" + name, folder + name));
    SetShortBookNames();
    TModuleManager& mm = Start();
    EXPECT_EQ(Ids(), (QStringList{"MHCC", "Naves", "Strongs"}));
    EXPECT_TRUE(mm.FailedPaths.isEmpty());
    const TModulePtr strongs = mm.GetStrongsDictionary(QStringLiteral("kjv"));
    ASSERT_TRUE(strongs);
    EXPECT_EQ(strongs->Id, QStringLiteral("Strongs"));
    bool fuzzy = false;
    EXPECT_NE(strongs->FindTopicByWord(QStringLiteral("H430"), fuzzy), 0);
    EXPECT_NE(mm.FindById(QStringLiteral("naves"))->FindTopicByWord(QStringLiteral("Love"), fuzzy), 0);
    TBCVR found;
    // The end of the range is left at 0; the look-up still has to find the comment on the verse
    // given as its start.
    EXPECT_NE(mm.FindById(QStringLiteral("mhcc"), mkCommentary)->CommentExists({MakeBcv(45, 8, 28), 0}, found), 0);
}

// The cache is edited by hand between two starts: an entry the program itself would not write
// shows, by turning up in a module's config, that the section was read. After one file has
// changed, its entry must be gone while that of the other module stays.
TEST_F(ModuleManagerTest, CacheKeepsComputedValuesOnlyForUnchangedFiles)
{
    const QString path = Module("a.zvm", mkDictionary, {{"type", "1"}, {"id", "a"}});
    Module("b.zvm", mkDictionary, {{"type", "1"}, {"id", "b"}});
    Start();
    manager.reset();  // writes the cache
    QStringList lines;
    ASSERT_TRUE(WideStringFile::Load(TModuleManager::CacheFileName(), lines));
    ASSERT_GE(lines.size(), 8);
    // The sections follow the order of the modules, so a.zvm heads the file and a line inserted at
    // index 1 belongs to it.
    EXPECT_EQ(lines[0], u'[' + path + u']');
    EXPECT_TRUE(lines.contains(QStringLiteral("_cache.file.age=") + QString::number(PackedFileAge(path))));
    EXPECT_TRUE(lines.contains(QStringLiteral("_cache.embedded.fonts=0")));

    // A value only the cache knows shows that the section was used.
    lines.insert(1, QStringLiteral("_cache.probe=é1"));
    // Falls into the section of b.zvm, the last one in the file.
    lines.append(QStringLiteral("_cache.probe=2"));
    // No manager is alive at this point. One that was would write its own cache when destroyed and
    // wipe out the edit.
    ASSERT_TRUE(WideStringFile::Save(TModuleManager::CacheFileName(), lines, TFileDurability::Rebuildable));
    TModuleManager& mm = Start();
    EXPECT_EQ(mm.FindById(QStringLiteral("a"))->Config->Value("_cache.probe"), "é1");
    manager.reset();

    // Run while no manager has the file open. The blob of 9000 bytes makes the file longer and not
    // merely newer.
    ModuleTest::ExecOnFile(path, "create table grow(x); insert into grow values(zeroblob(9000))");
    ASSERT_TRUE(WideStringFile::Load(TModuleManager::CacheFileName(), lines));
    EXPECT_TRUE(lines.contains(QStringLiteral("_cache.probe=é1"))) << "kept while the file was unchanged";
    Start();
    EXPECT_FALSE(manager->FindById(QStringLiteral("a"))->Config->Has("_cache.probe")) << "changed file";
    EXPECT_EQ(manager->FindById(QStringLiteral("b"))->Config->Value("_cache.probe"), "2");
}

// The cache holds values that can be computed again, so a start must get by without it and still
// load the modules.
TEST_F(ModuleManagerTest, UnreadableCacheIsIgnored)
{
    Module("a.zvm", mkDictionary, {{"type", "1"}});
    // The bytes begin like a UTF-16 file with a byte-order mark and then break off, so no section
    // can be read from them.
    ZvTest::WriteFile(TModuleManager::CacheFileName(), "\xff\xfe[\x00");
    TModuleManager& mm = Start();
    EXPECT_EQ(mm.Count(), 1);
}

// New modules are those whose id is not in the saved list. Without a list none count as new;
// otherwise the first start would announce the whole library.
TEST_F(ModuleManagerTest, ModuleListTellsNewModules)
{
    Module("a.zvm", mkDictionary, {{"type", "1"}, {"id", "a"}});
    TModules fresh;
    Start().GetNewModules(fresh);
    EXPECT_TRUE(fresh.empty()) << "no list yet";
    manager->SaveModuleList();
    Module("b.zvm", mkDictionary, {{"type", "1"}, {"id", "B"}});
    // The list still holds only "a" here, since it changes only when SaveModuleList is called.
    // That is why B is reported.
    Start().GetNewModules(fresh);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0]->Id, QStringLiteral("B"));
    manager->SaveModuleList();
    QStringList lines;
    ASSERT_TRUE(WideStringFile::Load(TModuleManager::ModuleListFileName(), lines));
    EXPECT_EQ(lines, (QStringList{"a", "B"}));
}

// The file is written during the start, and only when the setting asks for it; the first start
// shows that by default none appears.
TEST_F(ModuleManagerTest, KnownModulesListWhenAskedFor)
{
    Module("a.zvm", mkDictionary,
           {{"type", "1"}, {"id", "a"}, {"title", "Say \"hi\", friend"}, {"user", "1"}, {"version.major", "2"}});
    Start();
    EXPECT_FALSE(QFile::exists(TModuleManager::KnownModulesFileName()));
    GetConfig()->WriteBool("general", "known.modules.list", true);
    Start();
    QStringList lines;
    ASSERT_TRUE(WideStringFile::Load(TModuleManager::KnownModulesFileName(), lines));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("abbrev,title,path,id,user,vermajor,verminor,compressed,contenttype,descr,r2l,author"));
    const QString title = QStringLiteral("\"Say \"\"hi\"\", friend\"");
    // Fields with commas or quotes are enclosed in quotes, and quotes inside are doubled. The
    // title also fills the abbreviation column because none was stored. Version 2 without a minor
    // number gives "2,0", and the empty description and author leave their fields empty.
    EXPECT_EQ(lines[1], title + u',' + title + u',' + folder + "a.zvm,a,Y,2,0,N,rtf,,N,");
}

// Only the dictionary has a word index to build, so there is one text and one step although two
// modules are loaded.
TEST_F(ModuleManagerTest, MissingWordIndexIsBuiltWithVisibleProgress)
{
    Module("a.zvm", mkDictionary, {{"type", "1"}, {"title", "A&B"}}, "insert into topics(id, subject) values(1, 'x')");
    Module("c.zvm", mkCommentary, {{"type", "2"}});
    TRecordingStartupWindow window;
    ZvTest::Provide<IStartupWindow>(&window);
    Start();
    // Taken back right after the start: the window is a local object, and a pointer left behind
    // would outlive it.
    ZvTest::Provide<IStartupWindow>(nullptr);
    EXPECT_EQ(window.steps, std::vector<int>{2});
    ASSERT_EQ(window.texts.size(), 1);
    // A single "&" in a caption marks the next letter as a shortcut, so it is doubled to be shown
    // as a character.
    EXPECT_TRUE(window.texts[0].contains(QStringLiteral("A&&B")));
    manager.reset();

    ZvTest::Provide<IStartupWindow>(&window);
    Start();
    ZvTest::Provide<IStartupWindow>(nullptr);
    // The count is still the one from the first start. The index was stored in the module file, so
    // the second start has nothing to build.
    EXPECT_EQ(window.steps.size(), 1u) << "present at the next start";
}

// Follows a module through its life in the manager. Modules are shared, so leaving the registry or
// losing the file does not free an object that someone else still holds.
TEST_F(ModuleManagerTest, AddRemoveAndDeleteModules)
{
    Module("b.zvm", mkDictionary, {{"type", "1"}, {"id", "b"}, {"abbrev", "B"}});
    TModuleManager& mm = Start();
    auto added = TBook::CreateNew(folder + "a.gbk.zvm", {.Title = QStringLiteral("A")});
    mm.AddModule(added);
    // The new module takes its place in the sorted list, where "A" comes before "B"; it is not
    // just appended.
    EXPECT_EQ(mm.GetModule(0), added);
    EXPECT_TRUE(mm.ContainsModule(added.get()));

    // A worker still holding the module keeps using it after it left the registry.
    TModules workerCopy{mm.FindById(QStringLiteral("b"))};
    TModulePtr removed = mm.RemoveModule(workerCopy[0].get());
    ASSERT_TRUE(removed);
    EXPECT_EQ(mm.FindById(QStringLiteral("b")), nullptr);
    // The caller hands over its own reference by moving it. The copy held by the worker remains,
    // and the deletion has to succeed all the same.
    EXPECT_TRUE(mm.DeleteModuleFile(std::move(removed)));
    EXPECT_FALSE(QFile::exists(folder + "b.zvm")) << "moved to the trash";
    bool fuzzy = false;
    // Whether a topic is found does not matter here; the call on a module without its file must
    // only not throw.
    EXPECT_NO_THROW(workerCopy[0]->FindTopicByWord(QStringLiteral("x"), fuzzy));
    // Removing a module that is no longer registered answers null, so a second removal does no
    // harm.
    EXPECT_EQ(mm.RemoveModule(workerCopy[0].get()), nullptr);
}

TEST_F(ModuleManagerTest, ReadOnlyModuleFolderIsLeftAlone)
{
    // A folder of the module roots in which nothing new can be made (CrampedFolder.h);
    // the module is made elsewhere, since the database engine takes no path that long.
    const QString ro = ZvTest::MakeCrampedFolder(5) + "/";
    // With an empty answer from the helper only the slash would be left, and the test would go on
    // in the root folder.
    ASSERT_GT(ro.size(), 1);
    const QString made = ZvTest::MakeTempDir("ro") + "/r.zvm";
    ModuleTest::CreateModuleFile(made, mkDictionary, {{"type", "1"}, {"id", "r"}});
    ASSERT_TRUE(QFile::rename(made, ro + "r.zvm"));
    // Makes the folder one of the module roots; TearDown deletes the key again.
    GetConfig()->WriteString("general", "extra.paths", ro);
    const QByteArray bytes = ZvTest::ReadFile(ro + "r.zvm");
    TModuleManager& mm = Start();
    // The module is neither loaded nor counted as a failure, and its bytes must not change.
    EXPECT_EQ(mm.FindById(QStringLiteral("r")), nullptr) << "disabled by discovery";
    EXPECT_TRUE(mm.FailedPaths.isEmpty());
    EXPECT_EQ(ZvTest::ReadFile(ro + "r.zvm"), bytes);
}

// The names are indexed by kind, and mkAny is a valid index with an entry of its own.
TEST(ModuleManagerNames, KindNames)
{
    EXPECT_STREQ(ModuleKindNames[mkReadingPlan], "Reading Plan");
    EXPECT_STREQ(ModuleKindNames[mkAny], "Unknown");
}

// Ids, titles, paths and cached values come from module files and may hold line breaks;
// none of them may split or add a line of a list file.
TEST_F(ModuleManagerTest, LineBreaksInModuleTextsKeepEveryListOneLinePerModule)
{
    // Line breaks sit in the file name, the id and the title at once, so the path, which heads a
    // cache section, is affected as well.
    const QString broken = Module("x\ny.zvm", mkDictionary, {{"type", "1"}, {"id", "a\nb"}, {"title", "T\r\nU"}});
    // Written without escaping, this id would leave a line "[d]" that looks like a section header,
    // and the note a line that looks like a cache entry of its own.
    Module("c.zvm", mkDictionary, {{"type", "1"}, {"id", "c\r\n[d]"}, {"_cache.note", "one\n_cache.probe=forged"}});
    Module("plain.zvm", mkDictionary, {{"type", "1"}, {"id", "plain"}});
    GetConfig()->WriteBool("general", "known.modules.list", true);
    // Writes both lists: the start makes the one of known modules, and the call after it the list
    // of ids.
    Start().SaveModuleList();
    QStringList lines;
    ASSERT_TRUE(WideStringFile::Load(TModuleManager::ModuleListFileName(), lines));
    EXPECT_EQ(lines.size(), 3);
    ASSERT_TRUE(WideStringFile::Load(TModuleManager::KnownModulesFileName(), lines));
    EXPECT_EQ(lines.size(), 4) << "a header and one line per module";

    manager.reset();  // writes the cache
    ASSERT_TRUE(WideStringFile::Load(TModuleManager::CacheFileName(), lines));
    // Headers hold the path in its escaped form, so the search has to escape it too; the raw path
    // would span two lines.
    const qsizetype section = lines.indexOf(u'[' + WideStringFile::EscapeLine(broken) + u']');
    ASSERT_GE(section, 0) << lines.join('\n').toStdString();
    // Placed right below the header, so it belongs to the module with the broken path. Finding it
    // there after the next start shows that the escaped header was matched to the real path.
    lines.insert(section + 1, QStringLiteral("_cache.probe=1"));
    ASSERT_TRUE(WideStringFile::Save(TModuleManager::CacheFileName(), lines, TFileDurability::Rebuildable));

    TModules fresh;
    Start().GetNewModules(fresh);
    EXPECT_TRUE(fresh.empty()) << "every id of the list was read back whole";
    EXPECT_EQ(manager->FindById("a\nb")->Config->Value("_cache.probe"), "1") << "the section of the path was found";
    const TModulePtr c = manager->FindById("c\r\n[d]");
    // The line break comes back as it was stored, so escaping and reading undo each other.
    EXPECT_EQ(c->Config->Value("_cache.note"), "one\n_cache.probe=forged");
    EXPECT_FALSE(c->Config->Has("_cache.probe")) << "a value cannot add an entry";
}

// A disk that runs full while the list is written keeps the list of the last run, so
// that modules it named are not announced as new, and the others still are; the caller
// learns that and why the save failed.
TEST_F(ModuleManagerTest, ModuleListSurvivesAFullDisk)
{
    Module("a.zvm", mkDictionary, {{"type", "1"}, {"id", "a"}});
    Start().SaveModuleList();
    const QByteArray before = ZvTest::ReadFile(TModuleManager::ModuleListFileName());
    // The id of 3000 characters makes the new list too long for the limit of 4096 bytes set below,
    // while the old list with its single "a" fits easily.
    Module("b.zvm", mkDictionary, {{"type", "1"}, {"id", QByteArray(3000, 'b')}});
    Start();
    QString why;
    {
        // The limit holds only inside this block. It must be lifted before the manager is
        // destroyed and writes its cache.
        ZvTest::TFileSizeLimit full(4096);
        EXPECT_FALSE(manager->SaveModuleList(&why)) << "a failed save is never reported as done";
    }
    EXPECT_FALSE(why.isEmpty());
    // Compared byte by byte: the failed save must leave neither a shortened nor an emptied list.
    EXPECT_EQ(ZvTest::ReadFile(TModuleManager::ModuleListFileName()), before);
    TModules fresh;
    // Measured against the surviving list, "a" is known and only the module with the long id is
    // new.
    manager->GetNewModules(fresh);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0]->Id.size(), 3000);
}

// A save cut short leaves the module's journal behind. The file must come back as it was
// last saved, not be refused as "readonly" for good.
TEST_F(ModuleManagerTest, AModuleWhoseSaveWasCutShortLoadsAsLastSaved)
{
    // Made outside the module folders, so the manager sees only the interrupted copy.
    const QString made = ZvTest::MakeTempDir("cut") + "/notes.cmt.zvm";
    ModuleTest::CreateModuleFile(made, mkCommentary, {{"type", "2"}, {"id", "notes"}, {"title", "Saved title"}});
    // A write in progress, larger than the engine's page cache: part of it is in the file
    // already and the journal holds the pages as they were saved. A copy of both, taken
    // now, is what a program killed at this moment leaves on disk.
    sqlite3* writer = sql_open(made);
    // With a cache of one page SQLite has to write changed pages to the file before the commit.
    // The 200 rows of 2000 random bytes come to about 400000 bytes, enough to force that. The
    // transaction is left open on purpose.
    sql_exec(writer, "pragma cache_size=1; begin; update config set value='Unsaved title' where name='title';"
                     "create table pad(x);"
                     "with recursive n(i) as (select 1 union all select i + 1 from n where i < 200)"
                     " insert into pad select randomblob(2000) from n");
    // The journal exists only while the transaction is open; without it the copy would not show an
    // interrupted save.
    ASSERT_TRUE(QFile::exists(made + "-journal"));
    ASSERT_TRUE(QFile::copy(made, folder + "notes.cmt.zvm"));
    // SQLite looks for the journal under the database's name plus "-journal", so the copy needs
    // exactly this name. Nothing is written between the two copies, so they belong to the same
    // moment.
    ASSERT_TRUE(QFile::copy(made + "-journal", folder + "notes.cmt.zvm-journal"));
    // Ends the write in the original only; the copies keep the interrupted state.
    sql_exec(writer, "rollback");
    sql_close(writer);

    TModuleManager& mm = Start();
    EXPECT_TRUE(mm.FailedPaths.isEmpty()) << mm.FailedPaths.toStdString();
    const TModulePtr notes = mm.FindById(QStringLiteral("notes"));
    ASSERT_TRUE(notes);
    // When the copy is opened, SQLite finds the journal and puts the old pages back, which undoes
    // the update to "Unsaved title".
    EXPECT_EQ(notes->Title, QStringLiteral("Saved title"));
    // The journal is removed once it has been played back. If it were still there, the recovery
    // would not have been completed.
    EXPECT_FALSE(QFile::exists(folder + "notes.cmt.zvm-journal"));
}
