/*
 * Provides one shared overlay window, reached through static functions, and a grip that follows
 * its parent's corner. Callers get the overlay from EnsureCreated, set its look, and place it with
 * ShowAt; HideGuide hides it but keeps it for the next use. Its rounded outline is a window mask
 * recomputed for each size, while painting just fills the rectangle.
 */
#include "zvDockGuide.h"
#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include "WindowPositions.h"
#include "zvErrors.h"

namespace {
QPointer<TfrmDockGuide> g_guide;
constexpr int DefaultAlpha = 100;
constexpr int CornerEllipse = 20;

QRegion RoundedRegion(int width, int height)
{
    // CornerEllipse is the full diameter of a corner, so the radius is half of it, 10 pixels.
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, width, height), CornerEllipse / 2.0, CornerEllipse / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}
}

void SetSkyBlueGlow(QWidget* label)
{
    // The label owns the effect, and setting it replaces any earlier one.
    auto* glow = new QGraphicsDropShadowEffect(label);
    glow->setColor(ToQColor(clSkyBlue));
    glow->setOffset(1, 1);
    glow->setBlurRadius(4);
    label->setGraphicsEffect(glow);
}

// Input passes through to whatever lies below, so the overlay can cover a drop target without
// disturbing the drag.
TfrmDockGuide::TfrmDockGuide()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                           | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    setObjectName(QStringLiteral("frmDockGuide"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_msg = new QLabel(this);
    m_msg->setObjectName(QStringLiteral("Msg"));
    m_msg->setAlignment(Qt::AlignCenter);
    m_msg->setWordWrap(true);
    QFont mf = m_msg->font();
    mf.setPixelSize(13);
    m_msg->setFont(mf);
    QPalette p = m_msg->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    m_msg->setPalette(p);
    SetSkyBlueGlow(m_msg);
    layout->addWidget(m_msg);
    SetAlphaValue(DefaultAlpha);
}

TfrmDockGuide* TfrmDockGuide::EnsureCreated()
{
    if (!g_guide) {
        // It has no parent, so closing a window does not delete it.
        g_guide = new TfrmDockGuide();
        // Freed with the program, not with any window that used it.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { delete g_guide.data(); });
    }
    return g_guide;
}

TfrmDockGuide* TfrmDockGuide::Instance()
{
    return g_guide;
}

void TfrmDockGuide::HideGuide()
{
    if (!g_guide)
        return;
    g_guide->hide();
    g_guide->update();
}

void TfrmDockGuide::ShowAt(const QRect& screenRect)
{
    setGeometry(screenRect);
    // A pure move brings no resize event, so the mask is also set here.
    setMask(RoundedRegion(screenRect.width(), screenRect.height()));
    show();
    raise();
}

void TfrmDockGuide::ResetAppearance()
{
    SetColor(clActiveCaption);
    m_msg->clear();
    SetAlphaValue(DefaultAlpha);
}

void TfrmDockGuide::SetAlphaValue(int alpha)
{
    // Values outside the scale are clamped, so 300 becomes 255. The default 100 gives an opacity
    // of about 0.39.
    m_alpha = std::clamp(alpha, 0, 255);
    setWindowOpacity(m_alpha / 255.0);
}

void TfrmDockGuide::SetColor(TColor color)
{
    m_color = color;
    update();
}

void TfrmDockGuide::paintEvent(QPaintEvent*)
{
    FormPaint();
}

void TfrmDockGuide::FormPaint()
{
    QPainter p(this);
    p.fillRect(rect(), ToQColor(m_color));
}

void TfrmDockGuide::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    setMask(RoundedRegion(width(), height()));
}

TSizeGrip::TSizeGrip(QWidget* parent) : QSizeGrip(parent)
{
    if (!parent)
        throw EZvError(QStringLiteral("A size grip needs a parent window"));
    setObjectName(QStringLiteral("SizeGrip1"));
    setCursor(Qt::SizeFDiagCursor);
    // The size must be fixed before PlaceInCorner, which uses it.
    setFixedSize(sizeHint());
    SetAnchors(this, akRight | akBottom);
    parent->installEventFilter(this);
    PlaceInCorner();
    lower();
}

bool TSizeGrip::eventFilter(QObject* watched, QEvent* e)
{
    // Qt holds back resize events while a widget is hidden, so showing the parent places the grip
    // as well.
    if (watched == parentWidget() && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        PlaceInCorner();
    return QSizeGrip::eventFilter(watched, e);
}

void TSizeGrip::PlaceInCorner()
{
    const QWidget* p = parentWidget();
    // Leaves one pixel free at both edges: a 16 x 16 grip in a 400 x 300 parent goes to 383, 283.
    move(p->width() - width() - 1, p->height() - height() - 1);
}
