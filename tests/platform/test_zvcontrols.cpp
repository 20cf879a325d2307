// The label check box and the editor's character message.
#include <gtest/gtest.h>
#include <QPainter>
#include <QTest>
#include "zvLabelCheckBox.h"
#include "zvTntRichViewEdit.h"

TEST(TLabelCheckBox, ChangesFireOnClickOnlyForANewValue)
{
    TLabelCheckBox box;
    int clicks = 0;
    // Counts the reports, whether the value is changed by code or by the mouse.
    box.OnClick = [&] { ++clicks; };
    EXPECT_FALSE(box.Checked());
    EXPECT_FALSE(box.Hot);
    EXPECT_FALSE(box.Pushed);
    // The box is already unchecked, so nothing changes and nothing is reported.
    box.SetChecked(false);
    EXPECT_EQ(clicks, 0);
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(box.Checked());
    box.resize(100, 18);
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(box.Checked()) << "a click inverts first, then reports";
    EXPECT_FALSE(box.Pushed);
}

TEST(TLabelCheckBox, DrawsItsLookIntoAnotherPainter)
{
    TLabelCheckBox box;
    box.setText(QStringLiteral("Done"));
    box.SetChecked(true);
    QImage img(120, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    DrawLabelCheckBox(box, p, QRect(0, 0, 120, 20));
    // Painting must end before the image's pixels are read.
    p.end();
    // True if a pixel in columns x0 up to but not including x1 differs from the white background.
    auto inked = [&](int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 20; ++y)
                if (img.pixelColor(x, y) != QColor(Qt::white))
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(0, 16)) << "the glyph in the 16-pixel strip";
    EXPECT_TRUE(inked(16, 60)) << "the caption after it";
}

TEST(TTntRichViewEdit, CharacterMessageWithCode255InsertsTheUnitOverTheSelection)
{
    TTntRichViewEdit edit;
    edit.Document().Main().AddText(QStringLiteral("abcd"), 0, 0);
    edit.Format();
    RvPart& m = edit.Document().Main();
    edit.SetSelection({&m, 0, 1}, {&m, 0, 3});
    // The low 16 bits hold the code 255 and the high 16 bits the UTF-16 unit to insert. The
    // selection covers "bc", so "abcd" becomes "a", the unit, "d".
    edit.WMChar((quint32(0x05D0) << 16) | 255u);
    // The literal is split because "d" is a hexadecimal digit and would otherwise be read as part
    // of the escape.
    EXPECT_EQ(edit.Document().Main().Item(0).text, QString::fromUtf8("a\xD7\x90" "d"));
    // The caret stands behind the inserted unit, so this lands before "d".
    edit.WMChar('x');
    EXPECT_EQ(edit.Document().Main().Item(0).text, QString::fromUtf8("a\xD7\x90x" "d"));
    // The flag swallows the next character, and the text stays as it was.
    edit.IgnoreNextChar = true;
    edit.WMChar('y');
    EXPECT_EQ(edit.Document().Main().Item(0).text, QString::fromUtf8("a\xD7\x90x" "d"));
}
