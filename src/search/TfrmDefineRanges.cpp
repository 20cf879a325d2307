/*
 * Turns typed lines into verse ranges and keeps named ranges in the settings. Each change of the
 * text runs memoRangesChange, which rebuilds Ranges, the list of understood lines and the state of
 * the OK button. SetupRange fills the dialog by setting that same text, so Ranges has one source.
 * OK goes through TryAccept, which stores the range if a name is wanted; the caller then reads
 * Ranges and GetSaveName.
 */
#include "TfrmDefineRanges.h"
#include "TLangManager.h"
#include "zvSafeFormat.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSearchScope.h"
#include "zvSettings.h"

using namespace SearchScope;

TfrmDefineRanges::TfrmDefineRanges(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmDefineRanges");
    setWindowTitle("Define custom range");
    auto* layout = new QVBoxLayout(this);
    memoRanges = new QPlainTextEdit(this);
    memoRanges->setObjectName("memoRanges");
    lstRanges = new QListWidget(this);
    lstRanges->setObjectName("lstRanges");
    chkSave = new QCheckBox("Save this range as:", this);
    chkSave->setObjectName("chkSave");
    txtName = new QLineEdit(Translate("rc_searchrange_entername"), this);
    txtName->setObjectName("txtName");
    txtName->setEnabled(false);
    cmdDelete = new QPushButton("Delete a previously saved range...", this);
    cmdDelete->setObjectName("cmdDelete");
    cmdDelete->setMenu(new QMenu(cmdDelete));
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    layout->addWidget(memoRanges);
    layout->addWidget(lstRanges);
    auto* save = new QHBoxLayout;
    save->addWidget(chkSave);
    save->addWidget(txtName);
    layout->addLayout(save);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdDelete);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);
    connect(memoRanges, &QPlainTextEdit::textChanged, this, &TfrmDefineRanges::memoRangesChange);
    // Connected to clicked, which setChecked does not emit: when SetupRange ticks the box,
    // chkSaveClick does not run and the stored name is not replaced by a suggestion.
    connect(chkSave, &QCheckBox::clicked, this, &TfrmDefineRanges::chkSaveClick);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (TryAccept())
            accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    FillDeleteMenu();
    // Translated now and again after every language switch.
    if (LangManager())
        LangManager()->AddForm(this);
}

// Parses the whole text afresh on each change. With a valid line, a blank one and an invalid one,
// the list gets two rows, all the text turns red and OK is disabled. An empty text counts as valid
// and leaves Ranges empty.
void TfrmDefineRanges::memoRangesChange()
{
    Ranges.clear();
    lstRanges->clear();
    bool allValid = true;
    for (const QString& raw : memoRanges->toPlainText().split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        bool ok = true;
        const TBCVRs lineRanges = ParseRangeLine(line, ok);
        allValid = allValid && ok;
        QString shown;
        // A range that can't be put into words must not stop the typing: the row then shows just
        // its bullet, and the parsed ranges are still added.
        try {
            shown = GlobalUtils::BcvrsToDisplayText(lineRanges, 3);
        } catch (const std::exception&) {
        }
        lstRanges->addItem(QString(" %1 %2").arg(QChar(0x2022), shown));
        Ranges.insert(Ranges.end(), lineRanges.begin(), lineRanges.end());
    }
    QPalette p = memoRanges->palette();
    // The normal colour comes from the dialog's palette, since the memo's own text colour may
    // still be red from the previous change.
    p.setColor(QPalette::Text, allValid ? palette().color(QPalette::WindowText) : QColor(Qt::red));
    memoRanges->setPalette(p);
    cmdOK->setEnabled(allValid);
}

void TfrmDefineRanges::chkSaveClick()
{
    txtName->setEnabled(chkSave->isChecked());
    if (chkSave->isChecked()) {
        // Suggests a name made from the ranges and selects it, so typing replaces it at once.
        // Unticking disables the field but leaves its text.
        txtName->setText(RangesToShortText(Ranges, 50));
        txtName->setFocus();
        txtName->selectAll();
    }
}

// A range saved under name wins over the ranges passed in, which serve when the name is empty or
// nothing is stored for it. With neither, the dialog stays as it is.
void TfrmDefineRanges::SetupRange(const QString& name, const TBCVRs& ranges)
{
    TBCVRs shown;
    if (!name.isEmpty() && GetConfig())
        shown = ReadRange(*GetConfig(), SavedRangesSection, name);
    if (!shown.empty()) {
        chkSave->setChecked(true);
        txtName->setEnabled(true);
        txtName->setText(name);
    } else if (!ranges.empty()) {
        chkSave->setChecked(false);
        txtName->setEnabled(false);
        txtName->setText(Translate("rc_searchrange_entername"));
        shown = ranges;
    } else {
        return;
    }
    QStringList lines;
    for (const TBCVR& r : shown) {
        try {
            lines.append(GlobalUtils::BcvrToDisplayText(r, 3).trimmed());
        } catch (const std::exception&) {
        }
    }
    // Setting the text emits textChanged, and memoRangesChange then fills Ranges by parsing these
    // lines. A range whose conversion threw above is therefore absent from Ranges too.
    memoRanges->setPlainText(lines.join(u'\n'));
}

QString TfrmDefineRanges::GetSaveName() const
{
    return chkSave->isChecked() ? txtName->text().trimmed() : QString();
}

bool TfrmDefineRanges::TryAccept()
{
    const QString name = txtName->text().trimmed();
    if (!chkSave->isChecked())
        return true;
    // The prompt text that the field starts with counts as no name.
    if (name.isEmpty() || name == Translate("rc_searchrange_entername")) {
        AppMessageBox(Translate("rc_searchrange_invalidname"), MB_OK, this);
        txtName->setFocus();
        return false;
    }
    if (GetConfig()->ValueExists(SavedRangesSection, name)) {
        const QString question = TranslateFormat("rc_searchrange_confirm_duplicate", {name});
        // "No" is the default button, so a hasty Enter does not overwrite the stored range; the
        // name is selected for changing instead.
        if (AppMessageBox(question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING, this) != IDYES) {
            txtName->setFocus();
            txtName->selectAll();
            return false;
        }
    }
    WriteRange(Ranges, *GetConfig(), SavedRangesSection, name);
    return true;
}

void TfrmDefineRanges::FillDeleteMenu()
{
    QMenu* menu = cmdDelete->menu();
    menu->clear();
    const QStringList keys = GetConfig() ? GetConfig()->ReadSection(SavedRangesSection) : QStringList();
    for (const QString& key : keys) {
        QAction* a = menu->addAction(key);
        // The key is captured by value, as the handler runs long after the loop has ended.
        connect(a, &QAction::triggered, this, [this, key, a] {
            const QString q = TranslateFormat("rc_searchrange_confirm_delete", {key});
            if (AppMessageBox(q, MB_YESNO | MB_DEFBUTTON2 | MB_ICONWARNING, this) != IDYES)
                return;
            GetConfig()->DeleteKey(SavedRangesSection, key);
            // The one action is taken out and the menu is not refilled: clear() would delete the
            // action whose handler is still running.
            cmdDelete->menu()->removeAction(a);
            cmdDelete->setEnabled(!cmdDelete->menu()->actions().isEmpty());
        });
    }
    cmdDelete->setEnabled(!keys.isEmpty());
}
