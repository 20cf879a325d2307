#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "AppMessageBoxWidget.h"

namespace {

// Answers the next box that opens by pressing the given key in it, and notes what it showed.
struct TBoxAnswer {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;

    void PressWhenShown(int key)
    {
        QTimer::singleShot(0, [this, key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text().remove('&');
            if (box->defaultButton())
                defaultButton = box->defaultButton()->text().remove('&');
            QTest::keyClick(box, Qt::Key(key));
        });
    }
};

}

TEST(AppMessageBoxWidget, ShowsTheTypeAndReturnsThePressedButton)
{
    TBoxAnswer a;
    a.PressWhenShown(Qt::Key_Return);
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

TEST(AppMessageBoxWidget, ActiveWindowIsActiveAgainAfterwards)
{
    QWidget before, other;
    before.show();
    other.show();
    before.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&before));
    TBoxAnswer a;
    a.PressWhenShown(Qt::Key_Return);
    EXPECT_EQ(ShowWidgetMessageBox("Saved.", "Zelvora", MB_OK | MB_ICONINFORMATION, &other), IDOK);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &before; }));
}
