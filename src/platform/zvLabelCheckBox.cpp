/*
 * Mouse input and SetChecked both end in Click, the one place where the checked state flips. The
 * event handlers keep Hot and Pushed up to date and request a repaint, and paintEvent later draws
 * from those flags. Painting on screen and into a foreign painter share DrawCheckGlyph, so both
 * get the style's own check box.
 */
#include "zvLabelCheckBox.h"
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TLabelCheckBox::TLabelCheckBox(QWidget* owner) : QLabel(owner)
{
    setAttribute(Qt::WA_Hover);
}

void TLabelCheckBox::SetChecked(bool value)
{
    // Click inverts rather than assigns, so it may run only when the values differ; setting the
    // current value again stays silent.
    if (value != FChecked)
        Click();
}

void TLabelCheckBox::Click()
{
    // The state flips before OnClick runs, so the handler already reads the new value from
    // Checked().
    FChecked = !FChecked;
    update();
    if (OnClick)
        OnClick();
}

void TLabelCheckBox::enterEvent(QEnterEvent* e)
{
    QLabel::enterEvent(e);
    Hot = true;
    update();
}

void TLabelCheckBox::leaveEvent(QEvent* e)
{
    QLabel::leaveEvent(e);
    Hot = false;
    update();
}

void TLabelCheckBox::mousePressEvent(QMouseEvent* e)
{
    QLabel::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) {
        Pushed = true;
        update();
    }
}

void TLabelCheckBox::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    // Remembered before the reset: a release counts only if the press began here and the pointer
    // is still inside, so dragging off cancels the click.
    const bool wasPushed = Pushed;
    Pushed = false;
    update();
    if (wasPushed && rect().contains(e->position().toPoint()))
        Click();
}

void TLabelCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (autoFillBackground())
        p.fillRect(rect(), palette().color(backgroundRole()));
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    p.drawText(DoDrawTextRect(contentsRect()), int(alignment()) | Qt::TextSingleLine, text());
    DrawCheckGlyph(*this, p, QRect(0, 0, height(), height()), FChecked, Hot, Pushed, isEnabled());
}

void DrawCheckGlyph(const QWidget& w, QPainter& canvas, const QRect& square, bool checked, bool hot, bool pushed,
                    bool enabled)
{
    QStyleOptionButton opt;
    opt.initFrom(&w);
    // At most 16 pixels and centred: a strip 16 wide and 30 high gets a 16-pixel box 7 pixels
    // down.
    const int side = std::min({square.width(), square.height(), 16});
    opt.rect = QRect(square.left() + (square.width() - side) / 2, square.top() + (square.height() - side) / 2, side, side);
    // Drops the state initFrom took from the widget, so the arguments alone decide the look.
    opt.state = QStyle::State_None;
    if (enabled)
        opt.state |= QStyle::State_Enabled;
    opt.state |= checked ? QStyle::State_On : QStyle::State_Off;
    if (hot)
        opt.state |= QStyle::State_MouseOver;
    if (pushed)
        opt.state |= QStyle::State_Sunken;
    w.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &canvas, &w);
}

void DrawLabelCheckBox(const TLabelCheckBox& control, QPainter& canvas, const QRect& rect)
{
    canvas.save();
    DrawCheckGlyph(control, canvas, QRect(rect.left(), rect.top(), 16, rect.height()), control.Checked(), control.Hot,
                   control.Pushed, control.isEnabled());
    canvas.setFont(control.font());
    canvas.setPen(control.palette().color(control.foregroundRole()));
    canvas.drawText(rect.adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, control.text());
    canvas.restore();
}
