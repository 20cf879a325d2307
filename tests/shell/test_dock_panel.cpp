/*
 * Exercises one dockable panel: activation, caption colours and buttons, maximising, closing by
 * Esc, floating and the options menu. Tests act through real Qt events or through menu items found
 * by their object names, then read the panel, its dock or its floating window. Caption scheme and
 * overlay setting belong to the class, not to one panel, so a change made through one shows on the
 * others and the fixture puts it back after each test. What a panel asks of the program, such as a
 * message box or the main window's key handler, is answered by the test.
 */
#include <gtest/gtest.h>
#include <QActionGroup>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QWidgetAction>
#include "CoreFakes.h"
#include "DockFixture.h"
#include "IMainWindowKeys.h"
#include "TTntMemIniFile.h"
#include "Ttips2.h"
#include "TestEnv.h"
#include "zvAppContext.h"
#include "zvDockGuide.h"
#include "zvDockToPalette.h"
#include "zvErrors.h"
#include "zvMessageBox.h"
#include "zvRtfColor.h"
#include "zvSettings.h"

using namespace DockTest;
using namespace CaptionPaint;

namespace {

// The colour scheme, the overlay setting and the box answers outlive a test's window. Without this
// reset, a test that ends on scheme 5 would change the captions in the next one.
class DockPanel : public ::testing::Test {
protected:
    void TearDown() override
    {
        TTbxDockablePanelEx::ApplyCaptionColorScheme(1);
        TTbxDockablePanelEx::SetOverlayColorOnBorderItems(true);
        ZvTest::AnswerBoxes({});
    }
};

// Looks items up by object name, not by text, so the tests do not depend on the language. Null
// means that the key is absent or that its item has no submenu.
QMenu* Submenu(TTbxDockablePanelEx* p, const char* key)
{
    for (QAction* a : p->OptionsMenu()->actions())
        if (a->objectName() == key)
            return a->menu();
    return nullptr;
}

// Searches one level only; an entry inside a submenu is found by passing the result of Submenu().
QAction* Item(QMenu* menu, const char* key)
{
    for (QAction* a : menu->actions())
        if (a->objectName() == key)
            return a;
    return nullptr;
}

// A control that uses Esc itself.
class TEscapeEater : public QWidget {
public:
    int eaten = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape) {
            ++eaten;
            e->accept();
        } else {
            // An ignored key press is handed on by Qt to the parent widget, which is how the panel
            // gets to see it.
            e->ignore();
        }
    }
};

void PressEscape(QWidget* w)
{
    // Sent directly to the widget, the key needs no keyboard focus, and its handlers have run by
    // the time the call returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

}

TEST_F(DockPanel, ActivationIsExclusiveWithinItsGroup)
{
    TMainFixture f;
    TTbxDockablePanelEx* a = f.NewPanel("a");
    TTbxDockablePanelEx* b = f.NewPanel("b");
    TTbxDockablePanelEx* tree = f.NewPanel("tree", 0);
    // Only a and b share a group; the tree is left out, so its active state must survive what
    // happens between them.
    for (TTbxDockablePanelEx* p : {a, b})
        p->SetGroupIndex(2);
    a->SetCaptionColor(RGBToColor(200, 60, 60));
    tree->SetActive(true);
    QStringList raised;
    a->OnActivatePanel = [&](TTbxDockablePanelEx* p) { raised << p->objectName(); };
    b->OnActivatePanel = [&](TTbxDockablePanelEx* p) {
        raised << p->objectName();
        throw EZvError("a handler that fails");
    };

    a->SetActive(true);
    a->SetActive(true);
    EXPECT_EQ(raised, QStringList({"a", "a"})) << "raised on every call";
    EXPECT_TRUE(a->Active());
    EXPECT_TRUE(tree->Active()) << "another group keeps its active panel";

    b->SetActive(true);
    EXPECT_TRUE(b->Active()) << "a failing handler does not stop the activation";
    EXPECT_FALSE(a->Active());
    EXPECT_EQ(raised, QStringList({"a", "a", "b"})) << "the panel made inactive is not told";
    EXPECT_EQ(b->CaptionBar()->Label()->palette().color(QPalette::WindowText), ToQColor(clWindowText));
    // The expected colour for the inactive a is worked out from b's caption colour, with clNone
    // counted as black, and not from the red given to a.
    EXPECT_EQ(a->CaptionBar()->Label()->palette().color(QPalette::WindowText),
              ToQColor(GlobalUtils::SetColorLuminance(b->CaptionColor() == clNone ? clBlack : b->CaptionColor(), 90)));
}

TEST_F(DockPanel, FocusOrAClickAnywhereInsideActivatesThePanel)
{
    TMainFixture f;
    TTbxDockablePanelEx* a = f.NewPanel("a");
    TTbxDockablePanelEx* b = f.NewPanel("b");
    auto* edit = new QLineEdit(b->Content());
    auto* label = new QLabel("text", a->Content());
    Settle();
    a->SetActive(true);
    // A focus event sent by hand works even where the test window never becomes the active one.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &focus);
    EXPECT_TRUE(b->Active());
    EXPECT_FALSE(a->Active());
    int raised = 0;
    a->OnActivatePanel = [&](TTbxDockablePanelEx*) { ++raised; };
    // The label does not use the click, so Qt offers it to the parents one after the other, and
    // the panel could notice it at several levels.
    Click(label);
    EXPECT_TRUE(a->Active());
    EXPECT_EQ(raised, 1) << "one click, one activation, although the click travels up to the panel";
    a->SetFloating(true);
    Settle();
    // Activates b first, so that the click on a's floating window has something to change.
    Click(b->CaptionBar());
    Click(a->FloatingWindow(), QPoint(0, 0));
    EXPECT_TRUE(a->Active()) << "a click into the floating window counts";
}

TEST_F(DockPanel, TheDerivedCaptionColourFollowsColourAndState)
{
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("p");
    for (TColor none : {clNone, clBlack}) {
        p->SetCaptionColor(none);
        EXPECT_EQ(p->DerivedCaptionColor(), clBlack) << "clNone and black keep a black caption";
    }
    const TColor red = RGBToColor(200, 60, 60);
    // The luminance tells the two states apart: 205 while inactive, 160 once active, both worked
    // out from the colour that was set and not from the previous result.
    p->SetCaptionColor(red);
    EXPECT_EQ(p->DerivedCaptionColor(), GlobalUtils::SetColorLuminance(red, 205)) << "inactive";
    p->SetActive(true);
    EXPECT_EQ(p->DerivedCaptionColor(), GlobalUtils::SetColorLuminance(red, 160)) << "active";
    // Above, clNone gave black because no other colour had been set; after red it leaves the
    // derived colour as it is.
    p->SetCaptionColor(clNone);
    EXPECT_EQ(p->DerivedCaptionColor(), GlobalUtils::SetColorLuminance(red, 160)) << "clNone keeps the last one";
}

TEST_F(DockPanel, MaximisingNeedsAHandlerAndADockedPanel)
{
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("p");
    QAction* maximize = Item(p->OptionsMenu(), "rc_wctx_maximize");
    ASSERT_NE(maximize, nullptr);
    EXPECT_FALSE(p->MaxRestoreButton()->isVisibleTo(p));
    // Without a handler the double click has nothing to do, and in particular must not fall back
    // to floating the panel.
    QTest::mouseDClick(p->CaptionBar(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_EQ(p->CurrentDock(), f.areas->mdckMain) << "a double click never undocks";
    // The menu's enabled and checked states are brought up to date by this call, so it comes
    // before they are read.
    p->RefreshOptionsMenu();
    EXPECT_FALSE(maximize->isEnabled());

    int asked = 0;
    p->SetOnMaximize([&](TTbxDockablePanelEx* sender) {
        EXPECT_EQ(sender, p);
        ++asked;
    });
    EXPECT_TRUE(p->MaxRestoreButton()->isVisibleTo(p));
    QTest::mouseDClick(p->CaptionBar(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    p->MaxRestoreButton()->click();
    // The handler here merely counts, so the test sets the flag itself to see the menu item follow
    // it.
    p->Maximized = true;
    p->RefreshOptionsMenu();
    EXPECT_TRUE(maximize->isEnabled());
    EXPECT_TRUE(maximize->isChecked());
    maximize->trigger();
    // Double click, button and menu item have each asked once.
    EXPECT_EQ(asked, 3);
    p->SetFloating(true);
    p->RefreshOptionsMenu();
    EXPECT_FALSE(maximize->isEnabled()) << "a floating panel cannot be maximised";
    p->SetOnMaximize(nullptr);
    EXPECT_FALSE(p->MaxRestoreButton()->isVisibleTo(p));
}

TEST_F(DockPanel, EscapeClosesThePanelAfterAQuestion)
{
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("Bible view");
    auto* eater = new TEscapeEater;
    p->SetContent(eater);
    QStringList questions;
    int answer = IDNO;
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        questions << r.text;
        EXPECT_EQ(r.type & MB_TYPEMASK, MB_YESNO);
        EXPECT_EQ(MessageBoxTypes::DefaultButtonId(r.type), IDNO) << "a stray Enter keeps the pane";
        return answer;
    });
    int closed = 0;
    p->OnClose = [&](TDockablePanel*) { ++closed; };

    // The content sees the key first; since it accepts Esc, the key does not travel up to the
    // panel.
    PressEscape(eater);
    EXPECT_EQ(eater->eaten, 1);
    EXPECT_TRUE(questions.isEmpty()) << "a control that uses Esc asks nothing";

    auto* plain = new QWidget;
    p->SetContent(plain);
    // A plain QWidget ignores keys, so this Esc reaches the panel and raises the question.
    PressEscape(plain);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0], "'Bible view'\rWould you like to close this view?");
    // Closing is deferred, so a wrong close after No would show only once the waiting events have
    // run.
    Settle();
    EXPECT_TRUE(p->PanelVisible()) << "No leaves the pane open";

    answer = IDYES;
    // The question is answered during the key press, but the panel hides later, so it does not
    // vanish while its own content is still handling the key.
    PressEscape(plain);
    EXPECT_TRUE(p->PanelVisible()) << "the close comes from the event loop";
    Settle();
    EXPECT_FALSE(p->PanelVisible());
    EXPECT_EQ(closed, 1);

    p->show();
    p->CloseOnEscape = false;
    PressEscape(plain);
    // Still two questions, the one answered No and the one answered Yes: with CloseOnEscape off,
    // Esc does not ask.
    EXPECT_EQ(questions.size(), 2);
}

// A link's popup takes no keyboard: Esc while it shows closes it, and only the next Esc
// asks about the pane.
TEST_F(DockPanel, EscapeWhileALinkPopupShowsClosesOnlyThePopup)
{
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("Bible view");
    auto* plain = new QWidget;
    p->SetContent(plain);
    Ttips2 tip;
    // The panel finds the popup through the run's context, so the test has to provide it before
    // the key is pressed.
    ZvTest::Provide<Ttips2>(&tip);
    QStringList questions;
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        questions << r.text;
        return IDNO;
    });
    tip.show();
    PressEscape(plain);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_TRUE(questions.isEmpty());
    PressEscape(plain);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(p->PanelVisible());
}

TEST_F(DockPanel, CaptionSchemesPreviewOnHoverAndEndOnTheCommittedOne)
{
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("p");
    TTbxDockablePanelEx* q = f.NewPanel("q");
    QMenu* colours = Submenu(p, "rc_wctx_caption_color");
    ASSERT_NE(colours, nullptr);
    colours->popup(QPoint(0, 0));
    Item(colours, "rc_wctx_cc_sch3")->hover();
    EXPECT_EQ(TTbxDockablePanelEx::GetCaptionColorScheme(), 3) << "hovering previews";
    colours->close();
    EXPECT_EQ(TTbxDockablePanelEx::GetCaptionColorScheme(), 1) << "closing without a click goes back";

    colours->popup(QPoint(0, 0));
    // Scheme 4 is previewed, but scheme 0 is the one clicked. Closing must then end on 0, neither
    // on the preview nor on the earlier 1.
    Item(colours, "rc_wctx_cc_scg4")->hover();
    Item(colours, "rc_wctx_cc_no")->trigger();
    colours->close();
    EXPECT_EQ(TTbxDockablePanelEx::GetCaptionColorScheme(), 0);
    EXPECT_TRUE(Item(colours, "rc_wctx_cc_no")->isChecked());
    // The choice was made in p's menu and is checked on q, since the scheme holds for the whole
    // class.
    EXPECT_EQ(q->CaptionBar()->Label()->palette().color(QPalette::WindowText),
              q->CaptionBar()->palette().color(QPalette::WindowText))
        << "scheme 0 takes the face's text colour for every panel";

    Item(colours, "rc_wctx_cc_ovrly")->trigger();
    EXPECT_FALSE(TTbxDockablePanelEx::GetOverlayColorOnBorderItems());
    q->RefreshOptionsMenu();
    EXPECT_FALSE(Item(Submenu(q, "rc_wctx_caption_color"), "rc_wctx_cc_ovrly")->isChecked());
}

TEST_F(DockPanel, AlwaysFloatingKeepsThePanelOutOfTheDocks)
{
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("p");
    TTntMemIniFile ini;
    ini.WriteBool("tlbx.p", "ex.floating", true);
    // Loading the stored flag also closes the docks to the panel: dkNone means that none of them
    // takes it.
    p->LoadFloating(&ini, "tlbx.p");
    EXPECT_TRUE(p->AlwaysFloating());
    EXPECT_EQ(p->SupportedDocks(), dkNone);
    p->RefreshOptionsMenu();
    QAction* floating = Item(p->OptionsMenu(), "rc_wctx_floating");
    EXPECT_TRUE(floating->isChecked());

    floating->trigger();  // off
    EXPECT_EQ(p->SupportedDocks(), dkMultiDock);
    EXPECT_EQ(p->CurrentDock(), f.areas->mdckMain) << "unchecked, the panel stays where it is";
    p->SaveFloating(&ini, "tlbx.p");
    EXPECT_FALSE(ini.ReadBool("tlbx.p", "ex.floating", true));

    // A remembered place far off the screen must not lose the panel; the new window has to start
    // inside the usable area.
    p->SetFloatingPosition(QPoint(-900, -900));
    floating->trigger();  // on
    ASSERT_TRUE(p->Floating());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(p->FloatingWindow()->x(), area.left());
    EXPECT_GE(p->FloatingWindow()->y(), area.top());
    p->SaveFloating(&ini, "tlbx.p");
    EXPECT_EQ(ini.ReadString("tlbx.p", "ex.floating", ""), "1");
}

TEST_F(DockPanel, AlwaysFloatingFloatsADockedPaneWhereItWasAtItsSize)
{
    TMainFixture f(true, QSize(700, 500));
    TTbxDockablePanelEx* p = f.NewPanel("p");
    Settle();
    ASSERT_EQ(p->CurrentDock(), f.areas->mdckMain);
    // Taken before floating and mapped to the screen, because a floating window's geometry is in
    // screen coordinates.
    const QRect before(p->mapToGlobal(QPoint(0, 0)), p->size());
    ASSERT_GT(before.width(), 250);
    p->RefreshOptionsMenu();
    Item(p->OptionsMenu(), "rc_wctx_floating")->trigger();
    Settle();
    ASSERT_TRUE(p->Floating());
    const QRect window = p->FloatingWindow()->geometry();
    EXPECT_EQ(window.topLeft(), before.topLeft()) << "not the screen's corner";
    EXPECT_EQ(window.size(), before.size()) << "not the size of a panel that never floated";
}

// A pane taken out of its dock and docked again comes back at the size it had there, in
// whichever dock it left, beside panes that took its room meanwhile.
TEST_F(DockPanel, APaneDockedAgainGetsItsFormerSize)
{
    const struct {
        const char* name;
        int kind;  // the dock
    } cases[] = {{"the middle dock", 4}, {"the bottom dock", 3}, {"the left dock", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMainFixture f(true, QSize(900, 700));
        TTbxDockablePanelEx* first = f.NewPanel("first", c.kind);
        TTbxDockablePanelEx* second = f.NewPanel("second", c.kind);
        Settle();
        // Panels in a vertical dock are stacked and share its height, those in a row share the
        // width, so the former size is measured along that direction.
        const bool vertical = first->CurrentDock()->IsVertical();
        auto along = [&](QWidget* w) { return vertical ? w->height() : w->width(); };
        // Makes the two sizes differ: if first is 300 long, second is set to 150. Equal sizes
        // would not tell a restored one from an even split.
        if (vertical)
            second->SetDockedHeight(along(first) / 2);
        else
            second->SetDockedWidth(along(first) / 2);
        Settle();
        // Measured after the layout has settled, because the dock may adjust the size that was
        // asked for.
        const int former = along(second);
        ASSERT_GT(former, 100);
        second->SetFloating(true);
        Settle();
        ASSERT_TRUE(second->Floating());
        second->SetFloating(false);
        Settle();
        ASSERT_EQ(second->CurrentDock(), first->CurrentDock());
        EXPECT_NEAR(along(second), former, 2);
    }
}

TEST_F(DockPanel, DockToPlacesThePanelAtTheChosenCell)
{
    TMainFixture f;
    TTbxDockablePanelEx* l1 = f.NewPanel("l1", 0);
    TTbxDockablePanelEx* l2 = f.NewPanel("l2", 0);
    TTbxDockablePanelEx* p = f.NewPanel("p");
    Settle();
    // The places depend on which panels are docked now, so the menu is built after l1 and l2 are
    // in the left dock.
    p->BuildDockToMenu();
    QMenu* dockTo = Submenu(p, "rc_wctx_dockto");
    QList<TDockToPalette*> palettes;
    QStringList labels;
    for (QAction* a : dockTo->actions())
        if (auto* w = qobject_cast<QWidgetAction*>(a)) {
            if (auto* palette = qobject_cast<TDockToPalette*>(w->defaultWidget()))
                palettes << palette;
            else if (auto* label = qobject_cast<QLabel*>(w->defaultWidget()))
                labels << label->text();
        }
    EXPECT_EQ(labels, QStringList({"Left column", "Right column", "Top row", "Bottom row", "Middle area"}));
    ASSERT_EQ(palettes.size(), 5);
    // A dock with n panels offers n + 1 cells: three for the two on the left, one for the empty
    // right column. In the middle p itself counts, which makes two.
    EXPECT_EQ(palettes[0]->Cells(), 3) << "two panels, three places";
    EXPECT_EQ(palettes[1]->Cells(), 1);
    EXPECT_EQ(palettes[4]->Cells(), 2);

    p->DockToCell(0, 1);
    Settle();
    EXPECT_EQ(Names(f.areas->mdckLeft->Panels()), QStringList({"l1", "p", "l2"})) << "right after panel 0";
    // The panel now moves within the dock it is already in, so its old place must not shift the
    // target.
    p->DockToCell(0, 0);
    EXPECT_EQ(Names(f.areas->mdckLeft->Panels()), QStringList({"p", "l1", "l2"})) << "the first cell: first";

    // From the open menu: hovering a cell shows the guide over the place, a click docks
    // the panel there (a new column 150 pixels wide) and closes the menu with the guide.
    p->SetAlwaysFloating(true);
    dockTo->popup(QPoint(0, 0));
    Settle();
    TDockToPalette* right = nullptr;
    for (QAction* a : dockTo->actions())
        if (auto* w = qobject_cast<QWidgetAction*>(a))
            if (auto* palette = qobject_cast<TDockToPalette*>(w->defaultWidget()); palette && palette->Kind() == 1)
                right = palette;
    ASSERT_NE(right, nullptr);
    // The move event is built by hand because hovering is tested without moving the real cursor.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), right->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(right, &move);
    ASSERT_NE(TfrmDockGuide::Instance(), nullptr);
    QRect expected;
    // Asked before the click, while the right column is empty; once the panel is there, the
    // rectangle would follow that panel instead.
    TDockInfo::GetDropRect(1, 0, expected);
    EXPECT_TRUE(TfrmDockGuide::Instance()->isVisible());
    EXPECT_EQ(TfrmDockGuide::Instance()->geometry(), expected);
    Click(right, QPoint(5, 5));
    Settle();
    EXPECT_EQ(p->CurrentDock(), f.areas->mdckRight);
    EXPECT_EQ(f.areas->mdckRight->VisibleWidth(), 150);
    EXPECT_FALSE(p->AlwaysFloating()) << "docking from the menu ends Always floating";
    EXPECT_EQ(p->SupportedDocks(), dkMultiDock);
    EXPECT_FALSE(dockTo->isVisible());
    EXPECT_FALSE(TfrmDockGuide::Instance()->isVisible()) << "the guide goes with the menu";
    (void)l1;
    (void)l2;
}

TEST_F(DockPanel, TheDockToCellsDivideTheirStrip)
{
    using namespace DockToCells;
    // Strip start, strip end and number of panels, followed by the end of each cell. The values
    // fit steps rounded from what is left: for 0, 36, 7 the first is 36 / 8 = 4.5, taken as 4, the
    // next 32 / 7, taken as 5, giving 9, then 27 / 6 = 4.5, giving 13. The last point is thus the
    // strip's end.
    struct TCase {
        int s0, L, n;
        std::vector<int> points;
    } cases[] = {
        {0, 36, 0, {36}},
        {0, 36, 2, {12, 24, 36}},
        {0, 36, 7, {4, 9, 13, 18, 22, 27, 31, 36}},  // halves go to the even neighbour
        {7, 30, 1, {19, 30}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(DivisionPoints(c.s0, c.L, c.n), c.points) << c.s0 << ".." << c.L << " in " << c.n + 1;
    EXPECT_EQ(HighlightSpan(0, 0, 0), std::make_pair(2, 38)) << "a lone cell lights the whole strip";
    EXPECT_EQ(HighlightSpan(4, 0, 0), std::make_pair(7, 30));
    // The ends 12, 24 and 36 become the spans 2 to 13, 14 to 25 and 26 to 37: a cell starts two
    // past the previous end and stops one past its own, so neighbours meet without overlapping.
    EXPECT_EQ(HighlightSpan(0, 2, 0), std::make_pair(2, 13));
    EXPECT_EQ(HighlightSpan(0, 2, 1), std::make_pair(14, 25));
    EXPECT_EQ(HighlightSpan(2, 2, 2), std::make_pair(26, 37));
    EXPECT_EQ(HighlightSpan(4, 1, 0), std::make_pair(8, 20));
}

TEST_F(DockPanel, CaptionBitmapsAreCachedUpToSixteen)
{
    TCaptionBitmapCache cache;
    // Widths 100 to 116 make seventeen different keys, one more than the cache holds. Width 115
    // takes the last slot and gives it up to 116.
    for (int i = 0; i < 17; ++i)
        cache.Add(SchemeOneKey(100 + i, 18, clWhite, clBlack), QPixmap(4, 4));
    EXPECT_EQ(cache.Count(), 16);
    const QStringList keys = cache.Keys();
    EXPECT_EQ(keys.first(), "100-18-16777215-0") << "the first sizes stay";
    EXPECT_EQ(keys.at(14), SchemeOneKey(114, 18, clWhite, clBlack));
    EXPECT_EQ(keys.at(15), SchemeOneKey(116, 18, clWhite, clBlack)) << "the seventeenth replaced the sixteenth";

    // A panel painting scheme 1 in several sizes fills its own cache.
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("p");
    // Grabbing paints the caption at once. The second 140 has the same key as the first, so three
    // paintings leave two bitmaps.
    for (int w : {120, 140, 140})
        p->CaptionBar()->resize(w, 20), p->CaptionBar()->grab();
    EXPECT_EQ(p->CaptionBitmaps().Count(), 2) << "a size seen before costs one copy";
}

TEST_F(DockPanel, SchemeFiveFramesDockedPanelsOnly)
{
    TTntMemIniFile ini;
    ini.WriteInteger("general", "caption.color.scheme3", 5);
    ini.WriteBool("general", "overlay.color.on.border.icons", false);
    // Loaded before the window exists, so the panel is built under scheme 5 and has its frame
    // margins from the start.
    TTbxDockablePanelEx::LoadModuleSettings(&ini);
    EXPECT_EQ(TTbxDockablePanelEx::GetCaptionColorScheme(), 5);
    EXPECT_FALSE(TTbxDockablePanelEx::GetOverlayColorOnBorderItems());
    // This setting is not in the file, so its default holds.
    EXPECT_TRUE(TTbxDockablePanelEx::GetShowMinMaxButtons());
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("p");
    EXPECT_EQ(p->layout()->contentsMargins(), QMargins(2, 2, 2, 2)) << "room for the frame";
    p->SetFloating(true);
    EXPECT_EQ(p->layout()->contentsMargins(), QMargins(0, 0, 0, 0)) << "a floating panel has no frame";
    TTbxDockablePanelEx::LoadModuleSettings(nullptr);
    EXPECT_EQ(TTbxDockablePanelEx::GetCaptionColorScheme(), 1) << "defaults without settings";
}

TEST_F(DockPanel, FloatingWindowsStayOnTheScreen)
{
    const QRect r(0, 0, 1000, 800);
    // With wholly off, a 20-pixel strip must stay visible: on the right 1000 - 20 = 980, on the
    // left 20 - 300 = -280, at the top 20 - 200 = -180. With it on, the window is moved in
    // completely, 1000 - 300 = 700, and the top left corner wins if it is too large.
    struct TCase {
        const char* name;
        QRect wanted;
        bool wholly;
        QPoint at;
    } cases[] = {
        {"inside stays", QRect(100, 100, 300, 200), false, QPoint(100, 100)},
        {"off the right keeps 20 pixels", QRect(1500, 100, 300, 200), false, QPoint(980, 100)},
        {"off the bottom keeps 20 pixels", QRect(100, 900, 300, 200), false, QPoint(100, 780)},
        {"off the left keeps 20 pixels", QRect(-600, 100, 300, 200), false, QPoint(-280, 100)},
        {"off the top keeps 20 pixels", QRect(100, -500, 300, 200), false, QPoint(100, -180)},
        {"limits on: pulled in at the right", QRect(900, 100, 300, 200), true, QPoint(700, 100)},
        {"limits on: pulled in at the top left", QRect(-50, -50, 300, 200), true, QPoint(0, 0)},
        {"limits on: larger than the screen sticks to the top left", QRect(500, 500, 1200, 900), true,
         QPoint(0, 0)},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TTBXFloatingWindowParentEx::KeepInWorkArea(c.wanted, r, c.wholly).topLeft(), c.at) << c.name;

    // The menu item switches the setting.
    if (!GetConfig())
        OpenConfig();
    // Gives the setting a known start, since the menu item reverses whatever is stored.
    GetConfig()->WriteBool("general", "keep.views.in.screen.limits", false);
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("p");
    Item(p->OptionsMenu(), "rc_wctx_cc_screenlimits")->trigger();
    // The default passed here is the opposite of the expected value, so a setting that was not
    // written would fail the check. The last line of the test does the same with true.
    EXPECT_TRUE(GetConfig()->ReadBool("general", "keep.views.in.screen.limits", false));
    p->SetFloatingPosition(QPoint(-5000, 50));
    p->SetFloating(true);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Under the 20-pixel rule the window would begin left of the screen, so an exact match shows
    // that the stricter limit is in force.
    EXPECT_EQ(p->FloatingWindow()->x(), area.left()) << "wholly on the screen";
    Item(p->OptionsMenu(), "rc_wctx_cc_screenlimits")->trigger();
    EXPECT_FALSE(GetConfig()->ReadBool("general", "keep.views.in.screen.limits", true));
}

TEST_F(DockPanel, KeysInAFloatingPaneReachTheMainWindowFirst)
{
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("p");
    auto* edit = new QLineEdit;
    p->SetContent(edit);
    // The main window's key handler: it uses F5 only.
    struct TMainKeys final : IMainWindowKeys {
        QList<int> keys;
        QWidget* sender = nullptr;
        bool FloatingWindowKeyDown(QWidget* from, QKeyEvent* e) override
        {
            sender = from;
            keys << e->key();
            // True means that the key was used and must not reach the pane's content.
            return e->key() == Qt::Key_F5;
        }
    } main;
    // Offers the handler in the run's context as long as this object lives; the panel finds it
    // there.
    const TProvided<IMainWindowKeys> provided(&main);
    QList<int>& keys = main.keys;
    QKeyEvent docked(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(edit, &docked);
    EXPECT_TRUE(keys.isEmpty()) << "a docked pane's keys reach the main window by its own way";

    p->SetFloating(true);
    Settle();
    edit->setFocus();
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // Goes to the widget that has the focus, as a typed key would, or to the edit where the
    // platform gave no focus.
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : edit, &f5);
    QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : edit, &b);
    EXPECT_EQ(keys, QList<int>({Qt::Key_F5, Qt::Key_B})) << "each key once";
    EXPECT_EQ(main.sender, p->FloatingWindow());
    // The a was typed while docked; b was seen by the main window's handler, refused, and then
    // still arrived in the edit.
    EXPECT_EQ(edit->text(), "ab") << "a key the main window used goes no further";
}

TEST_F(DockPanel, TheWindowMenuSpeaksTheCurrentLanguage)
{
    TMainFixture f;
    TTbxDockablePanelEx* p = f.NewPanel("p");
    EXPECT_EQ(p->OptionsButton()->toolTip(), "View options, change dock position, change caption colors.");
    EXPECT_EQ(p->MaxRestoreButton()->toolTip(), "Maximize/Restore this view");
    QMenu* colours = Submenu(p, "rc_wctx_caption_color");
    // Wrong texts are planted first, so the checks below pass only if Retranslate() really writes
    // them again.
    Item(colours, "rc_wctx_cc_scg4")->setText("stale");
    p->OptionsButton()->setToolTip("stale");
    p->Retranslate();
    EXPECT_EQ(Item(colours, "rc_wctx_cc_scg4")->text(), "Color scheme 4");
    EXPECT_EQ(Item(p->OptionsMenu(), "rc_wctx_cc_screenlimits")->text(), "Restrict floating windows within screen");
    EXPECT_EQ(p->OptionsButton()->toolTip(), "View options, change dock position, change caption colors.");
    EXPECT_GE(p->CaptionBar()->height(), 19);
}

TEST_F(DockPanel, CaptionButtonImagesFollowTheTitleColour)
{
    // The numbers follow a grid: twelve images a colour, three states a button. Orange maximize
    // pushed is 12 + 2 * 3 + 2 = 20. Yellow starts at 48 and has two buttons, so its last image is
    // 53 and maximize gives -1, as does a caption without a colour.
    struct TCase {
        TTitleColor color;
        TCaptionButtonKind kind;
        TCaptionButtonState state;
        int index;
    } cases[] = {
        {tcBlue, cbOptions, csHot, 0},         {tcBlue, cbClose, csNormal, 4},
        {tcOrange, cbMaximize, csPushed, 20},  {tcPurple, cbRestore, csPushed, 47},
        {tcYellow, cbOptions, csHot, 48},      {tcYellow, cbClose, csPushed, 53},
        {tcYellow, cbMaximize, csNormal, -1},  {tcNone, cbClose, csNormal, -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(BorderIconIndex(c.color, c.kind, c.state), c.index) << int(c.color) << "/" << c.kind;
    EXPECT_EQ(BorderIcon(53).size(), QSize(14, 14));
    EXPECT_TRUE(BorderIcon(54).isNull());
    // The amount is added to each channel and held within 0 to 255: 250 + 10 stops at 255, and 5 -
    // 25 at 0.
    EXPECT_EQ(Lighten(RGBToColor(250, 10, 100), 10), RGBToColor(255, 20, 110));
    EXPECT_EQ(Lighten(RGBToColor(5, 10, 100), -25), RGBToColor(0, 0, 75));
    // The weights are 170 and 255 - 170 = 85, but the sum is divided by 256 and cut off: 255 * 170
    // / 256 gives 169, 255 * 85 / 256 gives 84, and two equal channels of 100 come out as 99.
    EXPECT_EQ(Blend(RGBToColor(255, 0, 100), RGBToColor(0, 255, 100), 170), RGBToColor(169, 84, 99));
}
