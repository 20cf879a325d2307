#include "zvAppServices.h"
#include "IBibleMenuFactory.h"
#include "IBiblePaneHost.h"
#include "IBiblePrintPreview.h"
#include "IBibleViewOptionsDialog.h"
#include "IDockGuide.h"
#include "ITipsWindow.h"
#include "IUserCrossReferences.h"
#include "IVerseMenuTargets.h"
#include "zvAppContext.h"
#include "zvPaneServices.h"
#include "zvShellHooks.h"
#include "zvWidgetDialogs.h"

struct TAppServices::TImpl {
    TAppContext& context;
    std::unique_ptr<ITipsWindow> tips = MakeTipsWindowAdapter();
    // platform: the dock guide, the verse edits' Bible menu
    std::unique_ptr<IDockGuide> dockGuide = MakeDockGuideService();
    std::unique_ptr<IBibleMenuFactory> bibleMenus = MakeBibleMenuFactory();
    // forms: the panes the shared verse menu sends to
    std::unique_ptr<IVerseMenuTargets> verseTargets = MakeVerseMenuTargets();
    // bibleview: the main window, the options dialog, printing, user cross-references
    std::unique_ptr<IBiblePaneHost> biblePaneHost = MakeBiblePaneHost();
    std::unique_ptr<IBibleViewOptionsDialog> bibleViewOptions = MakeBibleViewOptionsDialog();
    std::unique_ptr<IBiblePrintPreview> biblePrinting = MakeBiblePrintPreview();
    std::unique_ptr<IUserCrossReferences> userXrefs = MakeUserCrossReferences();
};

TAppServices::TAppServices(TAppContext& context) : d(new TImpl{context})
{
    InstallWidgetDialogs();
    InstallShellHooks();
    context.Provide(d->tips.get());
    // platform
    context.Provide(d->dockGuide.get());
    context.Provide(d->bibleMenus.get());
    // forms
    context.Provide(d->verseTargets.get());
    // bibleview
    context.Provide(d->biblePaneHost.get());
    context.Provide(d->bibleViewOptions.get());
    context.Provide(d->biblePrinting.get());
    context.Provide(d->userXrefs.get());
}

TAppServices::~TAppServices() = default;
