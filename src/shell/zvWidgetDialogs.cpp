/*
 * Passes each service call straight on to the program's own dialog function or to Qt's folder
 * dialog and keeps no state between calls, so code that knows only the interfaces still gets real
 * boxes.
 */
#include "zvWidgetDialogs.h"
#include <QApplication>
#include <QFileDialog>
#include "AppMessageBoxWidget.h"
#include "CrashReportAssistant.h"
#include "TMainReaderForm.h"
#include "zvMessageBox.h"

int TWidgetMessageBox::Show(const TMessageBoxRequest& request)
{
    return ShowWidgetMessageBox(request.text, request.caption, request.type, request.owner);
}

bool TWidgetCrashReportAssistant::Ask(const QString& title, QString& email, QString& description)
{
    return ShowCrashReportAssistant(title, email, description);
}

QString TWidgetFolderPicker::BrowseForFolder(const QString& caption)
{
    // A cancelled dialog gives an empty string, so callers have to take an empty path as no choice
    // made.
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption);
}

QString TLanguageMessageBoxCaptions::ButtonCaption(TMsgDlgBtn button) const
{
    return TMainReaderForm::GetButtonCaption(button);
}

QString TLanguageMessageBoxCaptions::DialogCaption(TMsgDlgType kind) const
{
    return TMainReaderForm::GetDialogCaption(kind);
}

int TEditorAppMessageBox::Show(const QString& text, uint32_t flags)
{
    return AppMessageBox(text, flags);
}
