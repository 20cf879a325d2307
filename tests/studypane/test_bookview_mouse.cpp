// The study pane's reader under the mouse: what hovering shows in the popup tips window
// (topics by the popup settings, passages between two anchors, verses, footnotes, each
// rendered once), what a click on a publisher's link may do, the commentary entry a
// placeholder link adds, the context menu's verse actions, and pictures (the picture
// window, zoom and stepping, fitting to the page and back as one undo step).
#include <QMenu>
#include <QToolButton>
#include <QUrl>
#include "../render/BibleRenderFixtures.h"
#include "BookViewFixture.h"
#include "CoreFakes.h"
#include "ITipsWindow.h"
#include "RvBibleUtilView.h"
#include "TdataModPopupVerses.h"
#include "TfmMapView.h"
#include "TfrmMapView.h"
#include "TUrlRecorder.h"

using namespace BookViewTest;

namespace {

// The popup tips window as the pane sees it; records what was rendered into it.
class TRecordingTips : public ITipsWindow {
public:
    bool IsAvailable() const override { return true; }
    RvDocument& HiddenDocument() override { return doc; }
    // Logs one rendering and empties the document. It also forgets the anchor, so an anchor read
    // after a hover was set by that rendering, and the pane has to call SetPendingAnchor after
    // this, not before.
    void PrepareContent(int kind) override
    {
        kinds.push_back(kind);
        doc.Clear();
        anchor.clear();
    }
    // Takes the text at the moment of showing. HideTip leaves shownText as it was, so a test
    // should read it only after a hover that shows something.
    void ShowAt(QWidget*) override
    {
        ++shown;
        visible = true;
        shownText = RvPlainText::FromDocument(doc);
    }
    bool IsVisible() const override { return visible; }
    void HideTip() override { visible = false; }
    // Matches the module's address and the topic id stored by the last SetTopicContent. After
    // Reset the module is null, so no real topic counts as held.
    bool HoldsTopic(const TModule* m, int32_t id) const override { return m == module && id == key; }
    void SetTopicContent(TModule* m, int32_t id) override
    {
        module = m;
        key = id;
    }
    void SetPendingAnchor(const QString& a) override { anchor = a; }
    void SetJumpHandler(TJumpHandler) override {}
    // Leaves doc and anchor alone, because PrepareContent clears both before the next rendering.
    void Reset()
    {
        kinds.clear();
        shown = 0;
        visible = false;
        shownText.clear();
        module = nullptr;
        key = 0;
    }

    RvDocument doc;
    std::vector<int> kinds;  // one per rendering
    int shown = 0;
    bool visible = false;
    QString shownText;
    TModule* module = nullptr;
    int32_t key = 0;
    QString anchor;
};

// Writes an RTF hyperlink in a paragraph of its own. Neither argument is escaped, so the caller
// must double each backslash for RTF: four in the target string are read as two.
QByteArray Field(const QByteArray& target, const QByteArray& text)
{
    return "{\\field{\\*\\fldinst HYPERLINK \"" + target + "\"}{\\fldrslt " + text + "}}\\par ";
}

// The start and the end sit back to back, so the bookmark marks a point in the text and not a
// span.
QByteArray Bookmark(const QByteArray& name) { return "{\\*\\bkmkstart " + name + "}{\\*\\bkmkend " + name + "}"; }

// RTF takes picture data as hex digits by default. No display size is written, so the picture
// starts at its natural size, which the reader's item holds as a width and height of 0.
QByteArray Picture(int w, int h) { return "{\\pict\\pngblip " + ZvTest::PngBytes(w, h).toHex() + "}"; }

} // namespace

class BookViewMouse : public BookViewFixture {
protected:
    // The base class goes first, since the callbacks below are set on the pane and it must exist
    // by then.
    void SetUp() override
    {
        BookViewFixture::SetUp();
        ZvTest::Provide<ITipsWindow>(&tips);
        // Web addresses that a click opens end up in the opened list, where a test can compare
        // them.
        desktop = std::make_unique<TUrlRecorder>([this](const QUrl& url) { opened.push_back(url.toString()); });
        pane->OnShowVerse = [this](TfmBookView*, int first, int last, TVolume*, const TReadingPlanSession&) {
            verses.emplace_back(first, last);
        };
        // Gives the pane the sample Bible as its context. The byte array argument stays as the
        // caller passed it.
        pane->OnGetBibleContext = [](TfmBookView*, TVolume*& volume, QByteArray&) {
            volume = BibleRender::Sample(QStringLiteral("kjv.ont"));
        };
    }
    // The setting is general, so it would carry over into the next test if it stayed. The tips
    // window is a member of this fixture, so its registered pointer has to be withdrawn before the
    // fixture goes away.
    void TearDown() override
    {
        RenderTest::ClearGeneral("bookview.showpopup.on.links");
        ZvTest::Provide<ITipsWindow>(nullptr);
        desktop.reset();
        FreeMapViewWindow();
        BookViewFixture::TearDown();
    }

    // Builds a dictionary with one topic, number 1, and shows it in the pane. The body is RTF
    // without its outer group, which is added here. Without a "user" entry in the config the
    // module counts as a publisher's.
    std::shared_ptr<TDictionary> Dictionary(const QByteArray& id, const QByteArray& body,
                                            std::vector<std::pair<QByteArray, QByteArray>> config = {})
    {
        config.insert(config.begin(), {{"type", "1"}, {"title", id}, {"id", id}});
        auto dict = RenderTest::MakeDictionary({{1, QStringLiteral("First"), "{\\rtf1\\ansi " + body + "}", "rtf"}},
                                               config);
        Know(dict);
        pane->SetModules({dict});
        pane->ShowTopic(1, dict);
        return dict;
    }
    // The client point over the first item with this text (or, for an empty text, the
    // first item of the kind).
    QPoint PointOf(const std::function<bool(const RvItem&)>& which)
    {
        RvPart& main = pane->reader->Document().Main();
        for (int i = 0; i < main.ItemCount(); ++i)
            if (which(main.Item(i))) {
                // ItemRect answers in document coordinates and the mouse needs viewport ones. Two
                // pixels in from the left edge at half the height lands inside the item and not on
                // its border.
                const QRect r = pane->reader->ItemRect(&main, i);
                return pane->reader->DocToClient(r.topLeft() + QPoint(2, r.height() / 2));
            }
        // This records a failure but doesn't stop the test, which goes on with the point (0, 0).
        ADD_FAILURE() << "no such item";
        return {};
    }
    // The whole text of the item must match. A run with a trailing space, such as "see " before a
    // link, needs PointOf with startsWith instead.
    QPoint TextAt(const QString& text)
    {
        return PointOf([&](const RvItem& it) { return it.text == text; });
    }
    // The pointer moves over the point, with the keys held.
    void Hover(const QPoint& at, Qt::KeyboardModifiers mods = {})
    {
        // The event is built by hand because QTest::mouseMove takes no modifier keys. sendEvent
        // delivers it before returning, so the tips can be checked at once; the real cursor stays
        // where it is.
        QWidget* vp = pane->reader->viewport();
        QMouseEvent move(QEvent::MouseMove, at, vp->mapToGlobal(at), Qt::NoButton, Qt::NoButton, mods);
        QApplication::sendEvent(vp, &move);
    }
    void RightClick(const QPoint& at)
    {
        // Pending events are run here because callers look at the reader's menu as soon as this
        // returns.
        QTest::mouseClick(pane->reader->viewport(), Qt::RightButton, {}, at);
        QApplication::processEvents();
    }
    // Clicks a menu's item as the user does (the menu must be open).
    static void ClickMenuItem(QMenu* menu, QAction* item)
    {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QApplication::processEvents();
    }

    TRecordingTips tips;
    QStringList opened;
    // Declared after opened, which its callback fills, so it is destroyed before that list.
    std::unique_ptr<TUrlRecorder> desktop;
    // The first and last verse index of each OnShowVerse call, in order. A single verse has the
    // same number twice.
    std::vector<std::pair<int, int>> verses;
};

// The link's target is a topic while its text is a verse reference, so the kind of popup tells
// which of the two the pane chose.
TEST_F(BookViewMouse, LinkPopupsFollowTheSettingsAndTheKeys)
{
    const TModulePtr naves = Samples().naves;
    const int32_t love = NavesTopic("LOVE");
    const QByteArray target = "zv://dct." + naves->Id.toUtf8() + "?tid=" + QByteArray::number(love);
    struct TCase {
        const char* name;
        // As the cases use it: 0 never, 1 always, 2 only while Ctrl is held.
        int general;                  // bookview.showpopup.on.links
        // This value wins over the general one. With general 1 and module "0" the verse shows even
        // with Ctrl held; with general 0 and module "1" the topic shows without it.
        const char* moduleSetting;    // the showing module's show.book.popups; null: none
        bool ctrl;
        std::vector<int> kinds;       // what was rendered: 1 the topic, 0 verses
    };
    const TCase cases[] = {
        {"always", 1, nullptr, false, {1}},
        {"with Ctrl only: Ctrl held", 2, nullptr, true, {1}},
        {"with Ctrl only: without Ctrl the text's verse shows", 2, nullptr, false, {0}},
        {"never: the text's verse shows", 0, nullptr, true, {0}},
        {"the module says never, whatever the setting", 1, "0", true, {0}},
        {"the module says always, whatever the setting", 0, "1", false, {1}},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTest::SetGeneral("bookview.showpopup.on.links", QString::number(c.general));
        std::vector<std::pair<QByteArray, QByteArray>> config;
        // For a null the key is left out altogether, which is not the same as giving it an empty
        // value.
        if (c.moduleSetting)
            config.emplace_back("show.book.popups", c.moduleSetting);
        // Each case gets its own id (popups0, popups1 and so on), so it can't pick up the module
        // settings of the case before.
        Dictionary("popups" + QByteArray::number(n++), "plain\\par " + Field(target, "John 3:16"), config);
        // The first two cases show the same topic. Without forgetting it here, the second would
        // find it already held and render nothing, and its kinds would be empty.
        tips.Reset();
        Hover(TextAt(QStringLiteral("John 3:16")), c.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        EXPECT_EQ(tips.kinds, c.kinds);
        if (c.kinds == std::vector<int>{1}) {
            EXPECT_EQ(tips.module, naves.get());
            EXPECT_EQ(tips.key, love);
        } else {
            EXPECT_TRUE(tips.shownText.contains(QStringLiteral("loved"))) << tips.shownText.toStdString();
        }
        Hover(TextAt(QStringLiteral("plain")));
        EXPECT_FALSE(tips.visible) << "plain text hides the popup";
    }
}

TEST_F(BookViewMouse, HoveringRendersEachTargetOnce)
{
    const TModulePtr naves = Samples().naves;
    const QByteArray topic = "zv://dct." + naves->Id.toUtf8() + "?tid=" + QByteArray::number(NavesTopic("LOVE"));
    // One target of each sort: a topic, a verse, a target that is only words and shows as a tip,
    // and a footnote mark.
    Dictionary("once", "plain\\par " + Field(topic, "Topic") + Field("zv://bible.*?id=43.3.16", "Verse") +
                           Field("A note on the margin", "Tip") + "Text{\\super\\chftn}{\\footnote Footnote body.}\\par ");
    // The points are worked out once, here and in the cases, and hold for the whole test because
    // the page is not changed afterwards.
    const QPoint plain = TextAt(QStringLiteral("plain"));
    struct TCase {
        const char* name;
        QPoint at;
        // Only verses render as kind 0; text tips and footnotes share kind 1 with topics.
        int kind;
        const char* shows;
    };
    const TCase cases[] = {
        {"a module topic", TextAt(QStringLiteral("Topic")), 1, "LOVE"},
        {"a Bible link", TextAt(QStringLiteral("Verse")), 0, "loved"},
        {"a text tip", TextAt(QStringLiteral("Tip")), 1, "A note on the margin"},
        {"a footnote", PointOf([](const RvItem& it) { return it.IsNote(); }), 1, "Footnote body."},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the log is cleared, not the whole window, so what was rendered for the previous
        // target is still held when the next one is hovered.
        tips.kinds.clear();
        Hover(c.at);
        ASSERT_EQ(tips.kinds, std::vector<int>{c.kind});
        EXPECT_TRUE(tips.shownText.contains(QString::fromUtf8(c.shows))) << tips.shownText.toStdString();
        Hover(plain);
        // Coming back from plain text and then moving one pixel within the item are the two ways
        // to meet the same target again. Neither may call PrepareContent, so the count stays at 1.
        Hover(c.at);
        Hover(c.at + QPoint(1, 0));
        EXPECT_EQ(tips.kinds.size(), 1u) << "the same target again is not rendered again";
    }
}

TEST_F(BookViewMouse, ALinkWithTwoAnchorsShowsOnlyThatPassageUnderATitle)
{
    // "from" stands before the second paragraph and "upto" before the third, so the passage
    // between them is the second paragraph alone.
    const QByteArray rtf = "{\\rtf1\\ansi Before\\par " + Bookmark("from") + "Inside the passage\\par " +
                           Bookmark("upto") + "After the passage\\par }";
    auto target = RenderTest::MakeDictionary({{1, QStringLiteral("Passages"), rtf, "rtf"}},
                                             {{"type", "1"}, {"title", "Target"}, {"id", "anchortarget"}});
    Know(target);
    Dictionary("anchorlinks", Field("zv://dct.anchortarget?tid=1#from#upto", "Range") +
                                  Field("zv://dct.anchortarget?tid=1#upto", "Single"));

    // The word "Passages" is the topic's name and isn't in its body, so finding it first proves
    // that a title line was added.
    Hover(TextAt(QStringLiteral("Range")));
    EXPECT_TRUE(tips.shownText.trimmed().startsWith(QStringLiteral("Passages")))
        << "the title line comes first: " << tips.shownText.toStdString();
    EXPECT_TRUE(tips.shownText.contains(QStringLiteral("Inside the passage")));
    EXPECT_FALSE(tips.shownText.contains(QStringLiteral("Before")));
    EXPECT_FALSE(tips.shownText.contains(QStringLiteral("After the passage")));

    // Both links lead to topic 1 of the same module. The passage shown before must not be taken
    // for the whole topic, so this hover has to render again.
    Hover(TextAt(QStringLiteral("Single")));
    EXPECT_TRUE(tips.shownText.contains(QStringLiteral("Before"))) << "one anchor keeps the whole topic";
    EXPECT_EQ(tips.anchor, QStringLiteral("upto")) << "and scrolls to the anchor";
}

TEST_F(BookViewMouse, APublishersLinksOpenOnlyWebAddressesOrShowVerses)
{
    Dictionary("clicks", Field("ftp://example.org/file", "Ftp") + Field("smb://server/share", "Share") +
                             Field("\\\\\\\\server\\\\share\\\\run.exe", "Unc") + Field("/bin/sh", "Shell") +
                             Field("run.bat", "Relative") + Field("zv://[cmd]?cmd=AddNewTopic", "Command") +
                             Field("http://example.org/", "Web") + Field("Rom 8:28", "Target reference") +
                             Field("not a place", "John 3:16") + Field("#nowhere", "Gen 1:1"));
    // A command that ran would leave no trace in opened or verses, so the action it names is
    // counted separately and checked after all the clicks.
    int added = 0;
    QObject::connect(pane->actNewTopic, &QAction::triggered, [&] { ++added; });
    // The arguments are book, chapter and verse: 43 is John, 45 is Romans.
    const int john316 = GlobalUtils::EncodeVerseIndex(43, 3, 16), rom828 = GlobalUtils::EncodeVerseIndex(45, 8, 28);
    const int gen11 = GlobalUtils::EncodeVerseIndex(1, 1, 1);
    struct TCase {
        const char* name;
        const char* text;
        QStringList opened;
        std::vector<std::pair<int, int>> verses;
    };
    // In the last three rows the target is tried before the text. "Rom 8:28" as a target is enough
    // by itself; "not a place" is no reference and "#nowhere" names no bookmark in the topic, so
    // there the link's text decides.
    const TCase cases[] = {
        {"another scheme does nothing", "Ftp", {}, {}},
        {"a network share does nothing", "Share", {}, {}},
        {"a Windows share path does nothing", "Unc", {}, {}},
        {"a local program does nothing", "Shell", {}, {}},
        {"a relative file does nothing", "Relative", {}, {}},
        {"a command link in a topic does nothing", "Command", {}, {}},
        {"a web address opens", "Web", {QStringLiteral("http://example.org/")}, {}},
        {"a target that reads as a reference shows it", "Target reference", {}, {{rom828, rom828}}},
        {"a text that reads as a reference shows it", "John 3:16", {}, {{john316, john316}}},
        {"a missing anchor falls back to the text", "Gen 1:1", {}, {{gen11, gen11}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        verses.clear();
        // Asserting that the link was found and clicked keeps the "does nothing" rows from passing
        // just because no click took place.
        ASSERT_TRUE(ClickLink(QString::fromUtf8(c.text)));
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(verses, c.verses);
    }
    EXPECT_EQ(added, 0);
}

TEST_F(BookViewMouse, AddingACommentaryEntryWorksOnlyInTheUsersCommentary)
{
    const TBCVR john316{MakeBcv(43, 3, 16), MakeBcv(43, 3, 16)};
    for (const bool user : {false, true}) {
        SCOPED_TRACE(user ? "the user's commentary" : "a publisher's commentary");
        std::vector<std::pair<QByteArray, QByteArray>> config{{"type", "2"}, {"title", "Notes"}};
        if (user)
            config.emplace_back("user", "1");
        // The only entry is for Genesis 1:1, so John 3:16 has none and its page shows the
        // placeholder link.
        auto cmt = RenderTest::MakeCommentary({{BcvToBcvr(MakeBcv(1, 1, 1)), "{\\rtf1 In the beginning}"}}, config);
        Know(cmt);
        pane->SetModules({cmt});
        std::vector<TBCVR> changed;
        pane->OnCommentaryChanged = [&](TfmBookView*, TModule*, const TBCVR& r) { changed.push_back(r); };
        ASSERT_TRUE(pane->SelectTab(cmt.get()));
        pane->ShowEmptyTopicPage(0, john316);
        // The link is there in both commentaries; only what the click does differs. The text has
        // to match exactly, including the reference in brackets.
        ASSERT_TRUE(ClickLink(QStringLiteral("Click here to add comments now on [John 3:16]"))) << PageText().toStdString();
        const int32_t entry = cmt->FindExactComment(john316);
        // FindExactComment gives 0 when no entry has exactly this range, so a non-zero id means
        // the click created one.
        EXPECT_EQ(entry != 0, user);
        EXPECT_EQ(changed.size(), user ? 1u : 0u);
        if (user) {
            EXPECT_EQ(pane->TopicId, entry) << "the new entry is shown";
            EXPECT_FALSE(pane->reader->isReadOnly()) << "and open for typing";
        } else {
            EXPECT_TRUE(pane->reader->isReadOnly());
        }
    }
}

TEST_F(BookViewMouse, TheContextMenuOffersVerseActionsForLinksThatNameVerses)
{
    // Verse 0 in the first link stands for the whole chapter. The two web links have the same
    // target, so only their texts can make the menu treat them differently.
    Dictionary("menus", "plain\\par " + Field("zv://bible.*?id=43.3.0", "Chapter link") +
                            Field("https://example.org/", "Rom 8:28") + Field("https://example.org/", "Web"));
    struct TCase {
        const char* name;
        const char* text;
        // Only the start and end of the caption are compared, which leaves open how the book's
        // name is written.
        const char* captionEnd;  // null: the item is hidden
        TBCVR range;             // the verses the actions get
    };
    const TCase cases[] = {
        {"a chapter link widens to its verses", "Chapter link", " 3]", {MakeBcv(43, 3, 1), MakeBcv(43, 3, 36)}},
        {"a link whose text is a reference", "Rom 8:28", " 8:28]", {MakeBcv(45, 8, 28), MakeBcv(45, 8, 28)}},
        {"a web link names no verses", "Web", nullptr, {}},
        {"plain text is no link", "plain", nullptr, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied first, so that actions found in the submenu later were put there by this right
        // click.
        pane->cmdVerseLinkActions->clear();
        RightClick(TextAt(QString::fromUtf8(c.text)));
        ASSERT_TRUE(pane->popupReader->isVisible());
        QAction* actions = pane->cmdVerseLinkActions->menuAction();
        EXPECT_EQ(actions->isVisible(), c.captionEnd != nullptr);
        if (c.captionEnd) {
            EXPECT_TRUE(actions->text().startsWith(QStringLiteral("Actions for [")) &&
                        actions->text().endsWith(QString::fromUtf8(c.captionEnd)))
                << actions->text().toStdString();
            // The shared verse menu fills the item for the link's verses.
            EXPECT_FALSE(pane->cmdVerseLinkActions->actions().isEmpty());
            // The instance is shared and keeps its ranges between clicks, so they are read only in
            // rows where the link names verses. John 3:0 should have become 3:1 to 3:36, the full
            // chapter.
            const TBCVRs& ranges = TdataModPopupVerses::Instance().Ranges();
            ASSERT_EQ(ranges.size(), 1u);
            EXPECT_EQ(ranges[0].First, c.range.First);
            EXPECT_EQ(ranges[0].Last, c.range.Last);
        }
        EXPECT_FALSE(pane->cmdImage->menuAction()->isVisible());
        EXPECT_FALSE(pane->actUndoVREF->isVisible());
        EXPECT_FALSE(pane->actRemoveUserFormatting->isVisible()) << "nothing of the user's to remove";
        // Closed so that the visibility check in the next row speaks for its own click.
        pane->popupReader->hide();
    }
}

TEST_F(BookViewMouse, APictureOpensInThePictureWindowThatZoomsAndSteps)
{
    // Each topic has one picture, so stepping to the next picture has to cross from one topic to
    // the other.
    auto book = RenderTest::MakeDictionary<TBook>(
        {{1, QStringLiteral("Maps"), "{\\rtf1\\ansi A map " + Picture(40, 30) + "\\par }", "rtf"},
         {2, QStringLiteral("More"), "{\\rtf1\\ansi Another " + Picture(20, 10) + "\\par }", "rtf"}},
        {{"type", "4"}, {"id", "picbook"}}, mkBook);
    Know(book);
    pane->SetModules({book});
    pane->ShowTopic(1, book);
    const QPoint picture = PointOf([](const RvItem& it) { return it.IsPicture(); });

    Hover(picture);
    EXPECT_TRUE(pane->cmdImgView->isVisible()) << "the button floats over the picture";
    // The text before the picture ends in a space, so it is matched by its beginning.
    Hover(PointOf([](const RvItem& it) { return it.IsText() && it.text.startsWith(QStringLiteral("A map")); }));
    EXPECT_FALSE(pane->cmdImgView->isVisible());

    QTest::mouseDClick(pane->reader->viewport(), Qt::LeftButton, {}, picture);
    QApplication::processEvents();
    ASSERT_TRUE(MapViewWindowExists());
    TfrmMapView& window = MapViewWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.GetImageSource().Module, book.get());
    EXPECT_EQ(window.GetImageSource().TopicId, 1);
    // Numbers count from 1 within a topic: after the step below, the picture in topic 2 is number
    // 1 again.
    EXPECT_EQ(window.GetImageSource().Number, 1);
    EXPECT_TRUE(window.fmMapView->Caption().contains(QStringLiteral("Maps (#1)"))) << window.fmMapView->Caption().toStdString();

    const double before = window.fmMapView->Scale();
    // The click goes to the toolbar's button and not to the action, so the test also covers that
    // the button is there and connected.
    QTest::mouseClick(window.fmMapView->tlb->widgetForAction(window.fmMapView->cmdZoomIn), Qt::LeftButton);
    EXPECT_GT(window.fmMapView->Scale(), before);

    QWidget* next = window.fmMapView->tlb->widgetForAction(window.fmMapView->cmdNextImage);
    ASSERT_TRUE(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(window.GetImageSource().TopicId, 2);
    EXPECT_EQ(window.GetImageSource().Number, 1);
    EXPECT_FALSE(next->isEnabled()) << "that was the module's last picture";
}

TEST_F(BookViewMouse, FitToPageAndOriginalSizeEachUndoAsOneStep)
{
    // The module is the user's own, so the reader may change it. A width of 3000 pixels is meant
    // to exceed the reader's, which gives fitting something to do.
    auto mine = RenderTest::MakeDictionary(
        {{1, QStringLiteral("Wide"), "{\\rtf1\\ansi Wide\\par " + Picture(3000, 600) + "\\par }", "rtf"}},
        {{"type", "1"}, {"id", "mypics"}, {"user", "1"}});
    Know(mine);
    pane->SetModules({mine});
    pane->ShowTopic(1, mine);
    // Looks the picture up again on each call, so no reference is kept across an edit or an undo
    // that could replace the item. It throws when there is none, because a reference can't be
    // empty.
    auto pictureItem = [this]() -> RvItem& {
        RvPart& main = pane->reader->Document().Main();
        for (int i = 0; i < main.ItemCount(); ++i)
            if (main.Item(i).IsPicture())
                return main.Item(i);
        throw std::runtime_error("no picture");
    };
    // Chooses an item of the picture submenu (or of its allowance submenu) from the
    // reader's context menu.
    auto choose = [this](QAction* item) {
        RightClick(PointOf([](const RvItem& it) { return it.IsPicture(); }));
        ASSERT_TRUE(pane->cmdImage->menuAction()->isVisible());
        QMenu* menu = pane->popupReader;
        std::vector<QMenu*> path{pane->cmdImage};
        // An autosize item lies one menu deeper. Fit to page is reached through cmdImage alone,
        // cmdAutosizeNever through cmdImage and then cmdAutosizeImage.
        if (item->parent() != pane->cmdImage && pane->cmdAutosizeImage->actions().contains(item))
            path.push_back(pane->cmdAutosizeImage);
        for (QMenu* sub : path) {
            ClickMenuItem(menu, sub->menuAction());
            // A submenu may open with a delay, so this waits in steps of 10 ms, up to about half a
            // second, before the check below fails.
            for (int i = 0; i < 50 && !sub->isVisible(); ++i)
                QTest::qWait(10);
            ASSERT_TRUE(sub->isVisible());
            menu = sub;
        }
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << item->objectName().toStdString();
        ClickMenuItem(menu, item);
    };

    choose(pane->cmdImageFitToPage);
    const int room = pane->reader->viewport()->width();
    EXPECT_GT(pictureItem().imageWidth, 0);
    EXPECT_LE(pictureItem().imageWidth, room) << "the picture fits the reader's width";
    // The natural shape is 5 to 1, so a fitted width of 500 would need a height of 100. One pixel
    // is allowed for rounding.
    EXPECT_NEAR(pictureItem().imageHeight, 600.0 * pictureItem().imageWidth / 3000, 1.0);
    EXPECT_TRUE(pane->reader->Modified());
    pane->reader->Undo();
    EXPECT_EQ(pictureItem().imageWidth, 0) << "one undo restores the natural size";
    // With nothing left to undo, width and height must have been changed in a single step.
    EXPECT_FALSE(pane->reader->CanUndo());

    choose(pane->cmdImageFitToPage);
    choose(pane->cmdImageOriginalSize);
    EXPECT_EQ(pictureItem().imageWidth, 0);
    EXPECT_EQ(pictureItem().imageHeight, 0);
    // Two steps are on the undo stack now, the fit and the return to natural size. Taking back the
    // second must bring the fitted width again, not 0.
    pane->reader->Undo();
    EXPECT_GT(pictureItem().imageWidth, 0) << "undo takes back only the original size";

    // Whether automatic fitting may resize the picture is a line of its tag.
    const struct {
        QAction* item;
        QByteArray tag;
    } allowances[] = {{pane->cmdAutosizeAlways, "autosize=1"},
                      {pane->cmdAutosizeNever, "autosize=0"},
                      {pane->cmdAutosizeByModule, ""}};
    for (const auto& a : allowances) {
        SCOPED_TRACE(a.item->objectName().toStdString());
        choose(a.item);
        // The whole tag is compared, so each choice has to replace the line of the one before, and
        // leaving it to the module has to remove the line.
        EXPECT_EQ(pictureItem().tag, a.tag);
        RvPart& main = pane->reader->Document().Main();
        // The item's index comes from its distance to the first element of Items. The modes
        // expected are 0 for always, 1 for never and 2 when the tag is empty and the module
        // decides.
        EXPECT_EQ(RvBibleUtil::PictureAutosizeMode(main, int(&pictureItem() - &main.Items[0])),
                  a.tag.isEmpty() ? 2 : a.tag.endsWith('1') ? 0 : 1);
    }
}

TEST_F(BookViewMouse, ADetectedReferenceIsTakenBackFromTheMenuInOneStep)
{
    auto mine = RenderTest::MakeDictionary({{1, QStringLiteral("Mine"), "{\\rtf1\\ansi see John 3:16 now\\par }", "rtf"}},
                                           {{"type", "1"}, {"id", "myrefs"}, {"user", "1"}});
    Know(mine);
    pane->SetModules({mine});
    pane->ShowTopic(1, mine);
    RvPart& main = pane->reader->Document().Main();
    // Positions are part, item and character offset. "see " takes offsets 0 to 3, so 4 up to 13
    // covers the nine characters of "John 3:16".
    pane->reader->SetSelection({&main, 0, 4}, {&main, 0, 13});
    // The marker after the address is what sets a detected reference apart from a link that was
    // written as one; the count below looks for it.
    ASSERT_TRUE(pane->reader->TagSelection("zv://bible.*?id=43.3.16|_AUTODETECT_|"));
    auto detected = [this] {
        return RenderTest::Items(pane->reader->Document().Main(), [](const RvItem& it) {
                   return it.tag.contains("_AUTODETECT_");
               }).size();
    };
    ASSERT_EQ(detected(), 1u);

    // Tagging split the line into several items, so the words before the link can be clicked
    // separately. The menu must not offer the undo there.
    RightClick(PointOf([](const RvItem& it) { return it.text.startsWith(QStringLiteral("see")); }));
    EXPECT_FALSE(pane->actUndoVREF->isVisible());
    pane->popupReader->hide();
    RightClick(TextAt(QStringLiteral("John 3:16")));
    ASSERT_TRUE(pane->actUndoVREF->isVisible());
    ClickMenuItem(pane->popupReader, pane->actUndoVREF);
    EXPECT_EQ(detected(), 0u);
    // Losing the tag isn't enough: no text may keep a style that makes it a link, or it would
    // still look and act like one.
    EXPECT_TRUE(RenderTest::Items(pane->reader->Document().Main(), [this](const RvItem& it) {
                    return it.IsText() && pane->reader->Style().Text(it.styleNo).jump;
                }).empty())
        << "the words are plain text again";
    EXPECT_EQ(PageText().trimmed(), QStringLiteral("see John 3:16 now"));
    pane->reader->Undo();
    EXPECT_EQ(detected(), 1u) << "one undo brings the link back";
}

TEST_F(BookViewMouse, RemovingUserFormattingAsksFirstAndShowsThePublishersText)
{
    Dictionary("publisher", "plain\\par Publisher text\\par ");
    QStringList asked;
    // The handler below holds this by reference, so one handler gives both answers as the loop
    // changes the value.
    int answer = IDNO;
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        asked.append(r.text);
        return answer;
    });
    // No comes first because it must leave the changes in place; Yes discards them.
    for (const int a : {IDNO, IDYES}) {
        SCOPED_TRACE(a == IDYES ? "Yes" : "No");
        answer = a;
        asked.clear();
        // Only the flag is set and the text stays the same, so the flag is what shows whether the
        // topic was loaded again.
        pane->reader->SetModified(true);
        RightClick(TextAt(QStringLiteral("plain")));
        ASSERT_TRUE(pane->actRemoveUserFormatting->isVisible()) << "a publisher's topic with changes";
        ClickMenuItem(pane->popupReader, pane->actRemoveUserFormatting);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(QStringLiteral("Are you sure you want to proceed?")));
        EXPECT_EQ(pane->reader->Modified(), a == IDNO) << "only Yes shows the topic as published";
        EXPECT_TRUE(PageText().contains(QStringLiteral("Publisher text")));
    }
    // The handler above refers to this test's local variables, so it must be replaced before they
    // go out of scope. This one notes the message in StartCore's list and answers OK.
    ZvTest::AnswerBoxes([](const TMessageBoxRequest& r) {
        RenderTest::StartCore().append(r.text);
        return IDOK;
    });
}
