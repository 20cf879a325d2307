/*
 * Draws the caption strip of a dockable panel and passes what the user does on it to that panel.
 * The bar keeps no drag state: mouse events go straight to the panel, as does a click on the close
 * button. Buttons and label share one horizontal layout in which the label takes the spare width.
 * Optional callbacks let the owner replace the background and the text colour at paint time.
 */
#include "DockCaptionBar.h"
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include "DockPanel.h"

QSize TElidedLabel::minimumSizeHint() const
{
    // A minimum width of zero lets the layout squeeze the label below its text width; otherwise a
    // long caption would keep the panel from getting narrow.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void TElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, r.width());
    const QColor ink = palette().color(foregroundRole());
    p.setPen(InkFor ? InkFor(ink) : ink);
    p.drawText(r, int(alignment()) | Qt::TextSingleLine, shown);
}

TDockCaptionBar::TDockCaptionBar(TDockablePanel* panel) : QWidget(panel), m_panel(panel)
{
    setObjectName(QStringLiteral("caption"));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 0, 2, 0);
    m_layout->setSpacing(1);
    m_label = new TElidedLabel(this);
    m_label->setTextFormat(Qt::PlainText);  // captions name modules: never read as markup
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_layout->addWidget(m_label, 1);
    m_close = new QToolButton(this);
    m_close->setAutoRaise(true);
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_layout->addWidget(m_close);
    // Passing the current button skips the swap and does only the naming, focus and click
    // connection, so built-in and replacement buttons are set up alike.
    SetCloseButton(m_close);
}

void TDockCaptionBar::SetCloseButton(QToolButton* button)
{
    if (!button)
        return;
    if (button != m_close) {
        button->setParent(this);
        // The layout hands back the item that held the old button; it is ours to free.
        delete m_layout->replaceWidget(m_close, button);
        // Deleted only after the swap, because the layout finds the place to fill by the old
        // button.
        delete m_close;
        m_close = button;
    }
    m_close->setObjectName(QStringLiteral("_close_button_"));
    m_close->setFocusPolicy(Qt::NoFocus);
    // Once per button: setting the same button again must not close the panel twice.
    if (m_closeConnection)
        disconnect(m_closeConnection);
    m_closeConnection = connect(m_close, &QToolButton::clicked, this, [this] { m_panel->CloseDockable(); });
}

void TDockCaptionBar::AddLeftButton(QToolButton* button)
{
    button->setParent(this);
    button->setFocusPolicy(Qt::NoFocus);
    // Index 0 puts the newest button leftmost, so several appear in reverse order of their calls.
    m_layout->insertWidget(0, button);
}

void TDockCaptionBar::AddRightButton(QToolButton* button)
{
    button->setParent(this);
    button->setFocusPolicy(Qt::NoFocus);
    // Taking the close button's index pushes it one place right, so these buttons stand in call
    // order and the close button stays last.
    m_layout->insertWidget(m_layout->indexOf(m_close), button);
}

void TDockCaptionBar::PaintDefaultBackground(QPainter& painter, const QRect& rect) const
{
    painter.fillRect(rect, palette().button());
}

void TDockCaptionBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (PaintBackground)
        PaintBackground(p, rect());
    else
        PaintDefaultBackground(p, rect());
}

void TDockCaptionBar::mousePressEvent(QMouseEvent* e)
{
    m_panel->CaptionMousePress(e);
}

void TDockCaptionBar::mouseMoveEvent(QMouseEvent* e)
{
    m_panel->CaptionMouseMove(e);
}

void TDockCaptionBar::mouseReleaseEvent(QMouseEvent* e)
{
    m_panel->CaptionMouseRelease(e);
}

void TDockCaptionBar::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        m_panel->CaptionDblClick();
}
