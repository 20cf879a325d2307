/*
 * Keeps one tool button per tab action and places the buttons either in a single row, with a
 * chevron standing in for those that do not fit, or wrapped over several rows. SetTabs rebuilds
 * the buttons; changes of tabs, mode, icons or size end in Relayout, which picks the layout and
 * records the row count that the size hints report. m_tabs and m_buttons run in parallel, so one
 * index names an action and its button. Which tabs are hidden is stored only in the buttons' own
 * hidden flags, from which the chevron's list is built.
 */
#include "TVolumeTabBar.h"
#include <algorithm>
#include <numeric>
#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// A button with a menu opens it on the first click: a group has no action of its own.
void SetUpGroupButton(QToolButton* b, QAction* tab)
{
    if (tab->menu())
        b->setPopupMode(QToolButton::InstantPopup);
}

} // namespace

TTabButton::TTabButton(TVolumeTabBar* bar) : QToolButton(bar), m_bar(bar) {}

QColor TTabButton::SeparatorColor(const QPalette& palette)
{
    return palette.color(QPalette::Mid);
}

void TTabButton::paintEvent(QPaintEvent* e)
{
    QAction* tab = defaultAction();
    const TTabPaintHook& hook = m_bar->PaintHook;
    if (!hook || !tab) {
        QToolButton::paintEvent(e);
    } else {
        // This painter lives only inside the block, because a widget takes one active painter at a
        // time and the separator opens its own afterwards.
        QStylePainter sp(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        // The panel alone (hot, pushed, checked), then the hook's background, then the
        // caption over both without a second panel.
        QStyleOptionToolButton panel = opt;
        panel.text.clear();
        panel.icon = QIcon();
        sp.drawComplexControl(QStyle::CC_ToolButton, panel);
        hook(sp, *this, tab, TTabPaintStage::Background);
        QStyleOptionToolButton caption = opt;
        caption.state &= ~(QStyle::State_Sunken | QStyle::State_On | QStyle::State_Raised | QStyle::State_MouseOver);
        caption.activeSubControls = QStyle::SC_None;
        sp.drawComplexControl(QStyle::CC_ToolButton, caption);
        hook(sp, *this, tab, TTabPaintStage::Foreground);
    }
    // Neighbouring flat tabs would otherwise run into each other.
    QPainter p(this);
    p.setPen(SeparatorColor(palette()));
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
}

TVolumeTabBar::TVolumeTabBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tabsVolumes"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_chevron = new QToolButton(this);
    m_chevron->setObjectName(QStringLiteral("tabsChevron"));
    m_chevron->setText(QStringLiteral("\u00BB"));
    m_chevron->setAutoRaise(true);
    m_chevron->hide();
    connect(m_chevron, &QToolButton::clicked, this, [this] { OpenChevronList(); });
}

void TVolumeTabBar::SetTabs(const std::vector<QAction*>& tabs)
{
    // The old buttons die at once, so SetTabs must not be called from a signal of one of them. The
    // actions are not owned and must outlive their place in m_tabs.
    for (QToolButton* b : m_buttons)
        delete b;
    m_buttons.clear();
    m_tabs = tabs;
    for (QAction* tab : m_tabs) {
        auto* b = new TTabButton(this);
        b->setDefaultAction(tab);
        SetUpGroupButton(b, tab);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        m_buttons.push_back(b);
    }
    SetShowIcons(m_showIcons);
    Relayout();
}

QToolButton* TVolumeTabBar::ButtonFor(const QAction* tab) const
{
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (m_tabs[i] == tab)
            return m_buttons[i];
    return nullptr;
}

void TVolumeTabBar::SetMultiline(bool on)
{
    if (on == m_multiline)
        return;
    m_multiline = on;
    Relayout();
}

// Does not return early when the value is unchanged: SetTabs passes the present setting again to
// give new buttons their style.
void TVolumeTabBar::SetShowIcons(bool on)
{
    m_showIcons = on;
    for (QToolButton* b : m_buttons) {
        const bool icon = on && b->defaultAction() && !b->defaultAction()->icon().isNull();
        b->setToolButtonStyle(icon ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextOnly);
    }
    Relayout();
}

int TVolumeTabBar::RowHeight() const
{
    int h = m_chevron->sizeHint().height();
    for (QToolButton* b : m_buttons)
        h = std::max(h, b->sizeHint().height());
    return h;
}

// Answers one flag per tab index. With widths 50, 60 and 40, equal priorities, a bar of 120 and a
// chevron of 20, the total of 150 is too wide and the room is 100: hiding the third tab leaves
// 110, hiding the second leaves 50, so the first alone stays. In a very narrow bar every tab can
// end up hidden.
std::vector<bool> TVolumeTabBar::FittingTabs(int width) const
{
    const size_t n = m_tabs.size();
    std::vector<bool> shown(n, true);
    std::vector<int> widths(n);
    for (size_t i = 0; i < n; ++i)
        widths[i] = m_buttons[i]->sizeHint().width();
    int total = std::accumulate(widths.begin(), widths.end(), 0);
    // The chevron's width is not counted yet, since it is needed only when something is hidden.
    if (total <= width)
        return shown;
    // Hide the least important tabs first; among equals the rightmost.
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t(0));
    std::vector<int> prio(n, 0);
    if (Priority)
        for (size_t i = 0; i < n; ++i)
            prio[i] = Priority(m_tabs[i]);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return prio[a] != prio[b] ? prio[a] < prio[b] : a > b; });
    const int room = width - m_chevron->sizeHint().width();
    for (size_t i : order) {
        if (total <= room)
            break;
        shown[i] = false;
        total -= widths[i];
    }
    return shown;
}

void TVolumeTabBar::LayoutSingleRow()
{
    const std::vector<bool> shown = FittingTabs(width());
    const int h = height();
    int x = 0;
    bool anyHidden = false;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        QToolButton* b = m_buttons[i];
        b->setVisible(shown[i]);
        if (!shown[i]) {
            anyHidden = true;
            continue;
        }
        const int w = b->sizeHint().width();
        b->setGeometry(x, 0, w, h);
        x += w;
    }
    const int cw = m_chevron->sizeHint().width();
    // Sits at the right edge, but never over the last shown tab.
    m_chevron->setGeometry(std::max(x, width() - cw), 0, cw, h);
    m_chevron->setVisible(anyHidden);
    m_rows = 1;
}

void TVolumeTabBar::LayoutRows()
{
    const int rh = RowHeight();
    int x = 0, y = 0, rows = 1;
    for (QToolButton* b : m_buttons) {
        const int w = b->sizeHint().width();
        // Testing x > 0 keeps a tab wider than the whole bar on its row instead of leaving an
        // empty row before it.
        if (x > 0 && x + w > width()) {
            x = 0;
            y += rh;
            ++rows;
        }
        b->setGeometry(x, y, w, rh);
        b->show();
        x += w;
    }
    m_chevron->hide();
    m_rows = rows;
}

void TVolumeTabBar::Relayout()
{
    const int oldRows = m_rows;
    if (m_multiline)
        LayoutRows();
    else
        LayoutSingleRow();
    // The second test asks for more height when the count is unchanged but the rows have outgrown
    // the bar, such as two rows of 24 in a height of 40.
    if (m_rows != oldRows || (m_multiline && height() < m_rows * RowHeight()))
        updateGeometry();
}

std::vector<QAction*> TVolumeTabBar::HiddenTabs() const
{
    std::vector<QAction*> out;
    // isHidden reads the explicit flag set by the layout, so the answer is right even while the
    // bar itself is not on screen; isVisible would then report every tab as hidden.
    for (size_t i = 0; i < m_tabs.size(); ++i)
        if (m_buttons[i]->isHidden())
            out.push_back(m_tabs[i]);
    return out;
}

QFrame* TVolumeTabBar::OpenChevronList()
{
    // Closing only hides the list, so m_popup stays valid until the next opening replaces it.
    delete m_popup;
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("tabsChevronList"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    auto* box = new QBoxLayout(m_verticalPopup ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, m_popup);
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(0);
    for (QAction* tab : HiddenTabs()) {
        auto* b = new QToolButton(m_popup);
        b->setDefaultAction(tab);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        SetUpGroupButton(b, tab);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        box->addWidget(b);
        connect(b, &QToolButton::triggered, m_popup, &QWidget::close);
    }
    m_popup->adjustSize();
    m_popup->move(m_chevron->mapToGlobal(QPoint(0, m_chevron->height())));
    m_popup->show();
    return m_popup;
}

QSize TVolumeTabBar::sizeHint() const
{
    // Small on purpose: the bar hands this row whatever room the other items leave.
    return {m_chevron->sizeHint().width() * 2, m_rows * RowHeight()};
}

QSize TVolumeTabBar::minimumSizeHint() const
{
    return {m_chevron->sizeHint().width(), m_rows * RowHeight()};
}

void TVolumeTabBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Relayout();
}
