// The window menu of a dockable panel: the options button's menu with maximise, "Dock
// to", "Always floating", the caption colour schemes and the screen limits.
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QWidgetAction>
#include "DockMultiDock.h"
#include "TTbxDockablePanelEx.h"
#include "zvDockAreas.h"
#include "zvDockGuide.h"
#include "zvDockToPalette.h"
#include "zvLanguage.h"
#include "zvSettings.h"

namespace {
// Shared by the menu's reads and by WriteScreenLimits, so that both sides use the same key.
const char* const ScreenLimitsKey = "keep.views.in.screen.limits";

// An item named after its text key, so that the texts can be loaded again.
QAction* KeyedAction(QMenu* menu, const char* key)
{
    QAction* a = menu->addAction(Translate(key));
    a->setObjectName(QString::fromLatin1(key));
    return a;
}

// Stores the key on the submenu's own action, because that action is what carries the submenu's
// visible text in the parent menu.
QMenu* KeyedMenu(QMenu* parent, const char* key)
{
    QMenu* m = parent->addMenu(Translate(key));
    m->menuAction()->setObjectName(QString::fromLatin1(key));
    return m;
}

// A centred caption with a sky-blue glow, standing over the cells of one dock area.
QWidgetAction* AreaLabel(QMenu* menu, const QString& text)
{
    // The action belongs to the menu, so clearing the menu deletes it together with the label it
    // was given as default widget.
    auto* action = new QWidgetAction(menu);
    auto* label = new QLabel(text, menu);
    label->setAlignment(Qt::AlignCenter);
    SetSkyBlueGlow(label);
    action->setDefaultWidget(label);
    return action;
}

// Does nothing when there is no settings object, so the choice is then not kept.
void WriteScreenLimits(bool keep)
{
    if (TTntMemIniFileEx* ini = GetConfig())
        ini->WriteBool(QStringLiteral("general"), QString::fromLatin1(ScreenLimitsKey), keep);
}
}

// Needs m_optionsButton to exist already. The action pointers stored here are used without a null
// test by RefreshOptionsMenu and DockToCell, so this must run before either of them.
void TTbxDockablePanelEx::BuildOptionsMenu()
{
    m_options = new QMenu(this);
    m_options->setObjectName(QStringLiteral("_options_menu_"));
    m_optionsButton->setMenu(m_options);
    // The marks are read afresh at each opening, because the colour scheme, the overlay and the
    // screen limits are program-wide and another panel's menu may have changed them.
    connect(m_options, &QMenu::aboutToShow, this, [this] { RefreshOptionsMenu(); });

    m_maximizeAction = KeyedAction(m_options, "rc_wctx_maximize");
    m_maximizeAction->setCheckable(true);
    // Clicking a checkable action flips its mark by itself; RefreshOptionsMenu brings the mark
    // back in step with Maximized at the next opening.
    connect(m_maximizeAction, &QAction::triggered, this, [this] { CaptionDblClick(); });

    m_dockTo = KeyedMenu(m_options, "rc_wctx_dockto");
    connect(m_dockTo, &QMenu::aboutToShow, this, [this] { BuildDockToMenu(); });
    // Takes the guide off the screen however the submenu closes, with or without a choice.
    connect(m_dockTo, &QMenu::aboutToHide, this, [] { TfrmDockGuide::HideGuide(); });

    m_floatingAction = KeyedAction(m_options, "rc_wctx_floating");
    m_floatingAction->setCheckable(true);
    connect(m_floatingAction, &QAction::triggered, this, [this](bool checked) { SetAlwaysFloating(checked); });

    m_options->addSeparator();
    m_captionColorMenu = BuildCaptionColorMenu();

    m_screenLimitsAction = KeyedAction(m_options, "rc_wctx_cc_screenlimits");
    m_screenLimitsAction->setCheckable(true);
    m_screenLimitsAction->setChecked(ReadConfigBool(ScreenLimitsKey, "general", false));
    // Inverts the stored setting, not the mark, so the result does not depend on how current this
    // panel's mark is.
    connect(m_screenLimitsAction, &QAction::triggered, this,
            [] { WriteScreenLimits(!ReadConfigBool(ScreenLimitsKey, "general", false)); });
}

QMenu* TTbxDockablePanelEx::BuildCaptionColorMenu()
{
    QMenu* menu = KeyedMenu(m_options, "rc_wctx_caption_color");
    m_schemes = new QActionGroup(menu);
    m_schemes->setExclusive(true);
    // The position in this array is the scheme number kept in the action's data: entry 0 is
    // "rc_wctx_cc_no", entry 3 is "rc_wctx_cc_sch3". Order and loop bound must change together.
    static const char* const keys[] = {"rc_wctx_cc_no", "rc_wctx_cc_sch1", "rc_wctx_cc_sch2", "rc_wctx_cc_sch3",
                                       "rc_wctx_cc_scg4"};
    for (int scheme = 0; scheme < 5; ++scheme) {
        QAction* a = KeyedAction(menu, keys[scheme]);
        a->setCheckable(true);
        a->setData(scheme);
        a->setChecked(scheme == GetCaptionColorScheme());
        m_schemes->addAction(a);
        // Hovering previews the scheme; a click commits it.
        connect(a, &QAction::hovered, this, [scheme] { ApplyCaptionColorScheme(scheme); });
        connect(a, &QAction::triggered, this, [this, a, scheme] {
            m_clickedScheme = a;
            a->setChecked(true);
            ApplyCaptionColorScheme(scheme);
        });
    }
    menu->addSeparator();
    m_overlayAction = KeyedAction(menu, "rc_wctx_cc_ovrly");
    m_overlayAction->setCheckable(true);
    m_overlayAction->setChecked(GetOverlayColorOnBorderItems());
    connect(m_overlayAction, &QAction::triggered, this, [](bool checked) { SetOverlayColorOnBorderItems(checked); });
    // Closing the submenu ends any preview on the committed scheme.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // Hovering applies a scheme without moving the check mark, so the checked action still
        // names the scheme from before the preview. A remembered click takes precedence over it,
        // and is forgotten once used.
        QAction* committed = m_clickedScheme ? m_clickedScheme : m_schemes->checkedAction();
        m_clickedScheme = nullptr;
        if (committed)
            ApplyCaptionColorScheme(committed->data().toInt());
    });
    return menu;
}

void TTbxDockablePanelEx::RefreshOptionsMenu()
{
    // Maximising is offered only to a docked panel that has a handler to carry it out.
    const bool docked = CurrentDock() && !Floating();
    m_maximizeAction->setEnabled(docked && HasMaximizeHandler());
    m_maximizeAction->setChecked(Maximized);
    m_floatingAction->setChecked(SupportedDocks() == dkNone);
    m_screenLimitsAction->setChecked(ReadConfigBool(ScreenLimitsKey, "general", false));
    m_overlayAction->setChecked(GetOverlayColorOnBorderItems());
    // The group is exclusive, so checking the matching action unchecks the previous one.
    for (QAction* a : m_schemes->actions())
        if (a->data().toInt() == GetCaptionColorScheme())
            a->setChecked(true);
}

// Runs at each opening because the number of cells follows the docks' present contents.
void TTbxDockablePanelEx::BuildDockToMenu()
{
    m_dockTo->clear();
    // Left, right, top, bottom, middle.
    for (int kind = 0; kind < TDockInfo::DockKindCount; ++kind) {
        m_dockTo->addAction(AreaLabel(m_dockTo, Translate(TDockInfo::DockCaptionKey(kind))));
        auto* cells = new QWidgetAction(m_dockTo);
        cells->setData(kind);
        // One cell more than the count: a count of 2 gives 3 cells, and an area with a count of 0
        // still offers one.
        cells->setDefaultWidget(new TDockToPalette(this, kind, TDockInfo::DockCount(kind) + 1, m_dockTo));
        m_dockTo->addAction(cells);
        if (kind < TDockInfo::DockKindCount - 1)
            m_dockTo->addSeparator();
    }
}

// Without a dock for the kind, the panel stays exactly as it was.
void TTbxDockablePanelEx::DockToCell(int kind, int cell)
{
    TMultiDock* dock = TDockInfo::GetDock(kind);
    if (!dock)
        return;
    // Taken before the panel is docked, while the dock still has the arrangement in which the cell
    // was picked.
    const int pos = dock->PositionFor(cell);
    dock->BeginUpdate();
    DockInto(dock, 0, pos);
    SetDockedWidth(150);
    SetDockedHeight(150);
    dock->EndUpdate();
    // Choosing a place ends "Always floating", which the menu recognises by dkNone; the mark is
    // cleared here too, without waiting for the next opening.
    SetSupportedDocks(dkMultiDock);
    m_floatingAction->setChecked(false);
}
