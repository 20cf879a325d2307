#pragma once
// Where benchmarks find the bundled sample modules.
#include <QByteArray>
#include <QString>

inline QString BenchSamplesDir()
{
    const QByteArray env = qgetenv("ZV_SAMPLES");
    return env.isEmpty() ? QStringLiteral("samples") : QString::fromUtf8(env);
}
