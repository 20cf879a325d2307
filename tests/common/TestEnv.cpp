/*
 * Gives a test process a throw-away home and a running test its own context, with helpers for
 * files, pictures and the event loop. IsolateHome redirects HOME and the XDG folders through the
 * environment; MakeTempDir builds below HomeDir, so IsolateHome must run first or the folders land
 * in the real home. BeginTestContext and EndTestContext bracket a test: between them TestContext
 * returns the shared context, outside them it throws, and objects given to KeepUntilTestEnd
 * outlive that context.
 */
#include "TestEnv.h"
#include <gtest/gtest.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <memory>
#include <vector>
#include <sys/resource.h>

namespace ZvTest {
namespace {
// Every test process gets its own home; the static owner removes it at exit, or
// thousands of runs fill the disk with stale homes.
std::unique_ptr<QTemporaryDir> g_home;
}

bool ProcessEventsUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    // Asked once more, so a condition met during the last round counts even when the time is up.
    return done();
}

void IsolateHome()
{
    // A second call keeps the first home, since replacing the owner would delete a folder already
    // in use.
    if (g_home)
        return;
    g_home = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/zvtest-XXXXXX");
    const QString h = g_home->path();
    QDir(h).mkpath(".local/share");
    QDir(h).mkpath(".cache");
    QDir(h).mkpath(".config");
    qputenv("HOME", h.toUtf8());
    qputenv("XDG_DATA_HOME", (h + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (h + "/.cache").toUtf8());
    qputenv("XDG_CONFIG_HOME", (h + "/.config").toUtf8());
}

QString HomeDir() { return g_home ? g_home->path() : QDir::homePath(); }

QString SamplesDir()
{
    const QByteArray env = qgetenv("ZV_SAMPLES");
    return env.isEmpty() ? QString(ZV_SOURCE_DIR "/samples") : QString::fromUtf8(env);
}

QString TestDataDir()
{
    const QByteArray env = qgetenv("ZV_TESTDATA");
    return env.isEmpty() ? QString(ZV_SOURCE_DIR "/tests/data") : QString::fromUtf8(env);
}

QString MakeTempDir(const QString& hint)
{
    // Twelve hex digits of a fresh UUID keep folders with the same hint apart.
    const QString p = HomeDir() + "/tmp/" + (hint.isEmpty() ? QString("d") : hint) + "-"
                      + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QDir().mkpath(p);
    return p;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    // The marker tells an unreadable file from an empty one, which gives no bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray PngBytes(int width, int height, unsigned rgb)
{
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor::fromRgb(rgb));
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

QString Units(std::initializer_list<char16_t> units)
{
    QString s;
    for (char16_t u : units)
        s.append(QChar(u));
    return s;
}

TFileSizeLimit::TFileSizeLimit(long long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_soft = limit.rlim_cur;
    // Ignored before the limit falls, because SIGXFSZ ends the process by default and the write
    // would never return EFBIG.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays, so the destructor may raise it again
    // without privileges.
    limit.rlim_cur = rlim_t(bytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0) << "file size limit not set";
}

TFileSizeLimit::~TFileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = rlim_t(m_soft);
    // The limit goes up before the old handler returns, so no write meets the low limit with the
    // signal live.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_handler);
}

}

namespace {
std::unique_ptr<TAppContext> g_testContext;
std::vector<std::shared_ptr<void>> g_kept;
}

TAppContext& ZvTest::NeedContext()
{
    // Every test runs in a context of its own (test_main.cpp); outside a test there is none.
    TAppContext* context = TAppContext::Current();
    if (!context)
        throw EServiceMissing("TAppContext (only tests run in one)");
    return *context;
}

TAppContext& ZvTest::TestContext()
{
    if (!g_testContext)
        throw EServiceMissing("TAppContext (only tests run in one)");
    return *g_testContext;
}

void ZvTest::KeepUntilTestEnd(std::shared_ptr<void> object)
{
    g_kept.push_back(std::move(object));
}

void ZvTest::BeginTestContext()
{
    g_testContext = std::make_unique<TAppContext>();
}

void ZvTest::EndTestContext()
{
    g_testContext.reset();
    // Only now: a kept fake may be called until its context ends.
    g_kept.clear();
}
