// The main window's side of module installation: "Install modules..." shows the
// installation dialog, made on first use and kept for the run.
#include "TMainReaderForm.h"
#include "TfrmInstallModules.h"

void TMainReaderForm::actInstallModulesExecute()
{
    TfrmInstallModules::EnsureCreated()->Execute();
}
