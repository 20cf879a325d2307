// A study pane saved into its config.ini section and restored into a new pane: options,
// zoom, link options, module tabs and the shown topic come back; a section naming a module
// that is not installed shows nothing; a missing module set gives every module.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include "BookFollowFixtures.h"
#include "BookViewMenus.h"
#include "RvEditor.h"
#include "DockPanel.h"
#include "TBookModuleTabs.h"
#include "TTabsLayout.h"
#include "TTopicTreeView.h"
#include "TVolumeTabBar.h"
#include "TTopicSelectEdit.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"

using namespace FollowTest;
using namespace BookViewSettings;

namespace {

// The section that the tests here load from and mostly save to. The name can be shared because the
// tests keep their own in-memory ini files, so no keys pass from one to another.
const QString kSection = QStringLiteral("tlbx._book_view_1");

// A study pane in a shown window of its own. The pane is a child of the window, which deletes it,
// so nothing here frees it.
struct TPane {
    QWidget window;
    TfmBookView* pane = new TfmBookView(&window);
    // What OnTopicShown reported, in order of firing. An empty page is reported too, with a null
    // module, so the last entry tells what the pane finally settled on.
    std::vector<std::pair<TModule*, int32_t>> shown;

    TPane()
    {
        // Comes before the modules are used and before a test asks for GetConfig, since setting up
        // the samples also sets up the program's settings.
        Samples();
        pane->OnTopicShown = [this](TfmBookView*, TModule* m, int32_t id) { shown.push_back({m, id}); };
        window.resize(700, 500);
        pane->resize(700, 500);
        window.show();
        QApplication::processEvents();
    }
    // Ids in tab order, so comparing two lists checks the order of the tabs as well as which
    // modules they hold.
    QStringList TabIds() const
    {
        QStringList ids;
        for (const TModulePtr& m : pane->Modules())
            ids << m->Id;
        return ids;
    }
};

// Goes round once: keys written by hand are loaded into one pane, saved by it under another
// section, and loaded from there into a second pane.
TEST(BookViewSettings, RestoredPaneMatchesTheSavedOne)
{
    TTntMemIniFileEx ini;
    // Used twice, as the input and as the text expected after saving, so the values must be
    // spelled just as SaveSettings writes them. Several differ on purpose from what a fresh
    // section gives, such as link options off and 120 ppi instead of 96; a key that is not read
    // then shows up as a failure.
    const struct {
        const char* key;
        const char* value;
    } keys[] = {
        {"bkv.link", "0"},
        {"bkv.link.dcts", "0"},
        {"bkv.link.evenifinactive", "0"},
        {"bkv.fuzzy", "0"},
        {"bkv.tree.show.popup", "1"},
        {"bkv.show.bcv.buttons", "0"},
        {"bkv.topics.tree.expanded", "0"},
        {"bkv.ppi", "120"},
        {"bkv.highlight.matching.buttons", "0"},
        {"bkv.multirowtabs", "1"},
        {"bkv.chevronmove", "0"},
        {"bkv.grab.mode", "1"},
        {"bkv.reader.color", "255"},
        {"btl.0.id", "MHCC"},
        {"btl.0.modid", "MHCC"},
        {"btl.0.visible", "1"},
        {"btl.1.id", "Naves"},
        {"btl.1.modid", "Naves"},
        {"btl.1.visible", "1"},
        {"bkv.active.module", "MHCC"},
        {"bkv.active.module.tid", "3322"},
    };
    for (const auto& k : keys)
        ini.WriteString(kSection, QLatin1String(k.key), QLatin1String(k.value));

    TPane first;
    first.pane->LoadSettings(ini, kSection);
    TfmBookView& a = *first.pane;
    EXPECT_FALSE(a.cmdLinkAction->isChecked());
    // The table has no key for this option, so it comes up switched on, as in a fresh section,
    // between two neighbours that were switched off.
    EXPECT_TRUE(a.cmdLinkCmt->isChecked());
    EXPECT_FALSE(a.cmdLinkDct->isChecked());
    EXPECT_FALSE(a.cmdFuzzyMatching->isChecked());
    EXPECT_EQ(a.fmTopics->TipsMode, 1) << "previews on hover";
    EXPECT_FALSE(a.TopicSelector()->BcvButtonsShown());
    EXPECT_TRUE(a.cmdCollapseAll->isChecked());
    EXPECT_EQ(a.ZoomLevel(), 120);
    EXPECT_FALSE(a.Tabs->HighlightButtons());
    EXPECT_TRUE(a.Tabs->Bar()->Multiline());
    EXPECT_FALSE(a.Tabs->MoveUsedItems());
    EXPECT_TRUE(a.reader->GrabMode());
    // The stored 255 fills only the low byte, which is red, so the tree's base colour becomes
    // (255, 0, 0).
    EXPECT_EQ(a.fmTopics->vt->palette().color(QPalette::Base), QColor(255, 0, 0)) << "the tree takes the reader's colour";
    EXPECT_EQ(first.TabIds(), QStringList({"MHCC", "Naves"}));
    ASSERT_EQ(a.Module, Samples().mhcc);
    EXPECT_EQ(a.TopicId, 3322);
    // Stops here if nothing was reported, because back() on an empty vector is undefined.
    ASSERT_FALSE(first.shown.empty());
    EXPECT_EQ(first.shown.back(), std::make_pair(Samples().mhcc.get(), int32_t(3322))) << "fired last";

    const QString copy = QStringLiteral("tlbx._book_view_2");
    // The target section does not exist yet, so whatever is found there below was written by this
    // call and is not left over from the input.
    a.SaveSettings(ini, copy);
    for (const auto& k : keys)
        EXPECT_EQ(ini.ReadString(copy, QLatin1String(k.key), QString()), QLatin1String(k.value)) << k.key;

    // Reads the saved copy alone, which shows that a saved section is enough to bring the tabs,
    // topic, zoom and link option back in a new pane.
    TPane second;
    second.pane->LoadSettings(ini, copy);
    EXPECT_EQ(second.TabIds(), first.TabIds());
    EXPECT_EQ(second.pane->Module, Samples().mhcc);
    EXPECT_EQ(second.pane->TopicId, 3322);
    EXPECT_EQ(second.pane->ZoomLevel(), 120);
    EXPECT_FALSE(second.pane->cmdLinkAction->isChecked());
}

// In each of these cases the pane falls back to the full list of modules and to the default
// options. They differ in the page: a module that was named but cannot be found leads to the first
// tab, while the other two leave the page empty.
TEST(BookViewSettings, FreshOrBrokenSections)
{
    const struct {
        const char* name;
        const char* key;
        const char* value;
        bool firstTabShown;  // a module was read last: the first tab rather than an empty page
    } cases[] = {
        {"a fresh section", nullptr, nullptr, false},
        {"a module set that is gone", "bkv.layout", "Gone", false},
        {"a module that is not installed", "bkv.active.module", "NoSuchModule", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTntMemIniFileEx ini;
        // The fresh row has no key and writes nothing, so LoadSettings is given a section that
        // does not exist.
        if (c.key)
            ini.WriteString(kSection, QLatin1String(c.key), QLatin1String(c.value));
        TPane p;
        p.pane->LoadSettings(ini, kSection);
        EXPECT_EQ(p.TabIds(), QStringList({"MHCC", "Naves", "Strongs"})) << "every module";
        // MHCC is the first of the three tabs, so it is the one shown when the remembered module
        // is missing; otherwise the pane has no module.
        const TModulePtr expected = c.firstTabShown ? Samples().mhcc : nullptr;
        EXPECT_EQ(p.pane->Module, expected);
        ASSERT_FALSE(p.shown.empty());
        // For an empty page the expected pointer is null: the callback still fires, so that a
        // listener learns that nothing is shown.
        EXPECT_EQ(p.shown.back().first, expected.get());
        EXPECT_TRUE(p.pane->cmdLinkAction->isChecked() && p.pane->cmdLinkCmt->isChecked()
                    && p.pane->cmdLinkDct->isChecked() && p.pane->GetLinkEvenIfInactive());
        EXPECT_TRUE(p.pane->cmdFuzzyMatching->isChecked());
        EXPECT_EQ(p.pane->ZoomLevel(), 96);
    }
}

TEST(BookViewSettings, OtherPanesTakeANamedModuleSet)
{
    TPane p; // first: the samples set up the program's settings
    TTntMemIniFile* config = GetConfig();
    ASSERT_NE(config, nullptr);
    // Named sets live in the program's settings, not in the section a pane is saved to. That is
    // why this goes to config while the pane loads from ini.
    config->WriteString(QStringLiteral("BTL.Word study"), QStringLiteral("btl.0.id"), QStringLiteral("Strongs"));
    config->WriteString(QStringLiteral("BTL.Word study"), QStringLiteral("btl.0.modid"), QStringLiteral("Strongs"));
    TTntMemIniFileEx ini;
    p.pane->LoadSettings(ini, kSection);
    // Picks a module that the set does not hold, so applying the set has to move the pane to
    // another tab.
    p.pane->SelectTab(Samples().naves.get());
    // Asked for in lower case on purpose: the set is found without regard to case, and the pane
    // then reports the name as it is stored, "Word study".
    p.pane->ApplyTabLayout(QStringLiteral("word study"));
    EXPECT_EQ(p.TabIds(), QStringList({"Strongs"}));
    EXPECT_EQ(p.pane->GetTabLayoutName(), QStringLiteral("Word study"));
    EXPECT_EQ(p.pane->Module, Samples().strongs) << "the shown module left with its tab: the set's first tab";
    p.pane->SaveSettings(ini, kSection);
    EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("bkv.layout"), QString()), QStringLiteral("Word study"));
    config->EraseSection(QStringLiteral("BTL.Word study"));
}

// Regression: the copy a new tab goes into kept the set's name, so only the name was saved
// and the added tab was gone at the next start.
TEST(BookViewSettings, ATabAddedToANamedSetIsSavedWithThePane)
{
    TPane p;
    TTntMemIniFile* config = GetConfig();
    ASSERT_NE(config, nullptr);
    config->WriteString(QStringLiteral("BTL.Word study"), QStringLiteral("btl.0.id"), QStringLiteral("Strongs"));
    config->WriteString(QStringLiteral("BTL.Word study"), QStringLiteral("btl.0.modid"), QStringLiteral("Strongs"));
    TTntMemIniFileEx ini;
    p.pane->LoadSettings(ini, kSection);
    p.pane->ApplyTabLayout(QStringLiteral("Word study"));
    // The set holds only Strongs, so this has to add a tab, which makes the pane's tabs differ
    // from the stored set.
    ASSERT_TRUE(p.pane->EnsureModuleTab(Samples().naves));
    EXPECT_TRUE(p.pane->GetTabLayoutName().isEmpty()) << "the changed tabs are no longer the set";
    p.pane->SaveSettings(ini, kSection);
    // With the name saved, the next load would take the set as stored, with Strongs alone, and
    // lose the added tab.
    EXPECT_FALSE(ini.ValueExists(kSection, QStringLiteral("bkv.layout")));

    // A new pane reading the same ini plays the part of the next program start.
    TPane restarted;
    restarted.pane->LoadSettings(ini, kSection);
    EXPECT_EQ(restarted.TabIds(), p.TabIds());
    EXPECT_TRUE(restarted.TabIds().contains(Samples().naves->Id)) << restarted.TabIds().join(' ').toStdString();
    config->EraseSection(QStringLiteral("BTL.Word study"));
}

TEST(BookViewSettings, NewTextTakesTheUsersFontForStudyPanes)
{
    TPane p;
    TTntMemIniFile* config = GetConfig();
    ASSERT_NE(config, nullptr);
    // Name and size are written before the topic is shown, because the style is checked on the
    // document that ShowTopic builds.
    config->WriteString(QStringLiteral("general"), QStringLiteral("default.bkv.user.font.name"), QStringLiteral("Courier New"));
    config->WriteInteger(QStringLiteral("general"), QStringLiteral("default.bkv.user.font.size"), 14);
    bool fuzzy = false;
    p.pane->ShowTopic(Samples().naves->FindTopicByWord(QStringLiteral("LOVE"), fuzzy), Samples().naves);
    const RvTextStyle& typed = p.pane->reader->Document().Style().Text(0);
    EXPECT_EQ(typed.fontName, QStringLiteral("Courier New"));
    // The style counts in half points, so the 14 points in the settings become 28.
    EXPECT_EQ(typed.sizeHalfPt, 28);
    // These settings are shared by the whole program, so both keys go again and other tests get
    // the usual font.
    config->DeleteKey(QStringLiteral("general"), QStringLiteral("default.bkv.user.font.name"));
    config->DeleteKey(QStringLiteral("general"), QStringLiteral("default.bkv.user.font.size"));
}

TEST(BookViewSettings, ModuleSetsAreListedCheckedAndApplied)
{
    TPane p;
    TTntMemIniFile* config = GetConfig();
    ASSERT_NE(config, nullptr);
    // The order numbers run against the alphabet: Zz has 1 and Aa has 2, so a menu sorted by name
    // would fail. The third set has visible 0 and must not be listed at all.
    const struct {
        const char* section;
        const char* module;
        const char* order;
        const char* visible;
    } sets[] = {
        {"BTL.Set Zz first", "MHCC", "1", "1"},
        {"BTL.Set Aa second", "Strongs", "2", "1"},
        {"BTL.Set hidden", "Naves", "3", "0"},
    };
    for (const auto& s : sets) {
        const QString section = QLatin1String(s.section);
        config->WriteString(section, QStringLiteral("btl.0.id"), QLatin1String(s.module));
        config->WriteString(section, QStringLiteral("btl.0.modid"), QLatin1String(s.module));
        config->WriteString(section, QStringLiteral("order"), QLatin1String(s.order));
        config->WriteString(section, QStringLiteral("visible"), QLatin1String(s.visible));
    }
    TTntMemIniFileEx ini;
    p.pane->LoadSettings(ini, kSection);
    ASSERT_TRUE(p.pane->SelectTab(Samples().naves.get()));
    // Forgets what loading and the tab change reported, so an entry found later must come from
    // choosing the set.
    p.shown.clear();

    using TSets = std::vector<std::pair<QString, bool>>;
    // The start of all three names used here; it keeps other entries of the menu out of the
    // comparison.
    const QString prefix = QStringLiteral("Set ");
    EXPECT_EQ(BookViewTest::ListedSets(*p.pane, prefix), (TSets{{"Set Zz first", false}, {"Set Aa second", false}}))
        << "by order, visible ones only";

    // The entry is looked up by its text only when the helper asks for it. The sets are listed
    // anew, so an action fetched beforehand might no longer be in the menu.
    BookViewTest::ClickMenuItem(p.pane, p.pane->mnuOptions,
                                [&] { return BookViewTest::MenuItem(p.pane->mnuOptions, QStringLiteral("Set Aa second")); });
    EXPECT_EQ(p.TabIds(), QStringList({"Strongs"}));
    EXPECT_EQ(p.pane->GetTabLayoutName(), QStringLiteral("Set Aa second"));
    EXPECT_EQ(p.pane->Module, Samples().strongs) << "the module read is not in the set: its first tab, no empty page";
    ASSERT_FALSE(p.shown.empty()) << "the caption is refreshed";
    EXPECT_EQ(p.shown.back().first, Samples().strongs.get());
    EXPECT_EQ(BookViewTest::ListedSets(*p.pane, prefix), (TSets{{"Set Zz first", false}, {"Set Aa second", true}}))
        << "listed anew, not added to";

    for (const auto& s : sets)
        config->EraseSection(QLatin1String(s.section));
}

// A pane is restored before its window is laid out, when its reader has a stand-in width
// of about 84 pixels: the saved topic is laid out only at the width the window gives the
// reader (a long note laid out at the stand-in width first made the start slow), and a
// pane saved before it was ever shown keeps the saved place.
TEST(BookViewSettings, ARestoredTopicIsLaidOutOnlyAtTheReadersRealWidth)
{
    // Called directly because TPane shows its window at once, while this test needs a pane that is
    // loaded before it is shown.
    Samples();
    TTntMemIniFileEx ini;
    ini.WriteString(kSection, QStringLiteral("bkv.active.module"), QStringLiteral("MHCC"));
    ini.WriteInteger(kSection, QStringLiteral("bkv.active.module.tid"), 3322);
    ini.WriteInteger(kSection, QStringLiteral("bkv.active.module.vscrollpos"), 40);
    QWidget window;
    auto* pane = new TfmBookView(&window);
    // The text width of every layout that held the topic (the short pages before it do
    // not count).
    QList<qreal> topicWidths;
    // Watches the layout from before LoadSettings, so a layout made too early is caught as well.
    QTextDocument* doc = pane->reader->document();
    QObject::connect(doc->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, pane, [&] {
        // The length tells the saved topic from the short pages: only a document of more than 500
        // characters is counted.
        if (doc->characterCount() > 500)
            topicWidths << doc->textWidth();
    });

    pane->LoadSettings(ini, kSection);
    ASSERT_EQ(pane->Module, Samples().mhcc);
    EXPECT_EQ(pane->TopicId, 3322);
    // The first() in the message is evaluated only when the check fails, and then the list has an
    // entry.
    EXPECT_TRUE(topicWidths.isEmpty()) << "laid out at " << topicWidths.first();
    // Saved to a new, empty file, so the topic and the scroll position of 40 must come from the
    // pane itself and cannot be the values loaded above.
    TTntMemIniFileEx unshown;
    pane->SaveSettings(unshown, kSection);
    EXPECT_EQ(unshown.ReadInteger(kSection, QStringLiteral("bkv.active.module.tid"), 0), 3322);
    EXPECT_EQ(unshown.ReadInteger(kSection, QStringLiteral("bkv.active.module.vscrollpos"), 0), 40);

    // Kept low so that the topic is taller than the view; otherwise there would be nothing to
    // scroll to position 40.
    window.resize(700, 300);
    pane->resize(700, 300);
    window.show();
    QApplication::processEvents();
    ASSERT_FALSE(topicWidths.isEmpty()) << "the topic is laid out once the reader has its width";
    for (qreal width : topicWidths)
        EXPECT_GT(width, 400) << "laid out at a stand-in width";
    QScrollBar* bar = pane->reader->verticalScrollBar();
    // A scroll bar limits its value to its maximum, so the saved 40 can be reached only if the
    // range goes beyond it.
    ASSERT_GT(bar->maximum(), 40) << "the topic is taller than the view";
    EXPECT_EQ(bar->value(), 40) << "the saved place";
}

// The key counts only for a panel that floats at the moment of loading: such a panel is allowed no
// docks, and saving writes the key as 1. In the other cases docking stays possible and 0 is
// written.
TEST(BookViewSettings, AlwaysFloatingKeepsAFloatingPanelOutOfDocks)
{
    Samples();
    const struct {
        const char* name;
        bool floating;
        bool key;
        TDockKinds docks;  // the panel's allowed docks after loading
        // True only when the row is both floating and told to stay. The docked row starts with the
        // key set to 1 and expects 0 after saving.
        bool written;
    } cases[] = {
        {"floating and told to stay", true, true, dkNone, true},
        {"floating, free to dock", true, false, dkMultiDock, false},
        {"docked: the key does not hold it", false, true, dkMultiDock, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* panel = new TDockablePanel(&window);
        auto* pane = new TfmBookView;
        panel->SetContent(pane);
        window.resize(700, 500);
        window.show();
        // Done before loading, since LoadSettings decides by the panel's state at that time
        // whether the key applies.
        if (c.floating)
            panel->SetFloating(true);
        TTntMemIniFileEx ini;
        ini.WriteBool(kSection, QStringLiteral("bkv.always.floating"), c.key);
        pane->LoadSettings(ini, kSection);
        EXPECT_EQ(panel->SupportedDocks(), c.docks);
        pane->SaveSettings(ini, kSection);
        EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("bkv.always.floating"), QString()),
                  c.written ? QStringLiteral("1") : QStringLiteral("0"));
        panel->SetFloating(false);
    }
    // A pane in no panel leaves the key alone.
    TPane loose;
    // Starts empty, so a missing key afterwards shows that SaveSettings did not write it for a
    // pane without a panel.
    TTntMemIniFileEx ini;
    loose.pane->SaveSettings(ini, kSection);
    EXPECT_FALSE(ini.ValueExists(kSection, QStringLiteral("bkv.always.floating")));
}

} // namespace
