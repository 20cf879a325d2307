#include "zvAppServices.h"
#include "ITipsWindow.h"
#include "TFileQuestions.h"
#include "TModuleTopicsRelease.h"
#include "TReadingPlanControls.h"
#include "TSearchLibraryServices.h"
#include "TSearchVerseTips.h"
#include "TSearchWordMarker.h"
#include "TStudyToolsService.h"
#include "zvAppContext.h"
#include "zvShellHooks.h"
#include "zvWidgetDialogs.h"

struct TAppServices::TImpl {
    TAppContext& context;
    std::unique_ptr<ITipsWindow> tips = MakeTipsWindowAdapter();
    TSearchLibraryServices search;
    TReadingPlanControls planControls;
    TStudyToolsService studyTools;
    TSearchVerseTips searchTips;
    TSearchWordMarker searchWords;
    TModuleTopicsRelease topicsRelease;
    TFileQuestions fileQuestions;
};

TAppServices::TAppServices(TAppContext& context) : d(new TImpl{context})
{
    InstallWidgetDialogs();
    InstallShellHooks();
    // core: the word matcher of the SQL function Locate
    context.Provide<ILocateMatcher>(&d->search);
    // modules: what is kept for a volume is dropped as it goes
    context.Provide<IVolumeObserver>(&d->search);
    // render: morphology search marks, the plan documents' widgets, the study tools
    context.Provide<IMorphTagMatcher>(&d->search);
    context.Provide<IReadingPlanControls>(&d->planControls);
    context.Provide<IStudyTools>(&d->studyTools);
    context.Provide(d->tips.get());
    // search: the verse tips of the search panes
    context.Provide<ISearchVerseTips>(&d->searchTips);
    // studypane: search-word marks, topics handed back by the hyperlink dialog
    context.Provide<ISearchWordMarker>(&d->searchWords);
    context.Provide<IModuleTopicsRelease>(&d->topicsRelease);
    // tools: the file questions of the tools' dialogs
    context.Provide<IFileQuestions>(&d->fileQuestions);
}

TAppServices::~TAppServices() = default;
