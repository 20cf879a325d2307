// Study-module topics rendered into documents: every content kind, the fixes that
// loaded items get (direction, colours, reference notations, links, fonts), titles,
// protection, topic lists and the picture walk. Checked on the document's items.
#include <QCoreApplication>
#include <QFontDatabase>
#include <QPainter>
#include "IReadingPlanControls.h"
#include "RenderFixtures.h"
#include "RvBibleUtilChapter.h"
#include "RvBookUtil.h"
#include "RvReader.h"
#include "RvRtfWriter.h"
#include "TMemDictionary.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"
#include "InflateFixtures.h"
#include "zvSqlFunctions.h"
#include "zvTopicLimits.h"

using namespace RenderTest;
using RvBookUtil::RenderTopic;

namespace {

// Charsets 161 and 177 are Greek and Hebrew. Bodies that use this table pick their script with \f1
// or \f2.
const QByteArray kFonts = "{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Gentium;}{\\f2\\fcharset177 Cardo;}}";

// The body goes in unescaped, so callers can pass RTF groups and control words, and must keep
// their braces balanced.
QByteArray Rtf(const QByteArray& body)
{
    return "{\\rtf1\\ansi" + kFonts + body + "}";
}

// Builds an RTF field: the instruction part holds the target and the result part holds the text
// that is shown. The target is put between quotes as it is, so it must not contain any.
QByteArray Link(const QByteArray& target, const QByteArray& text)
{
    return "{\\field{\\*\\fldinst HYPERLINK \"" + target + "\"}{\\fldrslt " + text + "}}";
}

// The picture is encoded in memory, and its pixel size is what the tests later use to recognise
// it. The buffer has to be open for writing before save() can use it.
QByteArray Png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class TopicRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartCore();
        ResetComplexScriptCheck();
    }
    // The general settings are not part of the fixture object, so a font set by one test would
    // still be there for the next one if it were not cleared here.
    void TearDown() override
    {
        for (const char* key : {"font.study.name", "font.greek.name", "font.hebrew.name"})
            ClearGeneral(key);
    }

    // A one-topic dictionary (topic 1) with the content and config.
    static std::shared_ptr<TDictionary> OneTopic(const QByteArray& content,
                                                 std::vector<std::pair<QByteArray, QByteArray>> config = {},
                                                 const QByteArray& type = "rtf")
    {
        // The vector was taken by value, so these additions do not reach the caller. Type and
        // title are always added here, which is why callers pass only other keys.
        config.emplace_back("type", "1");
        config.emplace_back("title", "Test Dictionary");
        return MakeDictionary({{1, QStringLiteral("Love"), content, type}}, config);
    }

    // GoogleTest builds a new fixture for each test, so this document starts out empty every time.
    // Within one test it is reused, and tests that need a clean page for each case make their own.
    RvDocument doc;
};

TEST_F(TopicRender, ProtectionFollowsWhetherTheModuleIsTheUsersOwn)
{
    // Both rounds render into the same document, with the protected module first. The second round
    // therefore also shows that the read-only marks of the first do not stay behind.
    for (const bool user : {false, true}) {
        auto module = OneTopic(Rtf("Some {\\b bold} text"), {{"user", user ? "1" : "0"}});
        ASSERT_TRUE(RenderTopic(doc, nullptr, module.get(), 1, {}, RvBookUtil::StudyPaneFlags));
        for (const RvTextStyle& s : doc.Style().TextStyles)
            EXPECT_EQ(s.protection, user ? 0 : RvProtect::ReadOnlySet) << "user " << user;
        for (const RvParaStyle& p : doc.Style().ParaStyles)
            EXPECT_EQ(p.readOnly, !user) << "user " << user;
    }
    // A plain text without a module is editable, also after a read-only topic.
    auto readOnly = OneTopic(Rtf("fixed"));
    RenderTopic(doc, nullptr, readOnly.get(), 1, {}, RvBookUtil::StudyPaneFlags);
    // With no module, the text argument is the content and the topic number has no topic to name.
    RenderTopic(doc, nullptr, nullptr, 0, QStringLiteral("note"), RvBookUtil::StudyPaneFlags);
    EXPECT_EQ(doc.Style().Text(0).protection, 0);
    EXPECT_TRUE(JoinedText(doc.Main()).endsWith("note"));
}

TEST_F(TopicRender, PlainTextTopicTakesTheReaderFontsInItsFontTable)
{
    SetGeneral("font.study.name", QStringLiteral("Zv Study"));
    // The content does not start with an RTF header, so it has to be taken as plain text even when
    // the topic's type says "rtf". The escaped bytes are the UTF-8 form of the two Greek letters
    // looked up below.
    for (const QByteArray& type : {QByteArray("rtf"), QByteArray()}) {
        auto module = OneTopic("Plain {words} \xCE\xB1\xCE\xB3", {}, type);
        RvDocument d;
        ASSERT_TRUE(RenderTopic(d, nullptr, module.get(), 1, {}, RvBookUtil::ConversionFlags));
        const RvItem* item = FindItem(d.Main(), QStringLiteral("Plain"));
        ASSERT_TRUE(item) << JoinedText(d.Main()).toStdString();
        // The content names no font at all, so this name can only come from the setting made at
        // the top of the test.
        EXPECT_EQ(StyleOf(d, *item).fontName, "Zv Study") << "type " << type.constData();
        EXPECT_TRUE(JoinedText(d.Main()).contains(QString::fromUtf8("αγ"))) << "UTF-8 plain text";
    }
}

TEST_F(TopicRender, SelfLinksNameTheModuleOnlyWhenAsked)
{
    auto module = OneTopic(Rtf(Link("zv://[self]?t=G25", "love")), {{"id", "dict1"}});
    const struct {
        bool fix;
        const char* tag;
    } cases[] = {{true, "zv://dict1?t=G25"}, {false, "zv://[self]?t=G25"}};
    for (const auto& c : cases) {
        RvDocument d;
        // Only the third flag differs between the two runs, so it alone decides whether "[self]"
        // is replaced by the module's id, here "dict1".
        RenderTopic(d, nullptr, module.get(), 1, {}, {false, false, c.fix, false, true});
        const RvItem* item = FindItem(d.Main(), QStringLiteral("love"));
        ASSERT_TRUE(item);
        EXPECT_EQ(item->tag, c.tag);
    }
    // Inline commentaries of chapters render through the topic renderer, which fixes self
    // links.
    RvDocument inlineDoc;
    // This call takes no flags, so the caller has no way to ask for the links to stay as they are.
    ASSERT_TRUE(RvBibleUtil::RenderInlineTopic(inlineDoc, inlineDoc.Main(), module.get(), 1));
    const RvItem* inlineLink = FindItem(inlineDoc.Main(), QStringLiteral("love"));
    ASSERT_TRUE(inlineLink);
    EXPECT_EQ(inlineLink->tag, "zv://dict1?t=G25");
}

TEST_F(TopicRender, ReferenceNotationsBecomeLinks)
{
    // Four cases in one paragraph: a link whose text is the [vref] placeholder, a reference
    // between # and |, a reference with an underscore for the blank, and marks around words that
    // are no reference. The first and last marked texts are both bold, so they start out with the
    // same look.
    auto module = OneTopic(Rtf("Read " + Link("zv://bible.*?id=43.3.16", "[vref]")
        + " and {\\b #Gen 1:1|} or {\\i Ge_1:3}" + " and {\\b #nothing here|}."));
    RenderTopic(doc, nullptr, module.get(), 1, {}, RvBookUtil::StudyPaneFlags);

    // The text is worked out from the link's target: 43.3.16 is book 43, chapter 3, verse 16,
    // shown as John 3:16.
    const RvItem* vref = FindItem(doc.Main(), QStringLiteral("John 3:16"));
    ASSERT_TRUE(vref) << "the [vref] text shows the linked verse: " << JoinedText(doc.Main()).toStdString();

    const RvItem* hash = FindItem(doc.Main(), QStringLiteral("Gen 1:1"));
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->text, "Gen 1:1") << "the marks are dropped";
    EXPECT_TRUE(StyleOf(doc, *hash).jump);
    // The bold of the marks is dropped when the text becomes a link, whereas the italics of the
    // underscore notation below are kept.
    EXPECT_FALSE(StyleOf(doc, *hash).bold);
    EXPECT_EQ(StyleOf(doc, *hash).color, RvRgb(0, 0, 255));

    const RvItem* underscore = FindItem(doc.Main(), QStringLiteral("Ge 1:3"));
    ASSERT_TRUE(underscore) << "a link shows blanks for underscores";
    EXPECT_TRUE(StyleOf(doc, *underscore).jump);
    EXPECT_TRUE(StyleOf(doc, *underscore).italic);

    const RvItem* notRef = FindItem(doc.Main(), QStringLiteral("#nothing here|"));
    ASSERT_TRUE(notRef) << "a marked text that is no reference stays as it was";
    // This text had the same bold formatting as the Genesis reference. The link look must
    // therefore go into a style of its own; changing the shared style in place would turn this
    // text into a link as well.
    EXPECT_FALSE(StyleOf(doc, *notRef).jump);
    const RvItem* plain = FindItem(doc.Main(), QStringLiteral("Read"));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(StyleOf(doc, *plain).jump) << "texts sharing a style with a notation keep their look";
}

TEST_F(TopicRender, GreekAndHebrewColours)
{
    const RvColor marked = RvRgb(128, 0, 0);
    // Each row gives the two settings and the colours expected for them. The second row switches
    // the marking off for both scripts, and the third changes Hebrew only, because the module
    // itself runs from right to left.
    const struct {
        const char* noColor;
        const char* r2l;
        RvColor greek, hebrew;
    } cases[] = {
        {"0", "0", marked, marked},
        {"1", "0", RvSysWindowText, RvSysWindowText},
        {"0", "1", marked, RvSysWindowText},  // Hebrew in a right-to-left module keeps its colour
    };
    for (const auto& c : cases) {
        // RTF writes Unicode characters as decimal numbers followed by a substitute for old
        // readers, here "?". 945 and 946 are alpha and beta, 1488 and 1489 are alef and bet, and
        // the question marks must not show up in the text.
        auto module = OneTopic(Rtf("x {\\f1 \\u945?\\u946?} y {\\f2 \\u1488?\\u1489?}"),
                               {{"no.greek.hebrew.color", c.noColor}, {"r2l", c.r2l}});
        RvDocument d;
        RenderTopic(d, nullptr, module.get(), 1, {}, RvBookUtil::ConversionFlags);
        const RvItem* greek = FindItem(d.Main(), QString::fromUtf8("αβ"));
        const RvItem* hebrew = FindItem(d.Main(), QString::fromUtf8("אב"));
        ASSERT_TRUE(greek && hebrew);
        EXPECT_EQ(StyleOf(d, *greek).color, c.greek) << c.noColor << c.r2l;
        EXPECT_EQ(StyleOf(d, *hebrew).color, c.hebrew) << c.noColor << c.r2l;
        EXPECT_EQ(StyleOf(d, *hebrew).bidi, RvBiDi::RightToLeft) << "Hebrew takes a right-to-left style";
        // The paragraph follows the module's direction and the Hebrew text follows its script.
        // With r2l at "0", a right-to-left item therefore stands in a left-to-right paragraph.
        const RvParaStyle& para = d.Style().Para(hebrew->paraNo);
        EXPECT_EQ(para.bidi, QByteArray(c.r2l) == "1" ? RvBiDi::RightToLeft : RvBiDi::LeftToRight);
    }
}

TEST_F(TopicRender, ReaderFontsReplaceFontsTheModuleDoesNotKeep)
{
    SetGeneral("font.study.name", QStringLiteral("Zv Study"));
    // The first fixed-pitch family installed on this machine. It stays empty when there is none,
    // and then the check for it in the loop is skipped.
    QString fixed;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isFixedPitch(family)) {
            fixed = family;
            break;
        }
    // This body brings its own font table instead of kFonts, because the third font is known only
    // at run time. The three letters use one font each.
    const QByteArray body = "{\\fonttbl{\\f0 Arial;}{\\f1 Cardo;}{\\f2 " + fixed.toUtf8() + ";}}a {\\f1 b} {\\f2 c}";
    // Arial gives way to the study font only in the first row. In the others a single setting is
    // enough to keep it: preserving all fonts, naming Arial in the list, or the module being the
    // user's own.
    const struct {
        std::vector<std::pair<QByteArray, QByteArray>> config;
        const char* arial;  // what becomes of Arial
    } cases[] = {
        {{{"preserve.fonts", "0"}}, "Zv Study"},
        {{{"preserve.fonts", "1"}}, "Arial"},
        {{{"preserve.fonts", "0"}, {"preserve.fonts.list", "Arial"}}, "Arial"},
        {{{"preserve.fonts", "0"}, {"user", "1"}}, "Arial"},  // the user's own modules keep theirs
    };
    for (const auto& c : cases) {
        auto module = OneTopic("{\\rtf1\\ansi" + body + "}", c.config);
        RvDocument d;
        RenderTopic(d, nullptr, module.get(), 1, {}, RvBookUtil::StudyPaneFlags);
        const RvItem* a = FindItem(d.Main(), QStringLiteral("a"));
        const RvItem* b = FindItem(d.Main(), QStringLiteral("b"));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(StyleOf(d, *a).fontName, c.arial);
        EXPECT_EQ(StyleOf(d, *b).fontName, "Cardo") << "a reader font (the Hebrew one) stays";
        if (!fixed.isEmpty()) {
            const RvItem* f = FindItem(d.Main(), QStringLiteral("c"));
            ASSERT_TRUE(f);
            EXPECT_EQ(StyleOf(d, *f).fontName, fixed) << "fixed-pitch fonts stay";
        }
    }
}

TEST_F(TopicRender, DictionaryAndCommentaryEntriesGetTitleLines)
{
    auto dictionary = OneTopic(Rtf("to love"));
    RenderTopic(doc, nullptr, dictionary.get(), 1, {}, RvBookUtil::PopupFlags);
    // A title line takes two items and the content at least one. The test stops here if there are
    // fewer, because the lines below index the items directly.
    ASSERT_GE(doc.Main().ItemCount(), 3);
    EXPECT_EQ(doc.Main().Item(0).text, "Love");
    EXPECT_EQ(doc.Main().Item(0).styleNo, 2);
    EXPECT_EQ(doc.Main().Item(1).text, " (Test Dictionary)");
    // The module's name continues the title's paragraph, so both stand on one line.
    EXPECT_FALSE(doc.Main().Item(1).startsPara);

    auto commentary = MakeCommentary({{MakeBcvr(MakeBcv(43, 3, 16), MakeBcv(43, 3, 18)), Rtf("God so loved")}},
                                     {{"type", "2"}, {"title", "Notes"}});
    RvDocument c;
    RenderTopic(c, nullptr, commentary.get(), 1, {}, RvBookUtil::PopupFlags);
    ASSERT_GE(c.Main().ItemCount(), 3);
    // The label is shortened to the last verse because both ends are in the same chapter, while
    // the link's target spells out both ends in full.
    EXPECT_EQ(c.Main().Item(0).text, "John 3:16-18");
    EXPECT_EQ(c.Main().Item(0).tag, "zv://bible.*?id=43.3.16-43.3.18");
    EXPECT_TRUE(StyleOf(c, c.Main().Item(0)).jump);
    EXPECT_EQ(c.Main().Item(1).text, " (Notes)");
    EXPECT_TRUE(JoinedText(c.Main()).contains("God so loved"));

    // Moved before an item: the title goes to the front of a document that already has text.
    RvDocument moved;
    moved.Main().AddText(QStringLiteral("body"), 0, 0);
    RvBookUtil::AddTopicTitle(moved, nullptr, *dictionary, 0, 1);
    EXPECT_EQ(Texts(moved.Main()), QStringList({"Love", " (Test Dictionary)", "body"}));
    // The body was the first item and now stands third. It must still begin a paragraph, or it
    // would run on behind the title.
    EXPECT_TRUE(moved.Main().Item(2).startsPara);
}

TEST_F(TopicRender, EveryContentKind)
{
    // Media: a picture topic becomes one picture item.
    auto media = MakeDictionary<TMedia>({{1, QStringLiteral("Map"), Png(4, 3), "png"}}, {{"type", "3"}}, mkMedia);
    ASSERT_TRUE(RenderTopic(doc, nullptr, media.get(), 1, {}, RvBookUtil::StudyPaneFlags));
    auto pictures = Items(doc.Main(), [](const RvItem& i) { return i.IsPicture(); });
    // The next two checks read pictures[0], so the count has to stop the test when it is wrong.
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->picture->Format(), "png");
    EXPECT_EQ(pictures[0]->picture->NaturalSize(), QSize(4, 3));

    // A book topic in the program's native stream, with a text before it.
    RvDocument source;
    source.Main().AddText(QStringLiteral("chapter one"), 0, 0);
    source.Main().AddText(QStringLiteral("see here"), 0, -1, "zv://[self]?t=2");
    // Both texts use style 0, which is no link style, so the link travels through the native
    // stream in the item's tag alone.
    source.Style().TextStyles[0].jump = false;
    auto book = MakeDictionary<TBook>({{1, QStringLiteral("One"), RvRtfWriter::WriteNative(source), "rvf"}},
                                      {{"type", "4"}, {"id", "book1"}}, mkBook);
    RvDocument b;
    ASSERT_TRUE(RenderTopic(b, nullptr, book.get(), 1, QStringLiteral("Before"), RvBookUtil::PopupFlags));
    EXPECT_EQ(b.Main().Item(0).text, "Before") << "books get no title line";
    EXPECT_TRUE(JoinedText(b.Main()).contains("chapter one"));
    const RvItem* link = FindItem(b.Main(), QStringLiteral("see here"));
    ASSERT_TRUE(link);
    // The popup flags include the fixing of self links, so the tag read back from the stream names
    // the module's id.
    EXPECT_EQ(link->tag, "zv://book1?t=2");

    // A binary rich-text stream whose format is not described cannot be read: nothing shows.
    auto foreign = MakeDictionary<TBook>({{1, QStringLiteral("Old"), "-9 1 0 0 0 0\r\nbinary", "rvf"}},
                                         {{"type", "4"}}, mkBook);
    RvDocument f;
    // The topic exists, so the call succeeds although the page stays empty. Only a topic that is
    // not in the module, as in the next case, gives false.
    EXPECT_TRUE(RenderTopic(f, nullptr, foreign.get(), 1, {}, RvBookUtil::StudyPaneFlags));
    EXPECT_TRUE(f.IsEmpty());

    // A missing topic renders nothing and says so.
    RvDocument m;
    EXPECT_FALSE(RenderTopic(m, nullptr, book.get(), 99, {}, RvBookUtil::StudyPaneFlags));
    EXPECT_TRUE(m.IsEmpty());
}

// A topic whose content cannot be read once showed an empty page (or, inflating to
// hundreds of megabytes, took all memory): the reader now says why. A topic past the
// size the reader lays out quickly is refused before it is read whole.
TEST_F(TopicRender, UnreadableContentShowsANoticeInsteadOfAnEmptyPage)
{
    const QByteArray packed = SqlFunctions::CompressBlob(Rtf("fine"));
    // The marker stands at the end of the packed bytes. It is cut off by its length, so that the
    // stream can be shortened and the marker put back behind it.
    const QByteArray stream = packed.left(packed.size() - SqlFunctions::CompressedMarker().size());
    struct Case {
        const char* name;
        QByteArray content;
        const char* notice;
    };
    // The oversized contents are one byte past their cap, the smallest size that must be refused.
    // The third is stored unpacked, so the cap has to hold for plain content too. The last two end
    // with the marker, so they are taken as compressed and fail while inflating.
    const Case cases[] = {
        {"inflates past the cap", ZvTest::CompressedFill(SqlFunctions::MaxInflatedSize + 1),
         "rc_topic_too_large"},
        {"inflates past a published topic's cap", ZvTest::CompressedFill(TopicLimits::PublishedTopicCap + 1),
         "rc_topic_too_large"},
        {"stored past a published topic's cap", QByteArray(TopicLimits::PublishedTopicCap + 1, 'a'),
         "rc_topic_too_large"},
        {"compressed stream cut short", stream.left(stream.size() / 2) + SqlFunctions::CompressedMarker(),
         "rc_topic_damaged"},
        {"random bytes with the marker", QByteArray("\x13\x37\xc0\xde garbage", 12) + SqlFunctions::CompressedMarker(),
         "rc_topic_damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto module = OneTopic(c.content);
        RvDocument page;
        // A refused topic still counts as rendered, because the notice itself is put on the page.
        EXPECT_TRUE(RenderTopic(page, nullptr, module.get(), 1, {}, RvBookUtil::StudyPaneFlags));
        EXPECT_EQ(module->LastContentFault(),
                  QByteArray(c.notice) == "rc_topic_too_large" ? TContentFault::TooLarge : TContentFault::Damaged);
        const bool tooLarge = QByteArray(c.notice) == "rc_topic_too_large";
        // The notice about size takes the limit in megabytes as an argument, while the one about
        // damage takes none.
        const QString notice = tooLarge ? TranslateFormat(c.notice, {4}) : Translate(c.notice);
        // Two placeholders would compare as equal in the next check, so a bare "..." is ruled out
        // first.
        EXPECT_NE(notice, "...");
        // The whole page is compared, so neither a title nor a part of the topic may stand beside
        // the notice.
        EXPECT_EQ(JoinedText(page.Main()), notice);
        if (tooLarge) {
            EXPECT_TRUE(notice.contains("more than 4 MB")) << notice.toStdString();
        }
    }
    // One's own notes get more room: what the user wrote opens again.
    const QByteArray ownText(TopicLimits::PublishedTopicCap + 1, 'a');
    auto own = OneTopic(ownText, {{"user", "1"}});
    QByteArray read;
    // The content is read directly, without rendering, so these checks cover the size limits alone
    // and lay out no page of several megabytes.
    ASSERT_TRUE(own->GetTopicContent(1, read, true));
    EXPECT_EQ(read.size(), ownText.size());
    EXPECT_EQ(own->LastContentFault(), TContentFault::None);
    // The user's own modules have a cap as well, only a higher one, and it is checked against the
    // inflated size.
    auto ownTooLarge = OneTopic(ZvTest::CompressedFill(TopicLimits::OwnTopicCap + 1), {{"user", "1"}});
    EXPECT_FALSE(ownTooLarge->GetTopicContent(1, read, true));
    EXPECT_EQ(ownTooLarge->LastContentFault(), TContentFault::TooLarge);
    // A readable topic clears the fault again.
    auto good = OneTopic(packed);
    RvDocument page;
    ASSERT_TRUE(RenderTopic(page, nullptr, good.get(), 1, {}, RvBookUtil::StudyPaneFlags));
    EXPECT_EQ(good->LastContentFault(), TContentFault::None);
    EXPECT_TRUE(JoinedText(page.Main()).contains("fine"));
}

TEST_F(TopicRender, FootnotesOfTheMemoryDictionaryAreSniffedAndGetNoTitle)
{
    auto notes = TMemDictionary::Create();
    RvDocument note;
    note.Main().AddText(QStringLiteral("a footnote"), 0, 0);
    // No content type is passed along with the stream, so the renderer has to recognise the native
    // format from the bytes. An id of 0 would mean that nothing was added.
    const int32_t id = notes->AddTopic(QStringLiteral("a"), RvRtfWriter::WriteNative(note));
    ASSERT_NE(id, 0);
    ASSERT_TRUE(RenderTopic(doc, nullptr, notes.get(), id, {}, RvBookUtil::PopupFlags));
    // Comparing the whole text, not just looking for a part of it, is what proves that no title
    // line was added, although the popup flags give dictionary entries one.
    EXPECT_EQ(JoinedText(doc.Main()), "a footnote");
}

TEST_F(TopicRender, ReadingPlanTopics)
{
    const QString path = ZvTest::MakeTempDir("plan") + "/plan.rpl.zvm";
    auto plan = TReadingPlan::CreateNew(path, {.Title = QStringLiteral("Plan")});
    // One session with one date. Its range of John 3:1 to 3:21 is the reference looked for in the
    // calendar below.
    plan->SetSessions({{StrToBcvr("43.3.1-43.3.21")}}, {ZvDate::FromQDate(QDate(2011, 2, 14))});
    plan->LoadTopics(0);

    RenderTopic(doc, nullptr, plan.get(), 1, {}, RvBookUtil::StudyPaneFlags);
    EXPECT_TRUE(std::any_of(doc.Main().Items.begin(), doc.Main().Items.end(),
                            [](const RvItem& i) { return i.styleNo == RvItemTable; }))
        << "the calendar view is a table";
    EXPECT_TRUE(FindItem(doc.Main(), QStringLiteral("John 3:1-21")));

    // The statistics topic embeds the frame the study pane makes.
    struct TFrameMaker final : IReadingPlanControls {
        QObject* MakeDoneCheckbox(bool, int32_t, TReadingPlan&) override { return nullptr; }
        TEmbeddedControl MakeProgressFrame(TReadingPlan& p, int w, int h) override
        {
            plan = &p;
            // Packs both sizes into one number that a single check can compare: 440 by 440 becomes
            // 440 * 1000 + 440 = 440440.
            asked = w * 1000 + h;
            // The answer is 10 larger than the request. The width of 450 checked at the end
            // therefore proves that the item takes the size of the frame it got, not the size that
            // was asked for.
            return TEmbeddedControl{&frame, w + 10, h + 10};
        }
        // The document's item points at this object. The maker is declared before the stats
        // document, so the frame is still alive when that document goes away.
        QObject frame;
        TReadingPlan* plan = nullptr;
        int asked = 0;
    } maker;
    QObject& frame = maker.frame;
    ZvTest::Provide<IReadingPlanControls>(&maker);
    RvDocument stats;
    // This old text must disappear, which the count of one item below confirms.
    stats.Main().AddText(QStringLiteral("old"), 0, 0);
    RenderTopic(stats, nullptr, plan.get(), 3, {}, RvBookUtil::StudyPaneFlags);
    EXPECT_EQ(maker.plan, plan.get());
    EXPECT_EQ(maker.asked, 440440);
    ASSERT_EQ(stats.Main().ItemCount(), 1) << "the frame replaces what the view held";
    const RvItem& item = stats.Main().Item(0);
    EXPECT_EQ(item.styleNo, RvItemControl);
    EXPECT_EQ(item.text, "frm");
    EXPECT_EQ(item.control.data(), &frame);
    EXPECT_EQ(item.controlWidth, 450);
}

TEST_F(TopicRender, SampleCommentaryAndStrongsEntry)
{
    // Works on a copy of the sample, so the bundled module itself is not opened by the test.
    auto mhcc = KindTest::OpenAs<TCommentary>(ModuleTest::CopySample("mhcc.cmt.zvm"));
    mhcc->LoadTopics(0);
    ASSERT_TRUE(RenderTopic(doc, nullptr, mhcc.get(), 1, {}, RvBookUtil::PopupFlags));
    EXPECT_EQ(doc.Main().Item(0).text, "Gen 1:1-2");
    EXPECT_TRUE(JoinedText(doc.Main()).contains("the book of generation"));
    EXPECT_EQ(doc.Style().Text(0).protection, RvProtect::ReadOnlySet);

    auto strongs = KindTest::OpenAs<TStrongDictionary>(ModuleTest::CopySample("strongs.dct.zvm"));
    strongs->LoadTopics(0);
    bool fuzzy = false;
    // Looks the entry up by its word, so the test does not depend on the topic number that G25 has
    // in the sample.
    const int32_t g25 = strongs->FindTopicByWord(QStringLiteral("G25"), fuzzy);
    RvDocument s;
    ASSERT_TRUE(RenderTopic(s, nullptr, strongs.get(), g25, {}, RvBookUtil::PopupFlags));
    EXPECT_EQ(s.Main().Item(0).text, "G25");
    EXPECT_TRUE(JoinedText(s.Main()).contains(QString::fromUtf8("ἀγαπάω")));
    const RvItem* compare = FindItem(s.Main(), QStringLiteral("G5368"));
    ASSERT_TRUE(compare);
    // The sample's cross reference names its module outright, so there is no "[self]" to replace
    // and the target stays as it was written.
    EXPECT_EQ(compare->tag, "zv://dct.Strongs?t=G5368");
    EXPECT_TRUE(StyleOf(s, *compare).jump);
    EXPECT_EQ(StyleOf(s, *compare).fontName, "Times New Roman") << "the sample keeps its fonts";
}

TEST_F(TopicRender, SampleCommentaryPictureForPeopleToLookAt)
{
    auto mhcc = KindTest::OpenAs<TCommentary>(ModuleTest::CopySample("mhcc.cmt.zvm"));
    mhcc->LoadTopics(0);
    RvReader reader;
    reader.resize(640, 480);
    // The topic goes straight into the reader's document, which does not lay out the reader by
    // itself. Format() has to follow before the picture is taken.
    ASSERT_TRUE(RenderTopic(reader.Document(), nullptr, mhcc.get(), 2, {}, RvBookUtil::PopupFlags));
    reader.Format();
    const QImage image = reader.RenderImage(640);
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(QCoreApplication::applicationDirPath() + "/topic_commentary.png"));
}

TEST_F(TopicRender, TopicListHeadersAreNoLinks)
{
    auto one = OneTopic(Rtf("first entry"));
    auto two = MakeDictionary(
        {{5, QStringLiteral("Hope"), Rtf("second entry"), "rtf"}}, {{"type", "1"}, {"title", "Other"}});
    // The two lists run in parallel, so each module belongs to the topic at the same position. The
    // second module has no topic 77; that entry is passed over, and the result is still true
    // because the others were found.
    const bool found = RvBookUtil::RenderTopicList(doc, nullptr, {one.get(), two.get(), two.get()}, {1, 5, 77});
    EXPECT_TRUE(found) << "any entry found";
    const QString text = JoinedText(doc.Main());
    EXPECT_TRUE(text.contains("Love (Test Dictionary)")) << text.toStdString();
    EXPECT_TRUE(text.contains("Hope (Other)"));
    // The entries must follow the order of the lists, so all of the first one comes before the
    // header of the second.
    EXPECT_LT(text.indexOf("first entry"), text.indexOf("Hope"));
    for (RvItem* header : Items(doc.Main(), [](const RvItem& i) { return i.tag.contains("_NOLINK_"); }))
        EXPECT_FALSE(StyleOf(doc, *header).jump) << header->text.toStdString();

    RvDocument none;
    // When none of the topics exists, the result is false.
    EXPECT_FALSE(RvBookUtil::RenderTopicList(none, nullptr, {two.get()}, {77}));
}

TEST_F(TopicRender, PictureWalkCrossesTopics)
{
    // RTF carries picture bytes as hexadecimal text. The three pictures measure 2, 3 and 5 pixels
    // a side, so the size alone tells which one the walk has reached.
    const QByteArray twoPictures = Rtf("a {\\pict\\pngblip " + Png(2, 2).toHex() + "} b {\\pict\\pngblip "
                                       + Png(3, 3).toHex() + "}");
    auto book = MakeDictionary<TBook>({{1, QStringLiteral("One"), twoPictures, "rtf"},
                                       {2, QStringLiteral("Two"), Rtf("no pictures"), "rtf"},
                                       {3, QStringLiteral("Three"), Png(5, 5), "png"}},
                                      {{"type", "4"}}, mkBook);
    // Backward from the first picture of topic 3 reaches the last picture of topic 1.
    std::shared_ptr<const RvPicture> picture;
    // Index and topic are both input and output: they name the current picture and are moved to
    // the one found. The index counts from 1 within a topic. Going back from picture 1 of topic 3,
    // the walk passes topic 2, which has none, and lands on picture 2 of topic 1.
    int index = 1;
    int32_t topic = 3;
    auto holder = RvBookUtil::GetAdjacentImage(*book, false, picture, index, topic, true);
    ASSERT_TRUE(holder);
    EXPECT_EQ(topic, 1);
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->NaturalSize(), QSize(3, 3));

    // Forward from there goes on to topic 3.
    holder = RvBookUtil::GetAdjacentImage(*book, true, picture, index, topic, true);
    ASSERT_TRUE(holder);
    EXPECT_EQ(topic, 3);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(picture->NaturalSize(), QSize(5, 5));
    // And past the last picture of the module there is none.
    EXPECT_FALSE(RvBookUtil::GetAdjacentImage(*book, true, picture, index, topic, false));

    RvDocument d;
    RenderTopic(d, nullptr, book.get(), 1, {}, RvBookUtil::StudyPaneFlags);
    // These are positions of items in the document, not picture numbers. The second picture's
    // position is turned back into its number, 2, and since numbers start at 1, 0 is free to mean
    // that the item is no picture.
    const std::vector<int> items = RvBookUtil::CollectPictures(d).Items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(RvBookUtil::ImageIndexOf(d, d.Main(), items[1]), 2);
    EXPECT_EQ(RvBookUtil::ImageIndexOf(d, d.Main(), 0), 0) << "a text item is no picture";
}

} // namespace
