// One verse into a document: item tags, paragraph joining, paragraph marks and blanks,
// search marks.
#include <gtest/gtest.h>
#include "BibleRenderFixtures.h"

using namespace BibleRender;

namespace {

const int John316 = Vi(43, 3, 16);
const int John317 = Vi(43, 3, 17);
const int John318 = Vi(43, 3, 18);
const int John319 = Vi(43, 3, 19);
const int John320 = Vi(43, 3, 20);
const int Rom1627 = Vi(45, 16, 27);
const QString Zws = QString(QChar(0x200B));

// A New Testament whose John 3:16-20 hold what the cases need; every other verse ends in
// a paragraph mark, so the volume has a paragraph-marks table.
TVolume* Verses()
{
    static auto volume = MakeBible(QStringLiteral("verses"), tsNewTestament, [](int vi) -> QByteArray {
        if (vi == John316)
            return "For God<WG2316> so loved<WG25> the world<WG2889>";
        if (vi == John317)
            return "one<CM>two";
        if (vi == John318)
            return "one <CM>two";
        if (vi == John319)
            return "one  two";
        if (vi == John320)
            return "  indented";
        if (vi == Rom1627)  // an epistle's closing note, hidden block after the final mark
            return "Amen. <CM><NB>Written to the Romans from Corinthus, <FI>and sent<Fi> by Phebe.<Nb>";
        return "v<CM>";
    });
    return volume.get();
}

QString PartText(const RvPart& part) { return RvPlainText::FromPart(part); }

void Render(Pane& pane, int verseIndex, const QByteArray& prefix = {}, const TVsRefArray& marks = {})
{
    pane.Load(Verses());
    RvBibleUtil::RenderVerse(pane.Doc, pane.Doc.Main(), VerseIndexToBcv(verseIndex), 10, prefix, pane.State,
                             Verses(), marks);
}

} // namespace

TEST(VerseRender, EveryItemCarriesTheVerseAndTheVolume)
{
    struct Case {
        QByteArray prefix;
        QByteArray suffix;
    } cases[] = {
        {"", "|verse:43.3.16|modid:verses"},
        {"entry7", "entry7||verse:43.3.16|modid:verses"},
    };
    for (const Case& c : cases) {
        Pane pane;
        Render(pane, John316, c.prefix);
        const RvPart& main = pane.Doc.Main();
        ASSERT_GT(main.ItemCount(), 3);
        int links = 0;
        for (const RvItem& item : main.Items) {
            EXPECT_TRUE(item.tag.endsWith(c.suffix)) << item.tag.constData();
            if (item.tag.startsWith("zv://"))
                ++links;
        }
        EXPECT_EQ(links, 3) << "the Strong's links keep their targets in front";
    }
}

TEST(VerseRender, FirstParagraphContinuesTheTargetsParagraph)
{
    using namespace RvBibleUtil::Style;
    Pane pane;
    RvPart& main = pane.Doc.Main();
    main.AddText(QString(), tsBibleText, psBibleText);
    main.AddText(QStringLiteral("16 "), tsVerseNumber, -1);
    Render(pane, John317);
    ASSERT_GE(main.ItemCount(), 4);
    EXPECT_FALSE(main.Item(2).startsPara) << "the verse runs on after its number";
    const RvParaStyle& joined = pane.Doc.Style().Para(main.Item(0).paraNo);
    EXPECT_TRUE(joined.name.startsWith(QLatin1String("Bible Text_")));
    EXPECT_EQ(main.Item(2).paraNo, main.Item(1).paraNo);
    for (const RvItem& item : main.Items)
        EXPECT_GE(item.paraNo, FixedParaStyles) << "imported paragraphs never take a fixed style";

    Pane second;
    Render(second, John317);
    EXPECT_TRUE(second.Doc.Main().Item(0).startsPara) << "an empty target has nothing to continue";
}

TEST(VerseRender, ParagraphMarksAndBlanks)
{
    struct Case {
        const char* paras;  // dbv.paras
        int verseIndex;
        QString text;
    } cases[] = {
        // Marks off: a mark between two words leaves one blank, never none or two.
        {"0", John317, QStringLiteral("one two")},
        {"0", John318, QStringLiteral("one two")},
        // A second blank would collapse in the view: it becomes zero-width.
        {"0", John319, QStringLiteral("one ") + Zws + QStringLiteral("two")},
        // Marks shown from the volume's own table: the inline mark opens a paragraph.
        {"1", John317, QStringLiteral("one\r\ntwo")},
        // Leading blanks survive as zero-width spaces.
        {"1", John320, Zws + Zws + QStringLiteral("indented")},
        // The note after a verse's final mark stays, marks shown or not.
        {"0", Rom1627, QStringLiteral("Amen. Written to the Romans from Corinthus, and sent by Phebe.")},
        {"1", Rom1627, QStringLiteral("Amen. Written to the Romans from Corinthus, and sent by Phebe.")},
    };
    for (const Case& c : cases) {
        Pane pane;
        pane.Set("dbv.paras", c.paras);
        pane.Set("dbv.paras.para", "0");
        Render(pane, c.verseIndex);
        EXPECT_EQ(PartText(pane.Doc.Main()), c.text) << c.paras << " " << c.verseIndex;
    }
}

TEST(VerseRender, SearchHitsAreMarkedByQueryWord)
{
    TVsRef hits;
    hits.VerseIndex = int16_t(John316);
    hits.Volume = Verses();
    hits.HitStarts = {4, 11};   // "God", "loved"
    hits.HitEnds = {7, 16};
    hits.HitQueryWords = {0, 15};  // the palette has 15 colours: 15 is colour 1 again
    Pane pane;
    Render(pane, John316, {}, {hits});
    const RvStyleSheet& sheet = pane.Doc.Style();
    std::vector<RvColor> backs;
    for (const RvItem& item : pane.Doc.Main().Items)
        if (item.IsText() && (item.text == QLatin1String("God") || item.text == QLatin1String("loved")))
            backs.push_back(sheet.Text(item.styleNo).backColor);
    ASSERT_EQ(backs.size(), 2u);
    EXPECT_NE(backs[0], RvColorNone);
    EXPECT_EQ(backs[0], backs[1]);

    TVsRef elsewhere = hits;
    elsewhere.Volume = nullptr;  // marks for another volume leave this one alone
    Pane other;
    Render(other, John316, {}, {elsewhere});
    for (const RvItem& item : other.Doc.Main().Items)
        EXPECT_EQ(other.Doc.Style().Text(item.styleNo).backColor, RvColorNone);
}

TEST(VerseRender, SmallHelpers)
{
    EXPECT_EQ(RvBibleUtil::ZwsLeadingBlanks("  a b"), "\xE2\x80\x8B\xE2\x80\x8B" "a b");
    EXPECT_EQ(RvBibleUtil::ZwsLeadingBlanks("a  "), "a  ");
    EXPECT_FALSE(RvBibleUtil::MakeTag(QByteArray()).isNull()) << "an empty text is still a tag";
    EXPECT_EQ(RvBibleUtil::TagText(RvBibleUtil::MakeTag("cmd:x")), "cmd:x");

    TVolume* v = Verses();
    TVsRef a, b;
    a.VerseIndex = 5, a.Volume = nullptr, a.HitStarts = {1};
    b.VerseIndex = 5, b.Volume = v, b.HitStarts = {2};
    TVsRef found;
    ASSERT_TRUE(RvBibleUtil::FindVsRef(5, {a, b}, v, found));
    EXPECT_EQ(found.HitStarts, std::vector<int32_t>{2});
    found.HitStarts = {9};
    EXPECT_FALSE(RvBibleUtil::FindVsRef(6, {a, b}, v, found));
    EXPECT_TRUE(found.HitStarts.empty()) << "left empty when none matches";
    EXPECT_EQ(RvBibleUtil::StringToStream("abc")->readAll(), "abc");
}
