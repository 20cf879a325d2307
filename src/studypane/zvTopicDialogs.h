#pragma once
// What the small topic dialogs of the study pane share: their place over the main window
// and the rule that a subject of blanks is no subject.
#include <QDialog>
#include <QString>
#include "zvMessageBox.h"

namespace TopicDialogs {

// A subject the dialogs accept: something besides blanks.
inline bool IsUsableSubject(const QString& subject)
{
    return !subject.trimmed().isEmpty();
}

// Centres the dialog over the main window, when the program has one.
inline void CentreOnMainForm(QDialog* dialog)
{
    if (auto* main = qobject_cast<QWidget*>(MainForm()); main && main->isVisible()) {
        dialog->adjustSize();
        dialog->move(main->frameGeometry().center() - dialog->rect().center());
    }
}

} // namespace TopicDialogs
