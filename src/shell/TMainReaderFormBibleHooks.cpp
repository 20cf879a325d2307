// Puts the Bible pane's hooks in place: what the pane reaches of the study pane, the tools
// and the main window goes through here, so the pane library never includes them.
#include "TMainReaderForm.h"
#include "zvBibleViewHooks.h"

void TMainReaderForm::InstallBibleViewHooks()
{
}
