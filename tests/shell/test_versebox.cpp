// The main window's verse box, typed into key by key in the running program: Enter or a
// click goes to the verse the box suggests, numbers alone are read in the book shown, a
// name of no book goes nowhere and says so, and F4 reaches the box from anywhere.
#include <functional>
#include <QAction>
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

TEST_F(VerseBox, ARangeIsShownAndMarkedWhole)
{
    TMainReaderForm* main = StartShown();
    const struct {
        const char* name;
        const char* text;
        int first, last;  // the current verse and the last one marked with it
    } cases[] = {
        {"a range in one chapter", "1 Cor 13:4-7", Vi(46, 13, 4), Vi(46, 13, 7)},
        {"one verse", "1 Cor 13:4", Vi(46, 13, 4), Vi(46, 13, 4)},
        {"a range into the next chapter is marked to the chapter's end", "Ps 22:30-23:2", Vi(19, 22, 30),
         Vi(19, 22, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TfmBibleView* pane = main->GetActiveBiblePane();
        pane->GoToVerse(Vi(40, 1, 1));
        Type(main, QString::fromUtf8(c.text));
        Enter(main);
        EXPECT_EQ(Shown(main), c.first) << Name(Shown(main));
        EXPECT_EQ(pane->MarkedLastVerse(), c.last) << Name(pane->MarkedLastVerse());
        EXPECT_EQ(main->txtVRef->text(), GlobalUtils::VerseRangeToDisplayText(c.first, 3, c.last));
        const int from = GlobalUtils::VerseIndexToVerse(c.first), to = GlobalUtils::VerseIndexToVerse(c.last);
        for (int verse = from - 1; verse <= to + 1; ++verse)
            EXPECT_EQ(pane->IsMarkedVerseNumber(verse), verse >= from && verse <= to) << "verse " << verse;
    }
    // A refresh (a font or colour change) keeps the range; moving on ends it.
    TfmBibleView* pane = main->GetActiveBiblePane();
    Type(main, QStringLiteral("1 Cor 13:4-7"));
    Enter(main);
    pane->RefreshText();
    EXPECT_EQ(pane->MarkedLastVerse(), Vi(46, 13, 7));
    pane->actBibleNextVerse->trigger();
    EXPECT_EQ(pane->MarkedLastVerse(), Vi(46, 13, 5));
    EXPECT_FALSE(pane->IsMarkedVerseNumber(6));
    EXPECT_EQ(main->txtVRef->text(), GlobalUtils::VerseRangeToDisplayText(Vi(46, 13, 5), 3, 0));
}

// The box names the passage shown, whatever brought it there.
TEST_F(VerseBox, TheBoxFollowsThePassageHoweverItWasReached)
{
    TMainReaderForm* main = StartShown();
    TfmBibleView* pane = main->GetActiveBiblePane();
    const struct {
        const char* name;
        std::function<void()> step;
        int shown, last;  // last: the end of the range marked, 0 for the verse alone
    } cases[] = {
        {"the pane's own navigation", [&] { pane->GoToVerse(Vi(43, 3, 16)); }, Vi(43, 3, 16), 0},
        {"the next chapter button", [&] { pane->actBibleNextChapter->trigger(); }, Vi(43, 4, 1), 0},
        {"a verse a study pane asks for",
         [&] { main->ShowVerses(VerseIndexToVsRefArray(Vi(19, 23, 1)), true, {}, nullptr); }, Vi(19, 23, 1), 0},
        {"a range a study pane's link asks for",
         [&] { main->ShowVerses(VerseIndexToVsRefArray(Vi(43, 3, 16)), true, {}, nullptr, Vi(43, 3, 18)); },
         Vi(43, 3, 16), Vi(43, 3, 18)},
        {"a link to a whole chapter marks no range",
         [&] { main->ShowVerses(VerseIndexToVsRefArray(Vi(19, 23, 1)), true, {}, nullptr, Vi(19, 23, 6)); },
         Vi(19, 23, 1), 0},
        {"history back", [&] { pane->HistoryBack(); }, Vi(43, 3, 16), 0},
    };
    for (const auto& c : cases) {
        c.step();
        QCoreApplication::processEvents();
        ASSERT_EQ(Shown(main), c.shown) << c.name << " shows " << Name(Shown(main));
        EXPECT_EQ(pane->MarkedLastVerse(), c.last ? c.last : c.shown) << c.name;
        EXPECT_EQ(main->txtVRef->text(), GlobalUtils::VerseRangeToDisplayText(c.shown, 3, c.last)) << c.name;
    }
    // What the user is typing is never replaced.
    Type(main, QStringLiteral("Rom 8"));
    pane->GoToVerse(Vi(1, 1, 1));
    EXPECT_EQ(main->txtVRef->text(), QStringLiteral("Rom 8"));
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
