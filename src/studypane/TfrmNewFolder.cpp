/*
 * Asks for a folder name and one of four positions around a selected node, in a dialog that is
 * created once and keeps its answers. A caller first describes the node through PrepareFor(),
 * which limits the positions, then shows the dialog and reads Position() and FolderName(). OK
 * passes through a name check before the dialog closes, while Cancel skips it.
 */
#include "TfrmNewFolder.h"
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "WindowPositions.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"

namespace {

TfrmNewFolder* g_instance = nullptr;

} // namespace

TfrmNewFolder* TfrmNewFolder::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmNewFolder; });
}

void TfrmNewFolder::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmNewFolder::TfrmNewFolder()
{
    setObjectName(QStringLiteral("frmNewFolder"));
    setWindowTitle(QStringLiteral("Add a new grouping node (new folder)"));
    setModal(true);
    grp = new QGroupBox(QStringLiteral("Enter a name and select the position"), this);
    grp->setObjectName(QStringLiteral("grp"));
    edtAdd = new QLineEdit(grp);
    edtAdd->setObjectName(QStringLiteral("edtAdd"));
    optFirstChild = FormUtils::MakeOption(grp, "optFirstChild", QStringLiteral("add as the first child of selected node"));
    optSiblingBefore = FormUtils::MakeOption(grp, "optSiblingBefore", QStringLiteral("add as a sibling, before selected node"));
    optLastChild = FormUtils::MakeOption(grp, "optLastChild", QStringLiteral("add as the last child of selected node"));
    optSiblingAfter = FormUtils::MakeOption(grp, "optSiblingAfter", QStringLiteral("add as a sibling, after selected node"));
    optFirstChild->setChecked(true);
    auto* inner = new QVBoxLayout(grp);
    inner->addWidget(edtAdd);
    for (QRadioButton* b : {optFirstChild, optSiblingBefore, optLastChild, optSiblingAfter})
        inner->addWidget(b);
    // Sets cmdOK and cmdCancel as well as making the row, so the connections below must come after
    // it.
    QHBoxLayout* buttons = FormUtils::MakeOkCancelRow(this, cmdOK, cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(grp);
    layout->addLayout(buttons);

    // Not connected straight to accept(): a failed check leaves the dialog open with the input
    // intact.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (TntFormCloseQuery())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    GlobalUtils::ScaleForDpi(this);
    if (LangManager())
        LangManager()->AddForm(this);
}

// Must be called before each showing, as nothing else refreshes the options. A folder allows all
// four, another node only the two sibling positions. If "last child" is still checked from the
// last use and the node is no folder, the choice moves to "before"; a checked "after" stays.
// Without a node all four are disabled but one stays checked, so Position() still returns a value.
void TfrmNewFolder::PrepareFor(bool hasReference, bool referenceIsFolder)
{
    const bool children = hasReference && referenceIsFolder;
    optFirstChild->setEnabled(children);
    optLastChild->setEnabled(children);
    optSiblingBefore->setEnabled(hasReference);
    optSiblingAfter->setEnabled(hasReference);
    if (hasReference && !referenceIsFolder && !optSiblingAfter->isChecked())
        optSiblingBefore->setChecked(true);
}

// First child is the fallback when none of the other three is checked.
TfrmNewFolder::TPosition TfrmNewFolder::Position() const
{
    if (optSiblingBefore->isChecked())
        return posSiblingBefore;
    if (optLastChild->isChecked())
        return posLastChild;
    if (optSiblingAfter->isChecked())
        return posSiblingAfter;
    return posFirstChild;
}

// Untrimmed: the check in TntFormCloseQuery() trims only its own copy, so outer spaces reach the
// caller.
QString TfrmNewFolder::FolderName() const
{
    return edtAdd->text();
}

bool TfrmNewFolder::TntFormCloseQuery()
{
    if (!edtAdd->text().trimmed().isEmpty())
        return true;
    // The message comes before the focus change, since the box takes the focus while it is open.
    AppMessageBox(Translate("rc_newfolder_entername"), MB_OK | MB_ICONWARNING, this);
    edtAdd->setFocus();
    return false;
}

// The active window may be this dialog itself, which is no use for centring, hence the last test.
// With an owner centred on (600, 400) and a dialog of 300 by 200, rect().center() is (149, 99) and
// the dialog moves to (451, 301). The old name is selected, so typing replaces it.
void TfrmNewFolder::showEvent(QShowEvent* e)
{
    // Made without a parent: centred on the window that opens it.
    if (QWidget* owner = parentWidget() ? parentWidget() : QApplication::activeWindow(); owner && owner != this)
        move(owner->geometry().center() - rect().center());
    QDialog::showEvent(e);
    edtAdd->setFocus();
    edtAdd->selectAll();
}
