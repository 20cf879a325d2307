#include "zvAppServices.h"
#include "ITipsWindow.h"
#include "zvAppContext.h"
#include "zvShellHooks.h"
#include "zvWidgetDialogs.h"

struct TAppServices::TImpl {
    TAppContext& context;
    std::unique_ptr<ITipsWindow> tips = MakeTipsWindowAdapter();
};

TAppServices::TAppServices(TAppContext& context) : d(new TImpl{context})
{
    InstallWidgetDialogs();
    InstallShellHooks();
    context.Provide(d->tips.get());
}

TAppServices::~TAppServices() = default;
