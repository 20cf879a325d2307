/*
 * Paints window captions in one of several schemes and makes the small picture buttons that sit on
 * them. PaintCaption picks the scheme and combines the caller's own face drawing with gradients, a
 * wash or a striped picture, whose pixels are kept in a cache passed in by the caller.
 * BorderIconIndex packs colour, kind and state into one number, and BorderIcon unpacks it and
 * draws the icon on first use. All colour arithmetic goes through Plain first, because a system
 * colour has no red, green and blue parts of its own until the palette supplies them.
 */
#include "zvCaptionPaint.h"
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace CaptionPaint {

namespace {
// Out of 255, so the white laid over an inactive caption covers about half of what lies beneath.
constexpr int WashAlphaInactive = 130;

int Clamp(int v)
{
    return std::clamp(v, 0, 255);
}

// System colours resolve against the palette before any arithmetic.
TColor Plain(TColor c)
{
    if (!IsSystemColor(c))
        return c;
    const QColor q = ToQColor(c);
    return RGBToColor(q.red(), q.green(), q.blue());
}

QColor Q(TColor c)
{
    return ToQColor(Plain(c));
}

void PaintHorizontalGradient(QPainter& p, const QRect& r, TColor from, TColor to)
{
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, Q(from));
    g.setColorAt(1, Q(to));
    p.fillRect(r, g);
}

void PaintVerticalGradient(QPainter& p, const QRect& r, TColor from, TColor to)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Q(from));
    g.setColorAt(1, Q(to));
    p.fillRect(r, g);
}

// The second colour is drawn last and so takes the two corners that both pairs of lines share,
// bottom left and top right.
void PaintFrame3D(QPainter& p, const QRect& r, TColor topLeft, TColor bottomRight)
{
    p.setPen(Q(topLeft));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(Q(bottomRight));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// Indexed by TTitleColor. The first entry only fills the place of "none"; BorderIcon starts at 1.
const TColor TitleColors[] = {clNone, RGBToColor(60, 110, 190), RGBToColor(230, 130, 40),
                              RGBToColor(70, 150, 70), RGBToColor(130, 80, 160), RGBToColor(215, 180, 40)};

// Draws the white sign inside a margin of 4 pixels: a filled triangle, a cross, one frame, or two
// overlapping frames.
void DrawGlyph(QPainter& p, TCaptionButtonKind kind, const QRect& r)
{
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    const QRect g = r.adjusted(4, 4, -4, -4);
    switch (kind) {
    case cbOptions: {
        QPainterPath arrow;
        arrow.moveTo(g.left(), g.top() + 2);
        arrow.lineTo(g.right() + 1, g.top() + 2);
        arrow.lineTo(g.center().x() + 0.5, g.bottom());
        arrow.closeSubpath();
        p.fillPath(arrow, Qt::white);
        break;
    }
    case cbClose:
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
        break;
    case cbMaximize:
        p.drawRect(g);
        break;
    case cbRestore:
        p.drawRect(g.adjusted(2, 0, 0, -2));
        p.drawRect(g.adjusted(0, 2, -2, 0));
        break;
    }
}
}

// A negative `d` darkens. Each channel is clamped, so 240 + 30 gives 255; with 0 the call only
// resolves a system colour.
TColor Lighten(TColor c, int d)
{
    c = Plain(c);
    return RGBToColor(Clamp(GetRValue(c) + d), Clamp(GetGValue(c) + d), Clamp(GetBValue(c) + d));
}

// `w` is the share of `a` out of 255. With w = 170, channels 200 and 100 give (34000 + 8500) / 256
// = 166. For w from 0 to 255 the result stays within a byte, so no clamp is needed.
TColor Blend(TColor a, TColor b, int w)
{
    a = Plain(a);
    b = Plain(b);
    auto mix = [w](int x, int y) { return (w * x + (255 - w) * y) / 256; };
    return RGBToColor(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
                      mix(GetBValue(a), GetBValue(b)));
}

// The pointer leads into the list itself, so it must not be kept across a later Add.
const QPixmap* TCaptionBitmapCache::Find(const QString& key) const
{
    for (const auto& item : m_items)
        if (item.first == key)
            return &item.second;
    return nullptr;
}

void TCaptionBitmapCache::Add(const QString& key, const QPixmap& bitmap)
{
    if (m_items.size() > 15)
        m_items.removeAt(15);
    m_items.append({key, bitmap});
}

QStringList TCaptionBitmapCache::Keys() const
{
    QStringList keys;
    for (const auto& item : m_items)
        keys << item.first;
    return keys;
}

// Names everything SchemeOneBitmap depends on; a new input to the picture must go into the key
// too, or a stale picture would be found.
QString SchemeOneKey(int width, int height, TColor face, TColor b)
{
    return QStringLiteral("%1-%2-%3-%4").arg(width).arg(height).arg(face).arg(b);
}

// Even rows run from `b` to `face`, odd rows keep the plain face colour, which gives fine stripes.
// The size is raised to at least 1 x 1 because a painter cannot work on an empty pixmap.
QPixmap SchemeOneBitmap(int width, int height, TColor face, TColor b)
{
    QPixmap bitmap(std::max(1, width), std::max(1, height));
    bitmap.fill(Q(face));
    QPainter p(&bitmap);
    for (int row = 0; row < height; row += 2)
        PaintHorizontalGradient(p, QRect(0, row, width, 1), b, face);
    return bitmap;
}

void PaintCaption(QPainter& painter, const QRect& rect, const TCaptionLook& look,
                  TCaptionBitmapCache& cache, const std::function<void(QPainter&, const QRect&)>& faceDrawing)
{
    const TColor derived = look.derived;
    const TColor title = look.face.title;
    switch (look.scheme) {
    case 0:
        faceDrawing(painter, rect);
        if (!look.active) {
            QColor wash(Qt::white);
            wash.setAlpha(WashAlphaInactive);
            painter.fillRect(rect, wash);
        }
        break;
    case 1: {
        faceDrawing(painter, rect);
        // Resolved before the key is made, so a change of the system palette leads to a new key
        // and a new picture.
        const TColor face = Plain(look.face.body);
        const TColor b = Blend(derived, face, 170);
        // One pixel less each way leaves the last column and row of the face drawing visible.
        const int w = rect.width() - 1, h = rect.height() - 1;
        const QString key = SchemeOneKey(w, h, face, b);
        if (!cache.Find(key))
            cache.Add(key, SchemeOneBitmap(w, h, face, b));
        painter.drawPixmap(rect.topLeft(), *cache.Find(key));
        break;
    }
    case 2:
        faceDrawing(painter, rect);
        PaintHorizontalGradient(painter, rect, Lighten(derived, -25), Lighten(title, 0));
        break;
    case 3:
        // Schemes 3 and 4 skip the face drawing, as their gradient fills the whole rectangle.
        PaintVerticalGradient(painter, rect, Lighten(derived, -25), Lighten(title, 0));
        break;
    case 4:
        PaintVerticalGradient(painter, rect, Lighten(derived, -5), Lighten(derived, 30));
        PaintFrame3D(painter, rect, derived, Blend(derived, title, 170));
        break;
    default:
        faceDrawing(painter, rect);
        break;
    }
}

// Twelve numbers per colour: four kinds of three states. Colour 2, kind 1 and state 2 give 12 + 3
// + 2 = 17. The result is -1 for no colour, and for yellow with a kind after cbClose.
int BorderIconIndex(TTitleColor color, TCaptionButtonKind kind, TCaptionButtonState state)
{
    if (color == tcNone || (color == tcYellow && kind > cbClose))
        return -1;
    return (int(color) - 1) * 12 + 3 * int(kind) + int(state);
}

QPixmap BorderIcon(int index)
{
    // Each icon is drawn once and kept for the life of the program. The title colours are fixed
    // values, so a palette change does not make an icon stale.
    static QHash<int, QPixmap> made;
    if (index < 0 || index >= BorderIconCount)
        return QPixmap();
    if (auto it = made.constFind(index); it != made.constEnd())
        return *it;
    // The reverse of BorderIconIndex: 17 gives colour 17 / 12 + 1 = 2, kind 5 / 3 = 1 and state 17
    // % 3 = 2.
    const int color = index / 12 + 1;
    const auto kind = TCaptionButtonKind((index % 12) / 3);
    const auto state = TCaptionButtonState(index % 3);
    const int shade = state == csHot ? 30 : state == csPushed ? -40 : 0;
    QPixmap icon(BorderIconSize, BorderIconSize);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Q(Lighten(TitleColors[color], shade)));
    p.drawRoundedRect(QRectF(0.5, 0.5, BorderIconSize - 1, BorderIconSize - 1), 3, 3);
    DrawGlyph(p, kind, icon.rect());
    // The painter must let go of the pixmap before it is copied into the table and returned.
    p.end();
    made.insert(index, icon);
    return icon;
}


}
