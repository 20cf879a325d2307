/*
 * Checks the helpers that write text and colours as RTF or HTML, and those that change a colour's
 * lightness by way of hue, luminance and saturation. A colour holds red in its lowest byte, while
 * a system colour is a code that must be resolved through the application's palette before its
 * parts can be used. Expected system colours are therefore read from the palette at run time
 * instead of being fixed numbers.
 */
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QPalette>
#include "zvRtfColor.h"
#include "zvSysUtils.h"

using namespace GlobalUtils;

TEST(RtfEscapes, EscapeBackslashesBeforeBraces)
{
    // Escaping the braces first would add backslashes that the next step doubles again. In the
    // right order a\{b} becomes a\\\{b\}.
    EXPECT_EQ(EscapeRtfW(QStringLiteral("a\\{b}")), QStringLiteral("a\\\\\\{b\\}"));
    EXPECT_EQ(EscapeRtf("a\\{b}"), "a\\\\\\{b\\}");
    EXPECT_EQ(UnescapeRtf("a\\\\\\{b\\}"), "a\\{b}");
}

TEST(RtfEscapes, UnescapeUndoesEscapeForEveryShortText)
{
    // Every text of up to five characters over the troublesome alphabet.
    const char alphabet[] = {'\\', '{', '}', 'a'};
    std::vector<QByteArray> texts{""};
    // Each round extends the texts of the current length by every letter of the alphabet, giving 1
    // + 4 + 16 + 64 + 256 + 1024 = 1365 texts. New ones are collected separately because growing
    // the vector during the loop over it would invalidate its iterators.
    for (int len = 0; len < 5; ++len) {
        std::vector<QByteArray> longer;
        for (const QByteArray& t : texts)
            if (t.size() == len)
                for (char c : alphabet)
                    longer.push_back(t + c);
        texts.insert(texts.end(), longer.begin(), longer.end());
    }
    for (const QByteArray& t : texts)
        ASSERT_EQ(UnescapeRtf(EscapeRtf(t)), t) << t.constData();
}

TEST(RtfEscapes, WideAndAnsiEscapes)
{
    EXPECT_EQ(WideToRtf(QStringLiteral("A\u00E9")), "A\\u233?");
    EXPECT_EQ(WideToRtf(QStringLiteral("\u05D0")), "\\u1488?");
    EXPECT_EQ(WideToRtf(QStringLiteral("\uFEFF")), "\\u65279?");  // unsigned, not -257
    EXPECT_EQ(WideToRtf(QStringLiteral("{\x7F}")), "{\x7F}");     // specials are the caller's job
    EXPECT_EQ(WideToRtf(QString::fromUcs4(U"\U0001F600")), "\\u55357?\\u56832?");  // per code unit

    EXPECT_EQ(AnsiToRtfHex("\xE9"), "\\'e9");
    // Only bytes from 0x80 up are written in hexadecimal; 0x7F is still copied as it is.
    EXPECT_EQ(AnsiToRtfHex("a\x7F\x80\xFF"), "a\x7F\\'80\\'ff");
}

TEST(RtfColors, ColorTableCountsFromZero)
{
    EXPECT_EQ(MakeRtfColorTable({clRed, clBlue}), "{\\colortbl \\red255\\green0\\blue0;\\red0\\green0\\blue255;}");
    // No colours give no table at all, not an empty one.
    EXPECT_EQ(MakeRtfColorTable({}), "");
    EXPECT_EQ(MakeRtfColorTable({RGBToColor(1, 2, 3)}), "{\\colortbl \\red1\\green2\\blue3;}");
    // A system colour is written as its current RGB value, not as its code.
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(MakeRtfColorTable({clBtnFace}), MakeRtfColorTable({face}));
}

TEST(RtfColors, ColorToHtmlIsUpperHexRgb)
{
    EXPECT_EQ(ColorToHtml(clRed), "#FF0000");
    EXPECT_EQ(ColorToHtml(RGBToColor(10, 0, 255)), "#0A00FF");
    EXPECT_EQ(ColorToHtml(clBlack), "#000000");
    // The window colour corresponds to the palette's Base role, not to the one called Window.
    // QColor::name() writes lower-case digits, hence the conversion.
    const QColor window = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
    EXPECT_EQ(ColorToHtml(clWindow), window.name().toUpper().toLatin1());
}

TEST(RtfColors, DarkColors)
{
    EXPECT_TRUE(IsDarkColor(clBlack));
    EXPECT_FALSE(IsDarkColor(clWhite));
    // Red, lime and blue share the HLS luminance 120, yet only lime counts as light, so the test
    // must weigh the channels differently.
    EXPECT_FALSE(IsDarkColor(clLime));
    EXPECT_TRUE(IsDarkColor(clBlue));
    EXPECT_TRUE(IsDarkColor(clRed));  // 0.21 x 255 = 54
}

TEST(RtfColors, HlsRoundTripsAndKnownValues)
{
    // All three parts use a scale up to 240. Pure red has a highest channel of 255 and a lowest of
    // 0, which puts its luminance in the middle, at 120; green and blue follow at hues 80 and 160,
    // a third of the circle apart.
    const THls red = ColorRGBToHLS(clRed);
    EXPECT_EQ(red.Hue, 0);
    EXPECT_EQ(red.Luminance, 120);
    EXPECT_EQ(red.Saturation, 240);
    const THls grey = ColorRGBToHLS(RGBToColor(240, 240, 240));
    EXPECT_EQ(grey.Luminance, 226);
    EXPECT_EQ(grey.Saturation, 0);
    EXPECT_EQ(ColorRGBToHLS(RGBToColor(0, 0, 255)).Hue, 160);
    EXPECT_EQ(ColorRGBToHLS(RGBToColor(0, 255, 0)).Hue, 80);
    // Primary and secondary colours survive the round trip exactly.
    for (TColor c : {clRed, clLime, clBlue, clYellow, clAqua, clFuchsia, clWhite, clBlack}) {
        const THls h = ColorRGBToHLS(c);
        EXPECT_EQ(ColorHLSToRGB(h.Hue, h.Luminance, h.Saturation), c) << std::hex << c;
    }
}

TEST(RtfColors, SetColorLuminanceKeepsHueAndClamps)
{
    // Luminance 180 is three quarters of 240: at full saturation the highest channel is then 255
    // and the others are half of it, 128. At 60, a quarter, red itself falls to 128 and the others
    // to 0.
    EXPECT_EQ(SetColorLuminance(clRed, 180), RGBToColor(255, 128, 128));
    EXPECT_EQ(SetColorLuminance(clRed, 60), RGBToColor(128, 0, 0));
    EXPECT_EQ(SetColorLuminance(clRed, 545), clWhite);  // beyond the scale: the lightest colour
    EXPECT_EQ(SetColorLuminance(clRed, -5), clBlack);
    EXPECT_EQ(SetColorLuminance(clGray, 240), clWhite);
    // System colours are resolved first.
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_EQ(SetColorLuminance(clBtnFace, 235), SetColorLuminance(face, 235));
    EXPECT_EQ(Utils::ColorWithLuminance(clBtnFace, 235), SetColorLuminance(face, 235));
    EXPECT_EQ(Utils::ColorLuminance(RGBToColor(0xA5, 0xBF, 0xE1)), ColorRGBToHLS(RGBToColor(0xA5, 0xBF, 0xE1)).Luminance);
    EXPECT_EQ(Utils::ColorLuminance(clWhite), 240);
}

TEST(Colors, SystemColoursFollowThePalette)
{
    const QPalette pal = QGuiApplication::palette();
    EXPECT_EQ(ColorToRGB(clBtnFace), FromQColor(pal.color(QPalette::Active, QPalette::Button)));
    EXPECT_EQ(ColorToRGB(clHighlightText), FromQColor(pal.color(QPalette::Active, QPalette::HighlightedText)));
    // Grey text is the ordinary Text role in the palette's disabled group.
    EXPECT_EQ(ColorToRGB(clGrayText), FromQColor(pal.color(QPalette::Disabled, QPalette::Text)));
    EXPECT_EQ(ColorToRGB(SystemColor(200)), clBlack);  // no such system colour
    EXPECT_EQ(ColorToRGB(RGBToColor(1, 2, 3)), RGBToColor(1, 2, 3));
    EXPECT_TRUE(IsSystemColor(clWindow));
    EXPECT_FALSE(IsSystemColor(clNone));
    // The top byte 0xFF marks a system colour and the low byte is its number, here 0x0F.
    EXPECT_EQ(clBtnFace, TColor(0xFF00000Fu));
}

TEST(Colors, QColorBoundary)
{
    EXPECT_EQ(ToQColor(RGBToColor(10, 20, 30)), QColor(10, 20, 30));
    // "No colour" and full transparency stand for each other in both directions.
    EXPECT_EQ(ToQColor(clNone).alpha(), 0);
    EXPECT_EQ(FromQColor(QColor(Qt::transparent)), clNone);
    // The byte order is reversed against the usual notation: red 0x12 ends up lowest and blue 0x56
    // highest.
    EXPECT_EQ(FromQColor(QColor(0x12, 0x34, 0x56)), TColor(0x563412));
}
