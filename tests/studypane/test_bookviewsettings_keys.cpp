// The study pane's config.ini keys: defaults of a fresh section, the written keys and their
// round trip, values from a hand-edited file kept in range, the module tabs by set name or
// in the pane's own section, and the size of the topic box's drop-down.
#include <gtest/gtest.h>
#include "BookFollowFixtures.h"
#include "TTabsLayout.h"
#include "TfmBookViewSettingsKeys.h"
#include "zvSettings.h"

using namespace BookViewSettings;
using namespace FollowTest;

namespace {

// Each test builds its own TTntMemIniFileEx, so one section name can serve them all without values
// passing from one test to the next.
const QString kSection = QStringLiteral("tlbx._book_view_1");

// Joins the node ids in layout order with a blank between them, so one string comparison checks
// which tabs there are and how they are ordered. A layout holding Strongs and then MHCC gives
// "Strongs MHCC"; one without nodes gives an empty string.
QString Tabs(const TTabsLayout& layout)
{
    QStringList ids;
    for (const TTabLayoutRecPtr& n : layout.Nodes)
        ids << n->Id;
    return ids.join(u' ');
}

TEST(BookViewSettingsKeys, EmptySectionGivesDefaults)
{
    TTntMemIniFileEx ini;
    const TBookViewOptions o = ReadOptions(ini, kSection);
    // A section without link keys must read as all four flags on, so a new pane follows links
    // until the user turns that off.
    EXPECT_TRUE(o.Links.Link && o.Links.LinkCmt && o.Links.LinkDct && o.Links.LinkEvenIfInactive);
    EXPECT_TRUE(o.ShowToc);
    EXPECT_TRUE(o.TreeExpanded);
    EXPECT_TRUE(o.Fuzzy);
    EXPECT_TRUE(o.HighlightButtons);
    EXPECT_TRUE(o.ChevronMove);
    EXPECT_TRUE(o.ShowBcvButtons);
    EXPECT_TRUE(o.ImageAutoSize);
    EXPECT_FALSE(o.TreeShowPopup || o.AutoExpand || o.MultiRowTabs || o.GrabMode || o.AlwaysFloating);
    EXPECT_EQ(o.TopicsPos, tpLeft);
    EXPECT_EQ(o.TopicsWidth, 152);
    EXPECT_EQ(o.TopicsHeight, 300);
    EXPECT_EQ(o.Ppi, 96);
    EXPECT_EQ(o.ReaderColor, clNone);
    EXPECT_EQ(o.ImageAutoSizeMode, asFitView);
    EXPECT_EQ(o.BackgroundStyle, 0);
    EXPECT_TRUE(o.BackgroundImage.isEmpty());
    EXPECT_TRUE(o.LayoutName.isEmpty());
    EXPECT_TRUE(o.ActiveModule.isEmpty());
    // An absent topic id reads as -1, not 0, so code that restores the topic has to test for -1.
    EXPECT_EQ(o.ActiveTopicId, -1);
}

TEST(BookViewSettingsKeys, WrittenKeysAndRoundTrip)
{
    // The values differ from what an empty section reads as, wherever the test above checks that
    // default. A key that was not written, or is read under another name, then comes back as its
    // default and fails a check below instead of passing by luck. Keep that difference when a
    // field is added.
    TBookViewOptions o;
    o.AlwaysFloating = true;
    o.TreeShowPopup = true;
    o.AutoExpand = true;
    o.Fuzzy = false;
    o.HighlightButtons = false;
    o.MultiRowTabs = true;
    o.ChevronMove = false;
    o.Links = {false, false, false, false};
    o.ShowToc = false;
    o.TreeExpanded = false;
    // The colour is stored as a decimal number: 0xE0 * 65536 + 0xF0 * 256 + 0xFF = 14680064 +
    // 61440 + 255 = 14741759, the text expected below.
    o.ReaderColor = 0x00E0F0FF;
    o.Ppi = 120;
    o.GrabMode = true;
    o.TopicsPos = tpBottom;
    o.TopicsWidth = 200;
    o.TopicsHeight = 180;
    o.ImageAutoSize = false;
    o.ImageAutoSizeMode = asFitHeight;
    o.ShowBcvButtons = false;
    o.BackgroundStyle = 2;
    o.BackgroundImage = QStringLiteral("/home/u/paper.png");
    o.ActiveModule = QStringLiteral("MHCC");
    o.ActiveTopicId = 3322;
    o.VScrollPos = 420;

    TTntMemIniFileEx ini;
    // With both flags true, the keys that depend on the pane's situation are written too: the
    // floating state and the active module with its topic. KeysWrittenOnlyWhenTheyApply passes
    // false for both and expects them left out.
    WriteOptions(ini, kSection, o, true, true);
    // The table pins the raw text in the file, not just what ReadOptions makes of it: flags are
    // "1" or "0", and enum values are plain numbers, such as 3 for tpBottom and 3 for asFitHeight.
    // Renaming a key or renumbering an enum would make existing config files read differently, and
    // the round trip alone would not notice.
    const struct {
        const char* key;
        const char* value;
    } keys[] = {
        {"bkv.always.floating", "1"},
        {"bkv.tree.show.popup", "1"},
        {"bkv.auto.expand", "1"},
        {"bkv.fuzzy", "0"},
        {"bkv.highlight.matching.buttons", "0"},
        {"bkv.multirowtabs", "1"},
        {"bkv.chevronmove", "0"},
        {"bkv.link", "0"},
        {"bkv.link.cmts", "0"},
        {"bkv.link.dcts", "0"},
        {"bkv.link.evenifinactive", "0"},
        {"bkv.show.toc", "0"},
        {"bkv.topics.tree.expanded", "0"},
        {"bkv.reader.color", "14741759"},
        {"bkv.ppi", "120"},
        {"bkv.grab.mode", "1"},
        {"bkv.topics.pos", "3"},
        {"bkv.topics.width", "200"},
        {"bkv.topics.height", "180"},
        {"image.autosize", "0"},
        {"image.autosize.mode", "3"},
        {"bkv.show.bcv.buttons", "0"},
        {"bkv.background.style", "2"},
        {"bkv.background.image", "/home/u/paper.png"},
        {"bkv.active.module", "MHCC"},
        {"bkv.active.module.tid", "3322"},
        {"bkv.active.module.vscrollpos", "420"},
    };
    for (const auto& k : keys)
        EXPECT_EQ(ini.ReadString(kSection, QLatin1String(k.key), QStringLiteral("<none>")), QLatin1String(k.value))
            << k.key;

    // Reading goes through the same ini object that was just written, so this half checks that
    // ReadOptions looks for the keys and number forms that WriteOptions uses.
    const TBookViewOptions back = ReadOptions(ini, kSection);
    EXPECT_TRUE(back.AlwaysFloating && back.TreeShowPopup && back.AutoExpand && back.MultiRowTabs && back.GrabMode);
    EXPECT_FALSE(back.Fuzzy || back.HighlightButtons || back.ChevronMove || back.ShowToc || back.TreeExpanded);
    EXPECT_FALSE(back.Links.Link || back.Links.LinkCmt || back.Links.LinkDct || back.Links.LinkEvenIfInactive);
    EXPECT_EQ(back.ReaderColor, o.ReaderColor);
    EXPECT_EQ(back.Ppi, 120);
    EXPECT_EQ(back.TopicsPos, tpBottom);
    EXPECT_EQ(QSize(back.TopicsWidth, back.TopicsHeight), QSize(200, 180));
    EXPECT_EQ(back.ImageAutoSizeMode, asFitHeight);
    EXPECT_EQ(back.BackgroundImage, o.BackgroundImage);
    EXPECT_EQ(back.ActiveModule, QStringLiteral("MHCC"));
    EXPECT_EQ(back.ActiveTopicId, 3322);
    EXPECT_EQ(back.VScrollPos, 420);
}

TEST(BookViewSettingsKeys, KeysWrittenOnlyWhenTheyApply)
{
    TTntMemIniFileEx ini;
    // Stored beforehand so that the last check can tell a key left alone from one that was erased
    // or overwritten with the empty ActiveModule of the default options.
    ini.WriteString(kSection, QStringLiteral("bkv.active.module"), QStringLiteral("Naves"));
    WriteOptions(ini, kSection, TBookViewOptions{}, false, false);
    // ValueExists is asked directly because ReadOptions would hide an absent key behind its
    // default.
    EXPECT_FALSE(ini.ValueExists(kSection, QStringLiteral("bkv.always.floating"))) << "not in a dock panel";
    EXPECT_FALSE(ini.ValueExists(kSection, QStringLiteral("bkv.active.module.tid"))) << "no module shown";
    EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("bkv.active.module"), QString()), QStringLiteral("Naves"))
        << "the last shown module is kept";
}

TEST(BookViewSettingsKeys, HandEditedValuesStayInRange)
{
    // Two rules are covered. A zoom that is a number but out of range moves to the nearest limit:
    // 2 gives MinPpi and 50000 gives MaxPpi. A value with no sensible nearest one falls back to
    // the default: "big" gives 96, fit mode 7 gives asFitView and width -40 gives 152. The field
    // functions return int so that enums and numbers fit in one table.
    const struct {
        const char* name;
        const char* key;
        const char* value;
        std::function<int(const TBookViewOptions&)> field;
        int expected;
    } cases[] = {
        {"zoom below the smallest", "bkv.ppi", "2", [](auto& o) { return o.Ppi; }, MinPpi},
        {"zoom above the largest", "bkv.ppi", "50000", [](auto& o) { return o.Ppi; }, MaxPpi},
        {"zoom not a number", "bkv.ppi", "big", [](auto& o) { return o.Ppi; }, 96},
        {"unknown fit mode", "image.autosize.mode", "7", [](auto& o) { return o.ImageAutoSizeMode; }, asFitView},
        {"negative panel width", "bkv.topics.width", "-40", [](auto& o) { return o.TopicsWidth; }, 152},
        {"unknown panel place kept as read", "bkv.topics.pos", "9", [](auto& o) { return o.TopicsPos; }, 9},
    };
    // A new ini for each row holds only that row's key, so every other option is at its default
    // and rows cannot affect each other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTntMemIniFileEx ini;
        ini.WriteString(kSection, QLatin1String(c.key), QLatin1String(c.value));
        EXPECT_EQ(c.field(ReadOptions(ini, kSection)), c.expected);
    }
    TTntMemIniFileEx ini;
    // Reading keeps an unknown place such as 9 in the options, and the correction comes at
    // writing. Code between the two must therefore cope with a TopicsPos that is none of the known
    // values.
    TBookViewOptions o;
    o.TopicsPos = 9;
    WriteOptions(ini, kSection, o, false, false);
    EXPECT_EQ(ini.ReadInteger(kSection, QStringLiteral("bkv.topics.pos"), -1), tpLeft) << "written as the left dock";
}

TEST(BookViewSettingsKeys, TabLayoutByNameOrInTheSection)
{
    // The result is dropped: the call is made for the sample modules it sets up, which the "every
    // module" rows expect LoadTabLayout to find.
    Samples();
    TTntMemIniFileEx ini;
    // A named set has a section of its own, "BTL." plus the name, with numbered entries from btl.0
    // on. This one holds a single tab, so its result cannot be mistaken for the fallback of three.
    ini.WriteString(QStringLiteral("BTL.Study"), QStringLiteral("btl.0.id"), QStringLiteral("Naves"));
    ini.WriteString(QStringLiteral("BTL.Study"), QStringLiteral("btl.0.modid"), QStringLiteral("Naves"));
    ini.WriteString(QStringLiteral("BTL.Study"), QStringLiteral("btl.0.visible"), QStringLiteral("1"));

    const struct {
        const char* name;
        const char* layoutName;
        const char* tabs;
    } cases[] = {
        {"a named set", "Study", "Naves"},
        {"a set that is gone gives every module", "Gone", "MHCC Naves Strongs"},
        {"no set and nothing in the section gives every module", "", "MHCC Naves Strongs"},
    };
    // The layout is dereferenced unchecked, so LoadTabLayout has to return one even for a set that
    // no longer exists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = LoadTabLayout(ini, kSection, QLatin1String(c.layoutName));
        EXPECT_EQ(Tabs(*layout), QLatin1String(c.tabs));
    }

    // The pane's own arrangement goes into its section beside its other keys, and a set
    // name left from before is dropped.
    ini.WriteString(kSection, QStringLiteral("bkv.layout"), QStringLiteral("Study"));
    // An unrelated key in the same section: saving the tabs must not clear the whole section to
    // get rid of old entries.
    ini.WriteString(kSection, QStringLiteral("bkv.ppi"), QStringLiteral("110"));
    TTabsLayout own;
    // Strongs comes first and Naves is left out, unlike the fallback "MHCC Naves Strongs", so the
    // reload below can only have read the saved entries.
    own.Add(TTabsLayout::CreateNode(QStringLiteral("Strongs"), QString(), Samples().strongs, QStringLiteral("S"), true));
    own.Add(TTabsLayout::CreateNode(QStringLiteral("MHCC"), QString(), Samples().mhcc, QStringLiteral("M"), true));
    SaveTabLayout(ini, kSection, own);
    EXPECT_FALSE(ini.ValueExists(kSection, QStringLiteral("bkv.layout")));
    EXPECT_EQ(ini.ReadInteger(kSection, QStringLiteral("bkv.ppi"), 0), 110);
    EXPECT_EQ(Tabs(*LoadTabLayout(ini, kSection, QString())), QStringLiteral("Strongs MHCC"));

    // A layout loaded by name keeps that name, and saving it stores the reference
    // bkv.layout=Study. A layout built by hand, like the one above, has no name and is stored tab
    // by tab.
    const auto named = LoadTabLayout(ini, kSection, QStringLiteral("Study"));
    SaveTabLayout(ini, kSection, *named);
    EXPECT_EQ(ini.ReadString(kSection, QStringLiteral("bkv.layout"), QString()), QStringLiteral("Study"));
}

TEST(BookViewSettingsKeys, GeneralKeysAndDropDownSize)
{
    TTntMemIniFileEx ini;
    TGeneralOptions g = ReadGeneral(ini);
    EXPECT_EQ(g.UserFontName, QStringLiteral("Tahoma"));
    EXPECT_EQ(g.UserFontSize, 10);
    EXPECT_TRUE(g.WantTabs);
    EXPECT_FALSE(g.CenterLinkTarget);
    ini.WriteString(QStringLiteral("general"), QStringLiteral("bookview.want.tabs"), QStringLiteral("0"));
    // 0 is a valid number, so a fallback for unreadable text alone would let it through; the
    // reader has to reject the value itself.
    ini.WriteString(QStringLiteral("general"), QStringLiteral("default.bkv.user.font.size"), QStringLiteral("0"));
    g = ReadGeneral(ini);
    EXPECT_FALSE(g.WantTabs);
    EXPECT_EQ(g.UserFontSize, 10) << "a font size of 0 cannot be shown";

    // The last two arguments are the defaults for width and height, but only the width is also a
    // lower limit. A stored 90 x 400 reads as 140 x 400, while 300 x 250 comes back unchanged
    // although 250 is below the default height of 283.
    const QString bible = QStringLiteral("tlbx._bible_view_1");
    EXPECT_EQ(ReadTopicsPopupSize(ini, bible, 140, 283), QSize(140, 283)) << "defaults: the box and the form";
    WriteTopicsPopupSize(ini, bible, QSize(90, 400));
    EXPECT_EQ(ReadTopicsPopupSize(ini, bible, 140, 283), QSize(140, 400)) << "never narrower than the box";
    WriteTopicsPopupSize(ini, bible, QSize(300, 250));
    EXPECT_EQ(ReadTopicsPopupSize(ini, bible, 140, 283), QSize(300, 250));
}

} // namespace
