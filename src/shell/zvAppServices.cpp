#include "zvAppServices.h"
#include "ITipsWindow.h"
#include "TLangFormTranslator.h"
#include "TSearchCacheVolumeObserver.h"
#include "zvAppContext.h"
#include "zvMainFormService.h"
#include "zvShellHooks.h"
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
    TSearchCacheVolumeObserver volumeObserver;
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
    context.Provide<IVolumeObserver>(&d->volumeObserver);
    InstallShellHooks();
    context.Provide(d->tips.get());
}

TAppServices::~TAppServices() = default;
