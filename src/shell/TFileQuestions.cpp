/*
 * Builds a new dialog for each question from the fields of TFileAsk and returns the first selected
 * path, or an empty string on cancel.
 */
#include "TFileQuestions.h"
#include <QFileDialog>
#include "zvToolsFileAsk.h"

QString TFileQuestions::AskFile(QWidget* parent, const TFileAsk& ask)
{
    QFileDialog dialog(parent, ask.Caption, ask.Folder, ToolsFiles::QtFilter(ask.Filter));
    dialog.setAcceptMode(ask.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which saving needs.
    dialog.setFileMode(ask.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The callers decide about existing files themselves.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!ask.DefaultExt.isEmpty())
        dialog.setDefaultSuffix(ask.DefaultExt);
    if (!ask.Name.isEmpty())
        dialog.selectFile(ask.Name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}
