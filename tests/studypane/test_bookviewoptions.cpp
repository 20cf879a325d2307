// The options of the study pane's Options button and toolbar: the reader's background colour and picture as the
// reader paints them, grab mode against a real mouse drag, the zoom reset by a right
// click, pictures fitted to the reader, and topic trees built expanded or collapsed.
#include <functional>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include "BookViewFixture.h"
#include "BookViewMenus.h"
#include "StudyPaneAnswers.h"
#include "TBookModuleTabs.h"
#include "TDictionary.h"
#include "TTabsLayout.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "TVolumeTabBar.h"
#include "TestEnv.h"
#include "TfrmCustomizeBookTabs.h"

using namespace BookViewTest;

namespace {

// The image is encoded into memory through a QBuffer over the local array, so no file is needed.
// The format is named because a buffer has no file extension from which QImage could tell it.
QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Adds two shortcuts to the shared fixture, which supplies the pane under test: a menu click made
// with the real mouse path, and a picture of what the reader has painted.
class BookViewOptions : public BookViewFixture {
protected:
    // Has the same name as the namespace function and hides it inside the class, so the call below
    // must be qualified or it would look only here. The helper takes a callable that yields the
    // item, hence the lambda around an action already known.
    void ClickMenuItem(QMenu* menu, QAction* item)
    {
        BookViewTest::ClickMenuItem(pane.get(), menu, [item] { return item; });
    }
    // Grabs the viewport and not the whole reader, so pixel (0,0) is the first pixel of the page
    // area and the frame and scroll bars stay out of the colour checks.
    QImage ViewportImage() { return pane->reader->viewport()->grab().toImage(); }
};

TEST_F(BookViewOptions, OptionsButtonComesFirstInTheTabBar)
{
    QWidget* button = pane->tlbxModules->widgetForAction(pane->cmdOptions);
    ASSERT_NE(button, nullptr);
    EXPECT_LT(button->x(), pane->Tabs->Picker()->x()) << "before the module picker";
    // Each check command sits in the options menu once, and not in the tree's menu.
    for (QAction* a : {pane->cmdFuzzyMatching, pane->cmdHighlightButtons, pane->cmdTabsInMultipleRows,
                       pane->cmdMoveChevronItems, pane->cmdShowBCVButtons, pane->cmdShowTreePopup, pane->cmdAutoExpand}) {
        SCOPED_TRACE(a->objectName().toStdString());
        EXPECT_EQ(pane->mnuPaneOptions->actions().count(a), 1);
        EXPECT_FALSE(pane->cmdTreeOptions->menu()->actions().contains(a));
    }
}

// The rows run on one pane and build on each other: the cancelled row expects the fixture's three
// modules still in place, and the next rows replace what the row before left. Reordering them
// breaks the expected tabs.
TEST_F(BookViewOptions, OrganizeRunsTheModuleSetsDialogOnThePanesLayout)
{
    std::vector<QString> changed;
    pane->OnTabLayoutChanged = [&](TfmBookView*, const QString& name) { changed.push_back(name); };
    TStudyPaneAnswers dialogs;
    const struct {
        const char* name;
        bool ok;
        const char* setName;  // saved under this name when not empty
        TModules tabs;
        std::vector<QString> changed;
    } cases[] = {
        {"cancelled: nothing changes", false, "", {Samples().mhcc, Samples().naves, Samples().strongs}, {}},
        {"an unnamed set stays the pane's own", true, "", {Samples().naves}, {}},
        {"a named set is announced to the other panes", true, "Mine", {Samples().strongs}, {"Mine"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        changed.clear();
        // The counter runs on over the rows, so a row compares against its own starting value to
        // see that exactly one dialog was opened.
        const int asked = dialogs.asked;
        std::vector<QString> offered, before;
        for (const TModulePtr& m : pane->GetTabModules())
            before.push_back(m->Id);
        // Must be installed before the menu click, because the dialog runs inside that click. The
        // lambda notes the layout the dialog starts with, then edits and confirms it, so offered
        // is filled by the time the click returns.
        dialogs.answer = ZvTest::AnswerAs<TfrmCustomizeBookTabs>([&](TfrmCustomizeBookTabs& d) {
            const std::unique_ptr<TTabsLayout> shown = d.LayoutFromTree();
            for (int i = 0; i < shown->Count(); ++i)
                offered.push_back(shown->Node(i).Id);
            if (!c.ok)
                return;  // left open: cancelled
            // The user's own set of modules, saved under a name when one is typed.
            auto set = std::make_unique<TTabsLayout>();
            for (const TModulePtr& m : c.tabs)
                set->Add(TTabsLayout::CreateNode(m->Id, QString(), m, m->Abbrev, true));
            d.EditLayout(std::move(set));
            // The save box is ticked only for the row with a name. That row then expects "Mine"
            // both as the pane's layout name and in the announcement; the unnamed set changes the
            // tabs but announces nothing.
            d.chkSaveCustom->setChecked(*c.setName != 0);
            d.txtSaveCustom->setText(QString::fromUtf8(c.setName));
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        });
        ClickMenuItem(pane->mnuOptions, pane->cmdOrganize);
        EXPECT_EQ(dialogs.asked, asked + 1) << "the dialog ran";
        EXPECT_EQ(offered, before) << "the dialog starts from the pane's layout";
        EXPECT_EQ(pane->GetTabModules(), c.tabs);
        EXPECT_EQ(pane->GetTabLayoutName(), QString::fromUtf8(c.setName));
        EXPECT_EQ(changed, c.changed);
    }
    // The named row stored its set in the program's settings, which outlive this pane, so the
    // section is removed before other tests list or load module sets.
    GetConfig()->EraseSection(QString::fromLatin1(TTabsLayout::BtlPrefix) + QStringLiteral("Mine"));
    TfrmCustomizeBookTabs::FreeInstance();
}

// Three ways to choose a colour are tried in turn: a palette button, none, and the colour dialog.
// After each one both the reader's colour and the base colour of the topic tree are checked, since
// the tree has to follow the reader.
TEST_F(BookViewOptions, ReaderBackgroundColourAndTree)
{
    // Reads the palette again on each call, so the checks see the tree's present colour and not
    // one copied at the start.
    auto treeBase = [&] { return pane->fmTopics->vt->palette().color(QPalette::Base); };
    // A palette colour, then none.
    auto* paletteButton = pane->clrPalReaderBackColor->findChildren<QToolButton*>().value(16);  // red
    // QList::value gives a null pointer when there are fewer than 17 buttons, so this stops the
    // test before the click would use it.
    ASSERT_NE(paletteButton, nullptr);
    QTest::mouseClick(paletteButton, Qt::LeftButton);
    EXPECT_EQ(TColor(pane->reader->Color()), RGBToColor(255, 0, 0));
    EXPECT_EQ(treeBase(), QColor(255, 0, 0));
    pane->cmdReaderBackcolorNone->trigger();
    EXPECT_EQ(TColor(pane->reader->Color()), clNone);
    EXPECT_EQ(treeBase(), QApplication::palette().color(QPalette::Base)) << "the window colour";

    // "Other...": the dialog starts with the stored custom colours and stores them back.
    TTntMemIniFile* config = GetConfig();
    // Seeds the first two custom colours. Red is the low byte of these values, so 0000FF is pure
    // red and 00FF00 pure green.
    config->WriteString(QStringLiteral("general"), QStringLiteral("custom.colors"),
                        QStringLiteral("ColorA=0000FF,ColorB=00FF00"));
    QColor firstCustom;
    // Has to be queued before the action is triggered: the trigger does not return until the modal
    // dialog closes, and the timer fires in the dialog's own event loop. If another window is in
    // front, firstCustom stays invalid and the comparison below fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        firstCustom = QColorDialog::customColor(0);
        // Index 2 is the third custom colour and so is stored as ColorC. Red 1, green 2, blue 3 is
        // written with blue first, as 030201.
        QColorDialog::setCustomColor(2, QColor(1, 2, 3));
        dialog->setCurrentColor(QColor(10, 20, 30));
        dialog->accept();
    });
    pane->cmdReaderBackcolorOther->trigger();
    EXPECT_EQ(firstCustom, QColor(255, 0, 0)) << "colour values are $BBGGRR";
    EXPECT_EQ(TColor(pane->reader->Color()), RGBToColor(10, 20, 30));
    EXPECT_EQ(treeBase(), QColor(10, 20, 30));
    // Only the start is compared, because further custom colours follow the third one; the comma
    // at the end makes sure that ColorC is matched whole.
    EXPECT_TRUE(config->ReadString(QStringLiteral("general"), QStringLiteral("custom.colors"), QString())
                    .startsWith(QStringLiteral("ColorA=0000FF,ColorB=00FF00,ColorC=030201,")));
    config->DeleteKey(QStringLiteral("general"), QStringLiteral("custom.colors"));
}

// One pane goes through the placements in turn. The row that removes the picture must stay last,
// since it also forgets the file that the other rows paint.
TEST_F(BookViewOptions, BackgroundPictureIsPaintedInItsPlacement)
{
    // Two pixels, green and blue, over a red reader.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(0, 255, 0));
    picture.setPixel(1, 0, qRgb(0, 0, 255));
    const QString file = ZvTest::MakeTempDir("bkg") + QStringLiteral("/two.png");
    ASSERT_TRUE(picture.save(file));
    // Red occurs nowhere in the picture, so a red pixel means that the picture does not reach that
    // spot.
    pane->SetReaderColor(RGBToColor(255, 0, 0));
    pane->SetBackgroundImage(file);
    EXPECT_EQ(pane->BackgroundStyle(), 2) << "a picture without a placement is tiled";

    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    const struct {
        const char* name;
        QAction* item;
        // An invalid colour means not checked. For the tiled row the last pixel depends on the
        // width: with 2-pixel tiles it is blue at width 700 and green at 701. Stretched, the green
        // half covers both left pixels and the blue half ends at the right edge.
        QColor left, second, right;  // pixels (0,0), (1,0), (width-1,0)
    } cases[] = {
        {"tiled", pane->cmdBackgroundTiled, green, blue, QColor()},
        {"stretched", pane->cmdBackgroundStretched, green, green, blue},
        {"centred", pane->cmdBackgroundCentered, red, red, red},
        {"removed", pane->cmdBackgroundNone, red, red, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickMenuItem(pane->cmdBackgroundImage, c.item);
        const QImage shot = ViewportImage();
        // The samples need some room: above 10 pixels the stretched green half is at least 5 wide,
        // so pixel 1 lies well inside it, and the centred picture stays clear of both edges.
        ASSERT_GT(shot.width(), 10);
        EXPECT_EQ(shot.pixelColor(0, 0), c.left);
        EXPECT_EQ(shot.pixelColor(1, 0), c.second);
        if (c.right.isValid()) {
            EXPECT_EQ(shot.pixelColor(shot.width() - 1, 0), c.right);
        }
    }
    EXPECT_TRUE(pane->BackgroundImage.isEmpty()) << "\"No image\" forgets the picture";
    EXPECT_EQ(pane->BackgroundStyle(), 0);
}

TEST_F(BookViewOptions, CentredPictureSitsInTheMiddle)
{
    // Four pixels a side keep the middle pixel inside the picture for odd and even sizes. At width
    // 100 it covers 48 to 51 and the sample is 50; at 101 the sample is 50 too.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(0, 255, 0));
    const QString file = ZvTest::MakeTempDir("bkg") + QStringLiteral("/four.png");
    ASSERT_TRUE(picture.save(file));
    pane->SetReaderColor(RGBToColor(255, 0, 0));
    // The placement is set before the picture, so this also checks that loading a picture keeps a
    // placement already chosen; without one it would be tiled, and the corner would be green
    // instead of red.
    pane->SetBackgroundStyle(4);
    pane->SetBackgroundImage(file);
    const QImage shot = ViewportImage();
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(255, 0, 0));
}

TEST_F(BookViewOptions, GrabModeDragsThePageInsteadOfSelecting)
{
    pane->ShowTopic(NavesTopic("LOVE"), Samples().naves);
    // Lets the topic be laid out and the scroll range settle before the drag is measured against
    // the viewport.
    QApplication::processEvents();
    QWidget* vp = pane->reader->viewport();
    const QPoint from(vp->width() / 2, vp->height() - 20), to(vp->width() / 2, 20);
    const struct {
        const char* name;
        bool grab;
        bool selects;
        bool scrolls;
    } cases[] = {
        {"grab mode on", true, false, true},
        {"grab mode off", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The click toggles the mode, so it is made only when the present state differs from the
        // one the row wants.
        if (pane->cmdGrabMode->isChecked() != c.grab)
            ClickAction(pane->cmdGrabMode);
        // Starts at the top, so a scroll value above 0 can only come from this row's drag.
        pane->reader->ScrollTo(0);
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        // Moves up in steps of 20 as a hand would, with the button held down since the press. The
        // first move is still on the pressed point.
        for (int y = from.y(); y >= to.y(); y -= 20)
            QTest::mouseMove(vp, QPoint(from.x(), y));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        EXPECT_EQ(pane->reader->HasSelection(), c.selects);
        EXPECT_EQ(pane->reader->verticalScrollBar()->value() > 0, c.scrolls);
        if (c.grab) {
            EXPECT_EQ(vp->cursor().shape(), Qt::OpenHandCursor);
        }
    }
    // A selection made before grab mode collapses to its start.
    ASSERT_TRUE(pane->reader->HasSelection());
    // Relies on the last row having run with grab mode off, which leaves a selection. The start is
    // read before the click because the click gives the selection up.
    const int start = pane->reader->textCursor().selectionStart();
    ClickAction(pane->cmdGrabMode);
    EXPECT_FALSE(pane->reader->HasSelection());
    EXPECT_EQ(pane->reader->textCursor().position(), start);
}

TEST_F(BookViewOptions, RightClickOnZoomReturnsToNormalSize)
{
    // Going through 100 makes the step to 96 a real change even if the pane already stood there,
    // so the wheel step read next belongs to a zoom that was set.
    pane->SetZoom(100);
    pane->SetZoom(96);
    const int normalStep = pane->WheelStep();
    const struct {
        const char* name;
        int ppi;
        QAction* item;
        Qt::MouseButton button;
        // The zoom in ppi after the click, where 96 is normal size. A right click gets there from
        // above (120) and from below (60); a left click on zoom in goes one step, from 120 to 124.
        int expected;
    } cases[] = {
        {"right click on zoom in", 120, pane->cmdZoomIn, Qt::RightButton, 96},
        {"right click on zoom out", 60, pane->cmdZoomOut, Qt::RightButton, 96},
        {"already normal", 96, pane->cmdZoomIn, Qt::RightButton, 96},
        {"a left click zooms", 120, pane->cmdZoomIn, Qt::LeftButton, 124},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane->SetZoom(c.ppi);
        // The click goes to the button's widget, since triggering the action would not tell which
        // mouse button was used.
        QTest::mouseClick(pane->tlbxMain->widgetForAction(c.item), c.button);
        EXPECT_EQ(pane->ZoomLevel(), c.expected);
        if (c.expected == 96) {
            EXPECT_EQ(pane->WheelStep(), normalStep);
        }
    }
}

TEST_F(BookViewOptions, PicturesAreFittedToTheReader)
{
    // Twice as wide as high, so a fitted height is half the fitted width, and larger than the
    // reader both ways, so each fit mode has to shrink it.
    QImage image(1600, 800, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    auto media = RenderTest::MakeDictionary<TMedia>({{1, QStringLiteral("Map"), Png(image), "png"}},
                                                    {{"type", "3"}, {"id", "fitmedia"}}, mkMedia);
    pane->SetModules({media});
    pane->ShowTopic(1, media);
    ASSERT_TRUE(pane->cmdAutoResizeImagesAction->isVisible()) << "offered for a topic with a picture";
    // Searches the document again on each call, so no reference is held while a change of mode
    // updates the page. It throws when there is no picture because it has no item to return a
    // reference to.
    auto picture = [&]() -> RvItem& {
        RvPart& main = pane->reader->Document().Main();
        for (int i = 0; i < main.ItemCount(); ++i)
            if (main.Item(i).IsPicture())
                return main.Item(i);
        throw std::runtime_error("no picture");
    };
    EXPECT_EQ(picture().imageWidth, 0) << "natural size while fitting is off";
    // The button's own part (its arrow opens the fit modes) switches fitting on and off.
    QApplication::processEvents();
    QWidget* fitButton = pane->tlbxMain->widgetForAction(pane->cmdAutoResizeImagesAction);
    ASSERT_NE(fitButton, nullptr);
    // Four pixels from the left edge keep the click off the arrow, which would open the menu
    // instead of switching.
    const QPoint onButton(4, fitButton->height() / 2);
    QTest::mouseClick(fitButton, Qt::LeftButton, {}, onButton);
    QApplication::processEvents();
    ASSERT_TRUE(pane->cmdAutoResizeImagesAction->isChecked());
    const int bar = pane->reader->verticalScrollBar()->sizeHint().width();
    // The room for a picture is the viewport less a scroll bar and 5 pixels. With a viewport of
    // 700 by 500 and a bar of 15 it is 680 by 480: fit view gives min(680, 960) = 680 by 340, fit
    // width the same, and fit height 960 by 480.
    const int w = pane->reader->viewport()->width() - bar - 5;
    const int h = pane->reader->viewport()->height() - bar - 5;
    ASSERT_LT(w, 1600);
    ASSERT_LT(h, 800);
    const struct {
        const char* name;
        QAction* item;
        int width, height;
    } cases[] = {
        // In this order: a picture wider than the reader brings a horizontal scroll bar.
        {"fit view", pane->cmdAutoResizeBoth, std::min(w, h * 2), std::min(w, h * 2) / 2},
        {"fit width", pane->cmdAutoResizeWidth, w, w / 2},
        {"fit height", pane->cmdAutoResizeHeight, h * 2, h},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickMenuItem(pane->cmdAutoResizeImages, c.item);
        // One pixel of tolerance covers rounding: half of an odd width such as 681 is cut to 340
        // here.
        EXPECT_NEAR(picture().imageWidth, c.width, 1);
        EXPECT_NEAR(picture().imageHeight, c.height, 1);
    }
    QTest::mouseClick(fitButton, Qt::LeftButton, {}, onButton);
    QApplication::processEvents();
    EXPECT_EQ(picture().imageWidth, 0) << "switched off: shown again unscaled";
    EXPECT_EQ(picture().imageHeight, 0);
}

TEST_F(BookViewOptions, TreesAreBuiltExpandedOrCollapsed)
{
    pane->ShowTopic(NavesTopic("LOVE"), Samples().naves);
    for (bool expanded : {true, false}) {
        SCOPED_TRACE(expanded ? "expanded" : "collapsed");
        (expanded ? pane->cmdExpandAll : pane->cmdCollapseAll)->trigger();
        // The tree is built anew after the choice, so the check shows that the choice holds for
        // new trees and not just for the one on screen.
        pane->RebuildTopicsTree(1, true);  // grouped on initials: a tree of groups
        const QModelIndex firstGroup = pane->fmTopics->Model()->index(0, 0);
        // Without children the group would have nothing to expand, and the collapsed case could
        // pass without proving anything.
        ASSERT_TRUE(pane->fmTopics->Model()->hasChildren(firstGroup));
        EXPECT_EQ(pane->fmTopics->vt->isExpanded(firstGroup), expanded);
    }
    pane->RebuildTopicsTree(0, true);
}

} // namespace
