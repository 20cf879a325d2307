// The main window's verse box, typed into key by key in the running program: Enter or a
// click goes to the verse the box suggests, numbers alone are read in the book shown, a
// name of no book goes nowhere and says so, and F4 reaches the box from anywhere.
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include "ShellFixture.h"
#include "TPopupForm.h"
#include "TVerseSelectEdit.h"
#include "TfmBibleView.h"
#include "zvConst.h"

namespace {

int Vi(int book, int chapter, int verse) { return GlobalUtils::EncodeVerseIndex(book, chapter, verse); }

std::string Name(int vi)
{
    return vi > 0 ? GlobalUtils::VerseRangeToDisplayText(vi, 1, 0).toStdString() : std::string("nothing");
}

class VerseBox : public PortableProgram {
protected:
    TMainReaderForm* StartShown()
    {
        EXPECT_TRUE(Start());
        TMainReaderForm* main = Show();
        main->resize(1000, 700);
        QApplication::setActiveWindow(main);
        QCoreApplication::processEvents();
        return main;
    }
    // Types the text into the empty box one key at a time, as the user does.
    static void Type(TMainReaderForm* main, const QString& text)
    {
        TVerseSelectEdit* box = main->txtVRef;
        box->setFocus();
        box->SetTextEx(QString());
        QTest::keyClicks(box, text);
        QCoreApplication::processEvents();
    }
    static void Enter(TMainReaderForm* main)
    {
        QTest::keyClick(main->txtVRef, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static int Shown(TMainReaderForm* main) { return main->GetActiveBiblePane()->GetVerseAbsolute(); }
};

// Regression: the box handed verse indexes to an operation that reads book numbers, so
// "Gen 2:7" went to Zechariah 2:7 and verses past index 255 went nowhere.
TEST_F(VerseBox, EnterGoesToTheSuggestedVerse)
{
    TMainReaderForm* main = StartShown();
    const struct {
        const char* text;
        int verse;
    } cases[] = {
        {"Gen 2:7", Vi(1, 2, 7)},
        {"Gen 1-3", Vi(1, 1, 3)},
        {"Rev 22:21", Vi(66, 22, 21)},
        {"Jn 1:1", Vi(43, 1, 1)},  // John, as the language reads "Jn", not Jonah
        {"Jude 24", Vi(65, 1, 24)},
        {"Song of Solomon 2:4", Vi(22, 2, 4)},
        {"John 3:16; 1 John 2:1", Vi(43, 3, 16)},
        {"ps 23", Vi(19, 23, 1)},
    };
    for (const auto& c : cases) {
        main->GetActiveBiblePane()->GoToVerse(Vi(40, 1, 1));
        Type(main, QString::fromUtf8(c.text));
        Enter(main);
        EXPECT_EQ(Shown(main), c.verse) << c.text << " shows " << Name(Shown(main));
        EXPECT_EQ(main->txtVRef->text(), GlobalUtils::VerseRangeToDisplayText(c.verse, 3, 0)) << c.text;
    }
    // The keyboard moves on into the pane, so that reading goes on at once.
    // (The window's own focus child: an offscreen window is not always the active one.)
    ASSERT_NE(main->focusWidget(), nullptr);
    EXPECT_TRUE(main->GetActiveBiblePane()->isAncestorOf(main->focusWidget()));
}

TEST_F(VerseBox, AClickOnASuggestionGoesToIt)
{
    TMainReaderForm* main = StartShown();
    Type(main, QStringLiteral("Gen 2:7"));
    ASSERT_TRUE(main->txtVRef->PopupVisible());
    TVSEListBox* list = main->txtVRef->ListBox();
    ASSERT_GT(list->count(), 0);
    EXPECT_EQ(list->item(0)->text(), GlobalUtils::VerseRangeToDisplayText(Vi(1, 2, 7), 3, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(main), Vi(1, 2, 7)) << Name(Shown(main));
}

TEST_F(VerseBox, NumbersAloneAreReadInTheBookShown)
{
    TMainReaderForm* main = StartShown();
    main->GetActiveBiblePane()->GoToVerse(Vi(43, 1, 1));
    Type(main, QStringLiteral("3:1"));
    ASSERT_GT(main->txtVRef->Items().Count(), 0);
    EXPECT_EQ(main->txtVRef->Items().Data(0), Vi(43, 3, 1));
    Enter(main);
    EXPECT_EQ(Shown(main), Vi(43, 3, 1)) << Name(Shown(main));
}

TEST_F(VerseBox, ANameOfNoBookOrANumberPastTheEndGoesNowhereAndSaysSo)
{
    TMainReaderForm* main = StartShown();
    for (const char* text : {"Juan 3:16", "Hezekiah 1:1", "Enoch 1:9", "John 3:999", "Ps 151"}) {
        main->GetActiveBiblePane()->GoToVerse(Vi(40, 1, 1));
        main->stBarMain->clear();
        Type(main, QString::fromUtf8(text));
        EXPECT_EQ(main->txtVRef->Items().Count(), 0) << text;
        Enter(main);
        EXPECT_EQ(Shown(main), Vi(40, 1, 1)) << text << " went to " << Name(Shown(main));
        EXPECT_EQ(main->txtVRef->text(), QString::fromUtf8(text)) << "what was typed stays";
        EXPECT_TRUE(main->stBarMain->text().contains(QString::fromUtf8(text)))
            << text << ": " << main->stBarMain->text().toStdString();
    }
}

TEST_F(VerseBox, F4ReachesTheBoxFromThePane)
{
    TMainReaderForm* main = StartShown();
    main->GetActiveBiblePane()->SetActive(false);
    main->GetActiveBiblePane()->SetActive(true);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    ASSERT_NE(focused, main->txtVRef);
    QTest::keyClick(focused, Qt::Key_F4);
    EXPECT_TRUE(main->txtVRef->hasFocus());
}

} // namespace
