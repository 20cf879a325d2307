// The picture viewer on a real widget: the zoom box, the wheel, the zoom buttons, the
// thumbnail, panning, transparency and the settings section.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include "TTntMemIniFile.h"
#include "TfmMapView.h"
#include "TfmMapViewThumb.h"

namespace {

// Makes an opaque picture of one colour. Its content does not matter to the zoom and scroll tests,
// just its size.
QImage Filled(int w, int h, QRgb rgb)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(rgb);
    return image;
}

// Shows a real window before each test, because the fit modes and scroll ranges depend on the size
// the viewport gets on screen. The view is a member, so every test starts with a new one and no
// settings carry over.
class MapView : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(420, 320);
        view.show();
        // Waits until the window is really on screen. If that fails, the fatal assertion in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    // Delivers the events still waiting in the queue, so that layout and resizing are done before
    // a test looks at the result.
    void Settle() { QCoreApplication::processEvents(); }
    // Clicks the toolbar button that stands for the action instead of triggering the action, so
    // the button itself is tested too. The action must be on the toolbar, or there is no button to
    // find.
    void Click(QAction* item)
    {
        QWidget* button = view.tlb->widgetForAction(item);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
    }
    // Types into the zoom box key by key and presses Enter.
    void TypeZoom(const QString& text)
    {
        QLineEdit* edit = view.cmbZoom->lineEdit();
        edit->setFocus();
        // The old text has to go first; otherwise typing 250 would add to what the box already
        // shows.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        Settle();
    }
    // Sends a wheel turn to the middle of the viewport. The delta counts eighths of a degree, so
    // 120 is one notch of a common wheel, and a negative value turns towards the user. The pixel
    // delta stays empty, as with a plain mouse.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        QWidget* port = view.Viewer->viewport();
        const QPointF at(port->width() / 2.0, port->height() / 2.0);
        QWheelEvent e(at, port->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(port, &e);
        Settle();
    }
    TfmMapView view;
};

} // namespace

TEST_F(MapView, ZoomBoxTakesWholePercentagesOnEnter)
{
    view.LoadGraphic(Filled(800, 600, 0xFF3366AA));
    struct Case {
        const char* name;
        const char* typed;
        double scale;          // 0: unchanged from the fit-page scale
        const char* shown;     // nullptr: text left as typed
    } cases[] = {
        {"number without sign", "250", 2.5, "250%"},
        {"number with sign", "80%", 0.8, "80%"},
        {"zero is held at 2 % and the picture stays", "0", 0.02, "2%"},
        {"too large is held at the maximum", "100000", 16.0, "1600%"},
        {"not a number only leaves the fit mode", "big", 0, nullptr},
    };
    // Every pass returns to the fit-page mode first, so the change to free zoom can come from
    // nothing but the typed text, even when that text is not a number.
    for (const Case& c : cases) {
        Click(view.cmdZoomPage);
        ASSERT_EQ(view.ZoomMode(), ZvMapZoom::zmFitPage) << c.name;
        const double fitScale = view.Scale();
        TypeZoom(QString::fromLatin1(c.typed));
        EXPECT_EQ(view.ZoomMode(), ZvMapZoom::zmFree) << c.name;
        // A 0 in the table stands for the fit scale measured above. The typed zero does not clash
        // with that marker, because its expected scale is 0.02.
        EXPECT_DOUBLE_EQ(view.Scale(), c.scale ? c.scale : fitScale) << c.name;
        if (c.shown) {
            EXPECT_EQ(view.cmbZoom->currentText(), QString::fromLatin1(c.shown)) << c.name;
        }
        // At 2 % the 800 by 600 picture still measures 16 by 12 pixels, so something must remain
        // to be drawn.
        EXPECT_FALSE(view.Viewer->ScaledSize().isEmpty()) << c.name;
        EXPECT_FALSE(view.cmdZoomPage->isChecked()) << c.name;
    }
}

TEST_F(MapView, WheelAndButtonsStopAtTheirLimits)
{
    view.LoadGraphic(Filled(300, 200, 0xFF808080));
    TypeZoom("100");
    // Sixty notches are meant to be more than the range needs, so the last ones push against the
    // limit.
    for (int i = 0; i < 60; ++i)
        Wheel(120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Scale(), 9.0) << "Ctrl+wheel up stops at 900 %";
    EXPECT_EQ(view.cmbZoom->currentText(), "900%");
    for (int i = 0; i < 60; ++i)
        Wheel(-120, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view.Scale(), 0.1) << "Ctrl+wheel down stops at 10 %";

    for (int i = 0; i < 40; ++i)
        Click(view.cmdZoomIn);
    EXPECT_GE(view.Scale(), 9.0) << "zoom in reaches 9";
    // The button checks its limit before a step, so the last step may pass 9. Starting just below
    // 9, a step of 1.25 ends below 11.25; the 0.01 allows for rounding.
    EXPECT_LT(view.Scale(), 9.0 * 1.25 + 0.01) << "and takes no step beyond it";
    for (int i = 0; i < 60; ++i)
        Click(view.cmdZoomOut);
    // The zoom out button goes further down than Ctrl and the wheel, which stopped at 0.1.
    EXPECT_LE(view.Scale(), 0.05);
    EXPECT_GE(view.Scale(), ZvMapZoom::MinScale) << "zoom out never reaches 0";
    Click(view.cmdZoom100);
    EXPECT_DOUBLE_EQ(view.Scale(), 1.0);

    // Without Ctrl the wheel scrolls, downwards for a turn towards the user.
    TypeZoom("400");
    // At 400 % the picture is 1200 by 800, taller than the window, so the bar has room to move.
    // One notch moves it by 80 pixels.
    const int before = view.Viewer->verticalScrollBar()->value();
    Wheel(-120, Qt::NoModifier);
    EXPECT_EQ(view.Viewer->verticalScrollBar()->value(), before + 80);
    EXPECT_DOUBLE_EQ(view.Scale(), 4.0);
}

TEST_F(MapView, FitModesFollowTheWindow)
{
    view.LoadGraphic(Filled(2000, 1000, 0xFF808080));
    Click(view.cmdZoomWidth);
    const int port = view.Viewer->viewport()->width();
    // Twenty pixels of the viewport's width stay free. A viewport of 400 would give 380 / 2000 =
    // 0.19. The tolerance leaves room for a scale rounded to a whole percentage, which can be off
    // by 0.005.
    EXPECT_NEAR(view.Scale(), (port - 20) / 2000.0, 0.006);
    EXPECT_TRUE(view.cmdZoomWidth->isChecked());
    Click(view.cmdZoomPage);
    EXPECT_TRUE(view.cmdZoomPage->isChecked());
    EXPECT_FALSE(view.cmdZoomWidth->isChecked());
    const double small = view.Scale();
    // No button is pressed after this, so the larger scale must come from the resize itself while
    // the fit mode is active.
    view.resize(840, 640);
    Settle();
    EXPECT_GT(view.Scale(), small) << "a larger window fits a larger picture";
}

TEST_F(MapView, ThumbnailOnlyWhenThePictureDoesNotFit)
{
    // At 100 % this picture is smaller than the window; at 800 % it measures 800 by 640 and no
    // longer fits in either direction.
    view.LoadGraphic(Filled(100, 80, 0xFF808080));
    TypeZoom("100");
    EXPECT_FALSE(view.Thumb()->isVisible()) << "the picture fits";
    TypeZoom("800");
    EXPECT_TRUE(view.Thumb()->isVisible());
    EXPECT_FALSE(view.Thumb()->size().isEmpty());
    view.cmdThumb->trigger();
    Settle();
    EXPECT_FALSE(view.Thumb()->isVisible()) << "not wanted";
    // Changing the thumbnail's size asks for it again.
    view.spinThumbSize->setValue(90);
    Settle();
    EXPECT_TRUE(view.cmdThumb->isChecked());
    EXPECT_TRUE(view.Thumb()->isVisible());
    EXPECT_EQ(view.Thumb()->width(), 90);
}

TEST_F(MapView, DraggingTheThumbnailMarkerMovesTheView)
{
    view.LoadGraphic(Filled(400, 300, 0xFF808080));
    TypeZoom("800");
    TfmMapViewThumb* thumb = view.Thumb();
    ASSERT_TRUE(thumb->isVisible());
    const QRect marker = thumb->Marker();
    // The marker is given in picture pixels but the mouse needs thumbnail pixels, hence the
    // scaling by the thumbnail's size over 400 by 300. On a thumbnail 100 wide, picture column 200
    // would lie at 50. The grab point must fall inside the marker for a drag to start.
    const QPoint grab(marker.center().x() * thumb->width() / 400, marker.center().y() * thumb->height() / 300);
    QTest::mouseMove(thumb, grab);
    QTest::mousePress(thumb, Qt::LeftButton, {}, grab);
    QTest::mouseMove(thumb, QPoint(thumb->width() + 50, thumb->height() + 50));
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, QPoint(thumb->width() + 50, thumb->height() + 50));
    // Dragged past the corner: the marker stops at the picture's edge, the view at its end.
    EXPECT_EQ(view.Viewer->horizontalScrollBar()->value(), view.Viewer->horizontalScrollBar()->maximum());
    EXPECT_EQ(view.Viewer->verticalScrollBar()->value(), view.Viewer->verticalScrollBar()->maximum());
    // QRect::right() is the last column inside the rectangle, so 399 is the right edge of a
    // picture 400 wide.
    EXPECT_EQ(thumb->Marker().right(), 399);
    // The button is released outside the thumbnail, and the drag must end there as well.
    EXPECT_FALSE(thumb->Dragging());
}

TEST_F(MapView, DraggingPansThePicture)
{
    view.LoadGraphic(Filled(1000, 1000, 0xFF808080));
    // The picture becomes 2000 by 2000, larger than the window both ways, so both bars can move.
    TypeZoom("200");
    QWidget* port = view.Viewer->viewport();
    const int h = view.Viewer->horizontalScrollBar()->value();
    const int v = view.Viewer->verticalScrollBar()->value();
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(port, QPoint(170, 110));
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(170, 110));
    // The picture follows the mouse: 30 pixels to the left and 40 up uncover what lies right and
    // below, so the bars grow by those amounts.
    EXPECT_EQ(view.Viewer->horizontalScrollBar()->value(), h + 30);
    EXPECT_EQ(view.Viewer->verticalScrollBar()->value(), v + 40);
    EXPECT_FALSE(view.Viewer->Panning());
}

TEST_F(MapView, TransparentPixelsShowTheBackground)
{
    // Left half transparent, right half opaque red; shown at 100 % in the middle.
    QImage picture(60, 40, QImage::Format_ARGB32);
    // Columns 0 to 29 get alpha 0 and columns 30 to 59 opaque red.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            picture.setPixel(x, y, x < 30 ? 0x00000000 : 0xFFFF0000);
    view.LoadGraphic(picture);
    TypeZoom("100");
    const QPointF origin = view.Viewer->PictureOrigin();
    // Columns 10 and 50 lie well inside the two halves, away from the border at 30, so smoothing
    // there cannot tint the samples.
    const QPoint clear = origin.toPoint() + QPoint(10, 20), red = origin.toPoint() + QPoint(50, 20);
    struct Case {
        const char* name;
        bool pattern;
    } cases[] = {{"checker", true}, {"white", false}};
    for (const Case& c : cases) {
        // Triggering switches the setting over, so it is done just when the current state differs
        // from the wanted one.
        if (view.cmdPatternBackground->isChecked() != c.pattern)
            view.cmdPatternBackground->trigger();
        const QImage shot = view.Viewer->viewport()->grab().toImage();
        const QColor behind = shot.pixelColor(clear);
        if (c.pattern)
            EXPECT_TRUE(behind.red() > 40 && behind.red() < 220 && behind.red() == behind.blue()) << c.name;
        else
            EXPECT_EQ(behind, QColor(Qt::white)) << c.name;
        EXPECT_EQ(shot.pixelColor(red), QColor(Qt::red)) << c.name;
    }
}

TEST_F(MapView, SettingsAreClampedAndComeBack)
{
    view.LoadGraphic(Filled(800, 600, 0xFF808080));
    TTntMemIniFile broken;
    const QString s = QStringLiteral("graphics.viewer");
    // Each number lies outside what the viewer accepts. Size, opacity and percentage are moved to
    // the nearest limit, while the unknown quality falls back to good and the unknown zoom mode to
    // free zoom.
    broken.WriteInteger(s, "thumb.size", 0);
    broken.WriteInteger(s, "thumb.alpha", 999);
    broken.WriteInteger(s, "quality", 9);
    broken.WriteInteger(s, "zoom.mode", 7);
    broken.WriteString(s, "zoom.perc", "0");
    view.LoadState(&broken, s);
    Settle();
    EXPECT_EQ(view.spinThumbSize->value(), ZvMapZoom::MinThumbSize);
    EXPECT_FALSE(view.Thumb()->size().isEmpty());
    EXPECT_EQ(view.spinAlpha->value(), 255);
    EXPECT_TRUE(view.cmdQualityGood->isChecked());
    EXPECT_EQ(view.ZoomMode(), ZvMapZoom::zmFree);
    EXPECT_DOUBLE_EQ(view.Scale(), ZvMapZoom::MinScale);
    EXPECT_FALSE(view.Viewer->ScaledSize().isEmpty());

    // What one viewer saves, the next one shows.
    view.spinThumbSize->setValue(120);
    view.spinAlpha->setValue(80);
    view.cmdQualityExcellent->trigger();
    view.cmdPatternBackground->trigger();
    view.cmdOnTop->trigger();
    TypeZoom("175");
    TTntMemIniFile ini;
    view.SaveState(&ini, s);
    EXPECT_EQ(ini.ReadInteger(s, "zoom.perc", -1), 175);
    // This viewer was never shown and has no picture, so loading settings must not depend on
    // either.
    TfmMapView other;
    other.LoadState(&ini, s);
    EXPECT_EQ(other.spinThumbSize->value(), 120);
    EXPECT_EQ(other.spinAlpha->value(), 80);
    EXPECT_TRUE(other.cmdQualityExcellent->isChecked());
    EXPECT_FALSE(other.cmdPatternBackground->isChecked());
    EXPECT_TRUE(other.cmdOnTop->isChecked());
    EXPECT_EQ(other.cmbZoom->currentText(), "175%");

    // A fit mode is kept instead of a percentage.
    Click(view.cmdZoomHeight);
    // A new, empty store, so the mode read below cannot be a leftover from the earlier save. Fit
    // to height is stored as the number 2.
    TTntMemIniFile fit;
    view.SaveState(&fit, s);
    EXPECT_EQ(fit.ReadInteger(s, "zoom.mode", -1), 2);
}
