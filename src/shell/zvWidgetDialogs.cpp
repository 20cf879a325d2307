#include "zvWidgetDialogs.h"
#include "AppMessageBoxWidget.h"
#include "CrashReportAssistant.h"
#include "TLangFormTranslator.h"
#include "TLangManager.h"
#include "zvCrashReport.h"
#include "zvMessageBox.h"

void InstallWidgetDialogs()
{
    // Something installed before (a test's recording box) keeps its place.
    if (!HasMessageBoxHook())
        SetMessageBoxHook([](const TMessageBoxRequest& r) {
            return ShowWidgetMessageBox(r.text, r.caption, r.type, r.owner);
        });
    if (!CrashReportAssistant)
        CrashReportAssistant = &ShowCrashReportAssistant;
    SetFormSectionApplier(&ApplyLngFormSection);
}
