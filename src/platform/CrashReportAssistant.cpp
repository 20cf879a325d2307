/*
 * Asks the user in a modal form for an e-mail address and a description, and hands both back
 * through the reference parameters. OK and Cancel end the dialog's own event loop, and its result
 * decides whether the fields are read.
 */
#include "CrashReportAssistant.h"
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

bool ShowCrashReportAssistant(const QString& title, QString& email, QString& description)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    auto* emailEdit = new QLineEdit(email, &dialog);
    emailEdit->setObjectName(QStringLiteral("EmailEdit"));
    // Starts empty: a text the caller already holds in description is not shown, yet it is
    // replaced on OK.
    auto* descriptionEdit = new QPlainTextEdit(&dialog);
    descriptionEdit->setObjectName(QStringLiteral("DescriptionEdit"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("E-mail:"), emailEdit);
    form->addRow(QStringLiteral("What were you doing?"), descriptionEdit);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only on OK, so cancelling leaves both strings of the caller untouched.
    email = emailEdit->text().trimmed();
    description = descriptionEdit->toPlainText();
    return true;
}
