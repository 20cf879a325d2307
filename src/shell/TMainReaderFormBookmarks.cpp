// The ten Bible bookmarks and their toolbar.
#include "TMainReaderForm.h"

void TMainReaderForm::CreateBookmarkCommands()
{
}
