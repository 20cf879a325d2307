#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <QByteArray>
#include <QString>
#include "zvAppContext.h"

namespace ZvTest {
// Provides a service (a manager the test made, a fake of an interface) in the current
// test's context; null removes it. The context ends with the test.
TAppContext& NeedContext();
template <class I>
void Provide(I* service)
{
    NeedContext().Provide<I>(service);
}
// The context the test runner made for the running test: the one around a program the
// test started, so what is provided here reaches every program the test starts and
// stays when the program stops. Throws outside a test.
TAppContext& TestContext();
// Runs the event loop until `done` holds or five seconds passed; whether it holds.
bool ProcessEventsUntil(const std::function<bool()>& done);
// Keeps an object (a fake the test provided) alive until the test's context has ended.
void KeepUntilTestEnd(std::shared_ptr<void> object);
// The test runner's side: a context of its own for each test, and its end with what the
// test kept.
void BeginTestContext();
void EndTestContext();
// Points HOME and the XDG folders at a fresh temporary folder for this process.
void IsolateHome();
// The folder IsolateHome made (the fake home).
QString HomeDir();
// Bundled sample modules (samples/) and small fixtures (tests/data/).
QString SamplesDir();
QString TestDataDir();
// A new empty folder below the fake home.
QString MakeTempDir(const QString& hint = QString());
// Writes a file (making its folder); a failure fails the current test.
void WriteFile(const QString& path, const QByteArray& bytes = "x");
// A file's bytes, or "<missing>" when it cannot be read.
QByteArray ReadFile(const QString& path);
// The bytes of a small one-colour PNG picture (for picture items and data: URLs).
QByteArray PngBytes(int width, int height, unsigned rgb = 0xFF0000);
// A QString from raw UTF-16 code units (lone surrogates and all).
QString Units(std::initializer_list<char16_t> units);

// A full disk in miniature: while it lives, no file of this process can grow past
// `bytes` (a write that would fails with EFBIG, its signal ignored), the way a disk
// that runs full in the middle of a save behaves.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(long long bytes);
    ~TFileSizeLimit();
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    unsigned long long m_soft;
    void (*m_handler)(int);
};
}
