#pragma once
// What the study-pane benchmarks share: a widget application on the offscreen platform with
// the program's globals, and sample modules opened from copies in a folder of the run, so a
// benchmark that writes (tree modes, loaded topics) never changes samples/.
#include <memory>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include "BenchData.h"
#include "BenchServices.h"
#include "TModuleConfig.h"
#include "zvModuleFormat.h"
#include "zvSettings.h"
#include "zvStartup.h"

struct TBenchStudyEnv {
    std::unique_ptr<QApplication> app;
    QTemporaryDir home;
    explicit TBenchStudyEnv(const char* programName)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static QByteArray name;
        name = programName;
        static char* argv[] = {name.data(), nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        UseBenchFolders();
        InitGlobals();
        BenchShowEveryScript();
    }
    // The sample module file opened as T from its copy.
    template <typename T>
    std::shared_ptr<T> Open(const QString& file)
    {
        const QString path = home.path() + u'/' + file;
        if (!QFile::exists(path)) {
            QFile::copy(BenchSamplesDir() + u'/' + file, path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        sqlite3* db = OpenModuleDatabase(path, TModuleOpenMode::ReadWrite);
        auto config = std::make_unique<TModuleConfig>();
        config->ReadFrom(db);
        return std::make_shared<T>(db, std::move(config), path);
    }
};
