// The welcome window's look: the pictures it draws for itself (tabs, buttons, the small
// pictures of the three arrangements, the pictures its descriptions may name) and the
// painting of its borderless background.
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include "uFrmWelcome.h"

namespace {

// A new QPixmap starts with undefined pixels, so the transparent fill must come before any
// drawing. What a picture leaves undrawn then lets the surface beneath show through.
QPixmap Blank(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A pane's caption bar in the colour of its family, as the panes show it.
QPixmap CaptionPicture(const QColor& colour)
{
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    p.setPen(QColor(0x2F, 0x45, 0x79));
    p.setBrush(Qt::white);
    // A one-pixel pen makes drawRect cover one pixel more than its size: the frame takes columns 0
    // to 15 and rows 1 to 14. The bar below starts at 1, 2 and is 14 wide, so it lies just inside
    // the frame.
    p.drawRect(0, 1, 15, 13);
    p.fillRect(1, 2, 14, 4, colour);
    return pixmap;
}

QPixmap GearPicture()
{
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 3));
    // Four lines through the centre, turned by 0, 45, 90 and 135 degrees, give eight teeth. The
    // save and restore stop the shift and the turn from adding up from one pass to the next.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(8, 8);
        p.rotate(45 * i);
        p.drawLine(-7, 0, 7, 0);
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x77, 0x77, 0x77));
    // The disc of radius 5 hides the crossing of the lines and leaves their outer ends as teeth;
    // the white circle on top becomes the hole.
    p.drawEllipse(QPointF(8, 8), 5, 5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 2, 2);
    return pixmap;
}

QPixmap BooksPicture()
{
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    const QColor colours[] = {QColor(0xA0, 0x30, 0x30), QColor(0x30, 0x60, 0xA0), QColor(0x30, 0x80, 0x40)};
    for (int i = 0; i < 3; ++i) {
        // The middle book starts one pixel lower and is one shorter (top 3, height 12, against 2
        // and 13), so all three stand on the same base at 15. A step of 5 with a width of 4 leaves
        // a one-pixel gap between them.
        p.fillRect(1 + i * 5, 2 + (i % 2), 4, 13 - (i % 2), colours[i]);
        p.fillRect(1 + i * 5, 5, 4, 1, QColor(0xF0, 0xD0, 0x60));
    }
    return pixmap;
}

// The small button on a pane's caption bar that opens its window menu.
QPixmap SystemButtonPicture(bool pressed)
{
    QPixmap pixmap = Blank(16, 16);
    QPainter p(&pixmap);
    p.setPen(QColor(0x2F, 0x45, 0x79));
    p.setBrush(pressed ? QColor(0xFF, 0xE0, 0x90) : QColor(0xDD, 0xE6, 0xF2));
    p.drawRoundedRect(1, 1, 13, 13, 2, 2);
    p.setBrush(QColor(0x2F, 0x45, 0x79));
    QPolygon arrow;
    arrow << QPoint(4, 6) << QPoint(11, 6) << QPoint(7, 10);
    p.drawPolygon(arrow);
    return pixmap;
}

// A schematic arrangement: the Bible in the middle, other panes around it.
struct TPaneBox {
    QRectF rect;  // in a 0..100 square
    QColor colour;
};

// Boxes are given in percent and scaled to the area below the title bar, which is 242 by 152 at
// (4, 14). A box at left 18 with width 52 runs from 47.56 to 171.4; its neighbour at 70 starts at
// 173.4, so the 2 taken off the width is the gap between panes.
QPixmap Arrangement(const QList<TPaneBox>& boxes)
{
    const QSize size(250, 170);
    QPixmap pixmap(size);
    pixmap.fill(QColor(0xF4, 0xF7, 0xFB));
    QPainter p(&pixmap);
    p.setPen(QColor(0x2F, 0x45, 0x79));
    p.drawRect(0, 0, size.width() - 1, size.height() - 1);
    p.fillRect(1, 1, size.width() - 2, 10, QColor(0x24, 0x41, 0x91));
    const QRectF area(4, 14, size.width() - 8, size.height() - 18);
    for (const TPaneBox& b : boxes) {
        const QRectF r(area.left() + b.rect.left() * area.width() / 100,
                       area.top() + b.rect.top() * area.height() / 100, b.rect.width() * area.width() / 100 - 2,
                       b.rect.height() * area.height() / 100 - 2);
        p.fillRect(r, Qt::white);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), 6), b.colour);
        p.setPen(QColor(0xA8, 0xBE, 0xD6));
        p.drawRect(r);
        // Lines that stand for text start below the 6-pixel caption and follow every 6 pixels. The
        // remainder of y by 17 shortens them unevenly, like the ends of real lines: y of 24, 30
        // and 36 takes off 7, 13 and 2.
        for (double y = r.top() + 10; y < r.bottom() - 3; y += 6)
            p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4 - int(y) % 17, y));
    }
    return pixmap;
}

// The caption pictures and the arrangements share the first two colours, so a change here shows in
// both.
const QColor BibleColour(0x24, 0x41, 0x91);
const QColor BookColour(0x2E, 0x7D, 0x32);
const QColor SearchColour(0xB2, 0x6B, 0x00);
const QColor TreeColour(0x6A, 0x1B, 0x9A);

// The gradient is laid in the painter's own coordinates, not relative to the shape, so r has to be
// the rectangle that is going to be filled.
QLinearGradient Vertical(const QRectF& r, const QColor& from, const QColor& to)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

}  // namespace

// The map is built at the first call and kept to the end of the program, so the reference stays
// valid. That call needs an existing application object, because pixmaps can't be made before it.
const QMap<QString, QPixmap>& TfrmWelcome::Images()
{
    static const QMap<QString, QPixmap> images = {
        {QStringLiteral("caption-bible-view"), CaptionPicture(BibleColour)},
        {QStringLiteral("caption-book-view"), CaptionPicture(BookColour)},
        {QStringLiteral("gear"), GearPicture()},
        {QStringLiteral("books"), BooksPicture()},
        {QStringLiteral("system-button"), SystemButtonPicture(false)},
        {QStringLiteral("system-button-2"), SystemButtonPicture(true)},
    };
    return images;
}

QPixmap WelcomeScreenshot(int profile)
{
    // The boxes of an arrangement tile the whole square: in the basic one the columns 18, 52 and
    // 30 add up to 100, as do the heights 62 and 38. A profile value without a case of its own
    // gets the fullest arrangement.
    switch (profile) {
    case TfrmWelcome::ProfileBeginner:
        return Arrangement({{{0, 0, 22, 100}, TreeColour}, {{22, 0, 78, 100}, BibleColour}});
    case TfrmWelcome::ProfileBasic:
        return Arrangement({{{0, 0, 18, 100}, TreeColour},
                            {{18, 0, 52, 62}, BibleColour},
                            {{18, 62, 52, 38}, BookColour},
                            {{70, 0, 30, 50}, SearchColour},
                            {{70, 50, 30, 50}, SearchColour}});
    default:
        return Arrangement({{{0, 0, 18, 100}, TreeColour},
                            {{18, 0, 52, 62}, BibleColour},
                            {{18, 62, 26, 38}, BookColour},
                            {{44, 62, 26, 38}, BookColour},
                            {{70, 0, 30, 100}, SearchColour}});
    }
}

QPixmap WelcomeTabPicture(int profile)
{
    // Keeping the proportions of 250 by 170 would give a height just under 44; ignoring them
    // yields exactly 64 by 44 with a barely visible stretch.
    QPixmap pixmap = WelcomeScreenshot(profile).scaled(64, 44, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

QPixmap WelcomeTabHighlight(const QSize& size)
{
    QPixmap pixmap = Blank(size.width(), size.height());
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x2F, 0x45, 0x79));
    p.setBrush(Vertical(QRectF(pixmap.rect()), QColor(0xFF, 0xFF, 0xFF, 0), QColor(0xFF, 0xF0, 0xA0)));
    QPainterPath path;
    // The shape is taller than the picture, so its lower rounded corners are cut off and the tab
    // looks open at the bottom. At height 44 it ends at 54.5, and its corners of radius 8 start at
    // 46.5. The half-pixel offset puts the thin outline on pixel centres.
    path.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() + 10), 8, 8);
    p.drawPath(path);
    return pixmap;
}

QPixmap WelcomeButtonPicture(bool go)
{
    QPixmap pixmap = Blank(48, 48);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(go ? QColor(0x2E, 0x9D, 0x3A) : QColor(0x24, 0x6B, 0xC0));
    p.drawEllipse(4, 4, 40, 40);
    p.setBrush(Qt::white);
    if (go) {
        QPolygon arrow;
        arrow << QPoint(18, 13) << QPoint(34, 24) << QPoint(18, 35);
        p.drawPolygon(arrow);
    } else {
        p.drawEllipse(QPointF(24, 24), 11, 7);
        // The inner circle takes the colour of the round button itself, so it looks like a hole in
        // the white oval.
        p.setBrush(go ? Qt::white : QColor(0x24, 0x6B, 0xC0));
        p.drawEllipse(QPointF(24, 24), 4, 4);
    }
    return pixmap;
}

QPixmap WelcomeButtonHighlight(const QSize& size)
{
    QPixmap pixmap = Blank(size.width(), size.height());
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xE0, 0xB0, 0x30));
    // An alpha of 110 out of 255 keeps the fill see-through.
    p.setBrush(QColor(0xFF, 0xFF, 0x96, 110));
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 6, 6);
    return pixmap;
}

void TWelcomeCloseButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int index = PictureIndex();
    // Index 2 gives the dark red, 1 the bright red, and other values a fully transparent back,
    // which leaves just the white cross.
    const QColor back = index == 2 ? QColor(0x90, 0x1A, 0x1A) : index == 1 ? QColor(0xD0, 0x30, 0x30) : QColor(0, 0, 0, 0);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    p.setPen(QPen(Qt::white, 2));
    const QRectF cross = QRectF(rect()).adjusted(6, 6, -6, -6);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
}

// The order matters, since later steps cover earlier ones: white ground, blue wash, title band,
// glow, rules, and the frame last so that no fill hides it.
void TfrmWelcome::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, w, 130), Vertical(QRectF(0, 0, w, 130), QColor(0xA8, 0xBE, 0xD6), Qt::white));
    // The title band: three equal bands of one vertical gradient.
    const QColor band[] = {QColor(0x88, 0x9C, 0xCF), QColor(0x22, 0x46, 0xA4), QColor(0x12, 0x30, 0x86),
                           QColor(0x24, 0x41, 0x91)};
    for (int i = 0; i < 3; ++i) {
        // Whole-number division puts the edges at 0, 11, 23 and 35, so the bands meet without a
        // gap although 35 can't be split evenly. Each band starts in the colour the one before
        // ended in.
        const int top = 35 * i / 3;
        const int bottom = 35 * (i + 1) / 3;
        const QRectF r(0, top, w, bottom - top);
        p.fillRect(r, Vertical(r, band[i], band[i + 1]));
    }
    // The yellow glow at the bottom left.
    {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF glow(-300, h - 150, 900, 650);
        QRadialGradient g(glow.center(), glow.width() / 2);
        g.setColorAt(0, QColor(0xFF, 0xFF, 0x96));
        g.setColorAt(1, Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The clip is set before the scaling, so it is in window pixels and keeps the glow out of
        // the title band even in a very low window.
        p.setClipRect(QRect(0, 35, w, h - 35));
        p.scale(1, glow.height() / glow.width());
        // The circle is squeezed to an ellipse by the scale of 650/900, which also moves it;
        // dividing its top by that factor cancels the move. With h = 600 the top is 450, drawn at
        // about 623, and scaled back to 450.
        p.drawEllipse(QRectF(glow.left(), glow.top() * glow.width() / glow.height(), glow.width(), glow.width()));
        p.restore();
    }
    // The rule under the tabs, fading out to the right, joined by an arc to the rule down
    // the left, fading out towards the bottom.
    const QColor rule(0xA8, 0xBE, 0xD6);
    // Before its start point the gradient keeps its first colour, so the rule is solid up to w -
    // 40 and has faded to white at its end, w - 20.
    QLinearGradient across(QPointF(w - 40, 0), QPointF(w - 20, 0));
    across.setColorAt(0, rule);
    across.setColorAt(1, Qt::white);
    p.setPen(QPen(QBrush(across), 1));
    p.drawLine(25, 160, w - 20, 160);
    p.setPen(rule);
    p.setRenderHint(QPainter::Antialiasing);
    // Angles count in sixteenths of a degree, anticlockwise from the right. The quarter from 90 to
    // 180 degrees runs from (25, 160) to (20, 165), exactly where the two rules start.
    p.drawArc(QRectF(20, 160, 10, 10), 90 * 16, 90 * 16);
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient down(QPointF(0, h - 150), QPointF(0, h - 100));
    down.setColorAt(0, rule);
    down.setColorAt(1, Qt::white);
    p.setPen(QPen(QBrush(down), 1));
    p.drawLine(20, 165, 20, h - 100);
    p.setPen(QColor(0x2F, 0x45, 0x79));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
}
