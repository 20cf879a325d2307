#include "WindowPositions.h"
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLayout>
#include <QListWidget>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <limits>
#include "TTntMemIniFile.h"

namespace {
const char* const AnchorsProperty = "anchors";

QScreen* ScreenOf(const QWidget* w)
{
    QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

QList<QRect> MonitorRects()
{
    QList<QRect> rects;
    for (QScreen* s : QGuiApplication::screens())
        rects.append(s->geometry());
    return rects;
}

// Child widgets that are part of the window (not windows of their own), in order.
QList<QWidget*> ChildControls(QWidget* container)
{
    return container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

void CollectAnchors(QWidget* container, TAnchorsArray& anchors)
{
    const QList<QWidget*> children = ChildControls(container);
    for (QWidget* child : children) {
        TAnchors a = GetAnchors(child);
        anchors.push_back(a);
        if ((a & akLeft) && (a & akRight))
            a &= ~akRight;
        if ((a & akTop) && (a & akBottom))
            a &= ~akBottom;
        SetAnchors(child, a);
    }
    for (QWidget* child : children)
        CollectAnchors(child, anchors);
}

void PutAnchors(QWidget* container, const TAnchorsArray& anchors, size_t& next)
{
    const QList<QWidget*> children = ChildControls(container);
    for (QWidget* child : children)
        if (next < anchors.size())
            SetAnchors(child, anchors[next++]);
    for (QWidget* child : children)
        PutAnchors(child, anchors, next);
}

int Scaled(int v, int m, int d)
{
    return GlobalUtils::MulDiv(v, m, d);
}

void ScaleFont(QWidget* w, int m, int d, bool own)
{
    if (!own && !(w->testAttribute(Qt::WA_SetFont) && (w->font().resolveMask() & QFont::SizeResolved)))
        return;
    QFont f = w->font();
    if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, Scaled(f.pixelSize(), m, d)));
    else if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * m / d);
    w->setFont(f);
}

void ScaleChildren(QWidget* container, int m, int d)
{
    for (QWidget* child : ChildControls(container)) {
        if (child->isWindow())
            continue;
        const QRect g = child->geometry();
        child->setGeometry(Scaled(g.x(), m, d), Scaled(g.y(), m, d), Scaled(g.width(), m, d),
                           Scaled(g.height(), m, d));
        ScaleFont(child, m, d, false);
        ScaleChildren(child, m, d);
    }
}

// The size a window takes when asked for the given one: at least 1 x 1, its minimum
// size (also the one its layout asks for before it was first shown), at most its
// maximum size.
QSize BoundedToWindow(const QWidget* form, const QSize& size)
{
    QSize least = form->minimumSize().expandedTo(QSize(1, 1));
    if (form->layout())
        least = least.expandedTo(form->minimumSizeHint());
    return size.expandedTo(least).boundedTo(form->maximumSize().expandedTo(least));
}

// The representative text of a font's height: the characters 21 to 220.
QString RepresentativeText()
{
    QString s;
    for (int c = 21; c <= 220; ++c)
        s += QChar(c);
    return s;
}
}

TAnchors GetAnchors(const QWidget* control)
{
    const QVariant v = control ? control->property(AnchorsProperty) : QVariant();
    return v.isValid() ? TAnchors(v.toUInt()) : TAnchors(akLeft | akTop);
}

void SetAnchors(QWidget* control, TAnchors anchors)
{
    if (control)
        control->setProperty(AnchorsProperty, uint(anchors));
}

void SaveAnchors(QWidget* container, TAnchorsArray& anchors)
{
    if (container)
        CollectAnchors(container, anchors);
}

void RestoreAnchors(QWidget* container, const TAnchorsArray& anchors)
{
    size_t next = 0;
    if (container)
        PutAnchors(container, anchors, next);
}

QRect KeepOnScreen(const QPoint& topLeft, const QSize& size, const QList<QRect>& monitors)
{
    if (monitors.isEmpty())
        return QRect(topLeft, size);
    // Stored places come from a file: a corner near the integer limit plus the size must
    // not wrap round to a small number, so the sums are taken in 64 bits.
    qint64 right = std::numeric_limits<qint64>::min();
    qint64 bottom = std::numeric_limits<qint64>::min();
    for (const QRect& m : monitors) {
        right = std::max(right, qint64(m.x()) + m.width());
        bottom = std::max(bottom, qint64(m.y()) + m.height());
    }
    qint64 left = topLeft.x();
    qint64 top = topLeft.y();
    if (left + size.width() > right)
        left = right - size.width();
    if (left < 0)
        left = 0;
    if (top + size.height() > bottom)
        top = bottom - size.height();
    if (top < 0)
        top = 0;
    return QRect(int(left), int(top), size.width(), size.height());
}

QRect FitToWorkArea(const QRect& workArea)
{
    const int left = workArea.x() + 50;
    const int top = workArea.y() + 50;
    const int right = workArea.x() + workArea.width();
    const int bottom = workArea.y() + workArea.height();
    return QRect(left, top, right - left - 50, bottom - top - 50);
}

QScreen* ScreenNearest(const QPoint& p)
{
    if (QScreen* s = QGuiApplication::screenAt(p))
        return s;
    QScreen* best = QGuiApplication::primaryScreen();
    qint64 bestDistance = -1;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        const qint64 dx = p.x() < g.left() ? g.left() - p.x() : p.x() > g.right() ? p.x() - g.right() : 0;
        const qint64 dy = p.y() < g.top() ? g.top() - p.y() : p.y() > g.bottom() ? p.y() - g.bottom() : 0;
        const qint64 d = dx * dx + dy * dy;
        if (bestDistance < 0 || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

void SaveFormPos(QWidget* form, TTntMemIniFile* ini, const QByteArray& section)
{
    if (!form || !ini || form->isMinimized())
        return;
    const QString s = QString::fromUtf8(section);
    // The client rectangle is stored, not the frame's corner with the client's size: a
    // window manager places a window by its client area and draws the frame around it, so
    // the frame's corner read back as a client corner walks the window up and left by the
    // frame's height and width at every start. A maximised window keeps the place it had
    // before it was maximised.
    const QRect client = form->isMaximized() ? form->normalGeometry() : form->geometry();
    ini->WriteInteger(s, QStringLiteral("pos.ws"), form->isMaximized() ? 2 : 0);
    ini->WriteInteger(s, QStringLiteral("pos.Left"), client.x());
    ini->WriteInteger(s, QStringLiteral("pos.Top"), client.y());
    ini->WriteInteger(s, QStringLiteral("pos.Width"), client.width());
    ini->WriteInteger(s, QStringLiteral("pos.Height"), client.height());
}

void LoadFormPos(QWidget* form, TTntMemIniFile* ini, const QByteArray& section, bool fitWorkArea)
{
    if (!form || !ini)
        return;
    try {
        const QString s = QString::fromUtf8(section);
        int state = ini->ReadInteger(s, QStringLiteral("pos.ws"), -1);
        if (fitWorkArea && state == -1) {
            form->setGeometry(FitToWorkArea(ScreenOf(form)->availableGeometry()));
            state = 0;
        }
        // A form never placed before keeps the place it would get anyway: a dialog moved
        // to its own (0, 0) here would no longer be centred on its parent.
        if (state == -1 && !ini->ValueExists(s, QStringLiteral("pos.Left"))
            && !ini->ValueExists(s, QStringLiteral("pos.Top")))
            return;
        const QRect current = form->geometry();
        const QPoint corner(ini->ReadInteger(s, QStringLiteral("pos.Left"), current.x()),
                            ini->ReadInteger(s, QStringLiteral("pos.Top"), current.y()));
        const QSize stored(ini->ReadInteger(s, QStringLiteral("pos.Width"), current.width()),
                           ini->ReadInteger(s, QStringLiteral("pos.Height"), current.height()));
        // The window is placed at the size it will really have: one that cannot be as
        // small (or as large) as the stored size would otherwise reach past the screen's
        // edge by the difference.
        const QRect wanted = KeepOnScreen(corner, BoundedToWindow(form, stored), MonitorRects());
        if (state == 2) {
            // The normal place first, so that un-maximising goes back to it; the
            // maximise takes effect when the form is shown.
            form->setGeometry(wanted);
            form->setWindowState(form->windowState() | Qt::WindowMaximized);
            return;
        }
        form->setWindowState(form->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        // Client coordinates throughout (see SaveFormPos).
        form->setGeometry(wanted);
    } catch (...) {
        // A bad stored value must never keep a window from opening.
    }
}

namespace GlobalUtils {


void ScaleControl(QWidget* container, int m, int d)
{
    if (!container || d == 0)
        return;
    TAnchorsArray anchors;
    SaveAnchors(container, anchors);
    try {
        container->resize(m * container->width() / d, m * container->height() / d);
        ScaleFont(container, m, d, true);
        ScaleChildren(container, m, d);
    } catch (...) {
        RestoreAnchors(container, anchors);
        throw;
    }
    RestoreAnchors(container, anchors);
}

void ScaleForDpi(QWidget* container)
{
    const int dpi = qRound(ScreenOf(container)->logicalDotsPerInch());
    if (dpi != 96)
        ScaleControl(container, dpi, 96);
}

int GetTextWidth(QWidget* control, const QFont& font, const QString& text)
{
    return QFontMetrics(font, control).horizontalAdvance(text) + 20;
}

int GetTextHeight(QWidget* control, const QFont& font, const QString& text)
{
    return QFontMetrics(font, control).size(0, text).height();
}

int GetControlTextHeight(QWidget* control, const QString& fontName, int fontSize,
                         const QString& text)
{
    QFont font(fontName);
    font.setPointSize(fontSize > 0 ? fontSize : 8);
    const QString measured = text.isEmpty() ? RepresentativeText() : text;
    return QFontMetrics(font, control).size(0, measured).height();
}

int FitCheckListColumns(QListWidget* list)
{
    if (!list)
        return 1;
    const QFontMetrics fm(list->font(), list);
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(list->item(i)->text()));
    const int width = list->viewport()->width();
    const int columns = std::max(1, width / (widest + 20));
    // Items run down each column and on into the next, as in a multi-column check list.
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(true);
    list->setResizeMode(QListView::Adjust);
    list->setGridSize(QSize(width / columns, fm.height() + 4));
    return columns;
}

}
