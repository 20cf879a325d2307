// Bible view options: the settings catalogue, the loader that fills the converter's
// options from a pane's section and the volume, the colour table and the style sheet.
#include <gtest/gtest.h>
#include "BibleRenderFixtures.h"
#include "zvBibleViewKeys.h"

using namespace BibleRender;

namespace {

// No verse function is passed, so the verses have neither headings nor paragraph marks.
std::unique_ptr<TVolume> Plain(const QByteArray& info = {})
{
    return MakeBible(QStringLiteral("plain"), tsNewTestament, {}, info);
}

} // namespace

// The catalogue supplies the default, so a reader names just the key. A key it doesn't know throws
// instead of giving a silent default.
TEST(BibleViewKeys, AbsentKeysReadAsTheCataloguesDefaults)
{
    TTntMemIniFileEx ini;
    const QString pane = QStringLiteral("tlbx.x");
    // Where the renderer's own defaults once differed from the options dialog's, the
    // catalogue's hold for both.
    EXPECT_TRUE(BibleViewKeys::ReadBool(ini, pane, "dbv.paragraph.mode"));
    EXPECT_FALSE(BibleViewKeys::ReadBool(ini, pane, "dbv.inline.cmts.lighten"));
    EXPECT_EQ(BibleViewKeys::ReadInt(ini, pane, "dbv.inline.cmts.lightenper"), 0);
    EXPECT_EQ(BibleViewKeys::ReadColor(ini, pane, "dbv.inline.cmts.backcolor.title"), 0xDDE8E6);
    EXPECT_EQ(BibleViewKeys::ReadText(ini, pane, "font.greek.name"), "Gentium");
    EXPECT_EQ(BibleViewKeys::ReadText(ini, pane, "font.hebrew.name"), "Cardo");
    EXPECT_EQ(BibleViewKeys::ReadColor(ini, pane, "dbv.def.font.color"), clWindowText);
    EXPECT_EQ(BibleViewKeys::ReadText(ini, pane, "FONT.NAME"), BibleViewKeys::UiFontName()) << "names ignore case";
    EXPECT_THROW(BibleViewKeys::Find("dbv.no.such.key"), EZvError);

    // Stored values: hexadecimal colours, system colours in decimal, unreadable numbers.
    ini.WriteString(pane, "dbv.woj.color", "0x00FF00");
    // As an unsigned 32-bit number this is 0xFF000005, the system colour form, while ordinary
    // colours are stored in hexadecimal.
    ini.WriteString(pane, "dbv.def.back.color", "-16777211");
    // Text that is no number reads as 0 and raises no error.
    ini.WriteString(pane, "dbv.xrefs.pos", "two");
    // Some keys belong to the whole program: this one is written to the general section and still
    // found when the pane is asked.
    ini.WriteString(QStringLiteral("general"), "font.greek.name", "Galatia");
    EXPECT_EQ(BibleViewKeys::ReadColor(ini, pane, "dbv.woj.color"), 0x00FF00);
    EXPECT_EQ(BibleViewKeys::ReadColor(ini, pane, "dbv.def.back.color"), clWindow);
    EXPECT_EQ(BibleViewKeys::ReadInt(ini, pane, "dbv.xrefs.pos"), 0);
    EXPECT_EQ(BibleViewKeys::ReadText(ini, pane, "font.greek.name"), "Galatia") << "a general key";
}

// A family is a prefix followed by a number from 1 upwards, written without leading zeros. The
// lookup modules have no limit that 250 would pass, while the check marks stop at 4.
TEST(BibleViewKeys, NumberedFamiliesShareOneEntry)
{
    TTntMemIniFileEx ini;
    const QString pane = QStringLiteral("tlbx.x");
    struct Case {
        const char* name;
        bool known;
    } cases[] = {
        {"dbv.lookup.mods.1", true},
        {"dbv.lookup.mods.250", true},
        {"DBV.LOOKUP.MODS.2", true},
        {"dbv.lookupoptions.checked.1", true},
        {"dbv.lookupoptions.checked.4", true},
        {"dbv.lookupoptions.checked.5", false},
        {"dbv.lookupoptions.checked.0", false},
        {"dbv.lookup.mods.01", false},
        {"dbv.lookup.mods.", false},
        {"dbv.lookup.mods.x", false},
        {"dbv.woj.1", false},
    };
    for (const Case& c : cases) {
        if (c.known)
            EXPECT_NO_THROW(BibleViewKeys::Find(c.name)) << c.name;
        else
            EXPECT_THROW(BibleViewKeys::Find(c.name), EZvError) << c.name;
    }
    EXPECT_TRUE(BibleViewKeys::ReadBool(ini, pane, "dbv.lookupoptions.checked.3")) << "family default";
    EXPECT_EQ(BibleViewKeys::ReadText(ini, pane, "dbv.lookup.mods.1"), "");
    // Numbered() joins the prefix and the 2 to "dbv.lookup.mods.2".
    BibleViewKeys::WriteText(ini, pane, BibleViewKeys::Numbered("dbv.lookup.mods.", 2), "kjv|strong");
    BibleViewKeys::WriteBool(ini, pane, "dbv.lookupoptions.checked.2", false);
    EXPECT_EQ(ini.ReadString(pane, "dbv.lookup.mods.2", {}), "kjv|strong") << "each member under its own name";
    // Writing member 2 leaves member 1 at the family's default.
    EXPECT_EQ(BibleViewKeys::ReadText(ini, pane, "dbv.lookup.mods.1"), "");
    EXPECT_FALSE(BibleViewKeys::ReadBool(ini, pane, "dbv.lookupoptions.checked.2"));
    EXPECT_TRUE(BibleViewKeys::ReadBool(ini, pane, "dbv.lookupoptions.checked.1"));
}

// Digits outside 1 to 4 and repeated ones are dropped, then the missing ones follow in ascending
// order. "31" keeps 3 and 1 and gains 2 and 4; "4411" becomes 4, 1 and then 2, 3.
TEST(BibleViewKeys, WordClickOrderIsCompleted)
{
    struct Case {
        const char* stored;
        const char* order;
    } cases[] = {
        {"1234", "1234"}, {"31", "3124"}, {"", "1234"}, {"1290", "1234"},
        {"4321", "4321"}, {"4411", "4123"}, {"x2y", "2134"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BibleViewKeys::WordClickOrder(c.stored), c.order) << '"' << c.stored << '"';
}

TEST(BibleViewOptions, SizesPatternsAndDictionaries)
{
    auto volume = Plain("font.size=1\n");
    struct Case {
        const char* size;
        int halfPoints;
    } cases[] = {{"2", 2 * 2 + 20 + 2}, {"x", 26}, {"0", 22}, {"+3", 28}};
    // Each step of the setting adds two half points to 22, so "0" gives 22 and "+3" gives 28. The
    // unreadable "x" comes out like a stored 2, at 26.
    for (const Case& c : cases) {
        Pane pane;
        pane.Set("dbv.strongs.font.size", c.size);
        pane.Load(volume.get());
        EXPECT_EQ(pane.State.Options.StrongsFontSize, c.halfPoints) << c.size;
    }

    struct Pattern {
        const char* stored;
        const char* loaded;
    } patterns[] = {{"[%s]", "[%s]"}, {"see ", "see %s"}, {"%d %s", "%s"}, {"%s and %s", "%s"}};
    // The pattern must hold exactly one %s and no other placeholder. If there is none, %s is
    // appended; a %d or a second %s makes the whole pattern fall back to "%s".
    for (const Pattern& p : patterns) {
        Pane pane;
        pane.Set("dbv.xrefs.back.pattern", p.stored);
        pane.Load(volume.get());
        EXPECT_EQ(pane.State.Options.XrefsBackPattern, p.loaded) << p.stored;
    }

    // A fresh pane with no keys set, so what follows are the loader's own fallbacks.
    Pane pane;
    pane.Load(volume.get());
    EXPECT_EQ(pane.State.Options.StrongsDictionary, "[strong]") << "an id no module has falls back to the placeholder";
    EXPECT_EQ(pane.State.Options.MorphDictionary, "[morph]");
    EXPECT_EQ(pane.State.Options.StrongsInsteadText, "") << "only with dbv.strongs.instead";
    EXPECT_EQ(pane.State.BaseFontName, BibleViewKeys::UiFontName().toLocal8Bit())
        << "no installed font named by the volume and no font.name: the UI font";
}

// The loaded value is a position on a scale from 0 to 8, not a percentage, and -1 means no
// lightening.
TEST(BibleViewOptions, InlineCommentaryLightening)
{
    auto volume = Plain();
    struct Case {
        const char* lighten;
        const char* percent;
        int loaded;
    } cases[] = {
        {"1", nullptr, 0},  // absent: the first position ("10%"), never past the scale
        {"1", "5", 5},
        {"1", "30", 8},     // a percentage from elsewhere is held to the last position
        {"0", "5", -1},
        {nullptr, "5", -1}, // not lightened unless asked
    };
    for (const Case& c : cases) {
        Pane pane;
        pane.Set("dbv.inline.cmts", "1");
        // A null leaves the key absent, which is a different case from a stored "0".
        if (c.lighten)
            pane.Set("dbv.inline.cmts.lighten", c.lighten);
        if (c.percent)
            pane.Set("dbv.inline.cmts.lightenper", c.percent);
        pane.Load(volume.get());
        EXPECT_EQ(pane.State.Options.InlineLightenPercent, c.loaded) << (c.percent ? c.percent : "absent");
    }
}

TEST(BibleViewOptions, HeadingAndParagraphSources)
{
    // One verse, chapter 3 verse 1 of book 43, carries a heading between its tags, and the others
    // end in a paragraph mark, so the volume offers both.
    auto titled = MakeBible(QStringLiteral("titled"), tsNewTestament, [](int vi) {
        return vi == Vi(43, 3, 1) ? QByteArray("<TS>Nicodemus<Ts>v") : "v" + QByteArray::number(vi) + "<CM>";
    });
    // The cases below mean something only if the volume really has headings and paragraph marks of
    // its own.
    ASSERT_TRUE(titled->HasHeadings());
    ASSERT_TRUE(titled->HasParas());
    struct Case {
        // Keys are applied on top of the defaults. An alternative heading source that can't be
        // found switches headings off and doesn't fall back to the volume's own, while -1 asks for
        // the volume's own.
        std::vector<std::pair<const char*, const char*>> keys;
        bool headings;
        bool paras;
    } cases[] = {
        {{}, true, true},
        {{{"dbv.chapter.headings.alt", "1"}, {"dbv.chapter.headings.alt.id", "nowhere"}}, false, true},
        {{{"dbv.chapter.headings.alt", "-1"}}, true, true},
        {{{"dbv.paragraph.mode", "0"}, {"dbv.chapter.headings.para", "1"}}, false, false},
        {{{"dbv.paragraph.mode", "0"}}, true, false},  // paragraph marks only in paragraph mode
        {{{"dbv.paras.alt", "-1"}, {"dbv.paras", "0"}}, true, false},
    };
    for (const Case& c : cases) {
        Pane pane;
        for (const auto& [k, v] : c.keys)
            pane.Set(k, v);
        pane.Load(titled.get());
        const TBibleFormatOptions& o = pane.State.Options;
        EXPECT_EQ(o.ShowHeadings, c.headings) << (c.keys.empty() ? "defaults" : c.keys[0].first);
        // The source is set exactly when headings are shown, so code that checks the flag may use
        // the pointer.
        EXPECT_EQ(o.HeadingsSource != nullptr, c.headings);
        // No case finds another module, so the headings are never foreign here.
        EXPECT_FALSE(o.ForeignHeadings);
        EXPECT_EQ(o.ShowParas, c.paras) << (c.keys.empty() ? "defaults" : c.keys[0].first);
    }
    auto untitled = Plain();
    Pane pane;
    pane.Set("dbv.chapter.headings.alt", "-1");
    pane.Load(untitled.get());
    EXPECT_FALSE(pane.State.Options.ShowHeadings) << "mode -1 without headings of its own";
}

// The table keeps a fixed order, and a colour equal to an earlier entry is shifted until it is
// unique.
TEST(BibleViewOptions, ColourTableEntriesStayDistinct)
{
    TParsingHelper s;
    TBibleFormatOptions& o = s.Options;
    o.FontColor = 0x000000;
    o.AddedColor = 0x808080;
    o.WOJColor = 0x0000FF;
    o.StrongsColor = 0x339933;
    o.MorphColor = 0xFF0000;
    o.FootnotesColor = 0x4080FF;
    o.XrefsColor = 0xFF8000;
    o.HeadingsColor = 0x000000;  // equal to the font colour
    o.OTQuotesColor = 0x000000;  // and again
    o.LinkColor = 0x008000;
    o.HeaderColor = 0x008000;    // equal to the link colour
    RvBibleUtil::BuildColorTable(s);
    const std::vector<TColor>& t = s.ColorTable;
    // The size is asserted first because the next checks index up to 10.
    ASSERT_EQ(t.size(), 11u);
    EXPECT_EQ(t[3], 0x339933) << "position 3 is the Strong's colour";
    EXPECT_EQ(t[9], 0x008000);
    EXPECT_EQ(t[10], 0x018000) << "one step of blue apart";
    // Headings equal the font colour at position 0 and move to 0x010000. The quotes then meet both
    // 0x000000 and 0x010000, so they need two steps and end at 0x020000.
    EXPECT_EQ(t[7], 0x010000);
    EXPECT_EQ(t[8], 0x020000);
    for (size_t i = 0; i < t.size(); ++i)
        for (size_t j = i + 1; j < t.size(); ++j)
            EXPECT_NE(t[i], t[j]) << i << " " << j;
}

TEST(BibleViewStyles, SetupFollowsTheOptions)
{
    auto volume = MakeBible(QStringLiteral("marked"), tsNewTestament, [](int) { return QByteArray("v<CM>"); });
    Pane pane;
    pane.Set("dbv.def.header.color", "0x112233");
    pane.Set("dbv.def.hover.color", "0x445566");
    pane.Set("font.name.others", "Others Sans");
    pane.Load(volume.get());
    // Old content gives the setup something to clear; otherwise the later emptiness check would
    // pass by itself.
    pane.Doc.Main().AddText(QStringLiteral("old"), 0, 0);
    RvBibleUtil::SetupStyles(pane.Doc, volume.get(), pane.State);
    // The reference is used again after the second setup, which therefore has to change the
    // document's sheet in place.
    const RvStyleSheet& sheet = pane.Doc.Style();
    using namespace RvBibleUtil::Style;
    EXPECT_TRUE(pane.Doc.IsEmpty());
    EXPECT_EQ(sheet.Text(tsVerseNumber).color, 0x112233u);
    EXPECT_EQ(sheet.Text(tsCurrentChapter).color, 0x112233u);
    EXPECT_EQ(sheet.Text(tsXref).fontName, "Others Sans");
    // Sizes are held in half points, so 8 points are 16.
    EXPECT_EQ(sheet.Text(tsVerseNumber).sizeHalfPt, 16) << "verse.numbers.font.size 8";
    EXPECT_EQ(sheet.HoverColor, 0x445566u);
    EXPECT_EQ(sheet.Para(psBibleText).firstIndent, 20) << "paragraph mode with paragraph marks";
    EXPECT_EQ(sheet.Para(psInline).leftIndent, 0) << "indent applies only with inline commentaries";

    // The verses still carry their marks; switching the mode off is enough to remove the
    // first-line indent.
    pane.Set("dbv.paragraph.mode", "0");
    pane.Load(volume.get());
    RvBibleUtil::SetupStyles(pane.Doc, volume.get(), pane.State);
    EXPECT_EQ(sheet.Para(psBibleText).firstIndent, 0);
}

TEST(BibleViewStyles, DynamicCopiesAndParagraphVariants)
{
    RvDocument doc(dataMod().CopyBibleStyle());
    RvStyleSheet& sheet = doc.Style();
    using namespace RvBibleUtil::Style;
    const int copy = RvBibleUtil::CopyTextStyle(doc, tsHeading);
    // The shared sheet has text styles 0 to 20, so a copy appended to it gets 21.
    EXPECT_EQ(copy, 21);
    EXPECT_EQ(sheet.Text(copy).name, "_dyna_style_7");
    EXPECT_FALSE(sheet.Text(copy).standard);
    EXPECT_EQ(sheet.Para(RvBibleUtil::CopyParaStyle(doc, psHeader)).name, "dyna_para_style_1");

    const int before = sheet.ParaStyleCount();
    // The numbers are left indent, space after and first-line indent. A style that matches all
    // three is reused, and otherwise a copy of the base is appended, which is why the new index
    // equals the old count.
    const int a = RvBibleUtil::FindOrAddParaStyle(doc, psBibleText, 0, 0, 0);
    EXPECT_EQ(a, before) << "style 6 has space after 2: a variant is added";
    EXPECT_EQ(sheet.Para(a).name, QStringLiteral("Bible Text_%1").arg(a));
    EXPECT_EQ(sheet.Para(a).spaceAfter, 0);
    // Not among the arguments, so it is inherited from the base style.
    EXPECT_EQ(sheet.Para(a).rightIndent, 3);
    EXPECT_EQ(RvBibleUtil::FindOrAddParaStyle(doc, psBibleText, 0, 0, 0), a) << "found again";
    // A space after of 2 is what the base already has, so its own index comes back and nothing is
    // added.
    EXPECT_EQ(RvBibleUtil::FindOrAddParaStyle(doc, psBibleText, 0, 2, 0), psBibleText) << "the base itself";
    const int indented = RvBibleUtil::FindOrAddParaStyle(doc, psBibleText, 10, 0, 0);
    EXPECT_EQ(sheet.Para(indented).leftIndent, 10);
    // A negative first-line indent is held at 0.
    const int negative = RvBibleUtil::FindOrAddParaStyle(doc, psBibleText, 0, 0, -5);
    EXPECT_EQ(sheet.Para(negative).firstIndent, 0);
}

TEST(DataModule, SharedStyleSheetsAndPictures)
{
    const TdataMod& d = dataMod();
    // Other code addresses these styles by index, so a changed count would shift the numbers given
    // to copied styles.
    EXPECT_EQ(d.rvsBibleDef.TextStyleCount(), 21);
    EXPECT_EQ(d.rvsBibleDef.ParaStyleCount(), 14);
    EXPECT_EQ(d.rvsBibleDef.HoverColor, 0x0080FFu);
    EXPECT_EQ(d.rvsBibleDef.Text(20).name, "Reading Plan Header");
    EXPECT_EQ(d.rvsBibleDef.Para(13).tabs.size(), 1u);
    EXPECT_EQ(d.rvsVerseList.TextStyleCount(), 4);
    EXPECT_EQ(d.rvsVerseList.ParaStyleCount(), 2);
    EXPECT_EQ(d.rvsReadingPlan.TextStyleCount(), 6);
    EXPECT_EQ(d.rvsReadingPlan.ParaStyleCount(), 6);
    // Colours keep blue in the highest byte and red in the lowest, so red 33, green 5F and blue 99
    // read as 0x995F33.
    EXPECT_EQ(d.rvsReadingPlan.Text(0).color, 0x995F33u) << "#335F99";
    ASSERT_EQ(d.imgListRP25x25.size(), 2u);
    EXPECT_EQ(d.imgListRP25x25[1].size(), QSize(25, 25));
    EXPECT_EQ(d.ReadingPlanPicture(0), d.ReadingPlanPicture(0)) << "made once";
    // The list has two pictures, 0 and 1, and an index past its end throws.
    EXPECT_THROW(d.ReadingPlanPicture(2), ERangeError);

    // A value the call wouldn't plausibly produce by itself, so an unwanted change would show.
    int style = 7;
    QByteArray tag;
    QString name;
    d.ReadHyperlink("zv://bible.*?id=43.3.16", {}, RvLoadFormat::Rtf, style, tag, name);
    EXPECT_EQ(tag, "zv://bible.*?id=43.3.16");
    EXPECT_EQ(style, 7) << "only links found in plain text change style";
}
