// Keys of a study pane on the sample modules: the reader's history, zoom and user-module
// keys, the topics tree showing the row the arrow keys reach, the extra mouse buttons, and
// whether the reader takes Tab keys.
#include <QApplication>
#include <QTest>
#include "BookFollowFixtures.h"
#include "RvEditor.h"
#include "TTopicTreeView.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"

using namespace FollowTest;

namespace {

// The pane is a child of the window, which deletes it; the plain pointer must not be deleted by a
// test.
struct TPane {
    QWidget window;
    TfmBookView* pane = new TfmBookView(&window);

    explicit TPane(const TModulePtr& shown)
    {
        Samples();
        pane->SetModules({Samples().mhcc, Samples().naves, Samples().strongs});
        // All three sample modules are open as tabs, and the one under test is brought to the
        // front.
        pane->SelectTab(shown.get());
        window.resize(700, 500);
        // The pane is sized by hand to fill the window, so that keys and clicks meet a reader with
        // a real area.
        pane->resize(700, 500);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    QString Subject() const { return pane->Module->GetTopicSubject(pane->TopicId); }
    int32_t Find(const char* word) const
    {
        // The search wants somewhere to report an inexact match; the tests do not look at it and
        // check the subject they reach instead.
        bool fuzzy = false;
        return pane->Module->FindTopicByWord(QString::fromUtf8(word), fuzzy);
    }
};

TEST(BookViewNav, ReaderKeys)
{
    TPane p(Samples().naves);
    p.pane->ShowTopic(p.Find("Aaron"));
    p.pane->ShowTopic(p.Find("love"));
    ASSERT_EQ(p.Subject(), QStringLiteral("LOVE"));
    RvReader* reader = p.pane->reader;

    // The rows build on each other and must run in this order. Zoom moves in steps of 4, from 96
    // to 100 to 104 and back to 100. In the last row Aaron is still one step back in the history,
    // so a key wrongly taken as "back" would show.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* subject;
        int zoom;
    } cases[] = {
        {"Alt+Left goes back", Qt::Key_Left, Qt::AltModifier, "AARON", 96},
        {"Alt+Right goes forward", Qt::Key_Right, Qt::AltModifier, "LOVE", 96},
        {"Ctrl+= zooms in", Qt::Key_Equal, Qt::ControlModifier, "LOVE", 100},
        {"Ctrl+plus on the keypad zooms in", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "LOVE", 104},
        {"Ctrl+- zooms out", Qt::Key_Minus, Qt::ControlModifier, "LOVE", 100},
        {"Alt+Ctrl+Left is no history key", Qt::Key_Left, Qt::AltModifier | Qt::ControlModifier, "LOVE", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTest::keyClick(reader, c.key, c.modifiers);
        EXPECT_EQ(p.Subject(), QString::fromUtf8(c.subject));
        EXPECT_EQ(p.pane->ZoomLevel(), c.zoom);
    }
}

TEST(BookViewNav, CtrlShiftUTogglesTheUserFlag)
{
    TPane p(Samples().naves);
    int changed = 0;
    // Counts only the calls that name this module.
    p.pane->OnModuleChanged = [&](TfmBookView*, TModule* m) { changed += m == Samples().naves.get(); };
    // The sample module is shared with other tests, so the second key press also serves to put the
    // flag back as it was.
    const bool was = Samples().naves->IsUserModule();
    QTest::keyClick(p.pane->reader, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_NE(Samples().naves->IsUserModule(), was);
    QTest::keyClick(p.pane->reader, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Samples().naves->IsUserModule(), was);
    EXPECT_EQ(changed, 2);
}

TEST(BookViewNav, ArrowKeysInTheTreeShowTheRowReached)
{
    TPane p(Samples().naves);
    p.pane->ShowTopic(p.Find("Aaron"));
    TTopicTreeView* vt = p.pane->fmTopics->vt;
    vt->setFocus();
    // Kept to show both that Down moved the pane to another topic and that Alt+Left returns to
    // this one.
    const int32_t before = p.pane->TopicId;
    QTest::keyClick(vt, Qt::Key_Down);
    EXPECT_NE(p.pane->TopicId, before);
    EXPECT_EQ(p.pane->TopicId, p.pane->fmTopics->FocusedTopicId());
    QTest::keyClick(vt, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(p.pane->TopicId, before) << "Alt+Left in the tree goes back";
}

TEST(BookViewNav, ExtraMouseButtonsWalkTheHistory)
{
    TPane p(Samples().naves);
    p.pane->ShowTopic(p.Find("Aaron"));
    p.pane->ShowTopic(p.Find("love"));
    // A scrolling view receives its mouse events on the viewport, so the clicks are sent there and
    // not to the reader itself.
    QWidget* view = p.pane->reader->viewport();
    QTest::mouseClick(view, Qt::BackButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(p.Subject(), QStringLiteral("AARON"));
    QTest::mouseClick(view, Qt::ForwardButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(p.Subject(), QStringLiteral("LOVE"));
}

TEST(BookViewNav, TheKeyboardsBrowserKeysWalkTheHistory)
{
    TPane p(Samples().naves);
    p.pane->ShowTopic(p.Find("Aaron"));
    p.pane->ShowTopic(p.Find("love"));
    p.pane->reader->setFocus();
    // These are keys of their own, without a modifier, and must walk the same history as Alt+Left
    // and Alt+Right.
    QTest::keyClick(p.pane->reader, Qt::Key_Back);
    EXPECT_EQ(p.Subject(), QStringLiteral("AARON"));
    QTest::keyClick(p.pane->reader, Qt::Key_Forward);
    EXPECT_EQ(p.Subject(), QStringLiteral("LOVE"));
}

TEST(BookViewNav, ReadOnlyReaderPassesTabOn)
{
    TPane p(Samples().naves);
    p.pane->ShowTopic(p.Find("love"));
    // Nothing here makes the reader writable, so Tab has to move the focus on instead of being
    // kept for the text.
    p.pane->UpdateWantTabs();
    EXPECT_TRUE(p.pane->reader->tabChangesFocus());
}

} // namespace
