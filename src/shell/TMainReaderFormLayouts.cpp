// Layouts: capturing the whole arrangement of panes as a text, storing it under a name and
// rebuilding every pane from a stored text; the Layout menu.
#include "TMainReaderForm.h"

void TMainReaderForm::CreateLayoutCommands()
{
}
