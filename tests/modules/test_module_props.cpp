// Module properties: names kept in the file or in the user's settings, switches, fonts
// (embedded fonts registered from memory), display names and tooltips.
#include <QDirIterator>
#include <QFontDatabase>
#include "test_module_fixture.h"
#include "zvFolders.h"
#include "zvSettings.h"

using namespace ModuleTest;

namespace {

// A settings object over a fresh config.ini for the tests that need the user's settings.
class ModuleSettings : public ::testing::Test {
protected:
    // Runs before each test of this fixture. Tests that reach for GetConfig() belong here, since
    // the settings object exists only between SetUp and TearDown.
    void SetUp() override
    {
        CreateDataFolders(false);
        OpenConfig();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests below may use
        // GetConfig() without checking the pointer again.
        ASSERT_NE(GetConfig(), nullptr);
    }
    void TearDown() override { FreeConfig(); }
};

// Collects the full paths of files at every depth below the folder. The font test takes one
// listing before a module is opened and one after, and compares the two.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

} // namespace

// The "user" row decides where a new title goes. With it the config table of the module file is
// changed; without it the file keeps "Theirs" and the new title is written to the settings section
// named "module:" plus the id.
TEST_F(ModuleSettings, TitlesOfUserModulesGoToTheFileOthersToTheSettings)
{
    auto user = MakeModule(mkBook, "", {{"id", "mine"}, {"title", "Mine"}, {"user", "1"}});
    user->SetTitle("My notes");
    EXPECT_EQ(sql_scalar_text(user->Db, "select value from config where name='title'", ""), "My notes");
    // A user's module leaves no trace in the settings, not even an empty section.
    EXPECT_FALSE(GetConfig()->SectionExists("module:mine"));

    auto other = MakeModule(mkBook, "", {{"id", "theirs"}, {"title", "Theirs"}, {"abbrev", "TH"}});
    other->SetTitle("Their book");
    // Emptying the abbreviation replaces "TH" by the current title, so the order matters: SetTitle
    // has already run and the result is "Their book", not "Theirs".
    other->SetAbbrev("");
    EXPECT_EQ(other->Abbrev, "Their book");
    EXPECT_EQ(sql_scalar_text(other->Db, "select value from config where name='title'", ""), "Theirs");
    EXPECT_EQ(GetConfig()->ReadString("module:theirs", "title", ""), "Their book");
    // Applied again when the module is next opened.
    auto reopened = OpenModule(other->FileName, mkBook);
    EXPECT_EQ(reopened->Title, "Their book");
    EXPECT_EQ(reopened->Abbrev, "Their book");  // an empty abbreviation takes the title
}

// Settings of a module are filed under its id, so SetId has to carry the section along; otherwise
// the reader's choices would stay behind under the old name.
TEST_F(ModuleSettings, ChangingTheIdMovesTheSettingsSection)
{
    // Written before the module exists, under the id it is about to get, so that SetId finds a
    // section to move.
    GetConfig()->WriteString("module:old", "alpha", "2");
    auto m = MakeModule(mkDictionary, "", {{"id", "old"}});
    m->SetId("new");
    EXPECT_FALSE(GetConfig()->SectionExists("module:old"));
    EXPECT_EQ(GetConfig()->ReadString("module:new", "alpha", ""), "2");
    EXPECT_EQ(m->Id, "new");
    EXPECT_EQ(sql_scalar_text(m->Db, "select value from config where name='id'", ""), "new");
    EXPECT_TRUE(m->HasConfigId());

    // This module has no id row in its config. SetId stores one all the same, and as no settings
    // were written for the module, no section may appear for the new id.
    auto plain = MakeModule(mkDictionary, "", {}, "plain.zvm");
    EXPECT_FALSE(plain->HasConfigId());
    plain->SetId("renamed");
    EXPECT_FALSE(GetConfig()->SectionExists("module:renamed"));
    EXPECT_EQ(plain->Config->Value("id"), "renamed");
}

// A name in square brackets refers to the reader's own font in the "general" section. "[HEBREW]"
// in capitals is resolved through the lower-case key font.hebrew.name.
TEST_F(ModuleSettings, SubjectsFontPlaceholdersUseTheReadersFonts)
{
    GetConfig()->WriteString("general", "font.hebrew.name", "SBL Hebrew");
    auto m = MakeModule(mkDictionary, "", {{"subjects.font", "[HEBREW]"}, {"subjects.font.size", "14"}});
    EXPECT_EQ(m->GetSubjectsFontName(), "SBL Hebrew");
    m->SetSubjectsFont("[greek]");
    EXPECT_EQ(m->GetSubjectsFontName(), "[greek]");  // no reader's Greek font set: the placeholder
    EXPECT_EQ(m->GetSubjectsFontSize(), 14);
    // An empty name and a size of 0 mean "not set": both rows are removed from the config table
    // instead of being stored as empty values, and the getters then answer "" and 0.
    m->SetSubjectsFont("");
    m->SetSubjectsFontSize(0);
    EXPECT_EQ(sql_scalar_int(m->Db, "select count(*) from config where name like 'subjects.font%'", -1), 0);
    EXPECT_EQ(m->GetSubjectsFontName(), "");
    EXPECT_EQ(m->GetSubjectsFontSize(), 0);
}

// The stored form and the returned number of show.book.popups differ: "1" reads as 0 and "0" reads
// as 1. Other text and a missing key both read as 2, so the stored digit must not be passed on as
// the result.
TEST(ModuleProps, SwitchesAndTheirStoredForms)
{
    auto m = MakeModule(mkDictionary, "", {{"show.book.popups", "1"}});
    struct Case {
        const char* stored;
        int expected;
    };
    // A null pointer stands for the missing key. It is also tested before printing, because
    // streaming a null char pointer is not allowed.
    for (const Case c : {Case{"1", 0}, Case{"0", 1}, Case{"2", 2}, Case{"x", 2}, Case{nullptr, 2}}) {
        if (c.stored)
            m->Config->SetValue("show.book.popups", c.stored);
        else
            m->Config->Remove("show.book.popups");
        EXPECT_EQ(m->GetShowBookPopups(), c.expected) << (c.stored ? c.stored : "missing");
    }
    // No row was stored for this switch, so the first check shows its default, which is on.
    EXPECT_TRUE(m->AllowImagesAutoresize());
    m->SetAllowImagesAutoresize(false);
    EXPECT_FALSE(m->AllowImagesAutoresize());
    m->SetRightToLeft(true);
    EXPECT_TRUE(m->IsRightToLeft());
    EXPECT_EQ(sql_scalar_text(m->Db, "select value from config where name='r2l'", ""), "1");
    m->SetVersionMinor(7);
    m->SetDescription("About it");
    // Both setters are checked with one query: the values are joined by a comma, the 7 that was
    // set first being expected first.
    EXPECT_EQ(sql_scalar_text(m->Db, "select group_concat(value) from config where name in ('version.minor','description')", ""),
              "7,About it");
}

TEST(ModuleProps, PreservedFontsAreTheCommaSeparatedNamesAsWritten)
{
    auto both = MakeModule(mkDictionary, "", {{"preserve.fonts.list", "Arial,Times"}, {"preserve.fonts", " 1 "}});
    EXPECT_TRUE(both->GetPreserveFonts());
    EXPECT_TRUE(both->IsFontPreserved("arial"));
    EXPECT_TRUE(both->IsFontPreserved("TIMES"));
    auto blank = MakeModule(mkDictionary, "", {{"preserve.fonts.list", "Arial, Times"}});
    EXPECT_FALSE(blank->GetPreserveFonts());
    EXPECT_FALSE(blank->IsFontPreserved("Times"));
    EXPECT_TRUE(blank->IsFontPreserved(" Times"));
    // The setter joins the names with a bare comma. A blank after it would become part of the next
    // name when the list is read back.
    blank->SetPreserveFontsList({"Gentium", "Cardo"});
    EXPECT_TRUE(blank->IsFontPreserved("cardo"));
    EXPECT_EQ(sql_scalar_text(blank->Db, "select value from config where name='preserve.fonts.list'", ""), "Gentium,Cardo");
}

// An abbreviation equal to the title would only repeat it, so the description follows in brackets
// instead, cut to 60 characters plus "...". The 61 letters used here are the shortest text that
// gets cut. With a different abbreviation the description is left out.
TEST(ModuleProps, DisplayNamesAndKindColours)
{
    const QString desc61(61, u'd');
    auto same = MakeModule(mkDictionary, "", {{"title", "Lexicon"}, {"abbrev", "Lexicon"}, {"description", desc61.toUtf8()}});
    EXPECT_EQ(same->GetDisplayName(), "Lexicon (" + desc61.left(60) + "...)");
    auto other = MakeModule(mkDictionary, "", {{"title", "Lexicon"}, {"abbrev", "LX"}, {"author", "Ann"}, {"description", "d"}});
    EXPECT_EQ(other->GetDisplayName(), "LX - Lexicon");
    EXPECT_EQ(other->GetDisplayNameWithAuthor(), "LX - Lexicon - Ann");
    EXPECT_EQ(TModule::GetKindColor(mkCommentary), RGBToColor(0, 0, 206));
    EXPECT_EQ(TModule::GetKindColor(mkReadingPlan), RGBToColor(107, 23, 210));
    // mkAny has no colour of its own and falls back to the window's text colour.
    EXPECT_EQ(TModule::GetKindColor(mkAny), clWindowText);
    EXPECT_EQ(other->GetKindColor(), RGBToColor(130, 72, 57));
}

// Tooltip lines are separated by a single carriage return, and an empty line sets the description
// apart. The CR LF inside the description becomes one such separator, and its second line is
// indented to stand under the first.
TEST(ModuleProps, TooltipLinesWithAnIndentedDescription)
{
    TServicesRecorder services;
    auto m = MakeModule(mkDictionary, "", {{"title", "Lexicon"}, {"abbrev", "LX"}, {"keywords", "greek"},
                                           {"description", "line one\r\nline two"}});
    // The indent is the label's length plus 4 blanks, so it has to be computed from the translated
    // label and changes with the language.
    const QString label = Translate("rc_bookview_tip_description");
    EXPECT_EQ(m->GetTipText(), Translate("rc_bookview_tip_abbrev") + ": LX\r" + Translate("rc_bookview_tip_title")
                                   + ": Lexicon\r" + Translate("rc_bookview_tip_keywords") + ": greek\r"
                                   + Translate("rc_bookview_tip_path") + ": " + m->FileName + "\r\r" + label
                                   + ": line one\r" + QString(label.size() + 4, u' ') + "line two");
}

// Opening a module looks for embedded fonts at once. Without a fonts table the work counts as
// done, and "0" is put in the config so that a later opening can skip the look-up.
TEST(ModuleFonts, WithoutAFontsTableNothingIsInstalledAndTheAnswerIsCached)
{
    auto m = MakeModule(mkDictionary, "");
    EXPECT_TRUE(m->FontsInstalled);
    EXPECT_EQ(m->Config->Value("_cache.embedded.fonts"), "0");
    EXPECT_TRUE(m->InstalledFonts.isEmpty());
    // A cached "0" is trusted: the table is not looked at again.
    const QString path = m->FileName;
    // Lets go of the module and its file before a second connection changes the tables.
    m.reset();
    ExecOnFile(path, "create table fonts(filename text, data blob)");
    sqlite3* db = OpenModuleDatabase(path, TModuleOpenMode::ReadWrite);
    auto config = std::make_unique<TModuleConfig>();
    config->ReadFrom(db);
    // The answer has to be in the config before the constructor runs, because the constructor is
    // where the fonts are dealt with.
    config->Add("_cache.embedded.fonts", "0");
    TTestModule cached(mkDictionary, db, std::move(config), path);
    EXPECT_EQ(cached.Config->Value("_cache.embedded.fonts"), "0");
}

// Two rows are stored, one with a real font and one with plain text. The real one is registered
// and listed under its stored name; the other is left out without stopping the module from
// opening.
TEST(ModuleFonts, EmbeddedFontsRegisterFromMemoryAndWriteNoFile)
{
    QFile fontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!fontFile.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no DejaVu Sans on this system";
    const QByteArray font = fontFile.readAll();
    const QString dir = ZvTest::MakeTempDir("fonts");
    const QString path = dir + "/fonts.zvm";
    CreateModuleFile(path, mkBook, {});
    sqlite3* db = sql_open(path);
    sql_exec(db, "create table fonts(filename text, data blob)");
    // The stored name climbs two folders up. It has to come back unchanged in InstalledFonts, and
    // no file may be made from it.
    sql_exec_params(db, "insert into fonts values(?,?)", {QByteArray("../../evil.ttf"), TSqlBlob(font)});
    sql_exec_params(db, "insert into fonts values(?,?)", {QByteArray("broken.ttf"), TSqlBlob(QByteArray("not a font"))});
    sql_close(db);
    // Taken before the module is opened, since opening it is what registers the fonts.
    const QStringList before = FilesBelow(ZvTest::HomeDir());
    auto m = OpenModule(path, mkBook);
    EXPECT_EQ(m->InstalledFonts, QStringList{"../../evil.ttf"});
    EXPECT_EQ(m->Config->Value("_cache.embedded.fonts"), "1");
    EXPECT_EQ(FilesBelow(ZvTest::HomeDir()), before);
    m.reset();
}
