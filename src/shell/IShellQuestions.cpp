/*
 * Looks up IShellQuestions on each call, so one provided later takes over.
 */
#include "IShellQuestions.h"
#include <QDialog>
#include "zvAppContext.h"

int RunShellDialog(QDialog& dialog)
{
    if (IShellQuestions* questions = FindService<IShellQuestions>())
        return questions->RunDialog(dialog);
    return dialog.exec();
}
