#pragma once
// Where benchmarks find the bundled sample modules, and the folders they work in.
#include "BenchKeep.h"
#include <cstdio>
#include <memory>
#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QTemporaryDir>
#include "zvFolders.h"

inline QString BenchSamplesDir()
{
    const QByteArray env = qgetenv("ZV_SAMPLES");
    return env.isEmpty() ? QStringLiteral("samples") : QString::fromUtf8(env);
}

// Caches and settings go to a temporary folder of their own, never into the user's, and
// a GUI application (offscreen) exists for the code that asks for fonts. Log lines of
// every opening would drown the figures: only warnings and errors are printed.
inline void UseBenchFolders()
{
    struct TBenchFolders {
        QTemporaryDir home;
        int argc = 1;
        char name[6] = "bench";
        char* argv[2] = {name, nullptr};
        std::unique_ptr<QGuiApplication> app;
        TBenchFolders()
        {
            qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
            qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
            qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
            ForgetFolders();
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type != QtDebugMsg && type != QtInfoMsg)
                    fprintf(stderr, "%s\n", qPrintable(text));
            });
            if (!QCoreApplication::instance()) {
                if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                    qputenv("QT_QPA_PLATFORM", "offscreen");
                app = std::make_unique<QGuiApplication>(argc, argv);
            }
        }
    };
    [[maybe_unused]] static TBenchFolders& folders = Bench::Keep<TBenchFolders>();
}
