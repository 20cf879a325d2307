/*
 * Paints a two-colour gradient as a run of solid fills, one colour per step. The colours are split
 * into channels, and the signed difference of a channel, scaled by the step number, is added to
 * its start value. The style sets the number of steps and the shape: bands advance along one axis,
 * nested figures shrink and paint over the one before, slices turn round the centre. The loop
 * carries edge, work and prev from step to step, so the steps must run in order.
 */
#include "zvFillGradient.h"
#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include "zvErrors.h"
#include "zvMulDiv.h"

using GlobalUtils::MulDiv;

namespace {
struct Rgb {
    int r, g, b;
};

Rgb ToRgb(RvColor c)
{
    RvColor rgb = 0;
    if (!RvColorToRgb(c, rgb))
        throw ERangeError();
    return {RvRed(rgb), RvGreen(rgb), RvBlue(rgb)};
}

// One step's colour; a single step (n = 1) is the start colour.
QColor Linear(const Rgb& s, const Rgb& d, int i, int n)
{
    if (n <= 1)
        return QColor(s.r, s.g, s.b);
    auto ch = [&](int start, int diff) { return std::clamp(start + MulDiv(i, diff, n - 1), 0, 255); };
    return QColor(ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b));
}

// Goes from the start colour to the end colour and back, so the wheel closes without a seam. With
// n = 360, half is 180: step 178 adds 178/179 of the difference, step 179 adds 180/180, and step
// 359 adds 0, which is the start colour again.
QColor ThereAndBack(const Rgb& s, const Rgb& d, int i, int n)
{
    const int half = n / 2;
    auto ch = [&](int start, int diff) {
        const int v = i < half - 1 ? start + MulDiv(i, diff, half - 1) : start + MulDiv(n - i - 1, diff, half);
        return std::clamp(v, 0, 255);
    };
    return QColor(ch(s.r, d.r), ch(s.g, d.g), ch(s.b, d.b));
}

// The counter-clockwise angle (degrees) of the radial from the centre through p.
double Angle(QPointF centre, QPointF p)
{
    return std::atan2(-(p.y() - centre.y()), p.x() - centre.x()) * 180.0 / M_PI;
}
}

void FillGradient(QPainter& canvas, RvColor start, RvColor end, uint8_t style, const QRect& rect)
{
    // Converting first means a bad colour throws even for a style that paints nothing, and before
    // save(), so no saved painter state is left behind.
    const Rgb s = ToRgb(start);
    const Rgb e = ToRgb(end);
    const Rgb d{e.r - s.r, e.g - s.g, e.b - s.b};
    if (style > 5)
        return;
    const int width = rect.width();
    const int height = rect.height();
    int n = 0;
    switch (style) {
    case 0: case 5: n = 255; break;
    case 4: n = 360; break;
    default: n = std::min(height / 2, width / 2); break;
    }
    if (n <= 0 || width <= 0 || height <= 0)
        return;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    QRect work = rect;
    int edge = style == 5 ? rect.top() : rect.left();
    QPointF prev(width / 2, height / 2);
    const QPointF centre(width / 2.0, height / 2.0);
    for (int i = 0; i < n; ++i) {
        const QColor c = style == 4 ? ThereAndBack(s, d, i, n) : Linear(s, d, i, n);
        canvas.setBrush(c);
        switch (style) {
        case 0: {
            const int right = rect.left() + MulDiv(i + 1, width, 255);
            // With a width below 255 some steps gain no pixel and are left out; at i = 254 the
            // band ends exactly at the full width.
            if (right > edge)
                canvas.fillRect(QRect(edge, rect.top(), right - edge, height), c);
            edge = std::max(edge, right);
            break;
        }
        case 5: {
            const int bottom = rect.top() + MulDiv(i + 1, height, 255);
            if (bottom > edge)
                canvas.fillRect(QRect(rect.left(), edge, width, bottom - edge), c);
            edge = std::max(edge, bottom);
            break;
        }
        case 1: case 2: case 3: {
            canvas.setPen(QPen(c, 1));
            // The figure covers the working rectangle's pixels, outline included.
            const QRect r(work.left(), work.top(), work.width() - 1, work.height() - 1);
            if (style == 1)
                canvas.drawRect(r);
            else if (style == 2)
                canvas.drawRoundedRect(r, 15, 15);
            else
                canvas.drawEllipse(r);
            work.adjust(1, 1, -1, -1);
            break;
        }
        case 4: {
            canvas.setPen(QPen(c, 1));
            const double a = 2 * M_PI * (i + 1) / 360.0;
            auto P = [&](double t) {
                return QPointF(std::round((1 - std::cos(t)) * (width / 2)), std::round((1 - std::sin(t)) * (height / 2)));
            };
            // The slice reaches 0.027 radians (about 1.5 degrees) past its own step, and the next
            // slice paints over that overlap, so rounding leaves no gaps.
            const double from = Angle(centre, P(a + 0.027));
            const double to = prev == centre ? 0.0 : Angle(centre, prev);
            double span = to - from;
            // atan2 answers -180 to 180, so a slice across the left side comes out negative: to =
            // -179 and from = 178.5 give -357.5, and adding 360 makes it 2.5.
            while (span <= 0)
                span += 360;
            // drawPie takes its angles in sixteenths of a degree.
            canvas.drawPie(QRectF(0, 0, width, height), int(std::lround(from * 16)), int(std::lround(span * 16)));
            prev = P(a);
            break;
        }
        default:
            break;
        }
    }
    canvas.restore();
}
