// Tab layouts over a module manager with one module of each kind: the builders, the
// config.ini form (round trips, a pane's own keys kept, missing modules dropped), the
// layout lists with hand-edited `order` values, and the display names of "rc_" sections.
#include <functional>
#include <QFile>
#include "KindFixtures.h"
#include "TModuleManager.h"
#include "TTabsLayout.h"
#include "zvLanguage.h"

using namespace KindTest;

namespace {

// Writes six module files, lets a module manager find them and registers that manager for the code
// under test. gtest constructs a new fixture for each test, so module changes in one do not reach
// another.
class TabsLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCoreResources();
        Module("zeta.dct.zvm", "1", "zeta", "Zeta");
        Module("beta.dct.zvm", "1", "beta", "Beta");
        Module("notes.cmt.zvm", "2", "acmt", "aCmt");
        Module("book.gbk.zvm", "3", "bk", "Bk");
        Module("maps.map.zvm", "4", "maps", "Maps");
        Module("plan.rdp.zvm", "5", "plan", "Plan");
        TModuleFolders::Discover();
        manager = std::make_unique<TModuleManager>();
        ZvTest::Provide<TModuleManager>(manager.get());
    }
    void TearDown() override
    {
        // The registration is cleared first, so that nothing can look up the manager while it is
        // being destroyed or afterwards.
        ZvTest::Provide<TModuleManager>(nullptr);
        manager.reset();
    }

    void Module(const QString& file, const QByteArray& type, const QByteArray& id, const QByteArray& abbrev)
    {
        // Only type "2" gets its own file kind. The book, the maps and the plan are created as
        // dictionaries, and the type value passed along tells them apart.
        const TModuleKind kind = type == "2" ? mkCommentary : mkDictionary;
        ModuleTest::CreateModuleFile(folders.program + file, kind, {{"type", type}, {"id", id}, {"abbrev", abbrev}});
    }

    // "id" for a top-level node, "parent>id" below one; "-" marks an invisible node.
    static QString Outline(const TTabsLayout& layout)
    {
        // Nodes stay in list order and parent ids are printed even when no node has that id, so
        // one comparison checks ids, nesting, visibility and order. Captions need their own
        // checks.
        QStringList parts;
        for (const TTabLayoutRecPtr& n : layout.Nodes)
            parts << (n->Visible ? QString() : QStringLiteral("-"))
                         + (n->ParentId.isEmpty() ? QString() : n->ParentId + u'>') + n->Id;
        return parts.join(u' ');
    }

    // An ini over a file of its own, read again from the disk.
    QString iniPath = ZvTest::MakeTempDir("ini") + QStringLiteral("/config.ini");
    std::unique_ptr<TTntMemIniFileEx> Reread() { return std::make_unique<TTntMemIniFileEx>(iniPath); }

    TModuleFolders folders;
    std::unique_ptr<TModuleManager> manager;
};

// The kinds argument works in two directions. BuildFlat, BuildKindGroups and BuildAlphaGroups take
// the kinds to leave out, so 0 means everything, while BuildAutomatic takes the kinds to include
// and needs TabKind::All to show everything.
TEST_F(TabsLayoutTest, BuildersFollowKindsAndNames)
{
    // Manager order (by abbreviation without case): aCmt Beta Bk Maps Plan Zeta.
    const struct {
        const char* name;
        std::function<void(TTabsLayout&)> build;
        // In the alphabetic case aCmt makes the group a, while Beta and Bk share B: the letter
        // keeps the case of the abbreviation. Maps is left out as media, so there is no M group
        // either.
        const char* outline;
    } cases[] = {
        {"flat, every kind", [](TTabsLayout& l) { l.BuildFlat(0); }, "acmt beta bk maps plan zeta"},
        {"flat without dictionaries", [](TTabsLayout& l) { l.BuildFlat(TabKind::Dictionaries); },
         "acmt bk maps plan"},
        {"automatic by kind", [](TTabsLayout& l) { l.BuildAutomatic(TabKind::All, 1); },
         "acmt beta zeta bk maps plan"},
        {"automatic alphabetic, two kinds",
         [](TTabsLayout& l) { l.BuildAutomatic(TabKind::Dictionaries | TabKind::Books, 0); }, "beta bk zeta"},
        {"kind groups", [](TTabsLayout& l) { l.BuildKindGroups(0); },
         "DCTS CMTS BKS MAPS PLANS CMTS>acmt DCTS>beta BKS>bk MAPS>maps PLANS>plan DCTS>zeta"},
        {"kind groups without dictionaries: no group to show them",
         [](TTabsLayout& l) { l.BuildKindGroups(TabKind::Dictionaries); },
         "CMTS BKS MAPS PLANS CMTS>acmt DCTS>beta BKS>bk MAPS>maps PLANS>plan DCTS>zeta"},
        {"alphabetic groups, case ignored in their order", [](TTabsLayout& l) { l.BuildAlphaGroups(TabKind::Media); },
         "a_group_alpha_ a_group_alpha_>acmt B_group_alpha_ B_group_alpha_>beta B_group_alpha_>bk "
         "P_group_alpha_ P_group_alpha_>plan Z_group_alpha_ Z_group_alpha_>zeta"},
    };
    for (const auto& c : cases) {
        TTabsLayout layout;
        c.build(layout);
        EXPECT_EQ(Outline(layout), QString::fromLatin1(c.outline)) << c.name;
    }

    TTabsLayout groups;
    groups.BuildKindGroups(0);
    EXPECT_EQ(groups.Node(0).Caption, QStringLiteral("Dictionaries"));
    EXPECT_EQ(groups.Node(4).Caption, QStringLiteral("Reading Plans"));
    ASSERT_EQ(groups.GetChildren(QStringLiteral("DCTS")).size(), 2u);
    EXPECT_EQ(groups.GetChildren(QStringLiteral("DCTS"))[1]->Caption, QStringLiteral("Zeta"));
    EXPECT_TRUE(groups.GetChildren(QStringLiteral("dcts")).empty()) << "parent ids compare exactly";
}

TEST_F(TabsLayoutTest, ModuleRemovalAndCaptionsTouchEveryNodeOfTheModule)
{
    TTabsLayout fixed;
    fixed.BuildFlat(0);
    const TModulePtr beta = manager->FindById(QStringLiteral("beta"));
    // The second node for beta sits under G, a parent without a node of its own, so an edit that
    // stopped at the first match would miss it.
    fixed.Add(TTabsLayout::CreateNode(beta->Id, QStringLiteral("G"), beta, beta->Abbrev, true));
    fixed.SetModuleCaption(beta.get(), QStringLiteral("B2"));
    EXPECT_EQ(fixed.GetChildren(QStringLiteral("G"))[0]->Caption, QStringLiteral("B2"));
    // The copy is taken between the caption change and the removal; if it shared nodes with the
    // original, beta could vanish from it too.
    const std::unique_ptr<TTabsLayout> copy = fixed.Clone();
    fixed.RemoveModule(beta.get());
    EXPECT_EQ(Outline(fixed), QStringLiteral("acmt bk maps plan zeta"));
    EXPECT_EQ(Outline(*copy), QStringLiteral("acmt beta bk maps plan zeta G>beta")) << "a clone owns its nodes";

    TTabsLayout automatic;
    automatic.BuildAutomatic(TabKind::Dictionaries, 0);
    automatic.RemoveModule(beta.get());
    EXPECT_EQ(Outline(automatic), QStringLiteral("beta zeta")) << "automatic layouts are rebuilt, not edited";
    EXPECT_FALSE(automatic.Clone()->Automatic);
}

TEST_F(TabsLayoutTest, FixedLayoutRoundTripsThroughTheFileAndKeepsThePanesKeys)
{
    {
        TTntMemIniFileEx ini(iniPath);
        ini.WriteString("bookview_1", "bkv.zoom", "120");
        // Index 7 lies beyond the three nodes saved below, so a save that only overwrote keys
        // would leave it behind. The zoom and width keys stand on either side to show that they
        // survive the clearing.
        ini.WriteString("bookview_1", "btl.7.id", "stale");
        ini.WriteString("bookview_1", "bkv.topics.width", "200");
        TTabsLayout layout;
        layout.Add(TTabsLayout::CreateNode("G1", "", nullptr, "My group", true));
        layout.Add(TTabsLayout::CreateNode("zeta", "G1", manager->FindById("zeta"), "Zeta", true));
        // Nodes are renumbered as they are written: this one is skipped, so acmt, the fourth node
        // added, is stored as btl.2.
        layout.Add(TTabsLayout::CreateNode("hidden", "", nullptr, "Hidden", false));
        layout.Add(TTabsLayout::CreateNode("acmt", "", manager->FindById("acmt"), "aCmt", true));
        layout.SaveLayout(ini, "bookview_1");
        ini.UpdateFile();
    }
    const auto ini = Reread();
    // A group node is stored with a caption and no modid, a module node with a modid and no
    // caption, since its caption is taken from the module at load time.
    EXPECT_EQ(ini->ReadSection("bookview_1"),
              (QStringList{"bkv.zoom", "bkv.topics.width", "btl.0.id", "btl.0.pid", "btl.0.caption", "btl.0.visible",
                           "btl.1.id", "btl.1.pid", "btl.1.visible", "btl.1.modid", "btl.2.id", "btl.2.pid",
                           "btl.2.visible", "btl.2.modid"}))
        << "the invisible node leaves no gap, stale btl. keys go, the pane's keys stay first";
    TTabsLayout loaded;
    loaded.LoadLayout(*ini, "bookview_1", "BTL.");
    EXPECT_EQ(Outline(loaded), QStringLiteral("G1 G1>zeta acmt"));
    EXPECT_EQ(loaded.Node(0).Caption, QStringLiteral("My group"));
    EXPECT_EQ(loaded.Node(1).Module, manager->FindById("zeta"));
    EXPECT_TRUE(loaded.Name.isEmpty()) << "a pane's own layout has no name";
}

TEST_F(TabsLayoutTest, LoadingDropsNodesOfModulesThatAreNotInstalled)
{
    TTntMemIniFileEx ini;
    const QString s = "BTL.Study";
    // Reading ends at the first missing number, here 3, so btl.4 is not reached. Node 0 names a
    // module that is not installed and is dropped. Node 1 has no modid and stays, although its pid
    // points at the dropped node. Node 2 finds the module beta without regard to case.
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"btl.0.id", "gone"}, {"btl.0.pid", ""}, {"btl.0.modid", "gone"},
             {"btl.1.id", "child"}, {"btl.1.pid", "gone"}, {"btl.1.caption", "Orphan"},
             {"btl.2.id", "Beta"}, {"btl.2.modid", "BETA"}, {"btl.2.visible", "0"},
             {"btl.4.id", "after a gap"}, {"btl.4.caption", "never read"}})
        ini.WriteString(s, key, value);
    TTabsLayout layout;
    // The section was written as BTL.Study: the lookup ignores case, and the name comes from the
    // stored spelling without the prefix.
    layout.LoadLayout(ini, "btl.study", "BTL.");
    EXPECT_EQ(Outline(layout), QStringLiteral("gone>child -Beta"));
    EXPECT_EQ(layout.Node(1).Caption, QStringLiteral("Beta")) << "a module node takes the abbreviation";
    EXPECT_EQ(layout.Name, QStringLiteral("Study"));
    ASSERT_EQ(layout.GetChildren("").size(), 1u) << "the orphan hangs under a parent that is gone";
    EXPECT_EQ(layout.GetChildren("")[0]->Id, QStringLiteral("Beta"));
}

TEST_F(TabsLayoutTest, AutomaticLayoutRoundTripsAsKindKeys)
{
    const struct {
        const char* name;
        uint8_t kinds;
        uint8_t byKind;
    } cases[] = {
        {"dictionaries and plans, alphabetic", TabKind::Dictionaries | TabKind::ReadingPlans, 0},
        {"everything by kind", TabKind::All, 1},
        {"nothing", 0, 0},
    };
    for (const auto& c : cases) {
        {
            // The same file serves all cases in turn, so each save must also replace the kinds of
            // the case before. The last case would otherwise still load the flags of TabKind::All.
            TTntMemIniFileEx ini(iniPath);
            ini.WriteString("BTL.Auto", "btl.0.id", "stale");
            ini.WriteString("BTL.Auto", "order", "3");
            TTabsLayout layout;
            layout.BuildAutomatic(c.kinds, c.byKind);
            layout.SaveLayout(ini, "BTL.Auto");
            ini.UpdateFile();
        }
        const auto ini = Reread();
        EXPECT_FALSE(ini->ValueExists("BTL.Auto", "btl.0.id")) << c.name;
        EXPECT_EQ(ini->ReadInteger("BTL.Auto", "order", 0), 3) << c.name;
        TTabsLayout loaded;
        loaded.LoadLayout(*ini, "BTL.Auto", "BTL.");
        // The expected nodes are built from the same arguments, because an automatic layout takes
        // its nodes from the installed modules and not from the section.
        TTabsLayout expected;
        expected.BuildAutomatic(c.kinds, c.byKind);
        EXPECT_TRUE(loaded.Automatic) << c.name;
        EXPECT_EQ(loaded.KindFlags, c.kinds) << c.name;
        EXPECT_EQ(loaded.ByKind, c.byKind) << c.name;
        EXPECT_EQ(Outline(loaded), Outline(expected)) << c.name;
    }
}

TEST_F(TabsLayoutTest, LayoutNamesSortByOrderAndHostileOrdersStayReachable)
{
    TTntMemIniFileEx ini;
    // Zed has no order and sorts as 0 would, between Negative at -5 and the layout with 1. Books
    // and Mine share 2, and Books comes first although its section is written later. Max is the
    // largest signed 32-bit value. The bare "BTL." has no name and "SETS." is another prefix, so
    // neither is listed.
    const std::pair<const char*, const char*> sections[] = {
        {"BTL.rc_No_such_text", "1"}, {"BTL.Zed", nullptr},       {"BTL.Mine", "2"},
        {"BTL.Huge", "123456"},       {"BTL.Negative", "-5"},     {"BTL.Max", "0x7fffffff"},
        {"BTL.rc_custtabs_bks", "2"}, {"SETS.Search set", "1"},   {"BTL.", "1"},
    };
    for (const auto& [section, order] : sections) {
        ini.WriteString(section, "btl.virtual", "1");
        if (order)
            ini.WriteString(section, "order", order);
    }
    ini.WriteString("BTL.Mine", "visible", "0");
    const TLayoutNames names = TTabsLayout::GetLayoutNames(ini, "BTL.", true);
    QStringList shown;
    for (const TLayoutName& n : names)
        shown << n.Name + (n.Visible ? "" : " (hidden)");
    EXPECT_EQ(shown, (QStringList{"Negative", "Zed", "No such text", "Books", "Mine (hidden)", "Huge", "Max"}));
    for (const TLayoutName& n : names) {
        // A shown name can differ from its section: Books has to lead back to BTL.rc_custtabs_bks,
        // or the user could not open it.
        const QString section = TTabsLayout::ResolveSectionName(ini, "BTL." + n.Name, "BTL.");
        EXPECT_TRUE(ini.SectionExists(section)) << qPrintable(n.Name) << " is out of reach";
    }
    EXPECT_EQ(TTabsLayout::GetLayoutNames(ini, "BTL.", false).size(), 5u) << "rc_ layouts left out";

    // Storing the list back numbers the layouts 1, 2, ... and keeps their flags.
    TLayoutNames reordered{{"Max", true}, {"Books", false}, {"Not there", true}};
    // Each name is resolved to its section and given its position in the list, so Max drops from
    // 0x7fffffff to 1 and Books gets 2.
    TTabsLayout::SaveLayoutOrder(reordered, ini, "BTL.");
    EXPECT_EQ(ini.ReadInteger("BTL.Max", "order", 0), 1);
    EXPECT_EQ(ini.ReadInteger("BTL.rc_custtabs_bks", "order", 0), 2);
    EXPECT_FALSE(ini.ReadBool("BTL.rc_custtabs_bks", "visible", true));
    EXPECT_FALSE(ini.SectionExists("BTL.Not there")) << "no section is made for a name that has none";
}

TEST_F(TabsLayoutTest, DisplayNamesAndTheLayoutsThatShowAModule)
{
    const struct {
        const char* suffix;
        const char* shown;
    } names[] = {
        {"rc_custtabs_dcts", "Dictionaries"},
        {"rc_All_modules", "All modules"},
        {"Plain name", "Plain name"},
        {"RC_upper", "RC_upper"},
    };
    // An rc_ name is translated, or else loses the prefix and gets spaces for underscores. The
    // prefix is matched with its case, so RC_upper stays as it is.
    for (const auto& n : names)
        EXPECT_EQ(TTabsLayout::LayoutDisplayName(n.suffix), QString::fromLatin1(n.shown)) << n.suffix;

    TTntMemIniFileEx ini;
    ini.WriteString("BTL.Dicts", "btl.virtual", "1");
    ini.WriteString("BTL.Dicts", "btl.dct", "1");
    ini.WriteString("BTL.Cmts", "btl.virtual", "1");
    ini.WriteString("BTL.Cmts", "btl.cmt", "1");
    ini.WriteString("BTL.rc_Dictionaries", "btl.virtual", "1");
    ini.WriteString("BTL.rc_Dictionaries", "btl.dct", "1");
    TTabsLayout twice;
    twice.Add(TTabsLayout::CreateNode("beta", "", manager->FindById("beta"), "Beta", true));
    twice.Add(TTabsLayout::CreateNode("beta", "G", manager->FindById("beta"), "Beta", true));
    twice.SaveLayout(ini, "BTL.Twice");
    ini.WriteString("BTL.Twice", "order", "9");
    // A fixed layout appears once for each node of the module, hence Twice two times. The
    // rc_Dictionaries layout is set up like Dicts but is left out of the answer.
    EXPECT_EQ(TTabsLayout::LayoutsShowingModule(ini, *manager->FindById("beta")),
              (QStringList{"Dicts", "Twice", "Twice"}));
    EXPECT_EQ(TTabsLayout::LayoutsShowingModule(ini, *manager->FindById("acmt")), QStringList{"Cmts"});
}

// Saving a layout changes the settings in memory only, whatever the run: the caller
// writes the file, so that one refused write is reported once and not once per pane, and
// a start that never showed the main window writes nothing.
TEST_F(TabsLayoutTest, SavingALayoutChangesOnlyTheSettingsInMemory)
{
    TTntMemIniFileEx* config = GetConfig();
    ASSERT_TRUE(config);
    const bool wasShown = config->ReadBool("general", "main.shown", false);
    const bool wasIncomplete = StartupIncomplete;
    const struct {
        const char* name;
        bool mainShown;
    } cases[] = {
        {"a start that never showed the main window", false},
        {"a run whose shutdown save would write", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        config->WriteBool("general", "main.shown", c.mainShown);
        StartupIncomplete = false;
        TTabsLayout layout;
        layout.BuildAutomatic(TabKind::Books, 0);
        layout.SaveLayout(*config, "BTL.Gated");
        EXPECT_TRUE(config->SectionExists("BTL.Gated")) << "kept in memory for the shutdown save";
        // Looks for "Gated" in UTF-16 little endian. The length 9 is five letters and the four
        // zero bytes between them; without it the string would end at the first zero. A file that
        // does not exist passes too.
        EXPECT_FALSE(QFile::exists(config->FileName())
                     && ZvTest::ReadFile(config->FileName()).contains(QByteArray("G\0a\0t\0e\0d", 9)));
        config->EraseSection("BTL.Gated");
    }
    // Just EXPECT checks lie between the changes and this point, so a failed one does not skip
    // putting the shared settings back.
    config->WriteBool("general", "main.shown", wasShown);
    StartupIncomplete = wasIncomplete;
}

} // namespace
