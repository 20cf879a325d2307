/*
 * Puts the tools' questions to the user with Qt's dialogs and turns each outcome into the plain
 * value the caller expects: a list, a path, an id or a flag. Each question runs modally and
 * returns once it is answered. Cancelling gives an empty list, an empty path or false, so callers
 * must test for that before they go on.
 */
#include "TToolsQuestionDialogs.h"
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include "AppMessageBoxWidget.h"
#include "TfrmInstallModules.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

QStringList TToolsQuestionDialogs::FilesToInstall(QWidget* parent, const QString& filter)
{
    QFileDialog dialog(parent, parent ? parent->windowTitle() : QString(), QString(), filter);
    dialog.setObjectName(QStringLiteral("dlgOpen"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The captions carry their own pattern lists; Qt's copy of them stays out of sight.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    return dialog.selectedFiles();
}

int TToolsQuestionDialogs::ReplaceInstalledFile(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, Translate("rc_app_message_title"), QString(), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("msgInstallReplace"));
    // The path comes from an archive: shown as written, never read as markup; the
    // language text's CR breaks the line as in every other box.
    box.setTextFormat(Qt::PlainText);
    box.setText(MessageBoxLines(text));
    // Adds a standard button and captions it from the language texts. With no caption there, the
    // fallback is used, and with an empty fallback Qt's own text stays, as for Yes and No.
    auto add = [&box](QMessageBox::StandardButton standard, TMsgDlgBtn which, const QString& fallback) {
        QPushButton* button = box.addButton(standard);
        const QString caption = MessageBoxButtonCaption(which);
        if (!caption.isEmpty())
            button->setText(caption);
        else if (!fallback.isEmpty())
            button->setText(fallback);
        return button;
    };
    QPushButton* yes = add(QMessageBox::Yes, TMsgDlgBtn::Yes, QString());
    add(QMessageBox::No, TMsgDlgBtn::No, QString());
    QPushButton* all = add(QMessageBox::YesToAll, TMsgDlgBtn::YesToAll, QStringLiteral("Yes to All"));
    box.setDefaultButton(yes);
    box.exec();
    // The buttons are compared by pointer, so anything other than the two yes buttons, closing
    // with Esc included, counts as No and keeps the installed file.
    if (box.clickedButton() == all)
        return TfrmInstallModules::IdYesToAll;
    return box.clickedButton() == yes ? int(IDYES) : int(IDNO);
}

bool TToolsQuestionDialogs::ArchivePassword(QWidget* parent, const QString& title, const QString& prompt,
                                            QString& password)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Password, QString(), &ok);
    // The caller's password is changed only on OK. An empty entry confirmed with OK still returns
    // true, so true does not mean that there is text.
    if (ok)
        password = text;
    return ok;
}

QString TToolsQuestionDialogs::ReadingPlanFile(QWidget* owner, const QString& folder, const QString& proposed)
{
    // DontConfirmOverwrite stops Qt from asking about an existing file, so the returned path may
    // name one and the caller has to check for it.
    return QFileDialog::getSaveFileName(owner, QString(), folder + u'/' + proposed,
                                        QStringLiteral("Zelvora modules (*.zvm)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

int TToolsQuestionDialogs::RunDialog(QDialog& dialog)
{
    return dialog.exec();
}
