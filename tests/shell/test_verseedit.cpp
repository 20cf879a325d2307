#include <gtest/gtest.h>
#include <QTest>
#include "TPopupForm.h"
#include "TVerseSelectEdit.h"

namespace {

// Regression: a keystroke for which the host had no suggestions emptied the list of a
// drop-down that was showing.
TEST(VerseSelectEdit, NoSuggestionsLeaveAShowingDropDownAsItIs)
{
    QWidget window;
    auto* edit = new TVerseSelectEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();
    edit->OnPopulate = [](TVerseSelectEdit*, const QString& text, TSuggestionList& items) {
        if (text.startsWith(u'J'))
            for (const char* s : {"John", "Joel", "Job"})
                if (QString::fromLatin1(s).startsWith(text, Qt::CaseInsensitive))
                    items.Add(QString::fromLatin1(s));
    };
    QTest::keyClicks(edit, "Jo");
    ASSERT_TRUE(edit->PopupVisible());
    EXPECT_EQ(edit->ListBox()->count(), 3);
    QTest::keyClicks(edit, "x");
    EXPECT_TRUE(edit->PopupVisible());
    EXPECT_EQ(edit->ListBox()->count(), 3);
    // ...but nothing that no longer fits the text can be picked from it.
    EXPECT_EQ(edit->Items().Count(), 0);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("Jox"));
    // An empty edit closes it.
    edit->clear();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    EXPECT_FALSE(edit->PopupVisible());
}

}
