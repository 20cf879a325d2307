/*
 * Checks three small helper widgets: the translucent rectangle that marks a place on the screen,
 * the grip for resizing a dialog, and the title bar that stands in for the system frame. The guide
 * is one shared object, so its test works whether or not something has created it earlier. The
 * other two attach to a parent and must follow its size, title and state.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include "zvDockGuide.h"
#include "zvErrors.h"

TEST(DockGuide, ShowsOverARectangleAndComesBackToItsLookAfterABusyNotice)
{
    // The program's first use may be a hide: nothing is created for it.
    if (!TfrmDockGuide::Instance()) {
        TfrmDockGuide::HideGuide();
        EXPECT_EQ(TfrmDockGuide::Instance(), nullptr);
    }
    TfrmDockGuide* guide = TfrmDockGuide::EnsureCreated();
    EXPECT_EQ(TfrmDockGuide::EnsureCreated(), guide) << "one guide for the program";
    guide->ShowAt(QRect(120, 140, 300, 200));
    EXPECT_TRUE(guide->isVisible());
    EXPECT_EQ(guide->geometry(), QRect(120, 140, 300, 200));
    EXPECT_FALSE(guide->mask().contains(QPoint(0, 0))) << "rounded corners";
    // The mask is in the guide's own coordinates, so this is the centre of the 300 by 200
    // rectangle.
    EXPECT_TRUE(guide->mask().contains(QPoint(150, 100)));
    // With this attribute Qt passes mouse events on to what lies beneath the guide.
    EXPECT_TRUE(guide->testAttribute(Qt::WA_TransparentForMouseEvents));

    guide->SetAlphaValue(220);
    guide->SetColor(clRed);
    guide->Msg()->setText("Searching...");
    EXPECT_NEAR(guide->windowOpacity(), 220 / 255.0, 0.01);
    guide->ResetAppearance();
    EXPECT_EQ(guide->AlphaValue(), 100);
    EXPECT_NEAR(guide->windowOpacity(), 100 / 255.0, 0.01);
    EXPECT_EQ(guide->Color(), clActiveCaption);
    EXPECT_TRUE(guide->Msg()->text().isEmpty());

    TfrmDockGuide::HideGuide();
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(guide->geometry(), QRect(120, 140, 300, 200)) << "hiding does not move it";
}

TEST(SizeGrip, StaysInTheBottomRightCorner)
{
    QDialog dialog;
    dialog.resize(300, 200);
    auto* button = new QToolButton(&dialog);
    button->setGeometry(0, 0, 300, 200);
    auto* grip = new TSizeGrip(&dialog);
    // The last column of a 300-pixel dialog is 299, so the grip ends one pixel inside the border,
    // at 298.
    EXPECT_EQ(grip->geometry().bottomRight(), QPoint(300 - 2, 200 - 2));
    dialog.show();
    dialog.resize(420, 310);
    QApplication::processEvents();
    EXPECT_EQ(grip->geometry().bottomRight(), QPoint(420 - 2, 310 - 2));
    // Qt paints children in list order, so index 0 is the bottom of the stack, although the grip
    // was made after the button.
    EXPECT_EQ(dialog.children().indexOf(grip), 0) << "behind the dialog's other controls";
    EXPECT_EQ(grip->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_THROW(TSizeGrip(nullptr), EZvError);
}

TEST(TitleBar, ReplacesTheSystemFrameWhileActive)
{
    QWidget window;
    window.setWindowTitle("Zelvora");
    window.resize(400, 300);
    TSpTbxTitleBarEx bar(&window);
    window.show();
    EXPECT_FALSE(bar.isVisible());
    bar.SetActive(true);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    // Changing window flags hides a widget in Qt, so the bar has to show the window again after
    // switching the frame.
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.Caption(), "Zelvora");
    window.setWindowTitle("Zelvora - Genesis 1");
    EXPECT_EQ(bar.Caption(), "Zelvora - Genesis 1");
    bar.MaximizeButton()->click();
    EXPECT_TRUE(window.isMaximized());
    // The double click undoes what the button did: both switch between maximised and normal.
    QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(window.isMaximized());
    bar.SetActive(false);
    EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(bar.isVisible());
    bar.CloseButton()->click();
    EXPECT_FALSE(window.isVisible());
}
