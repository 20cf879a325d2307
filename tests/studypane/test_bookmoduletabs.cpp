// The study pane's module tabs on the bundled samples (MHCC, Nave's, Strong's): tabs in the
// manager's order with kind colours, groups as drop-down buttons, clicks on the real bar,
// marks painted and kept by module when the tabs change, the module picker and tab menu,
// and what a switch to a module shows for the followed verse or word.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include "../render/RenderFixtures.h"
#include "../modules/KindFixtures.h"
#include "TBookModuleTabs.h"
#include "TModuleManager.h"
#include "TVerseSelectEdit.h"
#include "TVolumeTabBar.h"
#include "zvLanguage.h"

namespace {

using enum TMarkedStyle;

// Tests the module tabs on copies of the sample files that a real module manager has found.
// Rebuild turns a layout, flat or fixed by the test, into tabs; clicks and selections come back
// through OnTabClicked, and marks are set either directly or by the worker thread. PlanTabSwitch
// is tested by itself, as the choice of what a newly selected module shows, and two last tests
// cover the painting helpers, which need no fixture. The two verses are chosen because the
// commentary has an entry for John 3:1 and none for 3:16.
const TBCV John3_1 = MakeBcv(43, 3, 1);
const TBCV John3_16 = MakeBcv(43, 3, 16);

// Each test gets its own module folders, manager and bar. The test takes the part of the study
// pane: it receives the clicks and checks the tab.
class BookModuleTabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The book names too: commentary subjects name the book.
        RenderTest::StartCore();
        // The files must be in place before the folders are searched and the manager is made.
        // QFile::copy does not overwrite, so a file already there fails the set-up.
        for (const char* name : {"mhcc.cmt.zvm", "naves.dct.zvm", "strongs.dct.zvm"})
            ASSERT_TRUE(QFile::copy(ZvTest::SamplesDir() + "/" + name, folders.program + name));
        KindTest::TModuleFolders::Discover();
        manager = std::make_unique<TModuleManager>();
        // The context is handed a plain pointer while the fixture keeps ownership, so TearDown has
        // to withdraw it before the manager goes.
        ZvTest::Provide<TModuleManager>(manager.get());
        mhcc = manager->FindById("MHCC");
        naves = manager->FindById("Naves");
        strongs = manager->FindById("Strongs");
        ASSERT_TRUE(mhcc && naves && strongs);
        host = std::make_unique<QWidget>();
        host->resize(700, 40);
        tabs = new TBookModuleTabs(host.get());
        // Placed by hand: 60 pixels on the left and 640 for the bar make up the 700 of the host.
        tabs->Bar()->setGeometry(60, 0, 640, 30);
        tabs->OnTabClicked = [this](QAction* tab) {
            clicked.push_back(TBookModuleTabs::TabModule(tab));
            // Passes the tab itself and not its module, because a module may have two tabs and
            // only the clicked one is meant.
            tabs->CheckTabItem(nullptr, tab);
        };
        host->show();
    }
    // The order counts: the host goes first and takes the tabs with it, then the context lets go
    // of the manager, and only then is the manager destroyed. A test may have deleted the host
    // already; resetting it again does nothing.
    void TearDown() override
    {
        host.reset();
        ZvTest::Provide<TModuleManager>(nullptr);
        manager.reset();
        // An abbreviation a test gave is a setting: the next test sees the modules' own.
        for (const char* id : {"MHCC", "Naves", "Strongs"})
            GetConfig()->EraseSection(QStringLiteral("module:") + QString::fromLatin1(id));
    }

    // Works only for tabs that sit on the bar. One inside a group has no button, and the result is
    // null.
    QToolButton* Button(const TModulePtr& m) const { return tabs->ButtonFor(tabs->FindTab(m.get())); }
    QImage Shot(const TModulePtr& m) const { return Button(m)->grab().toImage(); }
    static QStringList Ids(const TModules& modules)
    {
        QStringList out;
        for (const TModulePtr& m : modules)
            out << m->Id;
        return out;
    }
    // A fixed layout: "parent>id" nodes, "=id" a module node of that id.
    const TTabsLayout& Fixed(std::initializer_list<std::pair<const char*, TModulePtr>> nodes)
    {
        // Kept in the fixture so that the returned reference stays valid, until the next call of
        // Fixed or Flat replaces the layout.
        layout = std::make_unique<TTabsLayout>();
        for (const auto& [path, module] : nodes) {
            // "DCTS>Naves" gives the parent DCTS and the id Naves; "MHCC" has no separator, so its
            // parent stays empty and the node is at the top.
            const QStringList parts = QString::fromUtf8(path).split(u'>');
            const QString parent = parts.size() > 1 ? parts[0] : QString();
            const QString id = parts.last();
            // A node without a module, such as a group, takes its id as the caption.
            layout->Add(TTabsLayout::CreateNode(id, parent, module, module ? module->Abbrev : id, true));
        }
        return *layout;
    }
    const TTabsLayout& Flat()
    {
        layout = std::make_unique<TTabsLayout>();
        layout->BuildFlat(0);
        return *layout;
    }

    KindTest::TModuleFolders folders;
    std::unique_ptr<TModuleManager> manager;
    TModulePtr mhcc, naves, strongs;
    std::unique_ptr<QWidget> host;
    TBookModuleTabs* tabs = nullptr;  // owned by the host
    TModules clicked;
    std::unique_ptr<TTabsLayout> layout;
};

TEST_F(BookModuleTabsTest, TabsFollowTheManagerOrderInKindColours)
{
    tabs->Rebuild(Flat());
    EXPECT_EQ(Ids(tabs->GetTabModules()), (QStringList{"MHCC", "Naves", "Strongs"}));
    // The text on a tab is the abbreviation followed by two spaces.
    EXPECT_EQ(tabs->FindTab(naves.get())->text(), QStringLiteral("Nave's  "));

    const struct {
        const char* name;
        QColor itemText;  // the skin's text colour for items
        QColor mhcc, dictionaries;
    } skins[] = {
        {"light skin: the kind colours", Qt::black, QColor(0, 0, 206), QColor(130, 72, 57)},
        {"dark skin: light kind colours", Qt::white, QColor(98, 204, 255), QColor(247, 170, 170)},
    };
    for (const auto& s : skins) {
        QPalette pal = tabs->Bar()->palette();
        // The text colour of the bar stands for the skin: black text means a light skin, white a
        // dark one. The tabs are rebuilt afterwards, so the buttons checked are ones made under
        // that colour.
        pal.setColor(QPalette::ButtonText, s.itemText);
        tabs->Bar()->setPalette(pal);
        tabs->Rebuild(Flat());
        EXPECT_EQ(Button(mhcc)->palette().color(QPalette::ButtonText), s.mhcc) << s.name;
        EXPECT_EQ(Button(naves)->palette().color(QPalette::ButtonText), s.dictionaries) << s.name;
        EXPECT_EQ(Button(strongs)->palette().color(QPalette::ButtonText), s.dictionaries) << s.name;
    }
}

TEST_F(BookModuleTabsTest, AClickOnTheBarSwitchesTabs)
{
    tabs->Rebuild(Flat());
    // Lets the new buttons get their places first, since a click without a position goes to the
    // middle of the button.
    QApplication::processEvents();
    QTest::mouseClick(Button(strongs), Qt::LeftButton);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], strongs);
    EXPECT_EQ(tabs->CheckedTab(), tabs->FindTab(strongs.get()));
    QTest::mouseClick(Button(mhcc), Qt::LeftButton);
    EXPECT_EQ(tabs->CheckedTab(), tabs->FindTab(mhcc.get()));
    EXPECT_FALSE(tabs->FindTab(strongs.get())->isChecked()) << "one tab is checked at a time";
}

TEST_F(BookModuleTabsTest, GroupsAreDropDownButtonsHoldingTheirTabs)
{
    // Two dictionaries in a group, Strong's again on top, a hidden node and an empty group.
    Fixed({{"DCTS", nullptr},
                         {"DCTS>Naves", naves},
                         {"DCTS>Strongs", strongs},
                         {"MHCC", mhcc},
                         {"Strongs", strongs},
                         {"Empty", nullptr}});
    // Nodes count from 0 in the order listed above, so 3 is MHCC. It stays in the layout but gets
    // no tab.
    layout->Node(3).Visible = false;
    tabs->Rebuild(*layout);
    QApplication::processEvents();

    EXPECT_EQ(Ids(tabs->GetTabModuleList()), (QStringList{"Naves", "Strongs", "Strongs"}))
        << "an invisible node has no tab; duplicates are kept here";
    // The same module in two places is listed once here, at its first position.
    EXPECT_EQ(Ids(tabs->GetTabModules()), (QStringList{"Naves", "Strongs"}));
    EXPECT_FALSE(tabs->HasModuleTab(mhcc.get()));
    // Gives groups and tabs in layout order: 0 the group, 1 Nave's and 2 Strong's inside it, 3
    // Strong's on top, 4 the empty group. The checks below use these positions.
    const std::vector<QAction*> items = tabs->CollectTabItems(false);
    ASSERT_EQ(items.size(), 5u) << "group, its two tabs, Strong's, the empty group";
    QAction* group = items[0];
    EXPECT_TRUE(TBookModuleTabs::IsGroup(group));
    // With this mode a press opens the menu at once, so the group button has no action of its own.
    EXPECT_EQ(tabs->ButtonFor(group)->popupMode(), QToolButton::InstantPopup);
    EXPECT_TRUE(group->font().bold());
    EXPECT_TRUE(items[4]->font().bold()) << "a node without module and children is bold";
    EXPECT_EQ(tabs->ButtonFor(items[1]), nullptr) << "tabs of a group live in its menu";

    // Strong's has two tabs: selecting it takes the first, inside the group.
    ASSERT_TRUE(tabs->SelectTab(strongs.get()));
    // SelectTab reports through OnTabClicked just as a mouse click does, and the handler of the
    // fixture then checks the tab.
    EXPECT_EQ(clicked.back(), strongs);
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_TRUE(group->isChecked()) << "the group above a checked tab is checked";
    EXPECT_FALSE(items[3]->isChecked());
    EXPECT_FALSE(tabs->SelectTab(mhcc.get())) << "no tab, no switch";

    // A tab in the group's menu is clicked like one on the bar.
    group->menu()->actions()[0]->trigger();
    EXPECT_EQ(clicked.back(), naves);
    EXPECT_TRUE(group->isChecked());
}

TEST_F(BookModuleTabsTest, AnAmpersandShowsWithoutAccelerator)
{
    naves->Abbrev = QStringLiteral("A&B");
    tabs->Rebuild(Fixed({{"Naves", naves}}));
    // Qt takes a single ampersand in a button's text as the mark of a shortcut letter, so it has
    // to be doubled to be seen.
    EXPECT_EQ(Button(naves)->text(), QStringLiteral("A&&B  ")) << "a button shows \"&&\" as one ampersand";
}

TEST_F(BookModuleTabsTest, MarksArePaintedAndFollowTheirModule)
{
    tabs->Rebuild(Flat());
    QApplication::processEvents();
    // Taken before any mark is set, for comparison with the same buttons afterwards.
    const QImage plainNaves = Shot(naves), plainStrongs = Shot(strongs);

    // The two lists run in parallel: MHCC gets the fuzzy mark, Nave's the exact one and Strong's
    // none.
    tabs->ApplyModuleMarks({{mhcc, naves, strongs}, {msFuzzy, msExact, msNone}, {}, {}});
    QApplication::processEvents();
    EXPECT_EQ(tabs->Mark(naves.get()), msExact);
    EXPECT_EQ(tabs->Mark(mhcc.get()), msFuzzy);
    EXPECT_TRUE(tabs->FindTab(naves.get())->font().bold()) << "an exact entry makes the caption bold";
    EXPECT_FALSE(tabs->FindTab(mhcc.get())->font().bold());
    EXPECT_NE(Shot(naves), plainNaves) << "a marked tab is painted differently";
    EXPECT_EQ(Shot(strongs), plainStrongs) << "an unmarked tab is left as it was";
    // The dot sits in the top right corner in the kind colour.
    const QImage marked = Shot(naves);
    const QColor kind = Button(naves)->palette().color(QPalette::ButtonText);
    bool dot = false;
    // Looks through the 8 columns from 10 to 3 pixels before the right edge and through rows 1 to
    // 6. One pixel of exactly the kind colour is enough, so softened edges of the dot do no harm.
    for (int x = marked.width() - 10; x < marked.width() - 2; ++x)
        for (int y = 1; y < 7; ++y)
            dot = dot || marked.pixelColor(x, y) == kind;
    EXPECT_TRUE(dot);

    // New tabs in another order without MHCC: Nave's keeps its mark, MHCC's is gone.
    tabs->Rebuild(Fixed({{"Strongs", strongs}, {"Naves", naves}}));
    // Marks belong to modules, not to tab positions: Nave's has moved and its tab is a new one,
    // yet the mark and the bold caption are there without marking again.
    EXPECT_EQ(tabs->Mark(naves.get()), msExact);
    EXPECT_EQ(tabs->Mark(mhcc.get()), msNone);
    EXPECT_TRUE(tabs->FindTab(naves.get())->font().bold());
}

// Regression: with several modules marked, the shown module's tab glowed like the others.
TEST_F(BookModuleTabsTest, TheShownModulesTabStandsOutAmongMarkedTabs)
{
    tabs->Rebuild(Flat());
    // All three get the same mark, so a difference between the tabs can only come from which one
    // is checked.
    tabs->ApplyModuleMarks({{mhcc, naves, strongs}, {msExact, msExact, msExact}, {}, {}});
    tabs->CheckTabItem(naves.get());
    QApplication::processEvents();
    ASSERT_TRUE(Button(naves)->isChecked());
    auto glowing = [](const QImage& shot) {
        int pixels = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Counts yellowish pixels, strong in red and green but weak in blue. Pure yellow
                // (255, 255, 0) counts; white does not, as its blue is 255.
                pixels += c.red() > 180 && c.green() > 180 && c.blue() < 140;
            }
        return pixels;
    };
    EXPECT_GT(glowing(Shot(mhcc)), 0) << "the other marked tabs glow";
    EXPECT_EQ(glowing(Shot(naves)), 0) << "the shown one does not";
}

TEST_F(BookModuleTabsTest, TheWorkersResultsMarkTheTabs)
{
    tabs->Rebuild(Flat());
    auto marker = std::make_unique<TMarkModulesThread>();
    tabs->SetMarker(marker.get());
    // The steps run in this order on the same tabs. A verse changes the marks of commentaries only
    // and a word those of dictionaries only, so in the last step Nave's still has the exact mark
    // that "Love" gave it.
    const struct {
        const char* name;
        QString word;
        TBCV verse;
        TMarkedStyle mhcc, naves;
    } steps[] = {
        {"a verse inside a wider entry", "", John3_1, msFuzzy, msNone},
        {"a word: the commentary keeps its mark", "Love", 0, msFuzzy, msExact},
        {"a verse without entry", "", John3_16, msNone, msExact},
    };
    for (const auto& s : steps) {
        tabs->StartModuleMarking(s.word, {s.verse, 0}, false);
        ASSERT_TRUE(marker->WaitUntilIdle(10000));
        // An idle worker has finished its search, but the marks reach the tabs only when this
        // thread handles its events.
        QCoreApplication::processEvents();
        EXPECT_EQ(tabs->Mark(mhcc.get()), s.mhcc) << s.name;
        EXPECT_EQ(tabs->Mark(naves.get()), s.naves) << s.name;
    }
    // The tabs go away with a result on its way: it is dropped, nothing crashes.
    tabs->StartModuleMarking("Love", {}, false);
    ASSERT_TRUE(marker->WaitUntilIdle(10000));
    // The result has been worked out but not delivered, as no events were handled since the start.
    // Deleting the tabs at this point puts the delivery after their end.
    host.reset();
    QCoreApplication::processEvents();
    // Destroyed after the tabs, which were given a plain pointer to it.
    marker.reset();
}

TEST_F(BookModuleTabsTest, PickerListsAbbreviationsFirstAndSelectsTheTab)
{
    tabs->Rebuild(Flat());
    QApplication::processEvents();
    TVerseSelectEdit* picker = tabs->Picker();
    picker->setFocus();
    // Lower-case letters on purpose, as the abbreviation of Strong's begins with a capital.
    QTest::keyClicks(picker, "st");
    ASSERT_FALSE(picker->Items().IsEmpty());
    EXPECT_EQ(picker->Items().Strings(0), strongs->GetDisplayNameWithAuthor())
        << "the abbreviation agrees with the typed letters in any case";
    QTest::keyClick(picker, Qt::Key_Enter);
    for (int i = 0; i < 3; ++i)  // the edit's pick, then the tab's selection
        QApplication::processEvents();
    ASSERT_FALSE(clicked.empty());
    EXPECT_EQ(clicked.back(), strongs);
    // The box is emptied after the pick, ready for the next search.
    EXPECT_TRUE(picker->text().isEmpty());
}

TEST_F(BookModuleTabsTest, TabMenuNamesTheModuleAndKeepsAnAbbreviation)
{
    tabs->Rebuild(Fixed({{"DCTS", nullptr}, {"DCTS>Naves", naves}, {"MHCC", mhcc}}));
    QAction* group = tabs->CollectTabItems(false)[0];
    // Rebuild alone checks no tab, so at this point the group has nothing to stand for.
    EXPECT_FALSE(tabs->OpenModuleMenu(group, {})) << "a group without a checked tab has no menu";
    tabs->SelectTab(naves.get());
    ASSERT_TRUE(tabs->OpenModuleMenu(group, {})) << "a group stands for its checked tab";
    EXPECT_EQ(tabs->MenuModule(), naves);
    EXPECT_FALSE(tabs->AcceptAbbrev(QStringLiteral("  "))) << "an empty abbreviation is refused";
    EXPECT_EQ(naves->Abbrev, QStringLiteral("Nave's"));
    EXPECT_TRUE(tabs->AcceptAbbrev(QStringLiteral("NTB")));
    // The caption is new without a call of Rebuild, so accepting an abbreviation has to update the
    // existing tab as well.
    EXPECT_EQ(tabs->FindTab(naves.get())->text(), QStringLiteral("NTB  "));
    // The menu is still open from OpenModuleMenu and must be closed before the tabs are torn down.
    tabs->ModuleMenu()->close();
}

TEST_F(BookModuleTabsTest, SwitchShowsTheEntryOfTheFollowedVerseOrWord)
{
    naves->LoadTopics(0);
    bool fuzzy = false;
    // The id is looked up instead of written down, and it may not be 0, because 0 tells the plan
    // that no topic is remembered.
    const int32_t remembered = naves->FindTopicByWord(QStringLiteral("Love"), fuzzy);
    ASSERT_NE(remembered, 0);
    const struct {
        const char* name;
        TModulePtr module;
        TBCV verse;
        const char* word;
        bool fuzzy;
        int32_t remembered;
        const char* subject;  // empty: the select-a-topic page
        // Marking is suppressed in just those rows where the followed verse or word has an entry;
        // falling back on the remembered topic does not count. The jump is expected only for a
        // commentary that has an entry for the verse.
        bool suppressMarking, jump;
    } cases[] = {
        {"commentary entry of the verse", mhcc, John3_1, "", false, 0, "John 3:1-8", true, true},
        {"commentary without entry for the verse", mhcc, John3_16, "", false, 0, "", false, false},
        {"commentary while no verse is followed", mhcc, 0, "Love", false, 0, "", false, false},
        {"dictionary entry of the word", naves, 0, "Jesus", false, 0, "JESUS, THE CHRIST", true, false},
        {"a fuzzy match when allowed", naves, 0, "Aaron's", true, 0, "AARON", true, false},
        {"no entry: the remembered topic", naves, 0, "Aaron's", false, remembered, "LOVE", false, false},
        {"no entry, nothing remembered", naves, John3_1, "Aaron's", false, 0, "", false, false},
    };
    for (const auto& c : cases) {
        const TTabSwitchPlan plan =
            PlanTabSwitch(*c.module, {c.verse, 0}, QString::fromUtf8(c.word), c.fuzzy, c.remembered);
        // A plan with topic 0 has no subject to look up and becomes the empty string that the
        // table uses for the select-a-topic page.
        const QString subject = plan.Topic ? c.module->GetTopicSubject(plan.Topic).trimmed() : QString();
        EXPECT_EQ(subject, QString::fromUtf8(c.subject)) << c.name;
        EXPECT_EQ(plan.SuppressMarking, c.suppressMarking) << c.name;
        EXPECT_EQ(plan.JumpToRelRef, c.jump) << c.name;
    }
}

// A radius of 1 averages three pixels, so 255 beside two zeros gives 85. At the left edge the
// missing neighbour repeats the edge pixel: (255 + 255 + 0) / 3 = 170. The second pass works on 0,
// 85, 85, 85, 0 and drops fractions: (0 + 0 + 85) / 3 = 28 and (0 + 85 + 85) / 3 = 56.
TEST(BookTabsPaintTest, BoxBlurAveragesWithRepeatedEdges)
{
    const struct {
        const char* name;
        std::vector<int> row;  // grey levels of a one-row image
        int radius, passes;
        std::vector<int> blurred;
    } cases[] = {
        {"a bright pixel spreads over its neighbours", {0, 0, 255, 0, 0}, 1, 1, {0, 85, 85, 85, 0}},
        {"the edge pixel counts for the outside", {255, 0, 0, 0, 0}, 1, 1, {170, 85, 0, 0, 0}},
        {"two passes spread further", {0, 0, 255, 0, 0}, 1, 2, {28, 56, 85, 56, 28}},
    };
    for (const auto& c : cases) {
        QImage img(int(c.row.size()), 1, QImage::Format_ARGB32);
        // The levels go into the red channel alone, with full alpha, so the last check can show
        // that blurring leaves an opaque image opaque.
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, 0, qRgba(c.row[size_t(x)], 0, 0, 255));
        BookTabsPaint::BoxBlur32(img, c.radius, c.passes);
        std::vector<int> got;
        for (int x = 0; x < img.width(); ++x)
            got.push_back(qRed(img.pixel(x, 0)));
        EXPECT_EQ(got, c.blurred) << c.name;
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 255) << c.name;
    }
}

TEST(BookTabsPaintTest, GlowIsStrongestInsideAndFadesToTheEdge)
{
    const QImage glow = BookTabsPaint::GlowImage({40, 20}, {QColor(255, 255, 0), 140});
    EXPECT_EQ(qAlpha(glow.pixel(20, 10)), 140) << "the master alpha in the middle";
    // Two points on the middle row near the left edge: the glow gets weaker outwards, but it has
    // not quite vanished at the outermost pixel.
    EXPECT_LT(qAlpha(glow.pixel(0, 10)), qAlpha(glow.pixel(2, 10)));
    EXPECT_GT(qAlpha(glow.pixel(0, 10)), 0);
    // Colours are stored multiplied by their alpha, so full red becomes 255 * 140 / 255 = 140,
    // while blue stays 0.
    EXPECT_EQ(qRed(glow.pixel(20, 10)), 140) << "premultiplied yellow";
    EXPECT_EQ(qBlue(glow.pixel(20, 10)), 0);
}

} // namespace
