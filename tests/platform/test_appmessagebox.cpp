/*
 * These tests check ShowWidgetMessageBox, which takes Win32-style flags and returns Win32-style
 * answers while showing a QMessageBox. The call blocks until the box is answered, so a test queues
 * a zero timer first. The box's own event loop then runs that timer, which finds the box as the
 * active modal widget, reads it and closes it with a key or a click. What was read is compared
 * after the call returns.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include "AppMessageBoxWidget.h"
#include "PlatformFakes.h"

namespace {

// Answers the next box that opens by pressing the given key in it, and notes what it showed.
struct TBoxAnswer {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Filled by appending, so one TBoxAnswer serves one box; a second box needs a fresh object.
    QStringList buttons;
    QString defaultButton;

    void PressWhenShown(int key)
    {
        // Must be queued before the blocking call. The lambda writes into this object, which
        // therefore has to live until the box has closed.
        QTimer::singleShot(0, [this, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // The ampersands mark keyboard shortcuts and are removed, so "&Yes" compares as "Yes".
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove('&');
            if (box->defaultButton())
                defaultButton = box->defaultButton()->text().remove('&');
            // Comes last because the key closes the box, after which there is nothing left to
            // read.
            QTest::keyClick(box, Qt::Key(key));
        });
    }
};

}

TEST(AppMessageBoxWidget, ShowsTheTypeAndReturnsThePressedButton)
{
    TBoxAnswer a;
    a.PressWhenShown(Qt::Key_Return);
    // MB_DEFBUTTON2 makes the second button of Yes/No the default, hence No.
    EXPECT_EQ(ShowWidgetMessageBox("Replace the file?", "Zelvora", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                                   nullptr),
              IDNO);  // Enter takes the default button
    EXPECT_EQ(a.caption, "Zelvora");
    EXPECT_EQ(a.text, "Replace the file?");
    EXPECT_EQ(a.icon, QMessageBox::Question);
    EXPECT_EQ(a.buttons.size(), 2);
    EXPECT_EQ(a.defaultButton, "No");

    TBoxAnswer b;
    b.PressWhenShown(Qt::Key_Escape);
    EXPECT_EQ(ShowWidgetMessageBox("Stop?", "Zelvora", MB_YESNOCANCEL | MB_ICONEXCLAMATION, nullptr), IDCANCEL);
    EXPECT_EQ(b.icon, QMessageBox::Warning);
    EXPECT_EQ(b.buttons.size(), 3);
}

// Regression: a start-up notice listing 2,002 failed modules made a box taller than the
// screen, its buttons out of reach.
TEST(AppMessageBoxWidget, ALongTextKeepsTheBoxWithinTheScreenAndScrollsInItsDetails)
{
    QStringList lines;
    for (int i = 0; i < 2002; ++i)
        lines << QStringLiteral("/modules/junk%1.zvm: not a module").arg(i);
    int height = 0, screen = 0;
    QString details;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The size hint is what the layout asks for, so a window manager that trims a tall window
        // cannot hide the problem.
        height = box->sizeHint().height();
        screen = box->screen()->availableGeometry().height();
        details = box->detailedText();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ShowWidgetMessageBox(lines.join("\r"), "Zelvora", MB_OK | MB_ICONERROR, nullptr), IDOK);
    EXPECT_GT(height, 0);
    EXPECT_LT(height, screen);
    EXPECT_EQ(details, lines.join("\n")) << "every line can still be read";
}

TEST(AppMessageBoxWidget, ActiveWindowIsActiveAgainAfterwards)
{
    QWidget before, other;
    before.show();
    other.show();
    before.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&before));
    TBoxAnswer a;
    a.PressWhenShown(Qt::Key_Return);
    // The owner passed in is the inactive window, so the check tells a return to the earlier
    // window from a switch to the owner.
    EXPECT_EQ(ShowWidgetMessageBox("Saved.", "Zelvora", MB_OK | MB_ICONINFORMATION, &other), IDOK);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &before; }));
}

TEST(AppMessageBoxWidget, ModuleNamesAndPathsShowAsWrittenOnTheirOwnLines)
{
    TBoxAnswer a;
    QMessageBox* seen = nullptr;
    Qt::TextFormat format = Qt::AutoText;
    // Queued ahead of the key press, so the format is read while the box is still open.
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (seen)
            format = seen->textFormat();
    });
    a.PressWhenShown(Qt::Key_Return);
    ShowWidgetMessageBox("Module <b>x</b>:\r\n  /home/a&b/<i>.bbl\r  next\nlast", "Zelvora", MB_OK, nullptr);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(format, Qt::PlainText);
    // CR LF, a lone CR and a lone LF each become one line feed, and the leading spaces stay.
    EXPECT_EQ(a.text, "Module <b>x</b>:\n  /home/a&b/<i>.bbl\n  next\nlast");
}

TEST(AppMessageBoxWidget, ButtonsAndMissingCaptionsComeFromTheProviders)
{
    ZvTest::CaptionBoxes(
        [](TMsgDlgBtn b) { return b == TMsgDlgBtn::Yes ? QString("&Ja") : QString(); },
        [](TMsgDlgType k) { return k == TMsgDlgType::Warning ? QString("Warnung") : QString(); });
    TBoxAnswer a;
    a.PressWhenShown(Qt::Key_Escape);
    ShowWidgetMessageBox("?", QString(), MB_YESNO | MB_ICONWARNING, nullptr);
    // Replaces the test captions before the checks, so that later tests do not get them.
    ZvTest::CaptionBoxes({}, {});
    EXPECT_EQ(a.caption, "Warnung");
    // An empty answer keeps the toolkit's own text.
    EXPECT_EQ(a.buttons, (QStringList{"Ja", "No"}));
}
