// The main window's keys: keys it sees before the focused control, the global hot keys and
// the hints shown in the status bar.
#include "TMainReaderForm.h"

void TMainReaderForm::CreateKeyCommands()
{
}
