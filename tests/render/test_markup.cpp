// The tag walker and the tag set of the markup converter: byte-exact RTF for every tag.
#include "test_markup_util.h"
#include "IMorphTagMatcher.h"
#include "zvSafeFormat.h"

using namespace MarkupTest;

namespace {

// A callback that answers by tag name, to drive the walker alone.
int ScriptedTag(const QByteArray& tag, QByteArray& out, TParsingHelper*)
{
    // The walker passes the tag without its angle brackets, so a plain comparison with the name is
    // enough.
    if (tag == "k")
        return Filters::taKeep;
    if (tag == "r") {
        // The output parameter is filled for the replace action only; for the others the returned
        // code says all the walker needs.
        out = "[r]";
        return Filters::taReplace;
    }
    if (tag == "s")
        return Filters::taSkipBegin;
    if (tag == "e")
        return Filters::taSkipEnd;
    // Any other name, such as the "d" and "x" used below, stands for a tag that vanishes while the
    // text around it stays.
    return Filters::taRemove;
}

} // namespace

TEST(TagWalker, ActionsSkippedBlocksAndUnfinishedTags)
{
    // Skipped blocks are counted: in "<s>a<s>b<e>c<e>d" the depth goes 1, 2, 1, 0, so just "d" is
    // written. A closer at depth 0 is ignored and must not make the count negative, or a later
    // opener would fail to hide its text.
    struct Case {
        const char* text;
        const char* result;
    } const cases[] = {
        {"", ""},
        {"a<k>b", "a<k>b"},
        {"a<r>b<d>c", "a[r]bc"},
        {"x<s>hidden<r><k>y<e>z", "xz"},           // nothing inside a skipped block is written
        {"<s>a<s>b<e>c<e>d", "d"},                  // skipped blocks nest
        {"x<e>y", "xy"},                            // a closer without opener changes nothing
        {"x<s>never closed", "x"},                  // an opener without closer drops the rest
        {"a < b", "a < b"},                         // unfinished tag at the end stays text
        {"a <x <r> b", "a <x [r] b"},              // a second "<" makes the first one text
        {"a > b", "a > b"},
    };
    // No helper is passed, which works because this callback does not use it and the walker has to
    // cope with a null one.
    for (const Case& c : cases)
        EXPECT_EQ(Filters::ProcessTags(c.text, nullptr, ScriptedTag), QByteArray(c.result)) << c.text;
}

TEST(TagWalker, PlainCharactersEndTheAfterTitleState)
{
    // The first text holds nothing but tags, so the state survives; the second has one plain
    // character after a tag, and that ends it. The results of both calls are dropped because the
    // state is the subject here.
    TParsingHelper s;
    s.AfterTitle = true;
    Filters::ProcessTags("<d><x>", &s, ScriptedTag);
    EXPECT_TRUE(s.AfterTitle) << "tags are no text";
    Filters::ProcessTags("<d>x", &s, ScriptedTag);
    EXPECT_FALSE(s.AfterTitle);
}

TEST_F(Converter, SimpleTagsAndTheirCodes)
{
    // Indents are in steps of 300: PI1 gives 600, PI2 900 and PI7 2400, that is (n + 1) * 300,
    // with a bare PI counting as 1 and PI0 going back to 0. First-line indents are n * 300, so PF7
    // gives 2100, while PF0 writes -15. Closing tags often just write "}", so an opener that is
    // dropped can leave an unbalanced group, as the "</a>" row shows.
    struct Case {
        const char* text;
        const char* rtf;
    } const cases[] = {
        {"a<CM>b", R"(a\par\sb140\ b)"},
        {"<CL><br>", R"(\line\ \line\ )"},
        {"<CI><p>", R"(\par\sb20\sa20\ \par\sb140 )"},
        {"<PI>a<PI1><PI2><PI7><PI0><Pi0>", R"(\li600\fi0 a\li600\fi0 \li900\fi0 \li2400\fi0 \li0\fi0 \li0\fi0 )"},
        {"<PF0><PF><PF1><PF7>", R"(\fi-15 \fi300 \fi300 \fi2100 )"},
        {"<FR>Jesus<Fr> <FU>u<Fu>", R"({\cf2 Jesus} {\ul u})"},
        {"<i>a</i><b>b</b><u>c</u><s>d</s>", R"({\i a}{\b b}{\ul c}{\strike d})"},
        {"<sup>e</sup><sub>f</sub><ltr>g</ltr><rtl>h</rtl>", R"({\super e}{\sub f}{\ltrch g}{\rtlch h})"},
        {"<FI>was<Fi>", R"({\cf1 was})"},
        {"<FO>quote<Fo>", "quote"},  // quotes off
        {"a<Pi>b", "ab"},            // a closing Pi other than Pi0 is unknown
        {"<CM/><Cm>x<zz q=1>", "x"}, // names are compared exactly
        {"<a>x</a>", "x}}"},         // <a> without href is unknown; </a> always closes
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(c.text), QByteArray(c.rtf)) << c.text;
}

TEST_F(Converter, AddedWordsQuotesAndUnknownTagsFollowTheOptions)
{
    s.Options.AddedItalic = true;
    s.Options.AddedBrackets = true;
    s.Options.ShowOTQuotes = true;
    // The brackets stand in no-link groups of their own, outside the coloured group, so they carry
    // the colour but not the italics of the added word.
    EXPECT_EQ(Convert("<FI>was<Fi>"),
              NoLink(R"( \cf1 [)") + R"({\cf1\i was})" + NoLink(R"( \cf1 ])"));
    EXPECT_EQ(Convert("<FO>q<Fo>"), R"({\b q})");
    // With this option an unknown tag is written back with its brackets instead of being removed.
    // Known tags are converted as before.
    s.KeepUnknownTags = true;
    EXPECT_EQ(Convert("a<zz q=1>b<Pi>"), "a<zz q=1>b<Pi>");
    EXPECT_EQ(Convert("a < b"), "a < b");
}

TEST_F(Converter, IndentLevelCountsOpeningAndClosingTags)
{
    // The level counts tags and ignores their numbers: PI makes it 1, PI2 makes it 2 and not 3,
    // and the closing Pi brings it back to 1. The returned text is of no interest.
    Convert("<PI>a<PI2>b<Pi>c");
    EXPECT_EQ(s.IndentLevel, 1);
    // A module may leave an indent open at the end of a chapter; the reset keeps it from carrying
    // over into the next one.
    s.BeginChapter();
    EXPECT_EQ(s.IndentLevel, 0);
}

TEST_F(Converter, StrongsNumbersBecomeDictionaryLinks)
{
    // The prefix letter of the tag, H or G, goes with the digits into the topic, the marker and
    // the visible text. The leading W belongs to the tag alone.
    const QByteArray h7225 = Field("zv://[strong]?t=H7225&|_STRONG_H7225|_IGNORE_", R"( \cf3\fs14\f4\super  H7225)");
    const QByteArray h430 = Field("zv://[strong]?t=H430&|_STRONG_H430|_IGNORE_", R"( \cf3\fs14\f4\super  H430)");
    EXPECT_EQ(Convert("In the beginning<WH7225> God<WH430>"), "In the beginning" + h7225 + " God" + h430);

    // The suffix X marks a word of the original without a translation: the number is shown in
    // round brackets and the link gets an extra marker. The suffix itself does not reach the topic
    // name, so the dictionary look-up still finds G3588.
    EXPECT_EQ(Convert("<WG3588X>"),
              Field("zv://[strong]?t=G3588&|_STRONG_G3588|_IGNORE_|_STRONG_IN_ORIG_", R"( \cf3\fs14\f4\super  (G3588))"));
    // The suffix s stands for a number that belongs to the same word as the one before and is
    // shown in square brackets. Small and capital letters both work; the next test uses "S".
    EXPECT_EQ(Convert("<WG3588s>"),
              Field("zv://[strong]?t=G3588&|_STRONG_G3588|_IGNORE_|_STRONG_SAME_AS_PREV_",
                    R"( \cf3\fs14\f4\super  [G3588])"));

    s.Options.StrongsOnCtrl = true;
    s.Options.StrongFormat = R"({\sub %s})";
    // This text takes the place of the visible number, while the link still names H430. Its braces
    // are escaped because it is plain text going into RTF; the braces of StrongFormat are markup
    // and stay.
    s.Options.StrongsInsteadText = QStringLiteral("{#}");
    EXPECT_EQ(Convert("<WH430>"),
              Field("zv://[strong]?t=H430&popup=2|_STRONG_H430|_IGNORE_", R"( \cf3\fs14\f4{\sub \{#\}})"));
}

TEST_F(Converter, BrokenStrongsFormatsFallBackInsteadOfFailingTheVerse)
{
    // Formats come from settings and modules: a printf directive in them must neither
    // crash nor break the verse; the built-in format stands in for that tag.
    s.UntranslatedStrongFormat = "%d%s";
    // Each format fails for its own reason: "%d%s" has a directive of another type, "%s %s" asks
    // for two values where one exists, and "%n" is not a value directive at all. The first two
    // concern one suffix each, the third the plain number format.
    s.SameWordStrongFormat = "%s %s";
    s.Options.StrongFormat = "%n";
    EXPECT_EQ(Convert("<WG1X>"), Field("zv://[strong]?t=G1&|_STRONG_G1|_IGNORE_|_STRONG_IN_ORIG_",
                                       R"( \cf3\fs14\f4\super  (G1))"));
    EXPECT_EQ(Convert("<WG1S>"), Field("zv://[strong]?t=G1&|_STRONG_G1|_IGNORE_|_STRONG_SAME_AS_PREV_",
                                       R"( \cf3\fs14\f4\super  [G1])"));
}

TEST(SafeFormat, OnlyTheValueDirectiveIsFilled)
{
    // One value is available. "%s" consumes it, so a second "%s" has nothing left, while the
    // indexed "%0:s" names it and may be repeated. "%1:s" points past it, and widths are not
    // accepted. A format without a directive is fine and returns itself.
    struct Case {
        const char* format;
        bool ok;
        const char* result;
    } const cases[] = {
        {"(%s)", true, "(v)"},          {"%S!", true, "v!"},         {"%0:s=%0:s", true, "v=v"},
        {"100%% %s", true, "100% v"},   {"plain", true, "plain"},    {"", true, ""},
        {"%s %s", false, ""},           {"%d", false, ""},           {"%", false, ""},
        {"%1:s", false, ""},            {"%-10s", false, ""},        {"%n%s", false, ""},
        {"%0:s %s", false, ""},         {"%99999999999:s", false, ""},
    };
    for (const Case& c : cases) {
        // The buffer starts with old content to show that it is replaced in both outcomes: a
        // refused format leaves it empty and not half filled.
        QByteArray out = "stale";
        EXPECT_EQ(SafeFormat(c.format, "v", out), c.ok) << c.format;
        EXPECT_EQ(out, QByteArray(c.result)) << c.format;
    }
    // When the first format is refused, the second is filled with the same value, so the reader
    // still sees it.
    EXPECT_EQ(SafeFormatOr("%x", "[%s]", "v"), "[v]");
}

TEST_F(Converter, StrongsAndMorphologyTagsFallThroughWhenTheirOptionIsOff)
{
    s.Options.ShowStrongs = false;
    s.Options.ShowMorph = false;
    // With the options off, the tags are handled like unknown ones. They are dropped here and
    // written back below once KeepUnknownTags is set, so the switch does not by itself decide
    // whether they disappear.
    EXPECT_EQ(Convert("a<WG3588>b<WTN-NSM>"), "ab");
    s.KeepUnknownTags = true;
    EXPECT_EQ(Convert("a<WG3588>b<WTN-NSM>"), "a<WG3588>b<WTN-NSM>");
}

TEST_F(Converter, MorphologyLinkCarriesCodeAndLemmaPopup)
{
    s.CurrentVerseIndex = 26137;  // New Testament: the popup's Greek font
    const QByteArray rtf = Convert(R"(<WTN-NSM l="logos" lh="word">)");
    const QByteArray head = R"({\field{\*\fldinst HYPERLINK ")";
    ASSERT_TRUE(rtf.startsWith(head)) << rtf.constData();
    // The first quote after the head closes the target. That holds because a quote inside the
    // target is percent-encoded, which the loop below checks along with the other special
    // characters.
    const qsizetype end = rtf.indexOf('"', head.size());
    const QByteArray target = rtf.mid(head.size(), end - head.size());
    // Braces, backslashes, quotes, blanks and "|" must not appear raw here: they would end the
    // field instruction or the RTF group early. Escaped forms such as "%7B" pass, as they consist
    // of "%" and letters or digits.
    for (const char c : target)
        EXPECT_TRUE(QChar::isLetterOrNumber(c) || c == '%' || c == '-' || c == '.' || c == '_') << target.constData();
    EXPECT_EQ(QByteArray::fromPercentEncoding(target),
              R"(zv://[morph]?t=N-NSM&|_IGNORE_|zv://*.*?txt={\b\fs20 Lemma:} \fs28\f1  logos\f0\fs20  (word)|_MORPH_N-NSM|)");
    // The visible part follows directly after the closing quote and shows the code, without the
    // lemma.
    EXPECT_EQ(rtf.mid(end), R"("}{\fldrslt \ltrch\f4\cf4\fs16\super  N-NSM}})");

    s.CurrentVerseIndex = 1;  // Old Testament: the Hebrew font
    s.Options.MorphOnCtrl = true;
    // Value 1 turns the code into small letters, and it does so in the topic, in the marker and in
    // the visible text: HVqp3ms becomes hvqp3ms.
    s.Options.MorphCase = 1;
    // The whole RTF is decoded at once, which is enough for a search: the link part is then
    // readable and the code after it can still be checked.
    const QByteArray ot = QByteArray::fromPercentEncoding(Convert(R"(<WTHVqp3ms l="bara">)"));
    EXPECT_TRUE(ot.contains(R"(zv://[morph]?t=hvqp3ms&&popup=2|_IGNORE_|zv://*.*?txt={\b\fs20 Lemma:} \fs28\f2  bara|_MORPH_hvqp3ms|)"))
        << ot.constData();
    EXPECT_TRUE(ot.endsWith(R"(\super  hvqp3ms}})")) << ot.constData();
}

TEST_F(Converter, SearchHitsMarkStrongsAndMorphologyWithPaletteColours)
{
    // Eleven entries take the indexes 0 to 10, so the colour added for the hit has to appear as
    // index 11 in the code.
    s.ColorTable.assign(11, 0);
    // "h430" is term 1 of the list, counted from 0, and matches H430 in spite of the small letter.
    // The position decides the colour: (1 + 8) % 15 + 1 = 10.
    s.Options.MarkStrongs = {"H8064", "h430"};
    EXPECT_EQ(Convert("<WH430>"),
              Field("zv://[strong]?t=H430&|_STRONG_H430|_IGNORE_", R"( \cf3\fs14\f4\uldb\ulc4\chcbpat11\super  H430)"));
    // Term 1 with base 8 takes palette colour 10 (FF99CC); the entry is always new.
    ASSERT_EQ(s.ColorTable.size(), 12u);
    EXPECT_EQ(s.ColorTable.back(), RGBToColor(0xFF, 0x99, 0xCC));

    // A matcher that takes a pattern as a piece of the tag.
    struct TContains final : IMorphTagMatcher {
        bool MorphTagMatches(const QString& text, const QString& pattern, bool, bool) const override
        {
            return text.contains(pattern);
        }
    } matcher;
    // The matcher is a local object handed over by address, so it has to stay alive while the
    // conversions below look it up.
    ZvTest::Provide<IMorphTagMatcher>(&matcher);
    // "V-" does not occur in N-NSM, so the hit belongs to term 1. This shows that the colour
    // follows the matching term and not the first one.
    s.Options.MarkMorph = {QStringLiteral("V-"), QStringLiteral("N-NSM")};
    const QByteArray rtf = Convert("<WTN-NSM>");
    EXPECT_TRUE(rtf.endsWith(R"(\fs16\uldb\ulc1\chcbpat12\super  N-NSM}})")) << rtf.constData();
    // Morphology terms start from base 6, so term 1 takes palette colour (1 + 6) % 15 + 1 = 8. The
    // different base gives the same position another colour than a Strong's term gets.
    EXPECT_EQ(s.ColorTable.back(), SearchHitPaletteColor((1 + 6) % 15 + 1));
    // An explicit link is marked by its morphology code and by its Strong's numbers.
    const QByteArray link = Convert(R"(<a href="zv://x|_MORPH_N-NSM|_STRONG2_H430">w</a>)");
    // The link carries both a matching code and a matching number, the latter under the numbered
    // marker _STRONG2_. The underline colour in the result is 4, as for the Strong's hit above,
    // and not the 1 of a morphology hit.
    EXPECT_TRUE(link.contains(R"({\fldrslt\uldb\ulc4\chcbpat15 w}})")) << link.constData();
}

TEST_F(Converter, TitlesOpenNoLinkGroupsAndSkipHeadingsShownFromATable)
{
    const QByteArray title = R"(\par\sb120 )" + QByteArray(R"({\field{\*\fldinst HYPERLINK "_NOLINK_|_IGNORE_"}{\fldrslt \ql\b\fs24\cf7 Title}}\par )");
    EXPECT_EQ(Convert("<TS>Title<Ts>"), title);
    EXPECT_TRUE(s.AfterTitle);
    // Without the reset the renderer would still be in the state after a title, and the next
    // heading would start without its "\par\sb120".
    s.BeginRender();
    // In a row of headings the opening paragraph is written once, before the first; the following
    // ones rely on the "\par" that ended the one before. The levels differ in style: TS is bold,
    // TS2 has the same size without bold, TS3 is smaller.
    EXPECT_EQ(Convert("<TS>A<Ts><TS2>B<Ts2><TS3>C<Ts3>x"),
              R"(\par\sb120 )" + OpenNoLink(R"( \ql\b\fs24\cf7 )") + R"(A}}\par )" + OpenNoLink(R"( \ql\fs24\cf7 )")
                  + R"(B}}\par )" + OpenNoLink(R"( \ql\fs22\cf7 )") + R"(C}}\par x)");

    s.BeginRender();
    // The count says how many headings were already written from another source. The first heading
    // of the text is skipped for it, and the second, B, is shown with its opening paragraph
    // because the text "v" came between.
    s.SideHeadingsShown = 1;
    EXPECT_EQ(Convert("<TS>A<Ts>v<TS>B<Ts>"), "v" + title.mid(0, title.indexOf("Title")) + R"(B}}\par )");
    // Each skipped heading lowers the count, so it is used up and B is not dropped as well.
    EXPECT_EQ(s.SideHeadingsShown, 0);

    s.Options.ShowHeadings = false;
    EXPECT_EQ(Convert("<TS>A<Ts>v"), "v");
}

TEST_F(Converter, ToggleBlocksFollowSwitchableKeys)
{
    // The key x is not among the switchable ones, so the block is hidden, but the key is recorded
    // all the same. That lets a caller learn which toggles the text offers.
    EXPECT_EQ(Convert("a<NB toggle=x>hidden<Nb>b"), "ab");
    EXPECT_EQ(s.Options.SeenOptionKeys, "x");
    // The closing tag must end the hidden state, or the text after the block would be lost with
    // it.
    EXPECT_FALSE(s.InHiddenBlock);
    s.Options.SwitchableKeys = "x";
    EXPECT_EQ(Convert("a<NB toggle=X>shown<Nb>b"), "a" + OpenNoLink(" ") + "shown}}b");
    EXPECT_EQ(s.Options.SeenOptionKeys, "xx") << "X was not seen yet as given";
    // "^" reverses a key: x is switchable now, so "^x" hides its block. Names such as "footnotes"
    // ask a display option, and a block without a toggle is shown in any case.
    EXPECT_EQ(Convert("<ST toggle=^x>off<St><ST toggle=footnotes>on<St><NB>always<Nb>"),
              "on" + OpenNoLink(" ") + "always}}");
}

TEST(ParsingHelper, OptionNames)
{
    TParsingHelper s;
    s.Options.ShowFootnotes = true;
    s.Options.AddedColor = 5;
    s.Options.SwitchableKeys = "ab^";
    // Full words ask the matching display option, ignoring case, and "added" counts as on because
    // a colour is set. Single characters are looked up in SwitchableKeys, and "^" before a name
    // reverses the answer. A longer name that is not known counts as on, so text with a strange
    // toggle is shown and not lost.
    struct Case {
        const char* name;
        bool on;
    } const cases[] = {
        {"", true},        {"footnotes", true}, {"FOOTNOTES", true}, {"^footnotes", false},
        {"xrefs", false},  {"^xrefs", true},    {"strong", false},   {"morph", false},
        {"woj", false},    {"cmts", false},     {"added", true},     {"a", true},
        {"B", true},       {"c", false},        {"^c", true},        {"^", false},
        {"unknown", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.IsOptionOn(c.name), c.on) << c.name;
    // Just the single-character keys are collected, in small letters, each once and in the order
    // first asked: a, b from "B", c, and "^" by itself. The query "^c" adds nothing because c is
    // already there.
    EXPECT_EQ(s.Options.SeenOptionKeys, "abc^");
}

TEST_F(Converter, FontTagsSetColourSizeAndFace)
{
    s.ColorTable.assign(4, 0);
    EXPECT_EQ(Convert(R"(<font color="defclr3">x</font>)"), R"({\cf3 x})");
    // Index 9 lies past the four entries, so the value is read as a colour text and gives black.
    // All entries are 0, which is black, so index 0 is reused and the table does not grow.
    EXPECT_EQ(Convert(R"(<font color="defclr9">)"), R"({\cf0 )") << "outside the table: a colour text, black";
    // Red is not in the table yet and is appended as entry 4. Relative sizes fit 20 + 4 * n, so +1
    // gives 24 here and -2 gives 12 below.
    EXPECT_EQ(Convert(R"(<font color=red size=+1 name=[Greek]>)"), R"({\cf4 \fs24 \f2 )");
    EXPECT_EQ(s.ColorTable.back(), clRed);
    EXPECT_EQ(Convert(R"(<font color="#00ff00" size=3 name=[hebrew]>)"), R"({\cf5 \fs26 \f3 )");
    EXPECT_EQ(Convert(R"(<font size=-2 name=[default]>)"), R"({\fs12 \f5 )");
    // The group is opened even when no attribute can be used, because the closing font tag writes
    // its "}" regardless.
    EXPECT_EQ(Convert(R"(<font size=big>)"), "{");
    EXPECT_EQ(Convert(R"(<font size=+999999999>)"), "{") << "a size past 32 bits writes nothing";
    // Fonts named by a module are numbered from 6, after the built-in ones. Gentium Plus gets 6
    // and Cardo 7; the capital spelling finds the first entry again, since names are kept in small
    // letters.
    EXPECT_EQ(Convert(R"(<font name="Gentium Plus">a</font><font name=Cardo><font name="GENTIUM PLUS">)"),
              R"({\f6 a}{\f7 {\f6 )");
    EXPECT_EQ(s.FontNames, (QByteArrayList{"gentium plus", "cardo"}));
}

TEST_F(Converter, SpanStylesOpenTwoGroups)
{
    // A bottom border becomes an underline: dotted, dashed, solid and ridge each choose their own
    // code, and ThickUnderline selects the heavier variant. A colour name is tried before
    // hexadecimal digits, so "blue" stays a name, while "beef" is no known name and is read as
    // 00BEEF.
    struct Case {
        const char* style;
        bool thick;
        const char* rtf;
        TColor color;
    } const cases[] = {
        {"border-bottom: 1px dotted red", false, R"({{\uld\ulc0 )", clRed},
        {"border-bottom: 1px dotted red", true, R"({{\ulthd\ulc0 )", clRed},
        {"border-bottom: 2px solid #0000ff", false, R"({{\ul\ulc0 )", clBlue},
        {"border-bottom: thin dashed green", true, R"({{\ulthdash\ulc0 )", clGreen},
        {"border-bottom: double ridge navy;", false, R"({{\uldb\ulc0 )", clNavy},
        {"background: yellow", false, R"({{\chcbpat0 )", clYellow},
        // Names that begin with hexadecimal letters are still names.
        {"color: blue", false, R"({{\cf0 )", clBlue},
        {"COLOR: Black", false, R"({{\cf0 )", clBlack},
        {"color:aqua;", false, R"({{\cf0 )", clAqua},
        {"color: #ABCDEF", false, R"({{\cf0 )", RGBToColor(0xAB, 0xCD, 0xEF)},
        {"color: beef", false, R"({{\cf0 )", RGBToColor(0x00, 0xBE, 0xEF)},
        {"color: nosuch", false, R"({{\cf0 )", clBlack},
    };
    for (const Case& c : cases) {
        // The table is emptied for every row, so the colour of the span is its first entry and
        // each expected text can use index 0.
        s.ColorTable.clear();
        s.Options.ThickUnderline = c.thick;
        EXPECT_EQ(Convert(QByteArray("<span style=\"") + c.style + "\">"), QByteArray(c.rtf)) << c.style;
        // ASSERT stops here if no colour was added, since the next line reads entry 0.
        ASSERT_EQ(s.ColorTable.size(), 1u) << c.style;
        EXPECT_EQ(s.ColorTable[0], c.color) << c.style;
    }
    // A style with nothing usable still opens both groups, because the closing span writes two
    // braces.
    EXPECT_EQ(Convert(R"(<span style="margin: 0">x</span>)"), "{{x}}");
}

TEST(ParsingHelper, ColourTexts)
{
    // Short hexadecimal texts are read as a number, so "ff" fills the lowest part and gives
    // 0000FF, which is blue. Texts that are no colour, and numbers too large for one such as
    // FFFFFFFF, give black instead of an error.
    struct Case {
        const char* text;
        TColor color;
    } const cases[] = {
        {"white", clWhite}, {"FUCHSIA", clFuchsia}, {"teal", clTeal}, {"#FF0000", clRed},
        {"ff", RGBToColor(0, 0, 0xFF)}, {"#", clBlack}, {"zz", clBlack}, {"FFFFFFFF", clBlack},
        {"123456789", clBlack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorFromText(c.text), c.color) << c.text;
    EXPECT_EQ(SearchHitPaletteColor(1), clYellow);
    EXPECT_EQ(SearchHitPaletteColor(15), RGBToColor(0xFF, 0xCC, 0x99));
    // The palette runs from 1 to 15. Callers bring a term number into that range with % 15 + 1
    // first; a number outside it throws.
    EXPECT_THROW(SearchHitPaletteColor(16), ERangeError);
}

TEST_F(Converter, TagRulesRewriteMatchingTagsBeforeConversion)
{
    TParseRule toHebrew;
    toHebrew.Tag = "WG";
    // Patterns are matched against the tag without its brackets, and "$1" in the replacement
    // stands for the first captured group. WG2 becomes WH2, which turns a Greek number into a
    // Hebrew one.
    toHebrew.Pattern = R"(WG(\d+))";
    toHebrew.Replacement = "WH$1";
    TParseRule broken;
    // Tag is compared with the beginning of the tag text: "W" also covers WG1, so this rule with
    // its unusable pattern is really tried.
    broken.Tag = "W";
    broken.Pattern = "(";
    broken.Replacement = "x";
    TParseRule other;
    other.Tag = "CM";
    other.Pattern = "CM";
    other.Replacement = "CL";
    // The broken rule comes first, to show that its failure does not keep the rules after it from
    // running.
    s.TagRules = {broken, toHebrew, other};
    s.Options.ShowStrongs = false;
    s.KeepUnknownTags = true;
    // The kept tag is the module's own text; the rule's result decides what it is.
    EXPECT_EQ(Convert("<WG1>a<C>"), "<WG1>a<C>");
    // Compiled records that the attempt was made, not that it succeeded; the empty Regex tells
    // that the pattern was refused. Both have to be read together.
    EXPECT_TRUE(s.TagRules[0].Compiled);
    EXPECT_FALSE(s.TagRules[0].Regex);
    s.Options.ShowStrongs = true;
    // The rewritten tag goes through the normal conversion: the marker names H2 although the text
    // said WG2.
    EXPECT_TRUE(Convert("<WG2>").contains("|_STRONG_H2|")) << "tag rules apply before the dispatch";
    EXPECT_EQ(Convert("<CM>"), R"(\line\ )");
}

TEST_F(Converter, ModuleTextCannotBreakOutOfItsRtfGroup)
{
    // Tag values are RTF-escaped in the verse; the converter unescapes the tag and must
    // escape whatever it writes back as text.
    EXPECT_EQ(Convert(R"(<WTN\{\\b\}>)"), Field("zv%3A%2F%2F%5Bmorph%5D%3Ft%3DN%7B%5Cb%7D%26%7C_IGNORE_%7C_MORPH_N%7B%5Cb%7D%7C",
                                                 R"( \ltrch\f4\cf4\fs16\super  N\{\\b\})"));
    // The address is first freed of its RTF escape, leaving x\y"z, and then percent-encoded to
    // x%5Cy%22z. Encoding without unescaping first would carry a doubled backslash into the link.
    EXPECT_EQ(Convert(R"(<a href='x\\y"z'>t</a>)"), Field("x%5Cy%22z", " t"));
    // The dictionary name comes from the options, so it needs the same care as module text: the
    // quote and the brace are percent-encoded, and the two UTF-8 bytes of the last letter appear
    // as \'c3\'a9.
    s.Options.StrongsDictionary = QStringLiteral("my\"dict}é");
    EXPECT_TRUE(Convert("<WG1>").startsWith(R"({\field{\*\fldinst HYPERLINK "zv://my%22dict%7D\'c3\'a9?t=G1&)"));
}

TEST(ParsingHelper, ExpressionsTheRenderersUse)
{
    // A newly built helper already holds all its expressions; no render has to be started before
    // they are used.
    TParsingHelper s;
    struct Case {
        // A pointer to member selects the expression, so one loop can run every row against the
        // same helper.
        TPcrePtr TParsingHelper::*expr;
        const char* subject;
        const char* match;  // nullptr: no match
    } const cases[] = {
        {&TParsingHelper::ExprParaMarks, "a <CM> <pi2/>b", " <CM> <pi2/>"},
        {&TParsingHelper::ExprTrailingParaMarks, "a<CL><Nb>", "<CL><Nb>"},
        {&TParsingHelper::ExprTrailingParaMarks, "a<CL> b", nullptr},
        {&TParsingHelper::ExprBlankRun, "a   b", "  "},
        {&TParsingHelper::ExprInnerTitles, "a <TS>T<Ts> b", " <TS>T<Ts> "},
        {&TParsingHelper::ExprInnerTitles, "<TS>T<Ts>b", nullptr},   // a title at the start stays
        {&TParsingHelper::ExprInnerTitles, "a <TS>T<Ts>", nullptr},  // and one at the end
        {&TParsingHelper::ExprLeadingNB, "<NB> <Nb>x", "<NB> <Nb>"},
        {&TParsingHelper::ExprLeadingNB, "<Ts><NB> <Nb>x", "Ts><NB> <Nb>"},
        {&TParsingHelper::ExprTrailingNB, "x<NB>  <Nb>", "<NB>  <Nb>"},
        {&TParsingHelper::ExprLeadingPI, " <PI>x", " <PI>"},
        {&TParsingHelper::ExprFootnote, "a<RF q=1>n<Rf>b<RF>m<Rf>", "<RF q=1>n<Rf>"},
        {&TParsingHelper::ExprXrefRun, "a<RX 1.1.1> <RX 1.1.2>b", "<RX 1.1.1> <RX 1.1.2>"},
    };
    for (const Case& c : cases) {
        TPcreMatch m;
        // The search starts at offset 0 but is not tied to it. In "a   b" the match is two of the
        // three blanks, so removing it leaves one, and the footnote expression stops at the first
        // closing tag instead of running on to the last.
        const bool found = (s.*c.expr)->Match(c.subject, 0, &m);
        EXPECT_EQ(found, c.match != nullptr) << c.subject;
        // Both conditions are needed: without a match there is no group to read, and without an
        // expected text QByteArray would be built from null and compared for nothing.
        if (found && c.match) {
            EXPECT_EQ(m.Group(0), QByteArray(c.match)) << c.subject;
        }
    }
}
