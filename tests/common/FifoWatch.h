#pragma once
// A named pipe that tells whether anything opened it for reading. Text from outside
// that names a file (an image tag in a module title) must never make the program open
// it; a pipe shows an open that a regular file would hide, and would hang the program
// for good. A watcher thread keeps trying to open the pipe for writing without waiting:
// that succeeds only while a reader has it open, which it then counts and releases (the
// reader sees the end of the stream), so a test that fails never hangs.
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <QFile>
#include <QString>
#include "TestEnv.h"

namespace ZvTest {

class TFifoWatch {
public:
    TFifoWatch() : m_path(MakeTempDir(QStringLiteral("fifo")) + QStringLiteral("/pipe"))
    {
        m_made = ::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0;
        m_thread = std::thread([this] { Watch(); });
    }
    ~TFifoWatch()
    {
        m_stop = true;
        m_thread.join();
        QFile::remove(m_path);
    }
    TFifoWatch(const TFifoWatch&) = delete;
    TFifoWatch& operator=(const TFifoWatch&) = delete;

    bool Made() const { return m_made; }
    const QString& Path() const { return m_path; }
    // How many times a reader had the pipe open.
    int Opens() const { return m_opens; }

private:
    void Watch()
    {
        const QByteArray name = QFile::encodeName(m_path);
        while (!m_stop) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ++m_opens;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    QString m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_opens{0};
    std::thread m_thread;
};

}
