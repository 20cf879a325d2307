/*
 * Offers one cross reference for deletion and removes it from the sets the user leaves checked.
 * Each show runs Fill, which lists the writable sets that hold Pair, so CandidateSets and Pair
 * must be set before the dialog is shown. Row i of the list stands for m_listed[i], and cmdOKClick
 * relies on that when it deletes. One instance is kept between uses until FreeInstance deletes it.
 */
#include "TfrmDelXRef.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include "TBXrefs.h"
#include "TLangManager.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvXrefDialogSets.h"

namespace {
TfrmDelXRef* g_instance = nullptr;
}

TfrmDelXRef* TfrmDelXRef::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmDelXRef; });
}

void TfrmDelXRef::FreeInstance()
{
    delete g_instance;
    // The null keeps a later EnsureCreated from being handed a deleted dialog.
    g_instance = nullptr;
}

TfrmDelXRef::TfrmDelXRef()
{
    setObjectName(QStringLiteral("frmDelXRef"));
    setWindowTitle(QStringLiteral("Delete cross reference"));
    lblTop = FormUtils::MakeLabel(this, "lblTop", QStringLiteral("You are about to delete the cross reference:"), true);
    lblXref = FormUtils::MakeLabel(this, "lblXref", {}, true, true);
    lblList = FormUtils::MakeLabel(
        this, "lblList", QStringLiteral("This cross reference appears in the following cross-reference sets:"), true);
    lstXRefs = new QListWidget(this);
    lstXRefs->setObjectName(QStringLiteral("lstXRefs"));
    lblMsg1 = FormUtils::MakeLabel(
        this, "lblMsg1", QStringLiteral("The cross reference is deleted from the checked sets."), true);
    lblMsg2 = FormUtils::MakeLabel(this, "lblMsg2", QStringLiteral("Sets that the Bible view does not show are listed unchecked."), true);
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(lblTop), static_cast<QWidget*>(lblXref), static_cast<QWidget*>(lblList),
                       static_cast<QWidget*>(lstXRefs), static_cast<QWidget*>(lblMsg1), static_cast<QWidget*>(lblMsg2)})
        layout->addWidget(w);
    layout->addLayout(buttons);
    connect(lstXRefs, &QListWidget::itemChanged, this, [this] { UpdateOk(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    if (LangManager())
        LangManager()->AddForm(this);
}

void TfrmDelXRef::Fill()
{
    // Setting flags and check states would fire itemChanged for half-built rows; the blocker mutes
    // that, and UpdateOk runs once at the end.
    const QSignalBlocker quiet(lstXRefs);
    lstXRefs->clear();
    m_listed.clear();
    for (TBXrefs* set : XrefDialogs::WritableXrefSets()) {
        if (!set->HasXref(Pair))
            continue;
        auto* item = new QListWidgetItem(set->Description(), lstXRefs);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A set outside CandidateSets is still listed, but the user has to check it before the
        // pair is deleted from it.
        const bool shown = std::find(CandidateSets.begin(), CandidateSets.end(), set) != CandidateSets.end();
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        // Appended in step with the list item; a skipped set adds to neither, so row numbers and
        // indexes stay equal.
        m_listed.push_back(set);
    }
    // Pair.Last is in the counted form and goes through CountedBcvToBcvr, while Pair.First takes
    // the plain conversion.
    lblXref->setText(GlobalUtils::BcvrToDisplayText(BcvToBcvr(Pair.First), 1) + QStringLiteral(" > ")
                     + GlobalUtils::BcvrToDisplayText(CountedBcvToBcvr(Pair.Last), 1));
    UpdateOk();
}

void TfrmDelXRef::UpdateOk()
{
    bool any = false;
    for (int i = 0; i < lstXRefs->count(); ++i)
        any = any || lstXRefs->item(i)->checkState() == Qt::Checked;
    // With no row checked, or an empty list, OK would delete nothing, so it is disabled.
    cmdOK->setEnabled(any);
}

void TfrmDelXRef::cmdOKClick()
{
    for (int i = 0; i < lstXRefs->count(); ++i)
        if (lstXRefs->item(i)->checkState() == Qt::Checked)
            m_listed[size_t(i)]->DeleteXref(Pair);
    accept();
}

void TfrmDelXRef::showEvent(QShowEvent* e)
{
    Fill();
    QDialog::showEvent(e);
}
