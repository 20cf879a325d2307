// Skins (the program's look) and the maximised pane.
#include "TMainReaderForm.h"

void TMainReaderForm::CreateSkinCommands()
{
}

void TMainReaderForm::RestoreMaximizedPane()
{
}

void TMainReaderForm::MaximizeByName(const QString&)
{
}

QString TMainReaderForm::MaximizedPanelName() const
{
    return {};
}
