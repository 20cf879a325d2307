/*
 * Collects a subject and one of three positions for a new topic, in a dialog built once and
 * reused. Every change of the subject runs through one check that switches OK on or off, so
 * acceptance needs no further test. Showing the dialog clears the subject but leaves the position
 * options and the current-topic labels alone, so a caller sets those before showing and reads the
 * answers after acceptance.
 */
#include "TfrmNewDctEntry.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "WindowPositions.h"
#include "zvLanguage.h"
#include "zvFormUtils.h"
#include "zvTopicDialogs.h"

namespace {

TfrmNewDctEntry* g_instance = nullptr;

} // namespace

TfrmNewDctEntry* TfrmNewDctEntry::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmNewDctEntry; });
}

// Safe to call when nothing was created, since deleting null does nothing; the null also lets the
// dialog be created anew.
void TfrmNewDctEntry::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmNewDctEntry::TfrmNewDctEntry()
{
    setObjectName(QStringLiteral("frmNewDctEntry"));
    setWindowTitle(QStringLiteral("Add new entry"));
    setModal(true);
    lblTop = FormUtils::MakeLabel(this, "lblTop", QStringLiteral("Type the subject of the new entry and choose where "
                                                                 "to add it in the list of topics."), true);
    lblName = FormUtils::MakeLabel(this, "lblName", QStringLiteral("Subject:"));
    txtSubject = new QLineEdit(this);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    txtSubject->setMinimumWidth(280);
    lblCurTopic = FormUtils::MakeLabel(this, "lblCurTopic", QStringLiteral("Current topic:"));
    lblCurTopicDescr = FormUtils::MakeLabel(this, "lblCurTopicDescr", QStringLiteral("[ - ]"), false, true);
    lblCurTopicDescr->setTextFormat(Qt::PlainText);  // a topic subject from the module: never markup
    optBefore = FormUtils::MakeOption(this, "optBefore", QStringLiteral("Add it before the current one"));
    optAfter = FormUtils::MakeOption(this, "optAfter", QStringLiteral("Add it after the current one"));
    optChild = FormUtils::MakeOption(this, "optChild", QStringLiteral("Add it as a child of the current one"));
    // Radio buttons with the same parent exclude each other, so checking one here means there is a
    // choice from the start. It is made only in the constructor: later shows keep the last
    // position unless the caller changes it.
    optAfter->setChecked(true);
    lblEmptyOrCopy = FormUtils::MakeLabel(
        this, "lblEmptyOrCopy", QStringLiteral("The new entry starts empty; type or paste its text afterwards."), true);
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    // Enter in the subject box presses OK, and has no effect while OK is disabled.
    cmdOK->setDefault(true);

    auto* subject = new QHBoxLayout;
    subject->addWidget(lblName);
    subject->addWidget(txtSubject, 1);
    // The subject of the current topic stands 5 pixels right of its caption.
    auto* current = new QHBoxLayout;
    current->setSpacing(5);
    current->addWidget(lblCurTopic);
    current->addWidget(lblCurTopicDescr, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblTop);
    layout->addLayout(subject);
    layout->addLayout(current);
    // The casts give the list one element type, as radio buttons and a label have no common type
    // the compiler would deduce.
    for (QWidget* w : {static_cast<QWidget*>(optBefore), static_cast<QWidget*>(optAfter),
                       static_cast<QWidget*>(optChild), static_cast<QWidget*>(lblEmptyOrCopy)})
        layout->addWidget(w);
    layout->addLayout(buttons);

    connect(txtSubject, &QLineEdit::textChanged, this, [this] { txtSubjectChange(); });
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged hasn't fired yet for the empty box, so this first call is what turns OK off.
    txtSubjectChange();

    GlobalUtils::ScaleForDpi(this);
    if (LangManager())
        LangManager()->AddForm(this);
}

// Returned as typed, with no trimming: " Ark " keeps both spaces, and a caller that wants them
// gone must remove them.
QString TfrmNewDctEntry::Subject() const
{
    return txtSubject->text();
}

// Read together with AsChild(): when both are false, the new topic goes after the current one.
bool TfrmNewDctEntry::Before() const
{
    return optBefore->isChecked();
}

bool TfrmNewDctEntry::AsChild() const
{
    return optChild->isChecked();
}

void TfrmNewDctEntry::txtSubjectChange()
{
    cmdOK->setEnabled(TopicDialogs::IsUsableSubject(txtSubject->text()));
}

// clear() emits textChanged only if there was text to remove, so the check is called explicitly to
// leave OK right in both cases. A subject put in the box before the dialog shows is lost here.
void TfrmNewDctEntry::showEvent(QShowEvent* e)
{
    txtSubject->clear();
    txtSubjectChange();
    TopicDialogs::CentreOnMainForm(this);
    QDialog::showEvent(e);
    txtSubject->setFocus();
}
