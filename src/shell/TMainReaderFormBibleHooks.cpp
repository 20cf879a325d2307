// Puts the Bible pane's hooks in place: what the pane reaches of the study pane, the tools
// and the main window goes through here, so the pane library never includes them.
#include "TMainReaderForm.h"
#include "zvBibleViewHooks.h"

void TMainReaderForm::InstallBibleViewHooks()
{
    // Navigation, zoom, settings, keys and view options: the Bible view options dialog and
    // the print preview are not part of the program yet, so BibleViewHooks::ShowViewOptions
    // and BibleViewHooks::PrintBibleText stay empty and every pane hides Options and Print.
}
