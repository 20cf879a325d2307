/*
 * Makes a QLabel look and act like a hyperlink through its font, palette and cursor and two event
 * overrides, each of which lets QLabel handle the event first.
 */
#include "zvLinkLabel.h"
#include <QEvent>
#include <QMouseEvent>

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent, const char* name)
    : QLabel(text, parent)
{
    setObjectName(QString::fromLatin1(name));
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    ApplyLook();
}

void TLinkLabel::ApplyLook()
{
    QPalette p = palette();
    // Only the active and inactive groups take the link colour, so a disabled label keeps its
    // disabled text colour.
    p.setColor(QPalette::Active, QPalette::WindowText, p.color(QPalette::Active, QPalette::Link));
    p.setColor(QPalette::Inactive, QPalette::WindowText, p.color(QPalette::Inactive, QPalette::Link));
    setPalette(p);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // Releasing outside the label cancels the click.
    if (e->button() == Qt::LeftButton && isEnabled() && rect().contains(e->position().toPoint()))
        Q_EMIT clicked();
}

void TLinkLabel::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
