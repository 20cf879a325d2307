/*
 * Shows modal dialogs and waits; a chosen file may already exist, and cancelling gives an empty
 * name.
 */
#include "TUserQuestions.h"
#include <QDialog>
#include <QFileDialog>

int TUserQuestions::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}

QString TUserQuestions::FileToWrite(QWidget* parent, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, QString(), folder, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}
