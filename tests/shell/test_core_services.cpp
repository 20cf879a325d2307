// What the program provides for the platform, the core and the module library in the
// context of a run (TAppServices): every service they ask for, its own dialogs only where
// no context around the run answers them already, and the main window as the core sees
// it for as long as the window lives.
#include <functional>
#include "CoreFakes.h"
#include "ICrashReportAssistant.h"
#include "IEditorMessageBox.h"
#include "IFolderPicker.h"
#include "IFormTranslator.h"
#include "IMessageBoxCaptions.h"
#include "IVolumeObserver.h"
#include "ShellFixture.h"
#include "TVolumeManager.h"
#include "TfmBibleView.h"
#include "TfmVerseList.h"
#include "zvAppServices.h"
#include "zvRestart.h"
#include "zvWidgetDialogs.h"

namespace {

const int John316 = 26137;

struct TServiceCase {
    const char* name;
    std::function<bool(const TAppContext& run)> provided;
};

template <class I>
TServiceCase Own(const char* name)
{
    return {name, [](const TAppContext& run) { return run.FindOwn<I>() != nullptr; }};
}

TEST(CoreServices, TheWiringProvidesEveryServiceTheLowerLibrariesAskFor)
{
    TAppContext run;
    TAppServices services(run);
    const TServiceCase cases[] = {
        Own<IFormTranslator>("forms translated from the language file"),
        Own<IMessageBoxCaptions>("box captions in the user's language"),
        Own<IEditorMessageBox>("the editor actions' box"),
        Own<IMessageBox>("the message box"),
        Own<ICrashReportAssistant>("the crash-report dialog"),
        Own<IMainForm>("the main window"),
        Own<IFolderPicker>("the folder picker"),
        Own<IVolumeObserver>("the end of a volume"),
    };
    for (const TServiceCase& c : cases)
        EXPECT_TRUE(c.provided(run)) << c.name;
}

TEST(CoreServices, TheProgramsOwnBoxShowsOnlyWhereNobodyAroundItAnswers)
{
    {
        TAppContext run;
        TAppServices services(run);
        EXPECT_NE(dynamic_cast<TWidgetMessageBox*>(run.FindOwn<IMessageBox>()), nullptr)
            << "a program on its own shows its boxes on screen";
    }
    QStringList asked;
    ZvTest::AnswerBoxes([&](const TMessageBoxRequest& r) {
        asked << r.text;
        return IDNO;
    });
    TAppContext run;
    TAppServices services(run);
    EXPECT_EQ(run.FindOwn<IMessageBox>(), nullptr);
    EXPECT_EQ(AppMessageBox("Delete the module?", MB_YESNO), IDNO) << "the test's box answered";
    EXPECT_EQ(asked, QStringList{"Delete the module?"});
    EXPECT_NE(dynamic_cast<TWidgetFolderPicker*>(run.FindOwn<IFolderPicker>()), nullptr)
        << "a dialog the test does not answer stays the program's";
}

class CoreServicesInTheProgram : public PortableProgram {};

// A restart (after installing modules) asks the main window first, as closing it does:
// Cancel keeps the program and its unsaved verse list and starts no relauncher.
TEST_F(CoreServicesInTheProgram, ARestartAsksTheStartedMainWindowFirst)
{
    EXPECT_EQ(MainForm(), nullptr);
    // Made in the test's own context, which outlives the program's.
    ZvTest::TExitCounter exits;
    TMainReaderForm* main = StartShown();
    EXPECT_EQ(MainForm(), main);
    main->AddVersesToList({uint32_t(John316)}, {VolumeManager()->FindByFileName("kjv")});
    const QString relauncher = ZvTest::MakeTempDir("restart") + "/no-zvrestart";
    SetRelauncherPath(relauncher);

    answer = IDCANCEL;
    EXPECT_FALSE(Utils::RestartProgram());
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.back().contains(QStringLiteral("Verse list has changed")));
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->GetActiveBiblePane()->VerseList()->Modified());

    answer = IDNO;  // the list is dropped, the main window lets the program go
    EXPECT_FALSE(Utils::RestartProgram());
    EXPECT_TRUE(boxes.back().contains(relauncher)) << "the missing relauncher is reported";
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(exits.Count, 0) << "the program runs on when no relauncher starts";
    SetRelauncherPath(QString());
    Stop();
    EXPECT_EQ(MainForm(), nullptr);
}

}
