/*
 * Sets up a session's check box from its stored state, one point smaller and in green on a filled
 * background, and lets the session's logic recolour the box and repaint the view that holds it.
 */
#include "TDoneCheckbox.h"
#include <QFont>

TDoneCheckbox::TDoneCheckbox(QWidget* owner, bool checked, int32_t sid, TReadingPlan* plan) : TLabelCheckBox(owner)
{
    Sid = sid;
    Plan = plan;
    if (checked)
        TLabelCheckBox::SetChecked(true);  // no plan is told: the box only shows the stored state
    OnClick = [this] { DoneClicked(); };
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    // pointSizeF() is -1 for a font sized in pixels, and setPointSizeF() takes only values above
    // zero, hence the floor of 1.
    f.setPointSizeF(std::max(1.0, f.pointSizeF() - 1));
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0x5E, 0x99, 0x39));
    setPalette(p);
    setAutoFillBackground(true);
}

void TDoneCheckbox::SetBackColor(RvColor color)
{
    QPalette p = palette();
    const QColor c = RvToQColor(color);
    p.setColor(QPalette::Window, c.isValid() ? c : palette().color(QPalette::Base));
    setPalette(p);
}

void TDoneCheckbox::RepaintCells()
{
    // MakeDoneCheckbox creates the box without a parent, so until it is placed in a view there is
    // nothing to repaint.
    if (QWidget* view = parentWidget())
        view->update();
}
