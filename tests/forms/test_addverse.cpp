// The add-verse drop-down: choices, cancelling, suggestions limited to the volume, and the
// keyboard, which goes to the drop-down while it shows and back to its owner after.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include "../modules/BibleFixtures.h"
#include "../render/RenderFixtures.h"
#include "TVolume.h"
#include "TfrmAddVerse.h"

namespace {

class AddVerse : public ::testing::Test {
protected:
    void SetUp() override
    {
        RenderTest::StartCore();
        owner.setGeometry(100, 100, 400, 300);
        owner.show();
        // The activation and focus checks need an owner that is really on screen. A failure here
        // also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        form = TfrmAddVerse::EnsureCreated();
        form->Volume = nullptr;
        // The handler holds a pointer to this fixture, so the form has to be freed before the
        // fixture goes. TearDown does that, and the next test gets a new form.
        form->OnClose = [this](TPopupForm*) { ++closed; };
    }
    void TearDown() override { TfrmAddVerse::FreeInstance(); }

    // The second pass handles events that were queued while the first one ran.
    void Settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // Sends the text with key code 0 straight to the edit, wherever the focus is. A test about
    // focus must therefore use QTest on the focus widget instead.
    void Type(const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form->Edit(), &press);
            QApplication::sendEvent(form->Edit(), &release);
        }
    }
    // Sends a key code without text, for keys such as Return and Escape that act and write
    // nothing.
    void Key(int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(form->Edit(), &press);
        QApplication::sendEvent(form->Edit(), &release);
    }

    QWidget owner;
    TfrmAddVerse* form = nullptr;
    int closed = 0;
};

TEST_F(AddVerse, ChoosingASuggestionGivesTheRange)
{
    EXPECT_EQ(TfrmAddVerse::EnsureCreated(), form) << "one instance for the run";
    form->Popup(&owner);
    Settle();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->height(), 60);
    Type(QStringLiteral("Jn 3:16-18"));
    ASSERT_TRUE(form->Edit()->PopupVisible());
    // Return takes the suggestion, which sets Range and closes both the suggestions and the form.
    Key(Qt::Key_Return);
    Settle();
    EXPECT_TRUE(form->Chosen);
    EXPECT_EQ(form->Range.First, MakeBcv(43, 3, 16));
    EXPECT_EQ(form->Range.Last, MakeBcv(43, 3, 18));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(form->Edit()->PopupVisible());
}

TEST_F(AddVerse, EscapeClosesWithoutAChoice)
{
    form->Popup(&owner);
    Settle();
    Type(QStringLiteral("Gen 1"));
    Key(Qt::Key_Escape);
    Settle();
    Key(Qt::Key_Escape);  // the first closes the suggestions, the second the drop-down
    Settle();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Chosen);
    // Two Escapes were sent but the form closed once, so closing the suggestions does not count as
    // a close.
    EXPECT_EQ(closed, 1);

    form->Popup(&owner);  // a new showing starts without a choice
    Settle();
    EXPECT_FALSE(form->Chosen);
    // Text left from the last showing is selected as a whole, so typing replaces it.
    EXPECT_EQ(form->Edit()->selectedText(), form->Edit()->text());
}

TEST_F(AddVerse, TheKeysGoToTheDropDownAndEscapeClosesOnlyIt)
{
    // The owner's box has the keyboard, and the owner counts every Escape that reaches it.
    auto* box = new QLineEdit(&owner);
    int ownerEscapes = 0;
    // Qt passes a key that a child ignores on to its parent, so an Escape leaking out of the box
    // would be counted here. Returning false lets the event continue.
    struct TEscapeCounter : QObject {
        int& count;
        explicit TEscapeCounter(int& c) : count(c) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                ++count;
            return false;
        }
    } counter(ownerEscapes);
    owner.installEventFilter(&counter);
    box->show();
    QApplication::setActiveWindow(&owner);
    box->setFocus();
    Settle();
    // The later check that the focus returns to the box proves something only if the box had it to
    // begin with.
    ASSERT_EQ(QApplication::focusWidget(), box);

    // The same form is shown twice to catch state left over from the first showing. The second "Jn
    // 3" replaces the first because the old text is selected; otherwise the edit would hold "Jn
    // 3Jn 3".
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing == 0 ? "first showing" : "second showing");
        form->Popup(&owner);
        Settle();
        EXPECT_EQ(QApplication::activeWindow(), form);
        ASSERT_EQ(QApplication::focusWidget(), form->Edit()) << "the typed reference must reach the drop-down";
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Jn 3"));
        EXPECT_EQ(form->Edit()->text(), QStringLiteral("Jn 3"));
        EXPECT_TRUE(box->text().isEmpty());
        // Escape closes the suggestions, then the drop-down; the owner never sees one.
        for (int i = 0; i < 3 && form->isVisible() && QApplication::focusWidget() == form->Edit(); ++i) {
            // The loop conditions stop the keys once the form has closed, since another Escape
            // would reach the owner's box and be counted. The limit of three ends the loop if the
            // form stays open.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            Settle();
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(form->Chosen);
        EXPECT_EQ(ownerEscapes, 0);
        EXPECT_EQ(QApplication::activeWindow(), &owner);
        EXPECT_EQ(QApplication::focusWidget(), box) << "the keyboard goes back where it was";
    }
    EXPECT_EQ(closed, 2);
    // The counter is local to this test while the owner lives on in the fixture, so the filter is
    // taken off first.
    owner.removeEventFilter(&counter);
}

TEST_F(AddVerse, PickingAVerseWritesItsReference)
{
    form->Popup(&owner);
    Settle();
    // Calls the pick directly with book, chapter and verse, without opening a menu.
    form->Edit()->VerseClicked(19, 23, 1);
    Settle();
    EXPECT_TRUE(form->Chosen);
    EXPECT_EQ(form->Range.First, MakeBcv(19, 23, 1));
    // The edit shows the shortest name, style 3. Computing the expected text keeps the test free
    // of any particular name.
    EXPECT_EQ(form->Edit()->text(), GlobalUtils::BcvrToDisplayText(BcvToBcvr(MakeBcv(19, 23, 1)), 3));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(AddVerse, AnOldTestamentVolumeOffersNoGospel)
{
    const QString dir = ZvTest::MakeTempDir("ot");
    // The volume takes ownership of the module, whose scope holds the Old Testament alone.
    TVolume ot(std::make_unique<TBibleModule>(Fixture::WriteBible(dir, "o.ot", {.Scope = tsOldTestament})), {});
    form->Volume = &ot;
    form->Popup(&owner);
    Settle();
    Type(QStringLiteral("Mt 5"));
    Settle();  // suggestions of "M" closed from the event loop
    EXPECT_EQ(form->Edit()->Items().Count(), 0);
    EXPECT_FALSE(form->Edit()->PopupVisible());
    // Without this the next text would be added to "Mt 5".
    form->Edit()->clear();
    Type(QStringLiteral("Gen 5"));
    // Shows that the empty list above came from the scope and not from suggestions being off
    // altogether.
    EXPECT_TRUE(form->Edit()->PopupVisible());
}

} // namespace
