/*
 * Keeps a single modal dialog for entering a subject and reuses it through a file-wide pointer.
 * EnsureCreated makes it at the first call, and FreeInstance destroys it. The OK button follows
 * the text: txtSubjectChange runs once in the constructor, at every edit and again at each
 * showing.
 */
#include "TfrmUpdateSubject.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "WindowPositions.h"
#include "zvLanguage.h"
#include "zvFormUtils.h"
#include "zvTopicDialogs.h"

namespace {

TfrmUpdateSubject* g_instance = nullptr;

} // namespace

TfrmUpdateSubject* TfrmUpdateSubject::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmUpdateSubject; });
}

void TfrmUpdateSubject::FreeInstance()
{
    delete g_instance;
    // Cleared so that EnsureCreated never meets a pointer to the destroyed dialog.
    g_instance = nullptr;
}

TfrmUpdateSubject::TfrmUpdateSubject()
{
    setObjectName(QStringLiteral("frmUpdateSubject"));
    setWindowTitle(QStringLiteral("Update subject"));
    setModal(true);
    lblTop = FormUtils::MakeLabel(this, "lblTop", QStringLiteral("Type the new subject of the current topic."), true);
    lblSubj = FormUtils::MakeLabel(this, "lblSubj", QStringLiteral("New subject:"));
    txtSubject = new QLineEdit(this);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    txtSubject->setMinimumWidth(280);
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdOK->setDefault(true);

    auto* subject = new QHBoxLayout;
    subject->addWidget(lblSubj);
    subject->addWidget(txtSubject, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    // The window takes the size its contents ask for, so longer captions widen it and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblTop);
    layout->addLayout(subject);
    layout->addLayout(buttons);

    connect(txtSubject, &QLineEdit::textChanged, this, [this] { txtSubjectChange(); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The signal fires only on a change, so the first, empty text has to be judged here.
    txtSubjectChange();

    GlobalUtils::ScaleForDpi(this);
    if (LangManager())
        LangManager()->AddForm(this);
}

QString TfrmUpdateSubject::Subject() const
{
    return txtSubject->text();
}

void TfrmUpdateSubject::txtSubjectChange()
{
    cmdOK->setEnabled(TopicDialogs::IsUsableSubject(txtSubject->text()));
}

void TfrmUpdateSubject::showEvent(QShowEvent* e)
{
    txtSubjectChange();
    TopicDialogs::CentreOnMainForm(this);
    QDialog::showEvent(e);
    txtSubject->setFocus();
    // With the whole subject selected, typing replaces it, while an arrow key keeps it for a small
    // correction.
    txtSubject->selectAll();
}
