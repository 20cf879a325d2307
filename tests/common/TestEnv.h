#pragma once
#include <QString>

namespace ZvTest {
// Points HOME and the XDG folders at a fresh temporary folder for this process.
void IsolateHome();
// The folder IsolateHome made (the fake home).
QString HomeDir();
// Bundled sample modules (samples/) and small fixtures (tests/data/).
QString SamplesDir();
QString TestDataDir();
// A new empty folder below the fake home.
QString MakeTempDir(const QString& hint = QString());
}
