#include "TfrmDelXRef.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include "TBXrefs.h"
#include "TLangManager.h"
#include "zvLanguage.h"
#include "zvXrefDialogHooks.h"

namespace {
TfrmDelXRef* g_instance = nullptr;

QLabel* Label(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}
}

TfrmDelXRef* TfrmDelXRef::EnsureCreated()
{
    if (!g_instance) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        g_instance = new TfrmDelXRef;
        QApplication::restoreOverrideCursor();
    }
    return g_instance;
}

void TfrmDelXRef::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmDelXRef::TfrmDelXRef()
{
    setObjectName(QStringLiteral("frmDelXRef"));
    setWindowTitle(QStringLiteral("Delete cross reference"));
    lblTop = Label(this, "lblTop", QStringLiteral("You are about to delete the cross reference:"));
    lblXref = Label(this, "lblXref", {});
    QFont bold = lblXref->font();
    bold.setBold(true);
    lblXref->setFont(bold);
    lblList = Label(this, "lblList", QStringLiteral("This cross reference appears in the following cross-reference sets:"));
    lstXRefs = new QListWidget(this);
    lstXRefs->setObjectName(QStringLiteral("lstXRefs"));
    lblMsg1 = Label(this, "lblMsg1", QStringLiteral("The cross reference is deleted from the checked sets."));
    lblMsg2 = Label(this, "lblMsg2", QStringLiteral("Sets that the Bible view does not show are listed unchecked."));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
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
    if (LangManager)
        LangManager->AddForm(this);
}

void TfrmDelXRef::Fill()
{
    const QSignalBlocker quiet(lstXRefs);
    lstXRefs->clear();
    m_listed.clear();
    for (TBXrefs* set : XrefDialogs::WritableXrefSets()) {
        if (!set->HasXref(Pair))
            continue;
        auto* item = new QListWidgetItem(set->Description(), lstXRefs);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool shown = std::find(CandidateSets.begin(), CandidateSets.end(), set) != CandidateSets.end();
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        m_listed.push_back(set);
    }
    lblXref->setText(GlobalUtils::BcvrToDisplayText(BcvToBcvr(Pair.First), 1) + QStringLiteral(" > ")
                     + GlobalUtils::BcvrToDisplayText(CountedBcvToBcvr(Pair.Last), 1));
    UpdateOk();
}

void TfrmDelXRef::UpdateOk()
{
    bool any = false;
    for (int i = 0; i < lstXRefs->count(); ++i)
        any = any || lstXRefs->item(i)->checkState() == Qt::Checked;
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
