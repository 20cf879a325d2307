// The pane's tab bar: one tab per Bible, then Compare and List. A tab's action carries
// its TTlbxTabData; the checked tab shows what the pane displays.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include "RvReader.h"
#include "TVolumeManager.h"
#include "TVolumeTabBar.h"
#include "TfmBibleView.h"
#include "zvLanguage.h"
#include "zvSettings.h"

namespace {

// Caption colours and coloured icons both draw on this table through TabPaletteColor, so one index
// gives a matching pair.
constexpr TColor TabPalette[8] = {194, 12976277, 11938560, 2062848, 31854, 1273776, 5197647, 5273439};
// Coloured icons the colour index may name (one per palette entry).
constexpr int ColoredIconCount = 8;
// Dynamic property that holds the TTlbxTabData pointer. BuildTabs writes it and TabData reads it
// back.
const char* const TabDataProperty = "zvTabData";

QString WithoutAmpersands(QString text)
{
    return text.remove(u'&');
}

// Scope 0 and 1 name one testament each; other values count as both.
QString CoverageText(TVolume* volume)
{
    switch (volume->GetTestamentScope()) {
    case 0:
        return Translate("rc_tab_ot_only");
    case 1:
        return Translate("rc_tab_nt_only");
    default:
        return Translate("rc_tab_ont");
    }
}

// ApplyTabLook adds this when it shows the hint. It is not kept in Hint, so a tab that stops being
// the default loses it.
QString DefaultMark()
{
    return QStringLiteral("\r -[ ") + Translate("rc_tab_hint_default") + QStringLiteral(" ]-");
}

bool ShowTabHints()
{
    return ReadConfigBool("bibleview.show.tab.hints", "general", true);
}

} // namespace

// Wraps any index into 0 to 7, negative ones too: 11 gives 3, and -1 gives -1 + 8 = 7.
TColor TfmBibleView::TabPaletteColor(int index)
{
    return TabPalette[((index % 8) + 8) % 8];
}

// Null for a null action and for one that carries no tab data, as an unset property reads as a
// null pointer.
TTlbxTabData* TfmBibleView::TabData(const QAction* tab)
{
    if (!tab)
        return nullptr;
    return static_cast<TTlbxTabData*>(tab->property(TabDataProperty).value<void*>());
}

QToolButton* TfmBibleView::TabButton(const QAction* tab) const
{
    return tabsVolumes->ButtonFor(tab);
}

// Built at the first call and then shared by all panes. That call needs a running application,
// since pixmaps cannot be made before it.
const std::vector<QIcon>& TfmBibleView::TabColorIcons()
{
    static const std::vector<QIcon> icons = [] {
        std::vector<QIcon> out;
        for (int i = 0; i < ColoredIconCount; ++i) {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            const QColor c = ToQColor(TabPaletteColor(i));
            p.setPen(c.darker(140));
            p.setBrush(c);
            p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
            // Painting ends before the pixmap is copied into an icon.
            p.end();
            out.emplace_back(pm);
        }
        return out;
    }();
    return icons;
}

// Which tabs outlast the others when the row runs out of room: a sticky Compare tab,
// above it a sticky List tab, above both the checked tab when used tabs move to the
// front.
int TfmBibleView::TabPriority(const QAction* tab) const
{
    const TTlbxTabData* d = TabData(tab);
    if (!d)
        return 0;
    // Tested first, so a checked List tab gets 3 here and not the 2 of its stickiness.
    if (m_tabMoveItems && tab->isChecked())
        return 3;
    if (d->Sticky && d->Kind == vtList)
        return 2;
    if (d->Sticky && d->Kind == vtParallel)
        return 1;
    return 0;
}

void TfmBibleView::ApplyTabBarOptions()
{
    tabsVolumes->SetVerticalPopup(m_tabVerticalPopup);
    tabsVolumes->SetShowIcons(m_tabIconsShown);
    tabsVolumes->SetMultiline(m_tabMultiline);
    // Laid out last, once all three options are set.
    tabsVolumes->Relayout();
}

// The tabs in the order BuildTabs added them: Bibles, Compare, List.
std::vector<QAction*> TfmBibleView::Tabs() const
{
    std::vector<QAction*> out;
    for (QAction* a : m_tabGroup->actions())
        out.push_back(a);
    return out;
}

// Compares pointers, not names; null when the Bible has no tab.
QAction* TfmBibleView::FindTabByVolume(TVolume* volume) const
{
    for (QAction* a : m_tabGroup->actions())
        if (TTlbxTabData* d = TabData(a); d && d->Kind == vtSingle && d->Volume == volume)
            return a;
    return nullptr;
}

// Gives the first tab of that kind, so it suits Compare and List, which occur once.
QAction* TfmBibleView::FindTabByKind(uint8_t kind) const
{
    for (QAction* a : m_tabGroup->actions())
        if (TTlbxTabData* d = TabData(a); d && d->Kind == kind)
            return a;
    return nullptr;
}

QAction* TfmBibleView::CheckedTab() const
{
    return m_tabGroup->checkedAction();
}

QString TfmBibleView::VolumeTabHint(TVolume* volume, int index) const
{
    // The first nine tabs have shortcuts: index 0 shows Alt+1, index 8 shows Alt+9, and index 9
    // shows none.
    const QString alt = index <= 8 ? QStringLiteral(" (Alt+%1)").arg(index + 1) : QString();
    return volume->Description + alt + QStringLiteral("\r(") + CoverageText(volume) + u')' +
           Translate("rc_tab_extra_info");
}

// Derives font, hint and caption colour from the tab's data, so it must run again after any of
// these or the default Bible changes. The tab must carry data; its button may still be missing.
void TfmBibleView::ApplyTabLook(QAction* tab)
{
    TTlbxTabData* d = TabData(tab);
    const bool isDefault = d->Kind == vtSingle && d->Volume && d->Volume == m_defaultVolume;
    QFont f = tab->font();
    f.setUnderline(isDefault);
    f.setBold(d->Kind != vtSingle);
    tab->setFont(f);
    const QString hint = isDefault ? d->Hint + DefaultMark() : d->Hint;
    tab->setToolTip(ShowTabHints() ? hint : QString());
    if (QWidget* w = TabButton(tab)) {
        w->setToolTip(tab->toolTip());
        // The icon palette offers the eight colours in two rows; both name a caption colour.
        if (d->ColorIndex >= 0 && d->ColorIndex < 2 * ColoredIconCount)
            w->setStyleSheet(QStringLiteral("color: %1").arg(ToQColor(TabPaletteColor(d->ColorIndex)).name()));
        else
            w->setStyleSheet(QString());
    }
}

// Reads one Bible tab's colour and picture from the section. It leaves the button alone, because
// BuildTabs calls it before buttons exist; ApplyTabLook has to follow.
void TfmBibleView::LoadTabLook(QAction* tab, const TTntMemIniFile& ini, const QString& section)
{
    TTlbxTabData* d = TabData(tab);
    // A stored number outside 0 to 15 is kept here but gives no colour in ApplyTabLook.
    d->ColorIndex = ini.ReadInteger(section, QStringLiteral("color.idx.") + d->Volume->Name, -1);
    d->IconIndex = -1;
    tab->setIcon(QIcon());
    const QByteArray png = ini.ReadBinaryStream(section, QStringLiteral("icon.png.") + d->Volume->Name);
    QImage icon;
    // A value that is no PNG leaves the tab without an icon.
    if (!png.isEmpty() && icon.loadFromData(png, "PNG")) {
        d->IconIndex = int(m_tabIcons.size());
        m_tabIcons.push_back(icon);
        tab->setIcon(QIcon(QPixmap::fromImage(icon)));
    }
}

void TfmBibleView::LoadTabLooks(const TTntMemIniFile& ini, const QString& section)
{
    // Emptying the list makes each stored IconIndex stale; LoadTabLook then resets it for every
    // Bible tab. Compare and List keep -1.
    m_tabIcons.clear();
    for (QAction* a : Tabs())
        if (TTlbxTabData* d = TabData(a); d && d->Kind == vtSingle) {
            LoadTabLook(a, ini, section);
            ApplyTabLook(a);
        }
    // Buttons with a new icon show it beside the caption; the row is laid out again.
    tabsVolumes->SetShowIcons(m_tabIconsShown);
}

// Replaces all tabs: deletes the old ones with their data, creates the new ones, hands them to the
// bar and then checks the tab that matches the display.
void TfmBibleView::BuildTabs(const TVolumes& volumes, TVolume* defaultVolume)
{
    // Set before any tab is made, because TabCaption searches m_volumes for equal titles.
    m_volumes = volumes;
    m_defaultVolume = defaultVolume;
    tlbxBibles->setUpdatesEnabled(false);
    // actions() returns a copy, so deleting an action, which removes it from the group, does not
    // disturb the loop. The data goes first, as it is reached through the action.
    for (QAction* a : m_tabGroup->actions()) {
        delete TabData(a);
        delete a;
    }
    m_tabIcons.clear();
    TTntMemIniFile* ini = Ini();
    const QString section = QString::fromLatin1(m_iniSection);
    const bool haveSection = ini && !section.isEmpty();
    for (size_t i = 0; i < volumes.size(); ++i) {
        TVolume* v = volumes[i];
        auto* tab = new QAction(TabCaption(v), this);
        tab->setCheckable(true);
        auto* d = new TTlbxTabData{v, vtSingle, VolumeTabHint(v, int(i)), false, -1, -1};
        tab->setProperty(TabDataProperty, QVariant::fromValue<void*>(d));
        if (haveSection)
            LoadTabLook(tab, *ini, section);
        m_tabGroup->addAction(tab);
    }
    // Compare: a drop-down with the arrangement and the choice of Bibles.
    auto* compare = new QAction(Translate("rc_tab_volumes_parallel"), this);
    compare->setCheckable(true);
    auto* cd = new TTlbxTabData{nullptr, vtParallel, {}, true, -1, -1};
    // Sticky unless the section says otherwise.
    cd->Sticky = haveSection ? ini->ReadBool(section, QStringLiteral("dbv.tab.parallel.sticky"), true) : true;
    cd->Hint = WithoutAmpersands(Translate("rc_tab_volumes_parallel") + QStringLiteral(" (Alt+P)") +
                                 Translate("rc_tab_extra_info"));
    compare->setProperty(TabDataProperty, QVariant::fromValue<void*>(cd));
    auto* menu = new QMenu(this);
    menu->addAction(actParHorizontal);
    menu->addAction(actParVertical);
    menu->addSeparator();
    menu->addAction(actParallelSelect);
    // The saved Bible sets follow, listed afresh at each opening.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillSetsMenu(menu); });
    compare->setMenu(menu);
    m_tabGroup->addAction(compare);

    auto* list = new QAction(Translate("rc_tab_volumes_list"), this);
    list->setCheckable(true);
    auto* ld = new TTlbxTabData{nullptr, vtList, {}, true, -1, -1};
    ld->Sticky = haveSection ? ini->ReadBool(section, QStringLiteral("dbv.tab.list.sticky"), true) : true;
    ld->Hint = WithoutAmpersands(Translate("rc_tab_volumes_list") + QStringLiteral(" (Alt+L)"));
    list->setProperty(TabDataProperty, QVariant::fromValue<void*>(ld));
    m_tabGroup->addAction(list);
    // This creates the buttons, so TabButton can be used only from here on.
    tabsVolumes->SetTabs(Tabs());
    // The arrow opens the menu, while a click on the caption still triggers the tab.
    TabButton(compare)->setPopupMode(QToolButton::MenuButtonPopup);
    for (QAction* a : m_tabGroup->actions()) {
        ApplyTabLook(a);
        // Tab buttons report the modifiers of the click itself.
        TabButton(a)->installEventFilter(this);
    }
    tlbxBibles->setUpdatesEnabled(true);
    if (m_verseList)
        m_verseList->SetVolumes(volumes, defaultVolume);
    // The new actions start unchecked. If the current Bible is no longer in the list, no tab gets
    // checked.
    if (m_viewType == vtSingle)
        SelectTab(m_currentVolume, vtSingle);
    else if (m_viewType != vtNone)
        SelectTab(nullptr, m_viewType);
}

// Moves the check mark without changing what the pane shows: setChecked does not emit triggered.
void TfmBibleView::SelectTab(TVolume* volume, uint8_t kind)
{
    QAction* tab = kind == vtSingle ? FindTabByVolume(volume) : FindTabByKind(kind);
    if (tab)
        tab->setChecked(true);
    // The checked tab can rank highest in TabPriority, so the row is laid out again.
    tabsVolumes->Relayout();
}

// Modifiers noted for the click take precedence over the current keyboard state, which may have
// changed since.
void TfmBibleView::TabTriggered(QAction* tab)
{
    TabTriggeredWithModifiers(tab, m_tabClickModifiers.value_or(QApplication::keyboardModifiers()));
    // Cleared after use, so that they do not affect a later trigger.
    m_tabClickModifiers.reset();
}

// Shows the tab's content in this pane, or with Ctrl asks for a new one. The tab already on
// display does nothing further. List ignores Ctrl and opens here.
void TfmBibleView::TabTriggeredWithModifiers(QAction* tab, Qt::KeyboardModifiers modifiers)
{
    TTlbxTabData* d = TabData(tab);
    if (!d)
        return;
    tab->setChecked(true);
    tabsVolumes->Relayout();
    if ((d->Kind == vtSingle && d->Volume == m_currentVolume && m_viewType == vtSingle) ||
        (d->Kind != vtSingle && d->Kind == m_viewType))
        return;
    if (!(modifiers & Qt::ControlModifier) || d->Kind == vtList) {
        // The first entry's hits are dropped before the display changes; front() needs a list that
        // is not empty.
        if (!m_vsRef.empty()) {
            m_vsRef.front().HitStarts.clear();
            m_vsRef.front().HitEnds.clear();
            m_vsRef.front().HitQueryWords.clear();
        }
        if (d->Kind == vtSingle)
            ShowVolume(m_vsRef, d->Volume, false);
        else if (d->Kind == vtParallel)
            ShowParallel(m_vsRef, m_parallelVolumes, {}, false);
        else
            ShowVerseList(false);
        tabsVolumes->Relayout();
        return;
    }
    // Ctrl: the pane stays as it is and asks for a new pane with the tab's content.
    if (m_viewType == vtSingle)
        SelectTab(m_currentVolume, vtSingle);
    else
        SelectTab(nullptr, m_viewType);
    // For Compare the Volume passed is null, and the kind tells the handler what to open.
    if (OnNewWindow)
        OnNewWindow(this, true, d->Volume, d->Kind);
}

// A Bible without a tab leaves the default unchanged.
void TfmBibleView::SetDefaultVolume(TVolume* volume)
{
    QAction* tab = FindTabByVolume(volume);
    if (!tab)
        return;
    m_defaultVolume = volume;
    // All tabs are redone, since the former default has to lose its underline and mark.
    for (QAction* a : m_tabGroup->actions())
        ApplyTabLook(a);
}

QString TfmBibleView::TabCaption(const TVolume* volume) const
{
    // Two Bibles of one title (a second copy installed) are told apart by their files.
    for (const TVolume* other : m_volumes)
        if (other && other != volume && other->ShortTitle.compare(volume->ShortTitle, Qt::CaseInsensitive) == 0)
            return volume->ShortTitle + QStringLiteral(" (") + volume->Name + u')';
    // Titles are compared without regard to case, so "ABC" and "abc" both get their names in
    // brackets.
    return volume->ShortTitle;
}

void TfmBibleView::UpdateTabCaption(TVolume* volume)
{
    if (!FindTabByVolume(volume))
        return;
    // A new title may make another tab's title the same as this one, or no longer so.
    for (QAction* tab : Tabs())
        if (const TTlbxTabData* d = TabData(tab); d && d->Volume)
            tab->setText(TabCaption(d->Volume));
    tabsVolumes->Relayout();
}

// Renews the texts that depend on the language. Bible captions stay, as they come from the titles.
void TfmBibleView::RetranslateTabs()
{
    if (m_verseList)
        m_verseList->polTrAfterTranslate();
    // Counts Bible tabs only. They come first in the group, so each hint keeps the Alt number
    // BuildTabs gave it.
    int k = 0;
    for (QAction* a : m_tabGroup->actions()) {
        TTlbxTabData* d = TabData(a);
        if (d->Kind == vtSingle) {
            d->Hint = VolumeTabHint(d->Volume, k++);
        } else if (d->Kind == vtParallel) {
            a->setText(Translate("rc_tab_volumes_parallel"));
            d->Hint = WithoutAmpersands(Translate("rc_tab_volumes_parallel") + QStringLiteral(" (Alt+P)") +
                                        Translate("rc_tab_extra_info"));
        } else {
            a->setText(Translate("rc_tab_volumes_list"));
            d->Hint = WithoutAmpersands(Translate("rc_tab_volumes_list") + QStringLiteral(" (Alt+L)"));
        }
        // Puts the new hint on the action and its button, with the default mark in the new
        // language.
        ApplyTabLook(a);
    }
    ApplyToolTips();
    RefreshText();
}
