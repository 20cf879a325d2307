#pragma once
// A portable copy of the program on the sample Bibles in a temporary folder: the
// program folder holds "compact", the Bible texts (links to samples/) and the settings
// templates, so settings, caches and personal files stay inside it. Start and Stop run
// the real start-up and shutdown in this process, so a test can stop and start again
// on the same folder. Every message box is answered by the fixture.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <memory>
#include "CoreFakes.h"
#include "TMainReaderForm.h"
#include "TestEnv.h"
#include "zvFolders.h"
#include "zvLanguage.h"
#include "zvMainRoutine.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvStartup.h"
#include "zvSystem.h"

class PortableProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = ZvTest::MakeTempDir("portable") + "/";
        QDir().mkpath(program + "Modules");
        QDir().mkpath(program + "Templates");
        ZvTest::WriteFile(program + "compact", "");
        for (const char* name : {"kjv.ont", "web.ont", "rv1909.ont"})
            QFile::link(ZvTest::SamplesDir() + "/" + name, program + "Modules/" + name);
        QFile::copy(ZvTest::SamplesDir() + "/../resources/templates/config.ini", program + "Templates/config.ini");
        ZvTest::AnswerBoxes([this](const TMessageBoxRequest& r) {
            boxes.append(r.text);
            return answer;
        });
    }
    void TearDown() override
    {
        Stop();
        ZvTest::AnswerBoxes({});
        SetProgramFolder(QString());
        GlobalUtils::SetCommandLineParams({});
        PortableMode = false;
        ForgetFolders();
    }
    // The start-up of the program up to its main window; false when there is none.
    bool Start(const QStringList& args = {})
    {
        SetProgramFolder(program);
        GlobalUtils::SetCommandLineParams(args);
        run = std::make_unique<TZelvoraProgram>();
        if (!run->StartCoreServices())
            return false;
        return run->Start(args);
    }
    // Shows the main window as the event loop would.
    TMainReaderForm* Show()
    {
        TMainReaderForm* main = run->MainWindow();
        main->show();
        QCoreApplication::processEvents();
        return main;
    }
    // Starts the program and shows its window at a size every pane fits in.
    TMainReaderForm* StartShown(const QStringList& args = {})
    {
        EXPECT_TRUE(Start(args));
        TMainReaderForm* main = Show();
        main->resize(1000, 700);
        QCoreApplication::processEvents();
        return main;
    }
    // Closes the main window the way the user does, then shuts the program down.
    void CloseAndStop()
    {
        if (run && run->MainWindow())
            run->MainWindow()->close();
        QCoreApplication::processEvents();
        Stop();
    }
    void Stop()
    {
        if (!run)
            return;
        run->Finish();
        run->StopCoreServices();
        run.reset();
    }
    QString ConfigPath() const { return program + "config.ini"; }

    QString program;
    std::unique_ptr<TZelvoraProgram> run;
    QStringList boxes;
    int answer = IDOK;
};
