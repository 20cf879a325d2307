// The bell of the worker-to-GUI mailbox: an eventfd the owner's event loop watches.
#include "zvThreadMailbox.h"
#include <cerrno>
#include <cstdint>
#include <QObject>
#include <QSocketNotifier>
#include <sys/eventfd.h>
#include <unistd.h>

TThreadBell::TThreadBell(std::function<void()> onRing) : m_onRing(std::move(onRing))
{
    m_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_fd < 0) {
        // Out of file handles: results still arrive, only through Qt's queue.
        qWarning("No eventfd for a worker's results (errno %d); using queued calls", errno);
        m_fallback = std::make_unique<QObject>();
        return;
    }
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { Heard(); });
}

TThreadBell::~TThreadBell()
{
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void TThreadBell::Ring()
{
    if (m_fd < 0) {
        QMetaObject::invokeMethod(m_fallback.get(), [this] { Heard(); }, Qt::QueuedConnection);
        return;
    }
    const uint64_t one = 1;
    // Only a counter at its limit refuses the write, and then the bell is ringing anyway.
    while (::write(m_fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void TThreadBell::Heard()
{
    if (m_fd >= 0) {
        // Reset the counter first: a ring after this point is heard again.
        uint64_t count = 0;
        while (::read(m_fd, &count, sizeof count) < 0 && errno == EINTR) {
        }
    }
    // The handler may destroy this bell: it runs from a copy, and nothing of the bell is
    // touched afterwards.
    const std::function<void()> onRing = m_onRing;
    onRing();
}
