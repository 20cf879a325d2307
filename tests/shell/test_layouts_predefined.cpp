// The predefined layouts shipped with the program: found among the templates, listed
// under their translated names, applied from their submenu (and marked), and previewed
// without being marked.
//
// The shipped file is made from layouts that the main window itself captures: run this
// test with ZV_WRITE_DEFAULT_LAYOUTS=<path of resources/templates/default.layouts.zvm>
// to make it again (after a new family of panes arrives, say); the test then checks the
// new file as it checks the shipped one.
#include <QFile>
#include "LayoutFixture.h"
#include "TestEnv.h"
#include "TTntMemIniFile.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "zvDockAreas.h"
#include "zvPaneFamilies.h"
#include "zvLayoutText.h"

namespace {

// What each predefined layout's name promises: the panes of each family and whether the
// Bible tree shows, in the order of their names (rc_prefefined_layouts_1..8).
struct TArrangement {
    const char* caption;
    int bibles;
    int books;
    int searches;
    bool tree;
};
const TArrangement Arrangements[] = {
    {"1. Beginner (Bible+Tree)", 1, 0, 0, true},
    {"2. Novice (Bible+Search+Tree)", 1, 0, 1, true},
    {"3. Basic (Bible+Book+Search X2+Tree)", 1, 1, 2, true},
    {"4. Default (Bible+Book X2+Search+Tree)", 1, 2, 1, true},
    {"5. Common 1 (Bible+Book X2+Tree)", 1, 2, 0, true},
    {"6. Common 2 (Bible+Book X2+Search)", 1, 2, 1, false},
    {"7. Advanced 1 (Bible X2+Book X2)", 2, 2, 0, false},
    {"8. Advanced 2 (Bible X2+Book X2+Search X2)", 2, 2, 2, false},
};

// The study panes of a predefined layout show kinds of modules, not the modules that
// happened to be installed when it was made: the first follows the verse in the
// commentaries, a second shows dictionaries and books. Each opens on a sample module
// (the page stays empty for one not installed).
void GiveStudyPanesTheirKinds(TTntMemIniFile& layout, int books)
{
    for (int n = 1; n <= books; ++n) {
        const QString section = QStringLiteral("tlbx._book_view_%1").arg(n);
        for (const QString& key : layout.ReadSection(section))
            if (key.startsWith("btl.") || key == "bkv.layout")
                layout.DeleteKey(section, key);
        const bool commentaries = n == 1;
        layout.WriteString(section, "btl.virtual", "1");
        layout.WriteString(section, commentaries ? "btl.cmt" : "btl.dct", "1");
        if (books == 1)
            layout.WriteString(section, "btl.dct", "1");
        else if (!commentaries)
            layout.WriteString(section, "btl.book", "1");
        layout.WriteBool(section, "btl.order.alpha", false);
        layout.WriteString(section, "bkv.active.module", commentaries ? "MHCC" : "Strongs");
        layout.WriteInteger(section, "bkv.active.module.tid", 0);
    }
}

QString ShippedFile()
{
    return ZvTest::SamplesDir() + "/../resources/templates/default.layouts.zvm";
}

class PredefinedLayouts : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // With predefined layouts a first run opens the layout chooser; these tests look
        // at the Layout menu, so the chooser counts as seen.
        TTntMemIniFile templ(program + "Templates/config.ini");
        templ.WriteBool("general", "welcome.screen.displayed", true);
        templ.UpdateFile();
    }
    // Captures every arrangement in a running window and writes them as the file.
    void WriteDefaultLayouts(const QString& path)
    {
        main = StartShown();
        QFile::remove(path);
        TLayouts store(path, nullptr, "layouts", true, "Predefined layouts");
        for (const TArrangement& a : Arrangements) {
            // An empty layout leaves one Bible pane, numbered from 1 again.
            main->ApplyLayout("[general]\r\n");
            for (int i = 1; i < a.bibles; ++i)
                main->actNewBibleView->trigger();
            for (int i = 0; i < a.books; ++i)
                main->actNewBookView->trigger();
            for (int i = 0; i < a.searches; ++i)
                main->actNewSearchView->trigger();
            if (main->actViewBibleTree->isChecked() != a.tree)
                main->actViewBibleTree->trigger();
            QCoreApplication::processEvents();
            TTntMemIniFile layout;
            layout.SetText(main->CaptureLayout());
            GiveStudyPanesTheirKinds(layout, a.books);
            store.AddLayout(a.caption, layout.Text(), true);
        }
        CloseAndStop();
    }
};

TEST_F(PredefinedLayouts, AreFoundAmongTheTemplatesAndAppliedOrPreviewed)
{
    if (const QString target = qEnvironmentVariable("ZV_WRITE_DEFAULT_LAYOUTS"); !target.isEmpty())
        WriteDefaultLayouts(target);
    ASSERT_TRUE(QFile::copy(ShippedFile(), program + "Templates/default.layouts.zvm"));
    main = StartShown();
    Open(main->cmdLayout);
    ASSERT_NE(Item(main->cmdLayout, "cmdPredefinedLayoutsItem"), nullptr);
    const QList<QAction*> items = main->cmdPredefinedLayouts->actions();
    ASSERT_EQ(items.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(items[i]->text(), Arrangements[i].caption);

    Open(main->cmdPredefinedLayouts);
    items[7]->trigger();
    CloseMenus();
    EXPECT_EQ(main->GetBiblePanes().size(), 2);
    EXPECT_EQ(SearchPanes().size(), 2);
    EXPECT_TRUE(items[7]->font().bold());
    EXPECT_TRUE(main->cmdPredefinedLayouts->menuAction()->font().bold());
    EXPECT_EQ(GetConfig()->ReadInteger("general", "last.used.layout.id", 0), items[7]->data().toInt());
    EXPECT_TRUE(GetConfig()->ReadBool("general", "last.used.layout.def", false));

    // A preview marks nothing.
    for (int i = 0; i < 8; ++i)
        main->ApplyLayoutById(items[i]->data().toInt(), true);
    EXPECT_EQ(GetConfig()->ReadInteger("general", "last.used.layout.id", 0), items[7]->data().toInt());
    EXPECT_TRUE(items[7]->font().bold());

    // Not a preview: as if the item were clicked.
    main->ApplyLayoutById(items[1]->data().toInt(), false);
    EXPECT_TRUE(items[1]->font().bold());
    EXPECT_FALSE(items[7]->font().bold());
    EXPECT_EQ(GetConfig()->ReadInteger("general", "last.used.layout.id", 0), items[1]->data().toInt());
}

TEST_F(PredefinedLayouts, EachHoldsWhatItsNameListsAndKeepsThePassageBeingRead)
{
    ASSERT_TRUE(QFile::copy(ShippedFile(), program + "Templates/default.layouts.zvm"));
    for (const char* name : {"mhcc.cmt.zvm", "naves.dct.zvm", "strongs.dct.zvm"})
        ASSERT_TRUE(QFile::copy(ZvTest::SamplesDir() + "/" + name, program + "Modules/" + name));
    main = StartShown();
    TVolume* web = Bible("web.ont");
    ASSERT_NE(web, nullptr);
    const int john316 = BcvToVerseIndex(MakeBcv(43, 3, 16));
    main->GetActiveBiblePane()->GoToVerseInVolume(john316, web);
    Open(main->cmdLayout);
    const QList<QAction*> items = main->cmdPredefinedLayouts->actions();
    ASSERT_EQ(items.size(), 8);
    CloseMenus();
    for (int i = 0; i < 8; ++i) {
        const TArrangement& a = Arrangements[i];
        SCOPED_TRACE(a.caption);
        items[i]->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(main->GetBiblePanes().size(), a.bibles);
        EXPECT_EQ(main->Panes().Panes(StudyPaneFamily()).size(), a.books);
        EXPECT_EQ(SearchPanes().size(), a.searches);
        for (QWidget* pane : main->Panes().AllPanes())
            EXPECT_TRUE(main->PanelOf(pane)->PanelVisible()) << pane->objectName().toStdString();
        EXPECT_EQ(main->actViewBibleTree->isChecked(), a.tree);
        EXPECT_EQ(main->DockAreas()->BibleTreePanel->PanelVisible(), a.tree);
        TfmBibleView* reading = main->GetActiveBiblePane();
        ASSERT_NE(reading, nullptr);
        EXPECT_EQ(reading->GetVerseAbsolute(), john316);
        EXPECT_EQ(reading->CurrentVolume(), web);
        // The study panes show the installed modules of their kinds, on a module's page:
        // the first the commentary on the verse being read.
        const QList<QWidget*> studies = main->Panes().Panes(StudyPaneFamily());
        for (int n = 0; n < studies.size(); ++n) {
            auto* study = qobject_cast<TfmBookView*>(studies[n]);
            ASSERT_NE(study, nullptr);
            ASSERT_NE(study->Module, nullptr) << "study pane " << n + 1 << " shows a module";
            EXPECT_EQ(study->Module->Id, n == 0 ? "MHCC" : "Strongs") << "study pane " << n + 1;
            QStringList ids;
            for (const TModulePtr& m : study->GetTabModuleList())
                ids << m->Id;
            ids.sort();
            const QStringList commentaries{"MHCC", "Verse-notes.cmt"};
            const QStringList withDictionaries{"MHCC", "Naves", "Strongs", "Verse-notes.cmt"};
            const QStringList dictionariesAndBooks{"Naves", "Strongs", "Subject-notes.gbk"};
            const QStringList& expected = n > 0 ? dictionariesAndBooks : a.books > 1 ? commentaries : withDictionaries;
            EXPECT_EQ(ids, expected) << "study pane " << n + 1;
        }
    }
}

TEST_F(PredefinedLayouts, NameNoLocalFileWhileTheUsersOwnLayoutsKeepTheirPictures)
{
    ASSERT_TRUE(QFile::copy(ShippedFile(), program + "Templates/default.layouts.zvm"));
    main = StartShown();
    const QString picture = ZvTest::SamplesDir() + "/../resources/icons/zelvora.png";
    const QString text = "[general]\r\n\r\n[tlbx._bible_view_dock_1]\r\nVisible=1\r\n\r\n"
                         "[tlbx._bible_view_1]\r\ndbv.background.image=" + picture + "\r\n";
    const int id = UserDataManager()->DefaultLayouts()->AddLayout("Pictured", text, true);
    main->ApplyLayoutById(id, true);
    ASSERT_EQ(main->GetBiblePanes().size(), 1);
    EXPECT_FALSE(main->CaptureLayout().contains("zelvora.png")) << "a predefined layout opens no local file";
    main->ApplyLayout(text);
    EXPECT_TRUE(main->CaptureLayout().contains("zelvora.png")) << "the user's own layout keeps its picture";
}

// Regression: only the Bible pane's picture was dropped, so a study pane's picture in a
// layout from a module folder showed a local file.
TEST(LayoutsFromOutside, EveryPanesPictureIsDroppedAndNothingElse)
{
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        bool dropped;
    };
    const Case cases[] = {
        {"Bible pane", "tlbx._bible_view_1", "dbv.background.image", true},
        {"study pane", "tlbx._book_view_1", "bkv.background.image", true},
        {"a family added later, any case", "tlbx._other_1", "XYZ.Background.Image", true},
        {"a setting that names no file", "tlbx._book_view_1", "bkv.background.color", false},
        {"a key that only contains the words", "general", "background.image.mode", false},
    };
    TTntMemIniFile layout;
    for (const Case& c : cases)
        layout.WriteString(c.section, c.key, "/etc/passwd");
    DropLocalFileSettings(layout);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layout.ValueExists(c.section, c.key), !c.dropped);
    }
}

TEST_F(PredefinedLayouts, WithoutTheFileTheSubmenuStaysHiddenAndPreviewsDoNothing)
{
    main = StartShown();
    Open(main->cmdLayout);
    EXPECT_EQ(Item(main->cmdLayout, "cmdPredefinedLayoutsItem"), nullptr);
    EXPECT_EQ(Item(main->cmdLayout, "lblLtUser"), nullptr) << "no user layout yet";
    EXPECT_NE(Item(main->cmdLayout, "cmdSaveCurrentLayoutItem"), nullptr);
    QWidget* before = main->GetActiveBiblePane();
    main->ApplyLayoutById(1, true);
    EXPECT_EQ(main->GetActiveBiblePane(), before);
}

}  // namespace
