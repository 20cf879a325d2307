#include "zvAppServices.h"
#include "IBibleMenuFactory.h"
#include "IBiblePaneHost.h"
#include "IBiblePrintPreview.h"
#include "IBibleViewOptionsDialog.h"
#include "IDockGuide.h"
#include "ITipsWindow.h"
#include "IUserCrossReferences.h"
#include "IVerseMenuTargets.h"
#include "TFileQuestions.h"
#include "TLangFormTranslator.h"
#include "TModuleTopicsRelease.h"
#include "TReadingPlanControls.h"
#include "TSearchLibraryServices.h"
#include "TSearchVerseTips.h"
#include "TSearchWordMarker.h"
#include "TStudyToolsService.h"
#include "IDonationEnvironment.h"
#include "ITipsWindow.h"
#include "TMainWindowServices.h"
#include "TToolsQuestionDialogs.h"
#include "TUserQuestions.h"
#include "uFrmDonate.h"
#include "zvAppContext.h"
#include "zvMainFormService.h"
#include "zvPaneServices.h"
#include "zvTipsWindowAdapter.h"
#include "zvWidgetDialogs.h"

namespace {
// A dialog that waits for a person is the program's own only when no context around this
// one answers it already: a test that starts the program answers its boxes itself.
template <class I>
void ProvideUnlessAnswered(TAppContext& context, I* dialog)
{
    if (!context.Find<I>())
        context.Provide<I>(dialog);
}
}

struct TAppServices::TImpl {
    explicit TImpl(TAppContext& context) : context(context) {}
    TAppContext& context;
    std::unique_ptr<ITipsWindow> tips = MakeTipsWindowAdapter();
    // platform
    TLngFormTranslator formTranslator;
    TLanguageMessageBoxCaptions boxCaptions;
    TEditorAppMessageBox editorBox;
    // core
    TWidgetMessageBox messageBox;
    TWidgetCrashReportAssistant crashAssistant;
    TMainFormService mainForm;
    // modules
    TWidgetFolderPicker folderPicker;
    TSearchLibraryServices search;
    TReadingPlanControls planControls;
    TStudyToolsService studyTools;
    TSearchVerseTips searchTips;
    TSearchWordMarker searchWords;
    TModuleTopicsRelease topicsRelease;
    TFileQuestions fileQuestions;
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
    TMainWindowServices mainWindow{};
    TUserQuestions questions{};
    TToolsQuestionDialogs toolsQuestions{};
    Donation::TMachineDonationEnvironment machine{};
};

TAppServices::TAppServices(TAppContext& context) : d(new TImpl{context})
{
    // platform: forms translated from the language file, translated box captions, the
    // editor actions' box
    context.Provide<IFormTranslator>(&d->formTranslator);
    context.Provide<IMessageBoxCaptions>(&d->boxCaptions);
    context.Provide<IEditorMessageBox>(&d->editorBox);
    // core: the message box, the crash-report dialog, the main window
    ProvideUnlessAnswered<IMessageBox>(context, &d->messageBox);
    ProvideUnlessAnswered<ICrashReportAssistant>(context, &d->crashAssistant);
    context.Provide<IMainForm>(&d->mainForm);
    // modules: the folder picker, the end of a volume
    ProvideUnlessAnswered<IFolderPicker>(context, &d->folderPicker);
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
    // The study pane and its dialogs.
    context.Provide<IStudyPanePrinter>(&d->mainWindow);
    context.Provide<IXrefOrganizer>(&d->mainWindow);
    context.Provide<IProgramWebSite>(&d->mainWindow);
    context.Provide<IStudyPaneQuestions>(&d->questions);
    // The tools.
    context.Provide<IToolsQuestions>(&d->toolsQuestions);
    // The shell's own dialogs and windows.
    context.Provide<IShellQuestions>(&d->questions);
    context.Provide<IMainWindowKeys>(&d->mainWindow);
    context.Provide<IDonationEnvironment>(&d->machine);
}

TAppServices::~TAppServices() = default;
