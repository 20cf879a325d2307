#pragma once
// What the pane benchmarks share: a widget application on the offscreen platform, settings
// and caches in a folder of their own, English texts, and the sample Bibles opened
// through the volume manager (KJV the default), which the program's context provides.
#include <memory>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "BenchData.h"
#include "BenchServices.h"
#include "TVolumeManager.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvModuleFiles.h"
#include "zvSettings.h"

struct TBenchPaneApp {
    std::unique_ptr<QApplication> app;
    std::unique_ptr<TVolumeManager> volumes;
    std::unique_ptr<TProvided<TVolumeManager>> providedVolumes;
    explicit TBenchPaneApp(const char* programName)
    {
        // A pane needs a widget application; it must exist before the shared folders
        // helper would make a plain GUI one.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static QByteArray name;
        name = programName;
        static char* argv[] = {name.data(), nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        UseBenchFolders();
        OpenConfig();
        BenchEnglishUser();
        CreateLanguageManager();
        FinishLanguageSetup();
        SetProgramFolder(GetUserDataFolder() + "/program");
        // The Bibles alone, linked into a folder of the benchmark's own: with the samples
        // folder as a root the dictionaries there would be found and written to (word
        // indexes), and the shipped files must never change.
        const QString bibles = GetUserDataFolder() + "/bibles";
        QDir().mkpath(bibles);
        for (const QFileInfo& f : QDir(BenchSamplesDir()).entryInfoList({"*.ont"}, QDir::Files))
            QFile::link(f.absoluteFilePath(), bibles + "/" + f.fileName());
        GetConfig()->WriteString("general", "volume.root.paths", bibles);
        GetConfig()->WriteString("general", "vol.default", "kjv");
        TFileManager::Initialize();
        volumes = std::make_unique<TVolumeManager>();
        providedVolumes = BenchProvide(volumes.get());
    }
};
