// The clipboard verse viewer on the sample Bibles: text copied as another program copies
// it pops the window up with the right verses; the program's own copies, duplicates and
// switched-off watching do not; truncation, placement, the wheel, the links, the Bible
// choice, zoom, automatic closing and the lock between running copies.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include "IWindowEffects.h"
#include "TDropShadow.h"
#include "../bibleview/BibleViewFixture.h"
#include "../render/BibleRenderFixtures.h"
#include "CoreFakes.h"
#include "RvReader.h"
#include "TMyToolPalette.h"
#include "ToolsAnswers.h"
#include "TfrmClipboardViewer.h"
#include "zvFolders.h"
#include "zvMessageBox.h"
#include "../render/StudyToolsSpy.h"
#include "IToolsHost.h"
#include "TestEnv.h"

namespace {

using BibleViewTest::TSamples;
using BibleViewTest::Vi;

// The main window's side of the viewer: records what the viewer hands it.
struct TRecordingHost final : IToolsHost {
    // Holds the last list handed over and not a running total, because each call to
    // AddVersesToList replaces it. Tests that bind a reference to it read the new value after each
    // click.
    std::vector<uint32_t> listed;
    TVolumes listedFrom;
    int jumpedTo = 0;
    // Stays null unless a test sets it, so by default the viewer is told of no active Bible.
    TVolume* activeBible = nullptr;
    bool offersPreferences = false;
    int preferencesOpened = 0;

    QWidget* ToolsOwner() const override { return nullptr; }
    QString ActiveBibleSection() const override { return {}; }
    TVolume* ActiveBible() const override { return activeBible; }
    bool AddVersesToList(const std::vector<uint32_t>& verses, const TVolumes& volumes) override
    {
        listed = verses;
        listedFrom = volumes;
        return true;
    }
    // The volume is left unnamed and dropped: the tests check where the jump goes, not in which
    // Bible.
    bool JumpToVerse(int verseIndex, TVolume*) override
    {
        jumpedTo = verseIndex;
        return true;
    }
    // Read through the field at call time, so a test can turn the preferences on after the viewer
    // has been created, as long as it does so before the copy that shows the window.
    bool CanOpenClipboardPreferences() const override { return offersPreferences; }
    bool OpenClipboardPreferences() override
    {
        ++preferencesOpened;
        return true;
    }
};

// Each test gets a viewer of its own on an emptied "clipview" section. Tests drive it through the
// clipboard and the injected clock, pointer and keys, then read its widgets and what reached
// `host`. The members outlive TearDown, so the viewer is destroyed while `host` and `input` still
// exist.
class ClipView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Called for its effect alone: the sample Bibles have to be in place before a viewer is
        // created and looks for verses.
        TSamples::Get();
        GetConfig()->EraseSection(QStringLiteral("clipview"));
        // The one-time notice is a test of its own.
        GetConfig()->WriteBool(QStringLiteral("clipview"), QStringLiteral("showed.init.notice"), true);
        // Every box is answered with OK at once and its text kept, so no test blocks on a modal
        // box and the tests of the notice can count what was shown.
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            return IDOK;
        });
        area = QGuiApplication::primaryScreen()->availableGeometry();
        // `pointer` is a reference into `input`, so this changes what CursorPos() reports. The
        // middle of the work area is a neutral start for tests that don't care about placement.
        pointer = area.center();
        ZvTest::Provide<IToolsHost>(&host);
        // By now `input` has been provided, since it is a fixture member and was constructed
        // before SetUp ran, and `host` was provided just above.
        viewer = TfrmClipboardViewer::Create();
    }
    void TearDown() override
    {
        TfrmClipboardViewer::Destroy();
    }

    // As another program copies: a new text on the clipboard, later than the last one.
    void CopyElsewhere(const QString& text, qint64 after = 1000)
    {
        // The clock has to move before setText, as the new time must count for this very copy. The
        // default step of 1000 ms is well past the 150 ms duplicate rule, so copying the same text
        // twice counts as two copies. The first copy of a test happens at 100000 + 1000 = 101000.
        now += after;
        QGuiApplication::clipboard()->setText(text);
    }
    // As the program copies: the watch suspended around the write.
    void CopyHere(const QString& text)
    {
        now += 1000;
        // The calls must enclose the write: the suspension has to be in force when the clipboard
        // reports its change. ResumeWatch does not take effect at once but about 350 ms later, so
        // a test that goes on to copy from elsewhere has to wait first.
        TfrmClipboardViewer::SuspendWatch();
        QGuiApplication::clipboard()->setText(text);
        TfrmClipboardViewer::ResumeWatch();
    }
    // Collects the tags of the verse ranges in document order, passing over items without a
    // checkpoint and checkpoints of other kinds. The last number in a tag counts the references
    // from 0, so for "John 3:16 and Romans 8:28" the second tag ends in 1.
    std::vector<QByteArray> RangeTags()
    {
        std::vector<QByteArray> tags;
        for (const RvItem& item : viewer->reader->Document().Main().Items)
            if (item.checkpoint && item.checkpoint->tag.startsWith("_ZV_CMBCVR:"))
                tags.push_back(item.checkpoint->tag);
        return tags;
    }
    // The view point of the first item whose tag (or checkpoint tag) starts with prefix.
    QPoint PointOf(const QByteArray& prefix, bool checkpoint)
    {
        // The point holds for the current layout and scroll position. Callers ask again after each
        // wheel step instead of keeping it, since the step changes the document.
        RvPart& main = viewer->reader->Document().Main();
        for (int i = 0; i < main.ItemCount(); ++i) {
            const RvItem& item = main.Item(i);
            // An item without a checkpoint yields an empty tag, which cannot start with a
            // non-empty prefix and so is skipped without a separate test.
            const QByteArray tag = checkpoint ? (item.checkpoint ? item.checkpoint->tag : QByteArray()) : item.tag;
            if (tag.startsWith(prefix)) {
                // The rectangle marks where the item starts: a little right of it lies its
                // first character.
                const QRect r = viewer->reader->ItemRect(&main, i);
                // ItemRect is in document coordinates, while mouse and wheel events need viewport
                // ones, which differ once the reader is scrolled.
                return viewer->reader->DocToClient(QPoint(r.left() + 3, r.center().y()));
            }
        }
        // Marks the test as failed but does not stop it: the caller goes on with the point (0, 0),
        // so failures after this one may merely follow from it.
        ADD_FAILURE() << "no item tagged " << prefix.constData();
        return {};
    }
    // Sends one wheel event straight to the viewport, and sendEvent returns after it has been
    // handled, so callers can check the result on the next line. A delta of 120 is one notch away
    // from the user, -120 one notch towards the user.
    void Wheel(const QPoint& at, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* vp = viewer->reader->viewport();
        QWheelEvent e(at, vp->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vp, &e);
    }
    // Values are stored as text, numbers and switches included. A change made here is picked up by
    // the next copy, with no need to create the viewer again.
    void Set(const char* key, const QString& value)
    {
        GetConfig()->WriteString(QStringLiteral("clipview"), QString::fromLatin1(key), value);
    }

    TRecordingHost host;
    // Not owned by the fixture: Create() hands it out and Destroy() in TearDown ends it.
    TfrmClipboardViewer* viewer = nullptr;
    TTestInput input;  // the clock of the duplicate rule, the pointer and the keys held
    // The references bind to members of `input`, so they must stay declared after it: members are
    // initialised in the order of declaration.
    qint64& now = input.now;
    QPoint& pointer = input.pointer;
    QRect area;
    Qt::KeyboardModifiers& modifiers = input.keys;
    QStringList boxes;
};

TEST_F(ClipView, TextCopiedElsewhereShowsItsVerses)
{
    CopyElsewhere(QStringLiteral("Read John 3:16 and Romans 8:28."));
    ASSERT_TRUE(viewer->isVisible());
    ASSERT_EQ(viewer->References().size(), 2u);
    // Both ranges are the first of their reference, hence index 0 in the middle of each tag, while
    // the last index tells John (0) from Romans (1).
    EXPECT_EQ(RangeTags(), (std::vector<QByteArray>{"_ZV_CMBCVR:43.3.16|_ZV_CMBCVRIDX:0|_ZV_CMBREFIDX:0",
                                                    "_ZV_CMBCVR:45.8.28|_ZV_CMBCVRIDX:0|_ZV_CMBREFIDX:1"}));
    const QString text = RvPlainText::FromDocument(viewer->reader->Document());
    EXPECT_EQ(viewer->reader->Document().Main().Item(0).text, QStringLiteral("John 3:16 "));
    EXPECT_TRUE(text.contains(QStringLiteral("(John 3:16)"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("For God so loved the world"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("all things work together for good"))) << text;
    EXPECT_EQ(viewer->lblTranslation->text(), u'(' + TSamples::Get().Kjv()->ShortTitle + u')');
    // Together these two keep the window from taking the keyboard focus from the program in which
    // the user has just copied.
    EXPECT_TRUE(viewer->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(viewer->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_FALSE(viewer->cmdOptions->isVisible()) << "no preferences to open yet";

    // No reference is found here, which must hide the window that the first copy opened and not
    // leave the old verses standing.
    CopyElsewhere(QStringLiteral("Nothing to see, page 4."));
    EXPECT_FALSE(viewer->isVisible()) << "a new copy without references hides the window";
}

// The rows show the two halves of the rule: by default the program's own copies are ignored and
// Shift lets one through, while with "disable.temporarily" at 0 they are shown and Shift holds one
// back. A null setting leaves its key unset, so the viewer's default applies.
TEST_F(ClipView, ReactsOnlyWhereTheSettingsSay)
{
    struct Case {
        const char* name;
        const char* disable;
        const char* temporarily;
        bool own;
        Qt::KeyboardModifiers mods;
        bool shown;
    } cases[] = {
        {"another program's copy", nullptr, nullptr, false, Qt::NoModifier, true},
        {"the program's own copy", nullptr, nullptr, true, Qt::NoModifier, false},
        {"the program's own copy with Shift held", nullptr, nullptr, true, Qt::ShiftModifier, true},
        {"own copies shown while not suspended", nullptr, "0", true, Qt::NoModifier, true},
        {"... and then Shift suspends", nullptr, "0", true, Qt::ShiftModifier, false},
        {"switched off", "1", nullptr, false, Qt::NoModifier, false},
    };
    // Gives every case its own verse, Genesis 1:1 to 1:6, so that no case depends on how a
    // repeated text is treated.
    int n = 0;
    for (const Case& c : cases) {
        // Clears what the previous case set. That also removes the mark for the one-time notice,
        // so it has to be written again or the notice would come up in the middle of the table.
        GetConfig()->EraseSection(QStringLiteral("clipview"));
        GetConfig()->WriteBool(QStringLiteral("clipview"), QStringLiteral("showed.init.notice"), true);
        if (c.disable)
            Set("disable", c.disable);
        if (c.temporarily)
            Set("disable.temporarily", c.temporarily);
        // A window left open by the case before would otherwise pass for one shown by this copy.
        viewer->HideViewer();
        // This is real time, not the test's clock: the end of a suspension comes about 350 ms
        // after ResumeWatch, so 400 ms is enough to outlast it.
        QTest::qWait(400);  // any earlier suspension over
        ASSERT_TRUE(viewer->Reacting()) << c.name;
        modifiers = c.mods;
        const QString text = QStringLiteral("Genesis 1:%1").arg(++n);
        if (c.own)
            CopyHere(text);
        else
            CopyElsewhere(text);
        EXPECT_EQ(viewer->isVisible(), c.shown) << c.name;
    }
}

// On the test's clock the copies fall at 101000, 101100 and 101300. The second is 100 ms after the
// first and is ignored, the third is 200 ms after the second and is shown. The last comes just 10
// ms later but has another text, so the rule does not touch it.
TEST_F(ClipView, SameTextWithin150MsShowsOnce)
{
    const QString text = QStringLiteral("John 3:16");
    CopyElsewhere(text);
    ASSERT_TRUE(viewer->isVisible());
    viewer->HideViewer();
    CopyElsewhere(text, 100);
    EXPECT_FALSE(viewer->isVisible()) << "copied again 100 ms later";
    CopyElsewhere(text, 200);
    EXPECT_TRUE(viewer->isVisible()) << "copied again 200 ms after that";
    viewer->HideViewer();
    CopyElsewhere(QStringLiteral("John 3:17"), 10);
    EXPECT_TRUE(viewer->isVisible()) << "another text at once";
}

// In real time, the resume at 0 would take effect at 350, but a new suspension begins at 200 and
// must still hold at 500. The second resume at 500 takes effect at 850: at 650 the viewer is still
// deaf, at 1000 it reacts again.
TEST_F(ClipView, AStaleResumeDoesNotEndALaterSuspension)
{
    TfrmClipboardViewer::SuspendWatch();
    TfrmClipboardViewer::ResumeWatch();
    QTest::qWait(200);
    TfrmClipboardViewer::SuspendWatch();  // a second write, still under way
    QTest::qWait(300);                    // the first resume would have come by now
    EXPECT_FALSE(viewer->Reacting());
    TfrmClipboardViewer::ResumeWatch();
    QTest::qWait(150);
    EXPECT_FALSE(viewer->Reacting()) << "350 ms after the last resume, not before";
    QTest::qWait(350);
    EXPECT_TRUE(viewer->Reacting());
}

TEST_F(ClipView, LongTextIsCutAndSaysSo)
{
    CopyElsewhere(QStringLiteral("John 3:16\r\nand ") + QString(200000, u'x'));
    ASSERT_TRUE(viewer->isVisible());
    // The length shows the order of the steps. The text is first cut to 100 * 1024 = 102400
    // characters and then CR LF becomes one blank, which leaves 102399. Replacing before cutting
    // would give the full 102400.
    EXPECT_EQ(viewer->LastText().size(), 102400 - 1) << "cut to 100K, CR LF made one blank";
    EXPECT_TRUE(viewer->LastText().startsWith(QStringLiteral("John 3:16 and")));
    EXPECT_EQ(viewer->lblTop->text(), QStringLiteral("  Clipboard truncated to 100K"));
    // A short text afterwards must clear the message, which would otherwise seem to speak of the
    // new copy.
    CopyElsewhere(QStringLiteral("John 3:17"));
    EXPECT_TRUE(viewer->lblTop->text().isEmpty());
}

// A copied list of thousands of references once kept the window busy for seconds: the
// text is cut to a bounded length whatever the settings say, and only the first references
// (as many as make up a bounded number of verses) are shown, with a word that more exist.
TEST_F(ClipView, AHugeReferenceListShowsItsFirstReferencesAndSaysSo)
{
    QString verses;
    // John 3 has 36 verses, so the remainder keeps every reference valid: 3:1 to 3:36 and then 3:1
    // again.
    for (int i = 0; verses.size() < 3 * 1024 * 1024; ++i)
        verses += QStringLiteral("John 3:%1; ").arg(1 + i % 36);
    QString chapters;
    for (int c = 1; c <= 150; ++c)
        chapters += QStringLiteral("Psalm %1; ").arg(c);
    // The two texts reach different bounds. Single verses run into the limit on the number of
    // references, whole psalms into the limit on verses long before 150 references are listed, so
    // for the latter the exact count is left open.
    const struct {
        const char* name;
        QString text;
        size_t shown;  // 0: cut by the verses
    } cases[] = {
        {"three megabytes of verses", verses, TfrmClipboardViewer::MaxShownReferences},
        {"every psalm, cut by its verses", chapters, 0},
    };
    Set("maxsize", QStringLiteral("100000"));  // a setting far past any sane cut
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CopyElsewhere(c.text);
        ASSERT_TRUE(viewer->isVisible());
        EXPECT_LE(viewer->LastText().size(), TfrmClipboardViewer::MaxCutKB * 1024);
        const TClipRefs& refs = viewer->References();
        if (c.shown) {
            EXPECT_EQ(refs.size(), c.shown);
        } else {
            ASSERT_GT(refs.size(), 1u);
            EXPECT_LT(refs.size(), 150u);
            int before = 0;  // the verses of every reference but the one that crossed the bound
            // Adds up all references but the last. The one that crosses the verse limit is still
            // shown whole, so the total may exceed the limit, but the sum before it may not. Both
            // ends of a range count, hence the + 1: a psalm from index 10 to 15 has 6 verses. Each
            // psalm is a single range, so the front item is enough.
            for (size_t i = 0; i + 1 < refs.size(); ++i)
                before += refs[i].Items.front().LastIndex - refs[i].Items.front().FirstIndex + 1;
            EXPECT_LT(before, TfrmClipboardViewer::MaxShownVerses);
        }
        // Checked with contains and not for equality, because the notice about a truncated
        // clipboard goes to the same label.
        EXPECT_TRUE(viewer->lblTop->text().contains(
            QStringLiteral("Only the first %1 references are shown").arg(refs.size())))
            << viewer->lblTop->text().toStdString();
    }
    CopyElsewhere(QStringLiteral("John 3:17"));
    EXPECT_TRUE(viewer->lblTop->text().isEmpty());
}

// QRect::right() and bottom() name the last pixel inside, hence the + 1 in the expected points.
// With a work area from x = 0 to 799 and a window 300 wide, the left edge is 799 + 1 - 300 = 500
// and the window ends exactly at 799.
TEST_F(ClipView, PlacementInTheWorkArea)
{
    struct Case {
        const char* name;
        int placement;
        QPoint pointer;
        std::function<QPoint(const QRect& area, QSize size, QPoint pointer)> expected;
    } cases[] = {
        {"at the pointer near the right edge", 4, {area.right() - 5, area.top() + 40},
         [](const QRect& a, QSize s, QPoint p) { return QPoint(a.right() + 1 - s.width(), p.y() + 5); }},
        {"at the pointer near the bottom", 4, {area.left() + 10, area.bottom() - 2},
         [](const QRect& a, QSize s, QPoint p) { return QPoint(p.x(), a.bottom() + 1 - s.height()); }},
        {"bottom right", 0, area.center(),
         [](const QRect& a, QSize s, QPoint) { return QPoint(a.right() + 1 - s.width(), a.bottom() + 1 - s.height()); }},
        {"top left", 3, area.center(), [](const QRect& a, QSize, QPoint) { return a.topLeft(); }},
    };
    for (const Case& c : cases) {
        Set("placement", QString::number(c.placement));
        pointer = c.pointer;
        // The text is the same in every case, which works because CopyElsewhere moves the clock on
        // by a second each time.
        CopyElsewhere(QStringLiteral("Psalm 23"));
        ASSERT_TRUE(viewer->isVisible()) << c.name;
        // The expected point is worked out from the size the window has once shown, since its
        // height depends on the verses in it.
        EXPECT_EQ(viewer->pos(), c.expected(area, viewer->size(), c.pointer)) << c.name;
        EXPECT_LE(viewer->height(), area.height() / 2) << c.name;
    }
}

TEST_F(ClipView, ManyReferencesMakeAtMostHalfTheWorkArea)
{
    QString text;
    for (int c = 1; c <= 40; ++c)
        text += QStringLiteral("Psalm %1; ").arg(c);
    CopyElsewhere(text);
    ASSERT_TRUE(viewer->isVisible());
    // Forty psalms are far more than fits, so the height is exactly the limit, and the next check
    // makes sure that the rest can be reached by scrolling.
    EXPECT_EQ(viewer->height(), area.height() / 2);
    EXPECT_GT(viewer->reader->DocumentHeight(), viewer->reader->viewport()->height());
}

TEST_F(ClipView, WheelShiftsARangeByOneVerseUnderItsHeading)
{
    CopyElsewhere(QStringLiteral("John 3:16"));
    ASSERT_TRUE(viewer->isVisible());
    const QPoint label = PointOf("_ZV_CMBCVR:", true);
    // Sent by hand because the label's text depends on the reader receiving a move over the range.
    QMouseEvent hover(QEvent::MouseMove, label, viewer->reader->viewport()->mapToGlobal(label), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewer->reader->viewport(), &hover);
    EXPECT_EQ(viewer->lblTranslation->text(), QStringLiteral("Mouse wheel scroll to offset")) << "the range says what the wheel does";
    EXPECT_TRUE(viewer->lblTranslation->font().bold());
    Wheel(PointOf("_ZV_CMBCVR:", true), 120);
    ASSERT_EQ(viewer->References().size(), 1u);
    EXPECT_EQ(viewer->References()[0].Items[0].FirstIndex, Vi(43, 3, 15));
    EXPECT_EQ(RangeTags(), (std::vector<QByteArray>{"_ZV_CMBCVR:43.3.15|_ZV_CMBCVRIDX:0|_ZV_CMBREFIDX:0"}));
    EXPECT_EQ(viewer->reader->Document().Main().Item(0).text, QStringLiteral("John 3:16 ")) << "heading as detected";
    // The range stands at John 3:15 after the first notch, so two notches back lead over 3:16 to
    // 3:17. One alone would merely restore the start and prove little.
    Wheel(PointOf("_ZV_CMBCVR:", true), -120);
    Wheel(PointOf("_ZV_CMBCVR:", true), -120);
    EXPECT_EQ(viewer->References()[0].Items[0].FirstIndex, Vi(43, 3, 17)) << "towards the user: the next verse";

    CopyElsewhere(QStringLiteral("Genesis 1:1"));
    Wheel(PointOf("_ZV_CMBCVR:", true), 120);
    // Verse indexes begin at 1 with Genesis 1:1, so a step back has to stay at 1 and not reach 0.
    EXPECT_EQ(viewer->References()[0].Items[0].FirstIndex, 1) << "nothing before Genesis 1:1";
}

TEST_F(ClipView, LinksCopyGoAndAddToTheList)
{
    TSamples& s = TSamples::Get();
    ZvTest::TStudyToolsSpy tools;
    // These are references into `host`, so they show what each click below has recorded without
    // being fetched again.
    const std::vector<uint32_t>& listed = host.listed;
    const TVolumes& listedFrom = host.listedFrom;
    const int& jumpedTo = host.jumpedTo;

    CopyElsewhere(QStringLiteral("John 3:16-18"));
    ASSERT_TRUE(viewer->isVisible());
    QWidget* vp = viewer->reader->viewport();
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, PointOf("l0_", false));
    // An entry packs a range into 32 bits: the verse index in the lower 16, the number of further
    // verses in the upper 16. John 3:16-18 is the index of 3:16 with 2 above it.
    EXPECT_EQ(listed, (std::vector<uint32_t>{(2u << 16) | uint32_t(Vi(43, 3, 16))})) << "one entry of three verses";
    EXPECT_EQ(listedFrom, (TVolumes{s.Kjv()}));

    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, PointOf("c0_", false));
    ASSERT_EQ(tools.RangesCopies.size(), 1u);
    // Unlike the list entry, the copy receives the range as three separate verses.
    EXPECT_EQ(tools.RangesCopies[0].Ranges, (TBCVRs{VerseIndexToBcvr(Vi(43, 3, 16)), VerseIndexToBcvr(Vi(43, 3, 17)),
                                                    VerseIndexToBcvr(Vi(43, 3, 18))}));
    EXPECT_EQ(tools.RangesCopies[0].Volumes, (TVolumes{s.Kjv()}));
    EXPECT_TRUE(viewer->isVisible()) << "the copy link leaves the window open";

    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, PointOf("g0_", false));
    EXPECT_EQ(jumpedTo, Vi(43, 3, 16));

    // Takes the same way to the copy tool as the link, so the spy now holds a second entry.
    TfrmClipboardViewer::CopyShownVerses();
    ASSERT_EQ(tools.RangesCopies.size(), 2u);
    EXPECT_EQ(tools.RangesCopies[1].Ranges.size(), 3u);
    EXPECT_FALSE(viewer->isVisible()) << "the hot key copies and hides";
}

TEST_F(ClipView, NextPreviousAndTheListOfAllReferences)
{
    QString text;
    // Psalm 119 has 176 verses and the last reference is 25 * 7 = 175, so all 25 exist. They also
    // lie far enough apart for the reader to have to scroll.
    for (int v = 1; v <= 25; ++v)
        text += QStringLiteral("Psalm 119:%1, ").arg(v * 7);  // "Psalm 119:7, Psalm 119:14, ..."
    CopyElsewhere(text);
    ASSERT_EQ(viewer->References().size(), 25u);
    QWidget* next = viewer->tlbxTop->widgetForAction(viewer->cmdNext);
    QWidget* prev = viewer->tlbxTop->widgetForAction(viewer->cmdPrev);
    QTest::mouseClick(prev, Qt::LeftButton);
    EXPECT_EQ(viewer->CurrentReference(), 0) << "nothing before the first";
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(viewer->CurrentReference(), 2);
    EXPECT_GT(viewer->reader->ScrollY(), 0) << "scrolled to the reference";

    QTest::mouseClick(viewer->tlbxTop->widgetForAction(viewer->cmdDropMenu), Qt::LeftButton);
    ASSERT_TRUE(viewer->ListMenu);
    auto* palette = viewer->ListMenu->findChild<TMyToolPalette*>();
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->GetItemCount(), 25);
    EXPECT_EQ(palette->RowCount(), 20) << "20 to a column";
    // Items count from 0, so item 3 is the fourth reference, 4 * 7 = 28. The name comes from the
    // program's book list and not from the copied text, hence "Psalms".
    EXPECT_EQ(palette->ItemText(3), QStringLiteral("Psalms 119:28"));
    // With 20 rows, cell 21 lies beyond the first column, so the click also checks how cells in
    // the second one map to references.
    QTest::mouseClick(palette, Qt::LeftButton, Qt::NoModifier, palette->CellRect(21).center());
    EXPECT_EQ(viewer->CurrentReference(), 21);
    // The menu may go away only once events have been processed, so the check is repeated until
    // the pointer is null.
    QTRY_VERIFY(!viewer->ListMenu);
    EXPECT_TRUE(viewer->isVisible());
}

TEST_F(ClipView, AppendButtonAddsEveryRangeOfEveryReference)
{
    const std::vector<uint32_t>& listed = host.listed;
    CopyElsewhere(QStringLiteral("John 3:16, 18; Romans 8:28"));
    ASSERT_TRUE(viewer->isVisible());
    QTest::mouseClick(viewer->tlbxTop->widgetForAction(viewer->cmdAppendToVerseList), Qt::LeftButton);
    // "John 3:16, 18" is one reference with two ranges, so three entries come from two references.
    // Each is a single verse, so the upper 16 bits are 0 and the entry equals the plain verse
    // index.
    EXPECT_EQ(listed, (std::vector<uint32_t>{uint32_t(Vi(43, 3, 16)), uint32_t(Vi(43, 3, 18)), uint32_t(Vi(45, 8, 28))}));
}

TEST_F(ClipView, ChoosesTheBibleOfTheSettings)
{
    TSamples& s = TSamples::Get();
    auto ntOnly = BibleRender::MakeBible(QStringLiteral("ntonly"), tsNewTestament, {});
    // The list belongs to the shared samples and takes a bare pointer, so the Bible has to be
    // removed again at the end, before `ntOnly` is destroyed. The loop uses EXPECT, which does not
    // leave the test early, so that removal is reached even when a case fails.
    s.Volumes->VisibleVolumes.push_back(ntOnly.get());
    host.activeBible = s.Rv();
    // `textAfter` is the setting as it reads after the choice. An unknown or too short id is reset
    // to "p:def", whereas a Bible that merely lacks the verse stays chosen: the default stands in
    // for that verse alone.
    struct Case {
        const char* name;
        QString text;
        int verse;
        TVolume* bible;
        QString textAfter;
    } cases[] = {
        {"the default Bible", "p:def", Vi(43, 3, 16), s.Kjv(), "p:def"},
        {"the main window's Bible", "P:CUR", Vi(43, 3, 16), s.Rv(), "P:CUR"},
        {"a Bible by id in other letter case", "b:WEB", Vi(43, 3, 16), s.Web(), "b:WEB"},
        {"an unknown id falls back and resets", "b:nosuch", Vi(43, 3, 16), s.Kjv(), "p:def"},
        {"too short to hold an id", "b", 0, s.Kjv(), "p:def"},
        {"a verse the chosen Bible lacks comes from the default", "b:ntonly", Vi(1, 1, 1), s.Kjv(), "b:ntonly"},
        {"a verse it has stays with it", "b:ntonly", Vi(43, 3, 16), ntOnly.get(), "b:ntonly"},
    };
    for (const Case& c : cases) {
        Set("text", c.text);
        EXPECT_EQ(viewer->ChooseViewerBible(c.verse), c.bible) << c.name;
        EXPECT_EQ(ReadConfigString(QStringLiteral("text"), QStringLiteral("clipview"), {}), c.textAfter) << c.name;
    }
    std::erase(s.Volumes->VisibleVolumes, ntOnly.get());
}

TEST_F(ClipView, ZoomStepsAndResets)
{
    CopyElsewhere(QStringLiteral("John 3:16"));
    QWidget* zoomIn = viewer->tlbxTop->widgetForAction(viewer->cmdZoomIn);
    QWidget* zoomOut = viewer->tlbxTop->widgetForAction(viewer->cmdZoomOut);
    QTest::mouseClick(zoomIn, Qt::LeftButton);
    EXPECT_EQ(viewer->ZoomPpi(), 100) << "from the screen's 96";
    EXPECT_EQ(ReadConfigInteger("ppi", "clipview", 0), 100);
    // The wheel is turned over a link and not over a range, where it would shift verses when Ctrl
    // is not held.
    Wheel(PointOf("c0_", false), 120, Qt::ControlModifier);
    EXPECT_EQ(viewer->ZoomPpi(), 104) << "Ctrl+wheel away zooms in";
    QTest::mouseClick(zoomOut, Qt::LeftButton);
    EXPECT_EQ(viewer->ZoomPpi(), 100);
    // A press without a release is enough, as the reset comes on the press. It changes the shown
    // zoom from 100 to 96 but not the stored value.
    QTest::mousePress(zoomOut, Qt::RightButton);
    EXPECT_EQ(viewer->ZoomPpi(), 96) << "a right click is back at 100%";
    EXPECT_EQ(viewer->reader->PixelsPerInch(), 96);
    EXPECT_EQ(ReadConfigInteger("ppi", "clipview", 0), 100) << "the stored zoom stays for the next start";
}

TEST_F(ClipView, ClosesByItselfUnlessThePointerComes)
{
    // With "cancelonmouse" off, moving the pointer over the text must not stop the countdown. The
    // timeout of 3 s leaves room around the single second that is set.
    Set("autoclose", "1");
    Set("seconds", "1");
    Set("cancelonmouse", "0");
    CopyElsewhere(QStringLiteral("John 3:16"));
    ASSERT_TRUE(viewer->isVisible());
    EXPECT_TRUE(viewer->prg->isVisible());
    QTest::mouseMove(viewer->reader->viewport(), QPoint(20, 20));
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isVisible(), 3000);

    Set("cancelonmouse", "1");
    CopyElsewhere(QStringLiteral("John 3:17"));
    ASSERT_TRUE(viewer->prg->isVisible());
    // A hand-made move reaches the viewport at once, so the bar and the timer can be checked
    // directly afterwards, before the second is over.
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), viewer->reader->viewport()->mapToGlobal(QPointF(20, 20)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewer->reader->viewport(), &move);
    EXPECT_FALSE(viewer->prg->isVisible());
    EXPECT_FALSE(viewer->tmr->isActive());

    // "autoclose" is still 1 here, so this shows that the switch alone starts no timer when the
    // number of seconds is missing.
    GetConfig()->DeleteKey(QStringLiteral("clipview"), QStringLiteral("seconds"));
    CopyElsewhere(QStringLiteral("John 3:18"));
    EXPECT_FALSE(viewer->tmr->isActive()) << "no seconds: no automatic closing";
}

TEST_F(ClipView, ClosesWhenThePointerLeaves)
{
    CopyElsewhere(QStringLiteral("John 3:16"));
    ASSERT_TRUE(viewer->tmrMouse->isActive());
    modifiers = Qt::ControlModifier;
    // No event is sent: the viewer has to notice by reading the injected position that the pointer
    // is now 40 pixels outside its corner. While Ctrl is held, half a second there must not close
    // it.
    pointer = viewer->frameGeometry().topLeft() - QPoint(40, 40);
    QTest::qWait(500);
    EXPECT_TRUE(viewer->isVisible()) << "Ctrl keeps it open";
    modifiers = Qt::NoModifier;
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isVisible(), 2000);
}

TEST_F(ClipView, AnotherRunningCopyShowsItsViewer)
{
    // Stands for a second running copy of the program, so the path has to be the one the viewer
    // itself locks. tryLock(0) does not wait but fails at once if the lock is taken.
    QLockFile other(GetCacheFolder() + QStringLiteral("zelvora.clipview.lock"));
    ASSERT_TRUE(other.tryLock(0));
    CopyElsewhere(QStringLiteral("John 3:16"));
    EXPECT_FALSE(viewer->isVisible());
    // Releasing the lock is enough for the next copy to show the window; the viewer need not be
    // created again.
    other.unlock();
    CopyElsewhere(QStringLiteral("John 3:17"));
    EXPECT_TRUE(viewer->isVisible());
}

TEST_F(ClipView, FirstShowTellsWhatTheWindowIsOnce)
{
    // Undoes what SetUp wrote, so that the notice is due on the first show.
    GetConfig()->WriteBool(QStringLiteral("clipview"), QStringLiteral("showed.init.notice"), false);
    CopyElsewhere(QStringLiteral("John 3:16"));
    QTRY_COMPARE(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Zelvora - Bible study software notice"))) << boxes[0];
    EXPECT_EQ(boxes[0].split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts).size(), 5)
        << "five paragraphs";
    CopyElsewhere(QStringLiteral("John 3:17"));
    // Gives a second notice, which might come late, time to appear before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(boxes.size(), 1);
}

// The notice speaks of the viewer: while the user reads it and goes to its button far
// from the viewer, the viewer stays, and it is still there once the notice is gone.
TEST_F(ClipView, TheFirstNoticeLeavesTheViewerOpen)
{
    GetConfig()->WriteBool(QStringLiteral("clipview"), QStringLiteral("showed.init.notice"), false);
    Set("autoclose", "1");
    Set("seconds", "1");
    Set("cancelonmouse", "0");
    bool openWhileRead = false;
    // Takes the place of the answer from SetUp. While the box is open, qWait keeps events running,
    // so both the automatic closing after 1 s and the watch on the pointer would have had their
    // chance to hide the viewer within the 1.5 s.
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        boxes.append(r.text);
        pointer = viewer->frameGeometry().topLeft() - QPoint(200, 200);  // off to the box's button
        QTest::qWait(1500);  // longer than the automatic closing
        openWhileRead = viewer->isVisible();
        return IDOK;
    });
    CopyElsewhere(QStringLiteral("John 3:16"));
    // When this check passes, the answer has run to its end, since its waiting happens inside the
    // same call. `openWhileRead` is therefore set by the next line.
    QTRY_COMPARE(boxes.size(), 1);
    EXPECT_TRUE(openWhileRead);
    // Shorter than the one second of the automatic closing, so the timer started anew after the
    // notice is still running when it is checked below.
    QTest::qWait(500);
    EXPECT_TRUE(viewer->isVisible()) << "the pointer has not moved since the notice";
    EXPECT_TRUE(viewer->tmrMouse->isActive()) << "leaving it closes it again from now on";
    EXPECT_TRUE(viewer->tmr->isActive()) << "and so does the time";
}

TEST_F(ClipView, PreferencesButtonShowsWithTheHookAndReshows)
{
    // Set before the copy, because the button's visibility is checked right after the window
    // shows.
    host.offersPreferences = true;
    const int& opened = host.preferencesOpened;
    CopyElsewhere(QStringLiteral("John 3:16"));
    ASSERT_TRUE(viewer->cmdOptions->isVisible());
    QTest::mouseClick(viewer->tlbxTop->widgetForAction(viewer->cmdOptions), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(viewer->isVisible()) << "shown again for the clipboard's text";
    EXPECT_EQ(viewer->References().size(), 1u);
}

} // namespace

TEST_F(ClipView, AShadowWhereACompositorRunsAndOnlyItsFrameWhereNone)
{
    struct TEffects : IWindowEffects {
        bool Composited = false;
        bool CompositorRunning() const override { return Composited; }
    } effects;
    ZvTest::Provide<IWindowEffects>(&effects);
    // Both cases run on the same viewer, so the question whether a compositor runs has to be asked
    // at each show and not once at creation.
    for (const bool composited : {true, false}) {
        SCOPED_TRACE(composited ? "composited" : "no compositor");
        effects.Composited = composited;
        CopyElsewhere(QStringLiteral("Psalm 23"));
        ASSERT_TRUE(viewer->isVisible());
        const TDropShadow* shadow = viewer->findChild<TDropShadow*>();
        ASSERT_NE(shadow, nullptr);
        QWidget* under = shadow->ShadowWindow();
        // The shadow object exists in both cases; without a compositor it just has no window of
        // its own.
        EXPECT_EQ(under != nullptr, composited);
        if (under) {
            // The shadow reaches 6 pixels past the frame on every side, so a viewer of 300 by 200
            // has a shadow window of 312 by 212.
            EXPECT_EQ(under->geometry(), viewer->frameGeometry().adjusted(-6, -6, 6, 6));
        }
        // Hiding must take the shadow's window away too, or it would be left on the desktop alone.
        // It also gives the second case a fresh show to start from.
        CopyElsewhere(QStringLiteral("Nothing to see, page 4."));
        ASSERT_FALSE(viewer->isVisible());
        EXPECT_EQ(shadow->ShadowWindow(), nullptr) << "it goes with the viewer";
    }
}
