/*
 * Builds the find and replace windows and passes button presses to the host; no searching is done
 * here. Both dialogs share one set of widgets: the base constructor creates the replace parts and
 * hides them, and the derived one shows them again. The host reads the texts and Options() from
 * the sender inside its callbacks. The kind of replace is recorded before the callback runs, so a
 * handler can tell a single replace from a replace of all.
 */
#include "frmFindDialogEx.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "TLangManager.h"
#include "zvLanguage.h"

unsigned TFindDialogEx::LastReplaceKind = 0;

namespace {
// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

TFindDialogEx::TFindDialogEx(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFindDialogEx"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    lblFind = Named(new QLabel(QStringLiteral("Find what: "), this), "lblFind");
    txtFind = Named(new QLineEdit(this), "txtFind");
    lblFind->setBuddy(txtFind);
    lblReplace = Named(new QLabel(QStringLiteral("Replace with:"), this), "lblReplace");
    txtReplace = Named(new QLineEdit(this), "txtReplace");
    lblReplace->setBuddy(txtReplace);
    cmdFind = Named(new QPushButton(QStringLiteral("&Find Next"), this), "cmdFind");
    cmdFind->setDefault(true);
    cmdReplace = Named(new QPushButton(QStringLiteral("&Replace"), this), "cmdReplace");
    cmdReplaceAll = Named(new QPushButton(QStringLiteral("Replace &All"), this), "cmdReplaceAll");
    cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    // Push buttons in a dialog are auto-default, so a focused one would take Enter. Turning that
    // off leaves Enter to Find Next.
    for (QPushButton* b : {cmdReplace, cmdReplaceAll, cmdCancel})
        b->setAutoDefault(false);

    pnlOptions = Named(new QWidget(this), "pnlOptions");
    chkWholeWord = Named(new QCheckBox(QStringLiteral("Match &whole word only"), pnlOptions), "chkWholeWord");
    chkMatchCase = Named(new QCheckBox(QStringLiteral("Match &case"), pnlOptions), "chkMatchCase");
    grpDirection = Named(new QGroupBox(QStringLiteral("Direction"), pnlOptions), "grpDirection");
    // Radio buttons with the same parent exclude each other, so placing both in the group box is
    // what makes Up and Down alternatives.
    optUp = Named(new QRadioButton(QStringLiteral("&Up"), grpDirection), "optUp");
    optDown = Named(new QRadioButton(QStringLiteral("&Down"), grpDirection), "optDown");
    optDown->setChecked(true);
    auto* dir = new QHBoxLayout(grpDirection);
    dir->addWidget(optUp);
    dir->addWidget(optDown);
    auto* checks = new QVBoxLayout;
    checks->addWidget(chkWholeWord);
    checks->addWidget(chkMatchCase);
    checks->addStretch();
    auto* options = new QHBoxLayout(pnlOptions);
    options->setContentsMargins(0, 0, 0, 0);
    options->addLayout(checks);
    options->addWidget(grpDirection);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblFind, 0, 0);
    grid->addWidget(txtFind, 0, 1);
    grid->addWidget(lblReplace, 1, 0);
    grid->addWidget(txtReplace, 1, 1);
    grid->addWidget(pnlOptions, 2, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdFind, cmdReplace, cmdReplaceAll, cmdCancel})
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setColumnStretch(1, 1);

    connect(cmdFind, &QPushButton::clicked, this, [this] {
        // The callback is looked up at the click, so the host may set or replace it after
        // construction; an unset one is skipped.
        if (OnFind)
            OnFind(this);
    });
    connect(cmdReplace, &QPushButton::clicked, this, [this] { ReplaceClicked(FindOptions::Replace); });
    connect(cmdReplaceAll, &QPushButton::clicked, this, [this] { ReplaceClicked(FindOptions::ReplaceAll); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    // The find dialog has no replace row.
    ShowReplaceRow(false);
    cmdReplace->hide();
    cmdReplaceAll->hide();
    if (LangManager())
        LangManager()->AddForm(this);
}

TFindDialogEx::~TFindDialogEx()
{
    if (LangManager())
        LangManager()->RemoveForm(this);
}

void TFindDialogEx::ShowReplaceRow(bool shown)
{
    lblReplace->setVisible(shown);
    txtReplace->setVisible(shown);
}

// The kind must be stored before the call, because the handler may ask for Options(). Replace All
// with Down checked and nothing else then reads 1024 + 1 = 1025.
void TFindDialogEx::ReplaceClicked(unsigned kind)
{
    LastReplaceKind = kind;
    if (OnReplace)
        OnReplace(this);
}

// Cancel, Escape and closing the visible window all end up here, so OnClose is told in each case,
// while the dialog is still showing.
void TFindDialogEx::reject()
{
    if (OnClose)
        OnClose(this);
    QDialog::reject();
}

QString TFindDialogEx::FindText() const
{
    return txtFind->text();
}

void TFindDialogEx::SetFindText(const QString& text)
{
    txtFind->setText(text);
}

QString TFindDialogEx::ReplaceText() const
{
    return txtReplace->text();
}

void TFindDialogEx::SetReplaceText(const QString& text)
{
    txtReplace->setText(text);
}

// Reports just the three search choices; whole word with Down gives 2048 + 1 = 2049. Which buttons
// are visible is not reported back.
unsigned TFindDialogEx::Options() const
{
    unsigned o = 0;
    if (chkWholeWord->isChecked())
        o |= FindOptions::WholeWord;
    if (chkMatchCase->isChecked())
        o |= FindOptions::MatchCase;
    if (optDown->isChecked())
        o |= FindOptions::Down;
    return o;
}

// The search bits set the controls, while the replace bits and DisableUpDown only decide what is
// visible. The value 2049 checks whole word and Down, shows the direction and hides both replace
// buttons.
void TFindDialogEx::SetOptions(unsigned o)
{
    chkWholeWord->setChecked(o & FindOptions::WholeWord);
    chkMatchCase->setChecked(o & FindOptions::MatchCase);
    (o & FindOptions::Down ? optDown : optUp)->setChecked(true);
    // Hiding the group keeps its state, so Options() goes on reporting the direction set above.
    grpDirection->setVisible(!(o & FindOptions::DisableUpDown));
    cmdReplace->setVisible(o & FindOptions::Replace);
    cmdReplaceAll->setVisible(o & FindOptions::ReplaceAll);
}

bool TFindDialogEx::Execute()
{
    show();
    raise();
    activateWindow();
    txtFind->setFocus();
    // With the old text selected, typing starts a new search text at once.
    txtFind->selectAll();
    return true;
}

TReplaceDialogEx::TReplaceDialogEx(QWidget* parent) : TFindDialogEx(parent)
{
    setObjectName(QStringLiteral("TReplaceDialogEx"));
    setWindowTitle(QStringLiteral("Replace"));
    // The base constructor has just hidden these parts, so they have to be shown here, after it
    // has run.
    ShowReplaceRow(true);
    cmdReplace->show();
    cmdReplaceAll->show();
    // Translated again, now as the replace dialog.
    if (LangManager())
        LangManager()->AddForm(this);
}

// The last kind is shared by the whole process, so it may come from another dialog; before the
// first press it adds nothing.
unsigned TReplaceDialogEx::Options() const
{
    return TFindDialogEx::Options() | LastReplaceKind;
}
