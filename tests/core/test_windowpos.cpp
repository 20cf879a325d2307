/*
 * Checks the helpers that scale sizes by screen resolution, wrap text, search an object's parents
 * by class name and give the menu font height. Scaling and parent search have fixed answers, while
 * wrapping and font height depend on the fonts in use, so those tests mostly check properties of
 * the result rather than exact values.
 */
#include <gtest/gtest.h>
#include <QObject>
#include <QTimer>
#include "zvWindowPos.h"

TEST(ScreenText, ScaleByDpi)
{
    // Sizes are relative to 96 dots per inch and halves round up: 10 * 120 / 96 = 12.5 gives 13.
    EXPECT_EQ(GlobalUtils::ScaleByDpi(10, 120), 13);  // 12.5 rounded
    EXPECT_EQ(GlobalUtils::ScaleByDpi(10, 96), 10);
    EXPECT_EQ(GlobalUtils::ScaleByDpi(17, 144), 26);  // 25.5
    EXPECT_EQ(GlobalUtils::ScaleByDpi(10), GlobalUtils::ScaleByDpi(10, GlobalUtils::ScreenPixelsPerInch()));
}

TEST(ScreenText, WrapTextBreaksLongLinesAndKeepsGivenOnes)
{
    EXPECT_EQ(GlobalUtils::WrapText("", 100), "");
    const QString sentence = "In the beginning God created the heaven and the earth. And the earth was "
                             "without form, and void; and darkness was upon the face of the deep.";
    const QStringList lines = GlobalUtils::WrapText(sentence, 150).split('\r');
    EXPECT_GT(lines.size(), 2);
    EXPECT_EQ(lines.join(' '), sentence);  // only the blanks at the breaks are gone
    // Double quotes are removed, a given break is kept, and a break at the very end is dropped.
    EXPECT_EQ(GlobalUtils::WrapText("one\r\"two\"\r", 2000), "one\rtwo");
}

TEST(ScreenText, FindParentByClassNameIgnoresCase)
{
    // Declared before its children so that they are destroyed first and detach themselves; a
    // parent destroyed earlier would delete objects that live on the stack.
    QTimer frame;
    QObject child(&frame);
    QObject grandChild(&child);
    EXPECT_EQ(GlobalUtils::FindParentByClassName(&grandChild, "qtimer"), &frame);
    EXPECT_EQ(GlobalUtils::FindParentByClassName(&frame, "QTimer"), &frame);
    // The search begins with the object itself and compares exact class names, so a QTimer is not
    // skipped to or matched as a QObject here.
    EXPECT_EQ(GlobalUtils::FindParentByClassName(&grandChild, "QObject"), &grandChild);
    EXPECT_EQ(GlobalUtils::FindParentByClassName(&grandChild, "TNoSuchFrame"), nullptr);
    EXPECT_EQ(GlobalUtils::FindParentByClassName(nullptr, "QObject"), nullptr);
}

TEST(ScreenText, MenuFontHeightIsANegativePixelHeight)
{
    EXPECT_LT(GlobalUtils::GetMenuFontHeight(), 0);
}

