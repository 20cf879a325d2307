// Footnotes and cross-references placed as the view asks, their labels, and the RTF
// documents around converted text.
#include "test_markup_util.h"
#include "TModuleManager.h"
#include "TURLData.h"
#include "zvRtfDoc.h"

using namespace MarkupTest;

namespace {

// The empty font table of a state without font names, as every document starts.
const QByteArray EmptyHeader = R"({\rtf1\ansi\ansicpg0\deff0\deflang0{\fonttbl{\f0\fcharset0 ;}{\f1\fcharset0 ;})"
                               R"({\f2\fcharset161 ;}{\f3\fcharset177 ;}{\f4\fcharset0 ;}{\f5\fcharset0 ;}})";

// A packed reference as the link target writes it: the count is OR-ed into the low bits that
// MakeBcv leaves free for it, and the result is printed as a signed 32-bit decimal. The count is
// the number of further verses, so 43.3.16 to 43.3.18 has count 2.
QByteArray Packed(int book, int chapter, int verse, int count = 0)
{
    return QByteArray::number(int32_t(MakeBcv(book, chapter, verse) | TBCV(count)));
}

// The target names the passage twice: ranges is the readable form in the id, first and last are
// packed numbers. For a single verse last is "0", not a copy of first.
QByteArray XrefTarget(const QByteArray& ranges, const QByteArray& first, const QByteArray& last)
{
    return "zv://bible.*?id=" + ranges + "|_XREF_" + first + ":" + last + "|_IGNORE_";
}

// The in-memory footnote store, as the module library provides it.
class MemoryNotes : public TFootnoteDictionary {
public:
    // The vector is borrowed. The test keeps it and can look at the topics after the store itself
    // has been moved into the converter state.
    explicit MemoryNotes(std::vector<QByteArray>* topics) : m_topics(topics) {}
    QString ModuleId() const override { return QStringLiteral("_mem_1"); }
    void Clear() override { m_topics->clear(); }
    int AddTopic(const QString&, const QByteArray& content) override
    {
        m_topics->push_back(content);
        // Returning the size after the push makes topic ids start at 1, which is why the first
        // popup link carries tid=1.
        return int(m_topics->size());
    }

private:
    std::vector<QByteArray>* m_topics;
};

// Book names are language data; the tests give John a short name of their own.
class NamedJohn {
public:
    // The name is saved before it is overwritten and put back by the destructor, so an assertion
    // that leaves the test early still restores the shared book table for later tests.
    NamedJohn() : m_saved(BookInfos[43].Names[3].Name) { BookInfos[43].Names[3].Name = QStringLiteral("Jn"); }
    ~NamedJohn() { BookInfos[43].Names[3].Name = m_saved; }

private:
    QString m_saved;
};

} // namespace

// Each note's own conversion runs the footnote step again; it must not place a
// collection of its own (3 used to give every note a "\par ", 5 its own table row).
TEST_F(Converter, FootnotePlacements)
{
    // One note takes the next number and one brings its own label through q. The three strings
    // below are the parts of the expected results: the markers left in the verse, the notes run on
    // in line, and the notes with a \par after each.
    const QByteArray text = "a<RF>n1<Rf>b<RF q=*>n2<Rf>";
    const QByteArray markers = "a" + NoLink(R"( \super\cf5\i\fs18\f4 1 \b0)") + "b"
                               + NoLink(R"( \super\cf5\i\fs18\f4 * \b0)");
    const QByteArray inLine = R"( {\super\cf5\f4\b 1\b0}{\fs18\cf5\f4 n1} {\super\cf5\f4\b *\b0}{\fs18\cf5\f4 n2})";
    const QByteArray byParagraph = R"({\cf5\f4\b\super 1\b0}{\fs18\cf5\f4 n1}\par{\cf5\f4\b\super *\b0}{\fs18\cf5\f4 n2}\par)";
    struct Case {
        int pos;
        QByteArray rtf;
        QByteArray collected;
    } const cases[] = {
        {1, "a" + NoLink(R"(\fs18\f4 {\super\cf5\f4 n1})") + "b" + NoLink(R"(\fs18\f4 {\super\cf5\f4 n2})"), ""},
        {2, markers + inLine, inLine},
        {3, markers + R"(\par )" + inLine, inLine},
        {4, markers, byParagraph},
        {5, R"({\trowd\cellx\cellx{{\intbl )" + markers + R"(\cell}{\intbl )" + byParagraph + R"(\cell}}\intbl\row})",
         byParagraph},
        {9, "ab", ""},  // a placement outside the list drops notes and markers
    };
    // Both resets are needed for each placement, because note text and counter last through a
    // chapter and would otherwise carry over into the next case. The counter is 1 even for
    // placement 9, so a dropped note is still counted.
    for (const Case& c : cases) {
        s.Options.FootnotesPos = uint8_t(c.pos);
        s.BeginChapter();
        s.BeginRender();
        EXPECT_EQ(Convert(text), c.rtf) << c.pos;
        EXPECT_EQ(s.FootnoteText, c.collected) << c.pos;
        EXPECT_EQ(s.FootnoteCounter, 1) << "a q label does not count; pos " << c.pos;
        EXPECT_EQ(s.TextStack.Count(), 0);
    }
}

TEST_F(Converter, FootnotesAreNumberedThroughTheChapterAndCollectedForItsEnd)
{
    s.Options.FootnotesPos = 4;
    Convert("x<RF>first<Rf>");
    // A new render within the chapter keeps counter and collected text: the next note is number 2
    // and is appended after the first. Only BeginChapter below empties both. The <FR> pair inside
    // the second note shows that note content is converted too.
    s.BeginRender();
    EXPECT_TRUE(Convert("y<RF>second <FR>w<Fr><Rf>").contains(R"(\f4 2 \b0)"));
    EXPECT_EQ(s.FootnoteText, R"({\cf5\f4\b\super 1\b0}{\fs18\cf5\f4 first}\par)"
                              R"({\cf5\f4\b\super 2\b0}{\fs18\cf5\f4 second {\cf2 w}}\par)");
    s.BeginChapter();
    EXPECT_EQ(s.FootnoteText, "");
    EXPECT_EQ(s.FootnoteCounter, 0);
}

TEST_F(Converter, FootnotesHiddenOrAbsentLeaveTheVerseAlone)
{
    s.Options.FootnotesPos = 5;
    EXPECT_EQ(Convert("plain"), "plain") << "no notes: no table row";
    EXPECT_FALSE(s.FootnotesPending);
    s.Options.ShowFootnotes = false;
    EXPECT_EQ(Convert("a<RF>a note<Rf>b"), "ab");
    EXPECT_EQ(Convert("x<Rf>y"), "xy");
    EXPECT_FALSE(s.FootnotesPending);
    s.Options.ShowFootnotes = true;
    s.Options.FootnotesPos = 1;
    // A reset to \cf0 inside a note becomes \cf5, the note's own colour. Left as it was, the rest
    // of the note would fall back to the colour of the body text.
    EXPECT_EQ(Convert(R"(<RF>a\cf0 b<Rf>)"), NoLink(R"(\fs18\f4 {\super\cf5\f4 a\cf5 b})"));
}

TEST_F(Converter, PopupFootnotesAreStoredAsDictionaryTopics)
{
    std::vector<QByteArray> topics;
    // Ownership of the store passes to the state, while the test watches through topics. With
    // placement 0 the verse keeps only a link to the topic, and the topic is a complete RTF
    // document with its own header.
    s.FootnoteDictionary = std::make_unique<MemoryNotes>(&topics);
    s.Options.FootnotesPos = 0;
    EXPECT_EQ(Convert("v<RF>a <FI>b<Fi><Rf>"),
              "v" + Field("zv://_mem_1?tid=1|_IGNORE_", R"( \super\cf5\fs18\i\f4 1 \b0)"));
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0], EmptyHeader + R"({\fs20\cf0 {\f4 a {\cf1 b}}}})");
    s.BeginChapter();
    EXPECT_TRUE(topics.empty()) << "stored notes last one chapter";

    // Without a store given, the notes are kept in memory, where their links find them
    // through the module manager of the run.
    TModuleManager modules;
    ZvTest::Provide<TModuleManager>(&modules);
    TParsingHelper fresh;
    SetCommonOptions(fresh);
    fresh.Options.FootnotesPos = 0;
    const QByteArray rtf = Filters::ProcessTags("v<RF>a <FI>b<Fi><Rf>", &fresh, ConvertTag);
    // HYPERLINK, the space and the quote are 11 characters, so start is the first character of the
    // target. When the text is missing, indexOf gives -1 and start becomes 10, which the assertion
    // below catches.
    const qsizetype start = rtf.indexOf("HYPERLINK \"") + 11;
    ASSERT_GE(start, 11) << rtf.constData();
    const TURLData link(rtf.mid(start, rtf.indexOf('"', start) - start));
    ASSERT_TRUE(link.IsValid()) << rtf.constData();
    ASSERT_NE(link.GetModule(), nullptr);
    QByteArray note;
    ASSERT_TRUE(link.GetModule()->GetTopicContent(link.GetTopicId(), note, true));
    EXPECT_EQ(note, EmptyHeader + R"({\fs20\cf0 {\f4 a {\cf1 b}}}})");
}

TEST_F(Converter, AdjacentCrossReferencesMergeIntoOneLink)
{
    s.Options.XrefsMerge = true;
    // With merging on, neighbouring references share one link whose id lists them with a comma.
    // The activate-on-click part appears for the pair but not for the single reference further
    // down, where the q label also replaces the star.
    EXPECT_EQ(Convert("a<RX 43.3.16><RX 43.3.17> b"),
              "a" + Field("zv://bible.*?id=43.3.16,43.3.17|_XREFMULTI_|_IGNORE_|_ACTIVATEONCLICK_",
                          R"(\super\cf6\fs18\i\f4  * \b0)") + " b");
    EXPECT_EQ(s.XrefVerses, (std::vector<TBCV>{MakeBcv(43, 3, 16), MakeBcv(43, 3, 17)}));
    EXPECT_EQ(Convert("<RX 1.1.1 q=x>"),
              Field("zv://bible.*?id=1.1.1|_XREFMULTI_|_IGNORE_", R"(\super\cf6\fs18\i\f4 x \b0)"));
}

TEST_F(Converter, SingleCrossReferencesAndTheirRanges)
{
    s.Options.XrefNumbering = 1;
    s.BeginRender();
    EXPECT_EQ(Convert("<RX 43.3.16><RX 43.3.17>"),
              Field(XrefTarget("43.3.16", Packed(43, 3, 16), "0"), R"({\super\cf6\f4\fs18 {\i a}})")
                  + Field(XrefTarget("43.3.17", Packed(43, 3, 17), "0"), R"({\super\cf6\f4\fs18 {\i b}})"));
    // The first two forms name the last verse, the other two count onwards. John 3 has 36 verses,
    // so 3:36+2 ends at 4:2. Genesis 1 to 11 has 299 verses, so 300 further verses from 1:1 end at
    // 12:2; the packed count stops at 255 there, and the separate last reference still holds the
    // real end.
    struct Case {
        const char* tag;
        QByteArray target;
    } const cases[] = {
        {"<RX 43.3.16-18>", XrefTarget("43.3.16-43.3.18", Packed(43, 3, 16, 2), Packed(43, 3, 18))},
        {"<RX 43.3.16.18>", XrefTarget("43.3.16-43.3.18", Packed(43, 3, 16, 2), Packed(43, 3, 18))},
        {"<RX 43.3.36+2>", XrefTarget("43.3.36-43.4.2", Packed(43, 3, 36, 2), Packed(43, 4, 2))},
        {"<RX 1.1.1:300>", XrefTarget("1.1.1-1.12.2", Packed(1, 1, 1, 255), Packed(1, 12, 2))},
    };
    for (const Case& c : cases) {
        // A new render restarts the letters, so each case is labelled a.
        s.BeginRender();
        const QByteArray rtf = Convert(c.tag);
        EXPECT_TRUE(rtf.contains('"' + c.target + '"')) << c.tag << "\n" << rtf.constData();
        EXPECT_TRUE(rtf.contains(R"({\i a})")) << "letters count per verse";
    }
}

TEST_F(Converter, UnreadableCrossReferencesVanishWithoutEndingTheVerse)
{
    // Numbers past what a reference holds used to abort the whole chapter.
    const QByteArray text = "a<RX 43.3.300>b<RX 256.1.1>c<RX 43.3.16+99999>d<RX 99.1.1>e<RX foo>f<Rx>g";
    // Each tag goes without a trace and the text on both sides stays, whether a number is too
    // large, the book does not exist or there is no reference at all. The lone <Rx> vanishes as
    // well.
    EXPECT_EQ(Convert(text), "abcdefg");
    EXPECT_TRUE(s.XrefVerses.empty());
    s.Options.XrefsMerge = true;
    // In a merged run an unreadable reference is left out and its readable neighbour still gets
    // the link; a run with nothing readable gives no link.
    EXPECT_EQ(Convert("a<RX 43.3.300> b<RX 43.3.300><RX 43.3.16>"),
              "a b" + Field("zv://bible.*?id=43.3.16|_XREFMULTI_|_IGNORE_", R"(\super\cf6\fs18\i\f4  * \b0)"));
    s.Options.ShowXrefs = false;
    EXPECT_EQ(Convert("a<RX 43.3.16>b"), "ab");
    s.Options.ShowXrefs = true;
    // This option hides the references even though ShowXrefs is on.
    s.Options.OverlayHideOriginal = true;
    EXPECT_EQ(Convert("a<RX 43.3.16>b"), "ab");
}

TEST_F(Converter, CrossReferencesShownAsTextOrListedAfterTheVerse)
{
    NamedJohn john;
    s.Options.XrefsPos = 1;
    EXPECT_EQ(Convert("<RX 43.3.16>"),
              Field(XrefTarget("43.3.16", Packed(43, 3, 16), "0"), R"({\super\cf6\f4\fs18  Jn 3:16;})"));

    s.Options.XrefsPos = 2;
    s.BeginRender();
    const QByteArray first = " {\\super\\cf6\\i\\fs18 1}"
                             + Field(XrefTarget("43.3.16", Packed(43, 3, 16), "0"), R"( \cf6\f1\fs16 Jn 3:16; )");
    // The list begins with one extra space, then each entry has its label and a link with the
    // passage as text. The labels repeat those left in the verse.
    const QByteArray list = " " + (" " + first) + " {\\super\\cf6\\i\\fs18 z}"
                            + Field(XrefTarget("43.3.17", Packed(43, 3, 17), "0"), R"( \cf6\f1\fs16 Jn 3:17; )");
    EXPECT_EQ(Convert("a<RX 43.3.16>b<RX 43.3.17 q=z>"),
              R"(a{\super\cf6\f4\i 1 }b{\super\cf6\f4\i z })" + list);
    // The reference labelled z also uses up a number, unlike a footnote with a q label, which is
    // not counted.
    EXPECT_EQ(s.XrefCounter, 2);

    s.Options.XrefsPos = 3;
    EXPECT_EQ(Convert("a<RX 43.3.16>b"), "ab");
}

TEST(ParsingHelper, CrossReferenceLabels)
{
    TParsingHelper s;
    s.Options.XrefNumbering = 2;
    // Past "zz" the labels go on with three letters rather than writing "{" into the RTF.
    const std::pair<int, const char*> letters[] = {{0, "a"},    {25, "z"},   {26, "aa"},   {27, "ab"},
                                                   {52, "ba"},  {701, "zz"}, {702, "aaa"}, {18277, "zzz"}};
    // The labels count like spreadsheet columns, without a zero digit. There are 26 one-letter
    // labels, so 26 is aa, and 52 is 26 past that, giving ba. One and two letters together make 26
    // + 676 = 702 labels, so 701 is zz and 702 is aaa.
    for (const auto& [counter, label] : letters) {
        s.XrefCounter = counter;
        EXPECT_EQ(s.NextXrefLabel(), QByteArray(label)) << counter;
        EXPECT_EQ(s.XrefCounter, counter + 1);
    }
    s.Options.XrefNumbering = 3;
    s.XrefCounter = 9;
    EXPECT_EQ(s.NextXrefLabel(), "10");
    // The star is not a number, so it leaves the counter at 10.
    s.Options.XrefNumbering = 0;
    EXPECT_EQ(s.NextXrefLabel(), "*");
    EXPECT_EQ(s.XrefCounter, 10);
}

TEST_F(Converter, LetterLabelsRestartPerVerseOrRunThroughTheChapter)
{
    // Numbering 1 starts again at a with each render, while 2 goes on to b until the chapter
    // changes.
    for (const int numbering : {1, 2}) {
        s.Options.XrefNumbering = uint8_t(numbering);
        s.BeginChapter();
        s.BeginRender();
        Convert("<RX 1.1.1>");
        s.BeginRender();
        EXPECT_TRUE(Convert("<RX 1.1.2>").contains(numbering == 1 ? R"({\i a})" : R"({\i b})")) << numbering;
    }
}

TEST(RtfDocument, WrapsBodiesWithFontAndColourTables)
{
    TParsingHelper s;
    EXPECT_EQ(s.WrapRtf("", 10), EmptyHeader + R"({\fs20\cf0 }})");

    s.BaseFontName = "Times";
    s.Options.GreekFontName = "Gk";
    s.Options.HebrewFontName = "Hb";
    s.Options.FontName = "Pane";
    s.FontNames = {"cardo", "a{b};c"};
    s.ColorTable = {clRed, clBlue};
    EXPECT_EQ(s.WrapRtf(R"(é{\b x})", 12),
              R"({\rtf1\ansi\ansicpg0\deff0\deflang0{\fonttbl{\f0\fcharset0 Times;}{\f1\fcharset0 Times;})"
              R"({\f2\fcharset161 Gk;}{\f3\fcharset177 Hb;}{\f4\fcharset0 Times;}{\f5\fcharset0 Pane;})"
              R"({\f6\fcharset0 cardo;}{\f7\fcharset0 a\{b\}c;}})"
              R"({\colortbl \red255\green0\blue0;\red0\green0\blue255;}{\fs24\cf0 \u233?{\b x}}})");
    // A font for other text takes over slot 1 only; slot 4 stays with the base font until
    // NbeFontStandard is set.
    s.Options.OthersFontName = "Arial";
    EXPECT_TRUE(s.WrapRtf("", 10).contains(R"({\f1\fcharset0 Arial;}{\f2\fcharset161 Gk;}{\f3\fcharset177 Hb;}{\f4\fcharset0 Times;})"));
    s.Options.NbeFontStandard = true;
    EXPECT_TRUE(s.WrapRtf("", 10).contains(R"({\f4\fcharset0 Arial;})"));
}

TEST(RtfDocument, BrokenMarkupCannotCloseTheDocumentsGroups)
{
    // A closing brace without a partner is dropped, missing ones are added at the end, and a lone
    // backslash at the end goes, since it would escape the brace that follows. In a\\}b the
    // backslash is itself escaped, so the brace counts and is removed.
    struct Case {
        const char* body;
        const char* balanced;
    } const cases[] = {
        {"a}b{c", "ab{c}"},          {R"(x\}y\{)", R"(x\}y\{)"}, {R"({\cf2 a}}}b)", R"({\cf2 a}b)"},
        {R"(end\)", "end"},          {R"(a\\}b)", R"(a\\b)"},    {"{{{", "{{{}}}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BalanceRtfGroups(c.body), QByteArray(c.balanced)) << c.body;
    TParsingHelper s;
    s.Options.ShowHeadings = true;
    // The unfinished title leaves two groups open. They are closed first, then the body group and
    // the document, which gives the four braces at the end.
    const QByteArray doc = s.WrapRtf(Filters::ProcessTags("</font></a>text<TS>open title", &s, ConvertTag), 10);
    EXPECT_TRUE(doc.endsWith(R"({\fs20\cf0 text\par\sb120 {\field{\*\fldinst HYPERLINK "_NOLINK_|_IGNORE_"}{\fldrslt \ql\b\fs24\cf7 open title}}}})"))
        << doc.constData();
}

TEST(RtfDocument, HeadingDocuments)
{
    TParsingHelper s;
    // Headings come from module tables unescaped: their braces stay text.
    EXPECT_EQ(s.HeadingToRtf(QStringLiteral("Psalm <FR>1<Fr> {x} ε"), 1, false),
              EmptyHeader + R"({\fs20\cf0 \sb120)" + NoLink(R"( \ql\b\fs24\cf7 Psalm {\cf2 1} \{x\} \u949? )") + "}}");
    // The level chooses the spacing and size, and the last argument turns the paragraph right to
    // left, with \qr\rtlpar in place of \ql.
    EXPECT_TRUE(s.HeadingToRtf(QStringLiteral("h"), 3, true).contains(R"(\sb40)" + NoLink(R"( \qr\rtlpar\fs22\cf7 h )")));
    EXPECT_TRUE(s.HeadingToRtf(QStringLiteral("h"), 2, false).contains(NoLink(R"( \ql\fs24\cf7 h )")));
    EXPECT_TRUE(s.HeadingToRtf(QStringLiteral("h"), 4, false).contains(R"(\sb40)" + NoLink(R"( \ql\cf7 h )")));
    EXPECT_EQ(AnsiToRtfText("Ωx"), R"(\u937?x)");
}
