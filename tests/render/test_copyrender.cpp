// Verses rendered for the clipboard with the copy templates, checked on the document and
// on the saved streams.
#include <QBuffer>
#include <QStringDecoder>
#include "BibleRenderFixtures.h"
#include "RenderFixtures.h"
#include "RvCopyUtil.h"
#include "zvErrors.h"

using namespace BibleRender;
using RenderTest::JoinedText;
using RenderTest::Texts;

namespace {

// gtest builds a new fixture object for each test, so what one test renders into `doc` or sets in
// `format` does not reach the next. Within a test both are shared by all render calls.
class CopyRender : public ::testing::Test {
protected:
    void SetUp() override { RenderTest::StartCore(); }

    // Verse items of the document: their distinct "|verse:" parts, in order.
    static QStringList CopiedVerses(RvDocument& doc)
    {
        QStringList verses;
        for (const RvItem& item : doc.Main().Items) {
            const qsizetype at = item.tag.indexOf("|verse:");
            if (at < 0)
                continue;
            // The 7 skips "|verse:" itself, and the split ends the value at the next "|": a tag
            // holding "|verse:43.3.16|x" gives "43.3.16".
            const QString verse = QString::fromLatin1(item.tag.mid(at + 7).split('|').front());
            // Only the last entry is compared, so a verse spread over several neighbouring items
            // counts once, while a verse that comes back after another one is listed again.
            if (verses.isEmpty() || verses.back() != verse)
                verses << verse;
        }
        return verses;
    }

    RvDocument doc{dataMod().CopyBibleStyle()};
    RvBibleUtil::TCopyFormat format;
};

TEST_F(CopyRender, TemplatePlaceholders)
{
    // Each pattern is expanded for chapter 3, verse 16. "%%" gives one "%", and "%n" adds an empty
    // item of its own, so "a%nb" makes three items, not two.
    const struct {
        const char* pattern;
        QStringList items;
    } cases[] = {
        {"%b %c:%v (%t) [%r] 100%%", {"John 3:16 (KJV) [John 3:16-18] 100%"}},
        {"x%By%qz", {"xyz"}},  // no such placeholder: dropped with its "%"
        {"end%", {"end"}},     // a "%" at the end adds nothing
        {"a%nb", {"a", "", "b"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        RvDocument d;
        RvBibleUtil::ExpandCopyTemplate(d, QString::fromLatin1(c.pattern), QStringLiteral("John"), 6,
                                        QStringLiteral("KJV"), QStringLiteral("John 3:16-18"), 3, 16, 2);
        EXPECT_EQ(Texts(d.Main()), c.items) << c.pattern;
    }
    // The line break is carried by the empty middle item: it starts the paragraph and takes the
    // paragraph number 6 passed in, and "b" then continues on that line.
    RvDocument d;
    RvBibleUtil::ExpandCopyTemplate(d, QStringLiteral("a%nb"), {}, 6, {}, {}, 0, 0, 2);
    EXPECT_TRUE(d.Main().Item(1).startsPara);
    EXPECT_EQ(d.Main().Item(1).paraNo, 6);
    EXPECT_FALSE(d.Main().Item(2).startsPara);

    RvDocument none;
    RvBibleUtil::ExpandCopyTemplate(none, QStringLiteral("%c:%v"), {}, 6, {}, {}, -1, 0, 1);
    EXPECT_EQ(Texts(none.Main()), QStringList({":"})) << "chapter and verse below 1 are left out";
}

TEST_F(CopyRender, ALineLongerThanTheBufferIsARangeError)
{
    RvDocument d;
    // The limit holds for one line, not for the whole template. Two runs of 1000 characters with
    // "%n" between them pass, but 1000 characters plus the one-letter title from "%t" make 1001 in
    // a single line and throw.
    const QString line(1000, u'x');
    EXPECT_NO_THROW(RvBibleUtil::ExpandCopyTemplate(d, line + "%n" + line, {}, 6, {}, {}, 0, 0, 1));
    EXPECT_THROW(RvBibleUtil::ExpandCopyTemplate(d, line + "%t", {}, 6, QStringLiteral("T"), {}, 0, 0, 1),
                 ERangeError);
}

TEST_F(CopyRender, RangeWithHeaderFooterAndVerseLines)
{
    RvBibleUtil::TCopyTemplates t;
    t.Header = QStringLiteral("%r%n");
    t.ChapterStart = QStringLiteral("Chapter %c%n");
    t.BeforeVerse = QStringLiteral("%v ");
    t.Footer = QStringLiteral("%n(%t)");
    // The range crosses a chapter end, from 2:25 to 3:2, so just one of its three verses is a
    // verse 1 and can bring out the chapter start line.
    const TBCVR range = MakeBcvr(MakeBcv(43, 2, 25), MakeBcv(43, 3, 2));
    QBuffer rtf;
    rtf.open(QIODevice::WriteOnly);
    RvBibleUtil::RenderCopyVerses(&doc, {Sample("kjv.ont")}, nullptr, format, &rtf, t, {}, range);
    EXPECT_EQ(CopiedVerses(doc), QStringList({"43.2.25", "43.3.1", "43.3.2"}));
    const QStringList texts = Texts(doc.Main());
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(texts[1], "John 2:25-3:2") << "the header first";
    EXPECT_EQ(doc.Main().Item(1).styleNo, 2);
    EXPECT_TRUE(texts.contains("Chapter 3")) << "a chapter start line at verse 1 only";
    EXPECT_FALSE(texts.contains("Chapter 2"));
    EXPECT_EQ(texts.back(), "(KJV)");
    // Sizes are in half points, so one point more is +2 and two points less is -4. Both
    // expectations come from the same base of 20: 20 + 2 = 22 and 20 - 4 = 16.
    EXPECT_EQ(doc.Style().Text(2).sizeHalfPt, 22) << "header: font size plus one";
    EXPECT_EQ(doc.Style().Text(1).sizeHalfPt, 16) << "verse lines: font size less two";
    EXPECT_TRUE(doc.Style().Text(1).bold);
    EXPECT_TRUE(rtf.data().startsWith("{\\rtf")) << "format 1 saves RTF";
    EXPECT_TRUE(rtf.data().contains("Chapter 3"));
}

TEST_F(CopyRender, MaximumAndReferencesOnly)
{
    format.MaxVerses = 50;
    RvBibleUtil::RenderCopyVerses(&doc, {Sample("kjv.ont")}, nullptr, format, nullptr, {}, {},
                                  MakeBcvr(MakeBcv(19, 119, 1), MakeBcv(19, 119, 176)));
    EXPECT_EQ(CopiedVerses(doc).size(), 51) << "the first verse plus 50";

    RvDocument refs(dataMod().CopyBibleStyle());
    // The format still holds 50 from the first half. With 0 both verses come out below, so 0 does
    // not mean the first verse alone.
    format.MaxVerses = 0;
    format.ReferencesOnly = true;
    RvBibleUtil::TCopyTemplates t;
    t.BeforeVerse = QStringLiteral("[%b %c:%v]");
    RvBibleUtil::RenderCopyVerses(&refs, {Sample("kjv.ont")}, nullptr, format, nullptr, t, {},
                                  MakeBcvr(MakeBcv(43, 3, 16), MakeBcv(43, 3, 17)));
    EXPECT_EQ(JoinedText(refs.Main()), "[John 3:16][John 3:17]") << "only the expanded templates";
}

TEST_F(CopyRender, VerseListTakesEachEntrysVolumeAndNoHeader)
{
    RvBibleUtil::TCopyTemplates t;
    t.Header = QStringLiteral("HEADER");
    t.Footer = QStringLiteral("FOOTER");
    t.AfterVerse = QStringLiteral(" (%t)%n");
    // Verses and volumes are paired by index: entry 0 takes the first volume, entry 1 the second,
    // and entry 2 has no volume of its own. The repeated 1:1 must be rendered twice, as each copy
    // belongs to another volume.
    const TBCVRs verses = {BcvToBcvr(MakeBcv(1, 1, 1)), BcvToBcvr(MakeBcv(1, 1, 1)), BcvToBcvr(MakeBcv(1, 1, 2))};
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    format.OutputFormat = 2;
    RvBibleUtil::RenderCopyVerses(&doc, {Sample("kjv.ont"), Sample("rv1909.ont")}, nullptr, format, &text, t, verses,
                                  {});
    // Output format 2 writes UTF-16LE text, so the bytes must be decoded before they can be
    // searched.
    const QString plain = QStringDecoder(QStringDecoder::Utf16LE)(text.data());
    EXPECT_FALSE(plain.contains("HEADER"));
    EXPECT_FALSE(plain.contains("FOOTER"));
    EXPECT_TRUE(plain.contains("In the beginning")) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QString::fromUtf8("EN el principio")));
    EXPECT_TRUE(plain.contains(" (" + Sample("rv1909.ont")->ShortTitle + ")"));
    EXPECT_EQ(plain.count(" (" + Sample("kjv.ont")->ShortTitle + ")"), 2) << "the third entry falls back to the first";
}

} // namespace
