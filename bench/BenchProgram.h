#pragma once
// What the main-window benchmarks share: one widget application on the offscreen platform
// whose home and XDG folders lie in a temporary folder, a portable program folder on the
// sample Bibles (the way ./run.sh starts), and the program started there with its main
// window shown. Message boxes are answered without a person.
#include "BenchKeep.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>
#include "BenchData.h"
#include "BenchServices.h"
#include "TMainReaderForm.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMainRoutine.h"
#include "zvMessageBox.h"
#include "zvStartup.h"
#include "zvSystem.h"

// The application of this benchmark program; made on the first call.
inline QApplication& BenchApplication(const char* programName)
{
    static QTemporaryDir& home = Bench::Keep<QTemporaryDir>();
    static int argc = 1;
    static QByteArray name;
    static char* argv[] = {nullptr, nullptr};
    static QApplication& app = [programName]() -> QApplication& {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(v, home.path().toUtf8());
        name = programName;
        argv[0] = name.data();
        return Bench::Keep<QApplication>(argc, argv);
    }();
    return app;
}

// A portable program folder under root holding the sample Bibles and the settings
// templates; returns its path with a closing slash.
inline QString MakeBenchProgramFolder(const QString& root)
{
    const QString program = root + "/program/";
    QDir().mkpath(program + "Modules");
    QDir().mkpath(program + "Templates");
    QFile compact(program + "compact");
    compact.open(QIODevice::WriteOnly);
    for (const char* name : {"kjv.ont", "web.ont", "rv1909.ont"})
        QFile::link(BenchSamplesDir() + "/" + name, program + "Modules/" + name);
    QFile::copy(BenchSamplesDir() + "/../resources/templates/config.ini", program + "Templates/config.ini");
    return program;
}

// Starts the program in a portable folder and shows its main window at that size; every
// message box is answered with `answer`.
inline std::unique_ptr<TZelvoraProgram> StartBenchProgram(const QString& program, QSize size, int answer = IDOK)
{
    SetProgramFolder(program);
    InitCoreResources();
    InitGlobals();
    BenchAnswerBoxes([answer](const TMessageBoxRequest&) { return answer; });
    auto run = std::make_unique<TZelvoraProgram>();
    if (!run->Start({}))
        throw std::runtime_error("no main window");
    run->MainWindow()->resize(size);
    run->MainWindow()->show();
    QCoreApplication::processEvents();
    return run;
}
