// The main window over restarts and at small sizes, as a new user meets it: its place
// comes back exactly, a new Bible pane after a closed Compare pane is readable, no tip
// covers a pane's text, and panes never overlap however small the window gets.
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include "DockCaptionBar.h"
#include "DockMultiDock.h"
#include "RvEditor.h"
#include "ShellFixture.h"
#include "TTbxDockablePanelEx.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "TfmBibleView.h"
#include "zvPaneFamilies.h"

namespace {

class MainWindowUse : public PortableProgram {
protected:
    TMainReaderForm* StartShown()
    {
        EXPECT_TRUE(Start());
        TMainReaderForm* main = Show();
        QCoreApplication::processEvents();
        return main;
    }
    TVolume* Bible(const QString& name) { return VolumeManager()->FindByFileName(name); }
};

QRect GlobalRect(const QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Share of the picture's pixels that are light and that are dark.
std::pair<double, double> LightAndDark(const QImage& picture)
{
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    qint64 light = 0, dark = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const int l = QColor(img.pixel(x, y)).lightness();
            light += l > 180;
            dark += l < 90;
        }
    const double all = std::max<qint64>(1, qint64(img.width()) * img.height());
    return {light / all, dark / all};
}

} // namespace

TEST_F(MainWindowUse, TheWindowComesBackExactlyWhereItWas)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Larger than the window's smallest size (two toolbar rows and the panes), so the
    // place is the window's own and not a clamped one.
    const QRect placed(screen.left() + 40, screen.top() + 60, screen.width() * 3 / 4, screen.height() * 7 / 8);
    TMainReaderForm* main = StartShown();
    main->setGeometry(placed);
    QCoreApplication::processEvents();
    const QRect frame = main->frameGeometry();
    for (int restart = 1; restart <= 3; ++restart) {
        CloseAndStop();
        main = StartShown();
        EXPECT_EQ(main->geometry(), placed) << "restart " << restart;
        EXPECT_EQ(main->frameGeometry(), frame) << "restart " << restart;
    }
}

TEST_F(MainWindowUse, ANewPaneAfterAClosedComparePaneIsReadable)
{
    TMainReaderForm* main = StartShown();
    main->resize(900, 650);
    TfmBibleView* pane = main->GetBiblePanes().first();
    pane->ShowParallel(pane->VsRef(), {}, {}, false);  // Compare before choosing Bibles
    ASSERT_TRUE(main->PanelOf(pane)->CloseDockable());
    QCoreApplication::processEvents();
    CloseAndStop();

    main = StartShown();
    main->resize(900, 650);
    main->actNewBibleView->trigger();
    ASSERT_FALSE(main->GetBiblePanes().isEmpty());
    TfmBibleView* fresh = main->GetBiblePanes().last();
    QCoreApplication::processEvents();
    // The new panel takes its place in the dock once the layout has run.
    QTRY_VERIFY(fresh->reader->viewport()->height() > 20);
    const QImage page = fresh->reader->viewport()->grab().toImage();
    ASSERT_GT(page.width(), 20) << "the new pane has room on screen";
    ASSERT_GT(page.height(), 20);
    const auto [light, dark] = LightAndDark(page);
    EXPECT_GT(light, 0.5) << "a light page";
    EXPECT_GT(dark, 0.001) << "with dark letters on it";
    const QColor back = QColor(page.pixel(5, 5));
    EXPECT_GT(back.lightness(), 180) << back.name().toStdString();
}

TEST_F(MainWindowUse, NoTipNamingThePaneCoversItsText)
{
    TMainReaderForm* main = StartShown();
    main->resize(900, 650);
    QCoreApplication::processEvents();
    TfmBibleView* pane = main->GetBiblePanes().first();
    const QList<QWidget*> searches = main->Panes().Panes(BibleSearchPaneFamily());
    ASSERT_FALSE(searches.isEmpty());
    QWidget* search = searches.first();
    for (QWidget* inside : {static_cast<QWidget*>(pane->reader->viewport()), search}) {
        QToolTip::hideText();
        const QPoint at = inside->rect().center();
        QHelpEvent tip(QEvent::ToolTip, at, inside->mapToGlobal(at));
        QApplication::sendEvent(inside, &tip);
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
    }
    // The pane's name is still there, on its caption.
    EXPECT_EQ(main->PanelOf(pane)->CaptionBar()->Label()->toolTip(), "Bible view [1]");
    QToolTip::hideText();
}

TEST_F(MainWindowUse, PanesNeverOverlapInASmallWindow)
{
    TMainReaderForm* main = StartShown();
    main->resize(1000, 700);
    main->actNewBibleView->trigger();  // a second pane below the first
    QCoreApplication::processEvents();
    const struct {
        const char* name;
        QSize size;
    } cases[] = {
        {"small", {480, 360}},
        {"tiny", {200, 150}},
        {"narrow and tall", {160, 600}},
        {"wide and flat", {900, 120}},
    };
    for (const auto& c : cases) {
        main->resize(c.size);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QList<QWidget*> shown;
        for (TTbxDockablePanelEx* p : TTbxDockablePanelEx::Panels())
            if (p->Owner() == main && p->isVisible() && !p->Floating())
                shown << p;
        ASSERT_GE(shown.size(), 2) << c.name;
        const QRect window = GlobalRect(main);
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QRect r = GlobalRect(shown[i]);
            EXPECT_TRUE(window.contains(r)) << c.name << ": " << shown[i]->objectName().toStdString()
                                            << " leaves the window";
            EXPECT_GE(r.height(), shown[i]->minimumSizeHint().height()) << c.name;
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(r.intersects(GlobalRect(shown[j])))
                    << c.name << ": " << shown[i]->objectName().toStdString() << " over "
                    << shown[j]->objectName().toStdString();
        }
        EXPECT_GE(main->width(), main->minimumWidth()) << c.name;
    }
}
