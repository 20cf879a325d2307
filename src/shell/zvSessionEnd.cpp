#include "zvSessionEnd.h"
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

const int TSessionEndWatcher::Signals[3] = {SIGTERM, SIGHUP, SIGINT};

namespace {
// The write end of the watcher's pipe, for the handler: a plain int is all a handler may
// safely read.
volatile sig_atomic_t g_writeFd = -1;
struct sigaction g_previous[3];

void OnEndSignal(int signal)
{
    const int saved = errno;
    const int fd = g_writeFd;
    if (fd >= 0) {
        const char byte = char(signal);
        // A full pipe already holds a wake-up: the byte is not needed.
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}
} // namespace

TSessionEndWatcher::TSessionEndWatcher(std::function<void()> endSession, std::function<void()> saveNow,
                                       QObject* parent)
    : QObject(parent), m_endSession(std::move(endSession)), m_saveNow(std::move(saveNow))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) == 0) {
        g_writeFd = m_fds[0];
        m_notifier = new QSocketNotifier(m_fds[1], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { SignalArrived(); });
        struct sigaction action = {};
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int i = 0; i < 3; ++i)
            sigaction(Signals[i], &action, &g_previous[i]);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The program starts from its own settings: the session manager needs no command
        // to restart it with.
        connect(
            app, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) {
                manager.setRestartHint(QSessionManager::RestartNever);
                Run(m_endSession);
            },
            Qt::DirectConnection);
        connect(
            app, &QGuiApplication::saveStateRequest, this,
            [this](QSessionManager& manager) {
                manager.setRestartHint(QSessionManager::RestartNever);
                Run(m_saveNow);
            },
            Qt::DirectConnection);
    }
}

TSessionEndWatcher::~TSessionEndWatcher()
{
    if (m_notifier) {
        for (int i = 0; i < 3; ++i)
            sigaction(Signals[i], &g_previous[i], nullptr);
        g_writeFd = -1;
    }
    for (int fd : m_fds)
        if (fd >= 0)
            ::close(fd);
}

void TSessionEndWatcher::SignalArrived()
{
    char bytes[16];
    while (::read(m_fds[1], bytes, sizeof bytes) > 0) {
    }
    Run(m_endSession);
}

void TSessionEndWatcher::Run(const std::function<void()>& step)
{
    // A second request while the first runs (its saving lets events through) is the same
    // request.
    if (m_ending || !step)
        return;
    m_ending = true;
    step();
    m_ending = false;
}
