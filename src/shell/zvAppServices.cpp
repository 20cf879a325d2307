#include "zvAppServices.h"
#include "IDonationEnvironment.h"
#include "IInputState.h"
#include "ITipsWindow.h"
#include "TMainWindowServices.h"
#include "TToolsQuestionDialogs.h"
#include "TUserQuestions.h"
#include "uFrmDonate.h"
#include "zvAppContext.h"
#include "zvShellHooks.h"
#include "zvWidgetDialogs.h"

struct TAppServices::TImpl {
    TAppContext& context;
    std::unique_ptr<ITipsWindow> tips = MakeTipsWindowAdapter();
    TMainWindowServices mainWindow{};
    TUserQuestions questions{};
    TToolsQuestionDialogs toolsQuestions{};
    TDesktopInputState input{};
    Donation::TMachineDonationEnvironment machine{};
};

TAppServices::TAppServices(TAppContext& context) : d(new TImpl{context})
{
    InstallWidgetDialogs();
    InstallShellHooks();
    context.Provide(d->tips.get());
    // The study pane and its dialogs.
    context.Provide<IStudyPanePrinter>(&d->mainWindow);
    context.Provide<IXrefOrganizer>(&d->mainWindow);
    context.Provide<IProgramWebSite>(&d->mainWindow);
    context.Provide<IStudyPaneQuestions>(&d->questions);
    // The tools.
    context.Provide<IToolsQuestions>(&d->toolsQuestions);
    context.Provide<IInputState>(&d->input);
    // The shell's own dialogs and windows.
    context.Provide<IShellQuestions>(&d->questions);
    context.Provide<IMainWindowKeys>(&d->mainWindow);
    context.Provide<IDonationEnvironment>(&d->machine);
}

TAppServices::~TAppServices() = default;
