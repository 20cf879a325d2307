/*
 * Looks the service up afresh at each call, with exec as the fallback.
 */
#include "IStudyPaneQuestions.h"
#include <QDialog>
#include "zvAppContext.h"

int RunStudyPaneDialog(QDialog& dialog)
{
    if (IStudyPaneQuestions* questions = FindService<IStudyPaneQuestions>())
        return questions->RunDialog(dialog);
    return dialog.exec();
}
