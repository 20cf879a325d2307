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
#include "TSpelling.h"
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
    // platform
    TLngFormTranslator formTranslator;
    TLanguageMessageBoxCaptions boxCaptions;
    TEditorAppMessageBox editorBox;
    std::unique_ptr<IDockGuide> dockGuide = MakeDockGuideService();
    std::unique_ptr<IBibleMenuFactory> bibleMenus = MakeBibleMenuFactory();
    // core
    TWidgetMessageBox messageBox;
    TWidgetCrashReportAssistant crashAssistant;
    TMainFormService mainForm;
    // modules
    TWidgetFolderPicker folderPicker;
    // the search library's matchers and cache, for core, modules and render
    TSearchLibraryServices search;
    // render
    TReadingPlanControls planControls;
    TStudyToolsService studyTools;
    std::unique_ptr<ITipsWindow> tips = MakeTipsWindowAdapter();
    // forms
    std::unique_ptr<IVerseMenuTargets> verseTargets = MakeVerseMenuTargets();
    // bibleview
    std::unique_ptr<IBiblePaneHost> biblePaneHost = MakeBiblePaneHost();
    std::unique_ptr<IBibleViewOptionsDialog> bibleViewOptions = MakeBibleViewOptionsDialog();
    std::unique_ptr<IBiblePrintPreview> biblePrinting = MakeBiblePrintPreview();
    std::unique_ptr<IUserCrossReferences> userXrefs = MakeUserCrossReferences();
    // search
    TSearchVerseTips searchTips;
    // studypane
    TSearchWordMarker searchWords;
    TModuleTopicsRelease topicsRelease;
    TMainWindowServices mainWindow{};
    TUserQuestions questions{};
    // tools
    TFileQuestions fileQuestions;
    TToolsQuestionDialogs toolsQuestions{};
    // shell
    Donation::TMachineDonationEnvironment machine{};
    TSpelling spelling;
};

TAppServices::TAppServices(TAppContext& context) : d(new TImpl{context})
{
    // platform: forms translated from the language file, translated box captions, the
    // editor actions' box, the dock guide, the verse edits' Bible menu
    context.Provide<IFormTranslator>(&d->formTranslator);
    context.Provide<IMessageBoxCaptions>(&d->boxCaptions);
    context.Provide<IEditorMessageBox>(&d->editorBox);
    context.Provide(d->dockGuide.get());
    context.Provide(d->bibleMenus.get());
    // core: the message box, the crash-report dialog, the main window, the word matcher of
    // the SQL function Locate
    ProvideUnlessAnswered<IMessageBox>(context, &d->messageBox);
    ProvideUnlessAnswered<ICrashReportAssistant>(context, &d->crashAssistant);
    context.Provide<IMainForm>(&d->mainForm);
    context.Provide<ILocateMatcher>(&d->search);
    // modules: the folder picker; what is kept for a volume is dropped as it goes
    ProvideUnlessAnswered<IFolderPicker>(context, &d->folderPicker);
    context.Provide<IVolumeObserver>(&d->search);
    // render: morphology search marks, the plan documents' widgets, the study tools, the
    // popup tips window
    context.Provide<IMorphTagMatcher>(&d->search);
    context.Provide<IReadingPlanControls>(&d->planControls);
    context.Provide<IStudyTools>(&d->studyTools);
    context.Provide(d->tips.get());
    // forms: the panes the shared verse menu sends to
    context.Provide(d->verseTargets.get());
    // bibleview: the main window, the options dialog, printing, user cross-references
    context.Provide(d->biblePaneHost.get());
    context.Provide(d->bibleViewOptions.get());
    context.Provide(d->biblePrinting.get());
    context.Provide(d->userXrefs.get());
    // search: the verse tips of the search panes
    context.Provide<ISearchVerseTips>(&d->searchTips);
    // studypane: search-word marks, topics handed back by the hyperlink dialog, printing,
    // the cross-reference organiser, the web site, the pane's questions
    context.Provide<ISearchWordMarker>(&d->searchWords);
    context.Provide<IModuleTopicsRelease>(&d->topicsRelease);
    context.Provide<IStudyPanePrinter>(&d->mainWindow);
    context.Provide<IXrefOrganizer>(&d->mainWindow);
    context.Provide<IProgramWebSite>(&d->mainWindow);
    context.Provide<IStudyPaneQuestions>(&d->questions);
    // tools: the file questions, the other questions of the tools' dialogs, the main window
    context.Provide<IFileQuestions>(&d->fileQuestions);
    context.Provide<IToolsQuestions>(&d->toolsQuestions);
    context.Provide<IToolsHost>(&d->mainWindow);
    // shell: its own dialogs' questions, the main window's keys, the donation notice's machine
    context.Provide<IShellQuestions>(&d->questions);
    context.Provide<IMainWindowKeys>(&d->mainWindow);
    context.Provide<IDonationEnvironment>(&d->machine);
    // spelling: the editors' checker (core) and its loader and word file
    context.Provide<TSpeller>(&d->spelling.Speller());
    context.Provide<TSpelling>(&d->spelling);
}

TAppServices::~TAppServices() = default;
