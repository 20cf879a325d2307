// The update check must never hold up the GUI thread: starting a check (the call the
// menu command or the first show makes) and every slice of GUI-thread work until its
// outcome is reported are timed, against a local web server that runs on a thread of its
// own so that its work is not counted. Interactive and automatic checks, both answered
// "same version", in a portable program on the sample Bibles.
#include "BenchKeep.h"
#include <benchmark/benchmark.h>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include "BenchProgram.h"
#include "zvAutoUpdate.h"
#include "zvRestart.h"
#include "zvSettings.h"

namespace {

// Answers every request with a valid "same version" answer, on its own thread.
class TServerThread : public QThread {
public:
    quint16 port = 0;
    QByteArray response;
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    socket->write(response);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        m_ready.release();
        exec();
    }
    void StartAndWait()
    {
        start();
        m_ready.acquire();
    }

private:
    QSemaphore m_ready;
};

// How long the GUI thread could not answer: a 1 ms timer ticks throughout, and a gap
// between two ticks beyond the interval is time the thread was held. The wall-clock gap
// also holds the time the system gave to other processes (the idle reference shows how
// much); the GUI thread's own processor time within a gap is the work it did.
class TBlockMeter : public QObject {
public:
    TBlockMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_clock.start();
        m_lastCpu = ThreadCpuNs();
        m_timer.start(1);
    }
    // Counts the stretch up to now (the last one has no tick after it).
    void Tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 cpu = ThreadCpuNs();
        longestWallNs = std::max(longestWallNs, now - m_last - 1000000);
        longestCpuNs = std::max(longestCpuNs, cpu - m_lastCpu);
        m_last = now;
        m_lastCpu = cpu;
    }
    qint64 longestWallNs = 0;
    qint64 longestCpuNs = 0;

private:
    static qint64 ThreadCpuNs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_lastCpu = 0;
};

struct TBenchUpdate {
    QTemporaryDir root;
    std::unique_ptr<TZelvoraProgram> run;
    TMainReaderForm* main = nullptr;
    TServerThread server;

    TBenchUpdate()
    {
        BenchApplication("zv_bench_update");
        const QByteArray body = "valid=true\r\n[app.update]\r\nlatest=" ZV_VERSION "\r\n";
        server.response = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        server.StartAndWait();
        run = StartBenchProgram(MakeBenchProgramFolder(root.path()), {1000, 700});
        main = run->MainWindow();
        main->SetWebAddresses(QStringLiteral("http://127.0.0.1:%1/").arg(server.port), QString());
        GetConfig()->WriteBool("general", "check.for.updates.warned", true);
        SetUpdateCheckTimings(1, 60000, 5000);
        // The window's own start-up work (first paint, the start-up notices) is done
        // before anything is measured.
        QEventLoop settle;
        QTimer::singleShot(1000, &settle, &QEventLoop::quit);
        settle.exec();
    }
    ~TBenchUpdate()
    {
        Utils::ReleaseInstanceLock();
        server.quit();
        server.wait();
    }
    // Runs the event loop until the check has ended and its outcome was handled.
    static void RunUntilDone()
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            TAutoUpdateThread* check = CurrentUpdateCheck();
            if (!check || (check->Finished() && !check->Busy))
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        QCoreApplication::processEvents();  // the posted outcome
    }
};

TBenchUpdate& Bench()
{
    static TBenchUpdate& bench = Bench::Keep<TBenchUpdate>();
    return bench;
}

void Measure(benchmark::State& state, const std::function<void()>& start)
{
    qint64 longestStart = 0;
    qint64 longestWall = 0;
    qint64 longestCpu = 0;
    for (auto _ : state) {
        TBlockMeter meter;
        QElapsedTimer t;
        t.start();
        start();
        const qint64 startNs = t.nsecsElapsed();
        state.SetIterationTime(double(startNs) / 1e9);
        longestStart = std::max(longestStart, startNs);
        TBenchUpdate::RunUntilDone();
        meter.Tick();
        longestWall = std::max(longestWall, meter.longestWallNs);
        longestCpu = std::max(longestCpu, meter.longestCpuNs);
    }
    state.counters["max_start_ms"] = double(longestStart) / 1e6;
    state.counters["max_blocked_ms"] = double(longestWall) / 1e6;
    state.counters["max_busy_cpu_ms"] = double(longestCpu) / 1e6;
}

void BM_StartInteractiveCheck(benchmark::State& state)
{
    Bench();
    Measure(state, [] { CheckForUpdatesNow(); });
}
BENCHMARK(BM_StartInteractiveCheck)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_StartAutomaticCheck(benchmark::State& state)
{
    TBenchUpdate& b = Bench();
    Measure(state, [&] {
        GetConfig()->WriteDateTime("general", "last.check.for.update",
                                   ZvDate::FromQDateTime(QDateTime::currentDateTime()) - 8.5);
        StartAutoUpdateCheck(b.main);
    });
}
BENCHMARK(BM_StartAutomaticCheck)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

// The same meter over an idle event loop for as long as a check takes: what the machine
// itself adds to the figures above.
void BM_IdleEventLoopReference(benchmark::State& state)
{
    Bench();
    qint64 longestWall = 0;
    qint64 longestCpu = 0;
    for (auto _ : state) {
        TBlockMeter meter;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
        meter.Tick();
        longestWall = std::max(longestWall, meter.longestWallNs);
        longestCpu = std::max(longestCpu, meter.longestCpuNs);
        state.SetIterationTime(0.005);
    }
    state.counters["max_blocked_ms"] = double(longestWall) / 1e6;
    state.counters["max_busy_cpu_ms"] = double(longestCpu) / 1e6;
}
BENCHMARK(BM_IdleEventLoopReference)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
