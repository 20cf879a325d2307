/*
 * Shows the data tables' error texts and yes/no questions through AppMessageBox.
 */
#include "TSQLTableMessages.h"
#include "zvMessageBox.h"

namespace DataMessages {

void ShowError(const QString& text)
{
    AppMessageBox(text, MB_OK | MB_ICONERROR);
}

bool AskYesNo(const QString& text)
{
    return AppMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}
