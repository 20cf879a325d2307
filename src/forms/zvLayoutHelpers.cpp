/*
 * Moves and resizes controls from their current geometry, one step per call. Positions are
 * relative to the parent, so an anchor and its control must share one. Steps that read a width,
 * such as PlaceRightOf and AlignRightEdge, belong after the step that sets that width.
 */
#include "zvLayoutHelpers.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QWidget>
#include "zvErrors.h"

namespace {

constexpr int GapRight = 10;
constexpr int GapLeftBelow = 6;
constexpr int CaptionPadding = 20;

// The builtin reports overflow instead of running into the undefined behaviour of a plain signed
// addition.
int Add(int a, int b)
{
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        throw EZvError(QStringLiteral("Integer overflow"));
    return sum;
}

int Sub(int a, int b)
{
    int diff = 0;
    if (__builtin_sub_overflow(a, b, &diff))
        throw EZvError(QStringLiteral("Integer overflow"));
    return diff;
}

void SetLeft(QWidget* control, int left) { control->move(left, control->y()); }
void SetTop(QWidget* control, int top) { control->move(control->x(), top); }
void SetWidth(QWidget* control, int width) { control->resize(width, control->height()); }

// A caption as drawn: "&&" shows one "&", a single "&" marks the mnemonic and is not drawn.
QString DrawnCaption(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // Takes both characters of a pair at once, so the second isn't read as a mnemonic
            // mark: "Save && E&xit" becomes "Save & Exit".
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                out.append(u'&'), ++i;
            continue;
        }
        out.append(caption[i]);
    }
    return out;
}

} // namespace

void FitWidthToParent(QWidget* control)
{
    const QWidget* parent = control ? control->parentWidget() : nullptr;
    if (!parent)
        return;
    // With a parent 300 wide, a control at 200 with width 150 would end at 350 and is cut to 300 -
    // 200 - 10 = 90. One ending exactly at 300 is left alone.
    if (Add(control->x(), control->width()) > parent->width())
        SetWidth(control, Sub(Sub(parent->width(), control->x()), GapRight));
}

void PlaceRightOf(const QWidget* anchor, QWidget* control)
{
    SetLeft(control, Add(Add(anchor->x(), anchor->width()), GapRight));
}

void PlaceRightOfPos(int x, QWidget* control)
{
    SetLeft(control, Add(x, GapRight));
}

void EnsureMinWidth(QWidget* control, int width)
{
    if (control->width() < width)
        SetWidth(control, width);
}

int CaptionWidth(const QAbstractButton* button)
{
    return QFontMetrics(button->font()).horizontalAdvance(DrawnCaption(button->text()));
}

void FitButtonToCaption(QAbstractButton* button, bool onlyGrow)
{
    // A caption 64 wide asks for 84. A button of 100 then stays at 100 with onlyGrow and shrinks
    // to 84 without it.
    const int wanted = Add(CaptionWidth(button), CaptionPadding);
    if (!onlyGrow || button->width() < wanted)
        SetWidth(button, wanted);
}

void PlaceLeftOf(QWidget* control, const QWidget* anchor)
{
    // The control's own width counts: an anchor at 200 and a control 80 wide give 200 - 80 - 6 =
    // 114.
    SetLeft(control, Sub(Sub(anchor->x(), control->width()), GapLeftBelow));
}

void AlignRightEdge(const QWidget* anchor, QWidget* control)
{
    SetLeft(control, Sub(Add(anchor->x(), anchor->width()), control->width()));
}

void PlaceBelow(const QWidget* anchor, QWidget* control)
{
    SetTop(control, Add(Add(anchor->y(), anchor->height()), GapLeftBelow));
}
