#include "TDropShadow.h"
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include "IWindowEffects.h"

namespace {

// The shadow itself: black, darkest under the window, fading out over its size.
class TShadowWindow : public QWidget {
public:
    TShadowWindow(QWidget* owner, Qt::WindowFlags type, int size, int opacity)
        : QWidget(owner, type | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                               | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
          m_size(size), m_opacity(opacity)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("zvDropShadow"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setPen(Qt::NoPen);
        // Rings from the outside in, each a little darker: the alpha grows with the square
        // of the distance from the outer edge, as a blurred edge does.
        const int darkest = m_opacity * 255 / 100;
        for (int i = 0; i < m_size; ++i) {
            const double t = double(i + 1) / m_size;
            const int alpha = int(darkest * t * t);
            const QRect outer = rect().adjusted(i, i, -i, -i);
            const QRect inner = outer.adjusted(1, 1, -1, -1);
            p.setBrush(QColor(0, 0, 0, alpha));
            p.drawRect(QRect(outer.left(), outer.top(), outer.width(), 1));
            p.drawRect(QRect(outer.left(), outer.bottom(), outer.width(), 1));
            p.drawRect(QRect(outer.left(), inner.top(), 1, inner.height()));
            p.drawRect(QRect(outer.right(), inner.top(), 1, inner.height()));
        }
        p.setBrush(QColor(0, 0, 0, darkest));
        p.drawRect(rect().adjusted(m_size, m_size, -m_size, -m_size));
    }

private:
    int m_size;
    int m_opacity;
};

}  // namespace

TDropShadow::TDropShadow(QWidget* window, int size, int opacity, QPoint offset)
    : QObject(window), m_window(window), m_size(size), m_opacity(opacity), m_offset(offset)
{
    window->installEventFilter(this);
}

TDropShadow::~TDropShadow()
{
    delete m_shadow.data();
}

QRect TDropShadow::ShadowRect() const
{
    if (!m_window)
        return {};
    return m_window->frameGeometry().translated(m_offset).adjusted(-m_size, -m_size, m_size, m_size);
}

QWidget* TDropShadow::ShadowWindow() const
{
    return m_shadow && m_shadow->isVisible() ? m_shadow.data() : nullptr;
}

void TDropShadow::Show()
{
    if (!m_window || !m_window->isVisible() || m_window->isMinimized() || !CompositorRunning()) {
        Remove();
        return;
    }
    // A tool window placed where it is told, in the window's layer and belonging to the
    // same owner window, so that it stays with the window.
    const Qt::WindowFlags type = Qt::Tool | (m_window->windowFlags() & Qt::WindowStaysOnTopHint);
    QWidget* owner = m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
    if (m_shadow && (m_shadow->parentWidget() != owner || (m_shadow->windowFlags() & Qt::WindowStaysOnTopHint)
                                                              != (type & Qt::WindowStaysOnTopHint)))
        delete m_shadow.data();
    if (!m_shadow)
        m_shadow = new TShadowWindow(owner, type, m_size, m_opacity);
    m_shadow->setGeometry(ShadowRect());
    if (!m_shadow->isVisible())
        m_shadow->show();
    m_shadow->update();
    // Just below the window: the window is lifted over its new shadow, without taking
    // the focus.
    m_window->raise();
}

void TDropShadow::Remove()
{
    if (m_shadow)
        m_shadow->hide();
}

bool TDropShadow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
            if (m_window->isVisible())
                Show();
            break;
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            if (!m_window->isVisible() || m_window->isMinimized())
                Remove();
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
