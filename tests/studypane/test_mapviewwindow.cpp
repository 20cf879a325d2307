// The picture window over a small module: stepping through the module's pictures with
// the step buttons, which buttons are enabled where, Esc, and its settings.
#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include "../render/RenderFixtures.h"
#include "TDictionary.h"
#include "TestEnv.h"
#include "TfmMapView.h"
#include "TfrmMapView.h"

namespace {

// Wraps the body in the smallest document the tests need: an RTF header and a table with one font.
QByteArray Rtf(const QByteArray& body)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + body + "}";
}

// Embeds a PNG as hex digits in a picture group. Each picture of the module has a size of its own,
// so a test can tell from the size which one is shown.
QByteArray RtfPicture(int w, int h)
{
    return "{\\pict\\pngblip " + ZvTest::PngBytes(w, h).toHex() + "}";
}

// Gives every test a new window over a six-topic module. The pictures that count are one in topic
// 2, two in topic 3 and one in topic 5. Topics 1 and 6 have none, so the first and last pictures
// are not in the first and last topics.
class PictureWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        // A local picture that a topic names by path: the window must never show it.
        const QString local = ZvTest::MakeTempDir("pic") + QStringLiteral("/local.png");
        ZvTest::WriteFile(local, ZvTest::PngBytes(7, 7));
        book = RenderTest::MakeDictionary<TBook>(
            {{1, QStringLiteral("One"), Rtf("no pictures"), "rtf"},
             {2, QStringLiteral("Two"), Rtf("a " + RtfPicture(2, 2)), "rtf"},
             {3, QStringLiteral("Three"), Rtf(RtfPicture(3, 3) + " and " + RtfPicture(4, 4)), "rtf"},
             {4, QStringLiteral("Four"), "<html><body><img src=\"" + local.toUtf8() + "\"> <img src=\"file://"
                                            + local.toUtf8() + "\"></body></html>", "html"},
             {5, QStringLiteral("Five"), ZvTest::PngBytes(5, 5), "png"},
             {6, QStringLiteral("Six"), Rtf("the end"), "rtf"}},
            {{"type", "4"}}, mkBook);
        window = std::make_unique<TfrmMapView>();
    }
    // Pictures are numbered from 1 within their topic.
    void Open(int topic, int number)
    {
        window->ShowModuleImage(book, topic, number);
    }
    // Clicks the real toolbar button instead of triggering the action, so the button's own state
    // is tested too. A failed ASSERT leaves only this helper, and the calling test goes on.
    void Step(QAction* item)
    {
        QWidget* button = window->fmMapView->tlb->widgetForAction(item);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled()) << item->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QAction* Prev() const { return window->fmMapView->cmdPrevImage; }
    QAction* Next() const { return window->fmMapView->cmdNextImage; }

    // Members are destroyed in reverse order, so the window goes before the fixture lets go of the
    // book it shows.
    std::shared_ptr<TBook> book;
    std::unique_ptr<TfrmMapView> window;
};

} // namespace

TEST_F(PictureWindow, StepButtonsFollowThePicturesAroundTheOpenedOne)
{
    // prev and next tell whether a picture exists in that direction anywhere in the module, not
    // just in the topic. Picture 2 of topic 3 is the last there, yet next is enabled because topic
    // 5 has one.
    struct Case {
        const char* name;
        int topic, number;
        bool prev, next;
    } cases[] = {
        {"first picture of the module", 2, 1, false, true},
        {"a picture in the middle", 3, 1, true, true},
        {"last picture of a topic with more after it", 3, 2, true, true},
        {"last picture of the module", 5, 1, true, false},
    };
    // All cases open in the same window, so each must fully replace the button states and source
    // left by the one before.
    for (const Case& c : cases) {
        Open(c.topic, c.number);
        EXPECT_EQ(Prev()->isEnabled(), c.prev) << c.name;
        EXPECT_EQ(Next()->isEnabled(), c.next) << c.name;
        const auto source = window->GetImageSource();
        EXPECT_EQ(source.Module, book.get()) << c.name;
        EXPECT_EQ(source.TopicId, c.topic) << c.name;
        EXPECT_EQ(source.Number, c.number) << c.name;
    }
}

TEST_F(PictureWindow, SteppingWalksThroughTheModule)
{
    window->show();
    Open(2, 1);
    // The rows form one walk: each starts where the previous one ended, beginning at picture 1 of
    // topic 2. Moving or removing a row changes what the later ones must expect.
    struct Case {
        const char* name;
        bool forward;
        int topic, number;
        QSize size;
        bool prev, next;
    } steps[] = {
        {"into the next topic", true, 3, 1, {3, 3}, true, true},
        {"within the topic", true, 3, 2, {4, 4}, true, true},
        {"over a topic that names only local files", true, 5, 1, {5, 5}, true, false},
        {"back over the same topics", false, 3, 2, {4, 4}, true, true},
        {"back to the start", false, 3, 1, {3, 3}, true, true},
        {"back to the first picture", false, 2, 1, {2, 2}, false, true},
    };
    for (const Case& c : steps) {
        Step(c.forward ? Next() : Prev());
        const auto source = window->GetImageSource();
        EXPECT_EQ(source.TopicId, c.topic) << c.name;
        EXPECT_EQ(source.Number, c.number) << c.name;
        // The size shows that the picture itself changed and not just the source. After topic 3 it
        // must be 5x5 from topic 5, not the 7x7 local file named in topic 4.
        EXPECT_EQ(window->fmMapView->Viewer->Picture().size(), c.size) << c.name;
        EXPECT_EQ(Prev()->isEnabled(), c.prev) << c.name;
        EXPECT_EQ(Next()->isEnabled(), c.next) << c.name;
        const QString subject = book->GetTopicSubject(c.topic);
        // The number in the caption counts within the topic, so the second picture of topic 3 ends
        // in "Three (#2)".
        EXPECT_EQ(window->fmMapView->Caption(),
                  book->Abbrev + QStringLiteral(": ") + subject + QStringLiteral(" (#%1)").arg(c.number))
            << c.name;
    }
}

TEST_F(PictureWindow, EscapeClosesFromAnyControl)
{
    const struct {
        const char* name;
        std::function<QWidget*(TfrmMapView&)> control;
    } cases[] = {
        {"zoom box", [](TfrmMapView& w) -> QWidget* { return w.fmMapView->cmbZoom->lineEdit(); }},
        {"picture", [](TfrmMapView& w) -> QWidget* { return w.fmMapView->Viewer->viewport(); }},
        {"window", [](TfrmMapView& w) -> QWidget* { return &w; }},
    };
    for (const auto& c : cases) {
        // One window serves all rows, and Esc hid it in the previous one, so it has to be shown
        // again.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get())) << c.name;
        window->activateWindow();
        QWidget* control = c.control(*window);
        control->setFocus();
        // The key goes straight to the control, so the test fails if the zoom box or the picture
        // keeps Esc for itself.
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << c.name;
    }
}

TEST_F(PictureWindow, SettingsAreWrittenWhenTheWindowGoes)
{
    const QString s = TfrmMapView::Section;
    // Quality 2 has to come up as Excellent. The thumbnail size 0 is out of range and must not
    // reach the spin box as it is.
    GetConfig()->WriteInteger(s, QStringLiteral("quality"), 2);
    GetConfig()->WriteInteger(s, QStringLiteral("thumb.size"), 0);
    // The new window is built before the assignment destroys the old one, so what the old window
    // writes on its way out cannot replace the two values above before they are read.
    window = std::make_unique<TfrmMapView>();
    EXPECT_TRUE(window->fmMapView->cmdQualityExcellent->isChecked());
    EXPECT_GT(window->fmMapView->spinThumbSize->value(), 0);
    window->fmMapView->cmdQualityLow->trigger();
    window->fmMapView->cmdOnTop->trigger();
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Destroying the window writes the settings, so they can be checked only after this. Low
    // quality is stored as 0, and the default -1 below would reveal a missing key.
    window.reset();
    EXPECT_EQ(GetConfig()->ReadInteger(s, QStringLiteral("quality"), -1), 0);
    EXPECT_TRUE(GetConfig()->ReadBool(s, QStringLiteral("ontop"), false));
    EXPECT_TRUE(GetConfig()->ValueExists(s, QStringLiteral("pos.Width")));
    // Keeps the values written here from reaching later tests that use the same configuration.
    GetConfig()->EraseSection(s);
}
