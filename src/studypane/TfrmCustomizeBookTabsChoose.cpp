// The module set dialog's saved sets and OK: the list of "BTL." sets with its order,
// check marks and deletion, the set counts of the module list, and saving a named set.
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QRadioButton>
#include <QTabWidget>
#include "TTntMemIniFile.h"
#include "TfrmCustomizeBookTabs.h"
#include "TfrmCustomizeBookTabsModels.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvSettingsWrite.h"
#include "zvStrings.h"
#include "zvWindowPos.h"

namespace {

const QString kBtl = QString::fromLatin1(TTabsLayout::BtlPrefix);

// Goes by the selection, not the current index. Gives -1 when nothing is selected, so callers must
// test the row before they index Names() with it.
int SelectedRow(const QListView* list)
{
    const QModelIndexList chosen = list->selectionModel()->selectedIndexes();
    return chosen.isEmpty() ? -1 : chosen.first().row();
}

} // namespace

void TfrmCustomizeBookTabs::FillSavedSets()
{
    TTntMemIniFile* ini = GetConfig();
    m_saved->SetNames(ini ? TTabsLayout::GetLayoutNames(*ini, kBtl, true) : TLayoutNames{});
}

// The tally is made afresh from config.ini, so changes that exist only in the dialog's list don't
// count yet. Folder nodes have no module and add nothing. Without settings an empty map is passed
// on, and the column then shows 0 for the modules.
void TfrmCustomizeBookTabs::RebuildSetCounts()
{
    std::map<QString, int> counts;
    if (TTntMemIniFile* ini = GetConfig()) {
        for (const TLayoutName& n : TTabsLayout::GetLayoutNames(*ini, kBtl, false)) {
            TTabsLayout set;
            set.LoadLayout(*ini, kBtl + n.Name, kBtl);
            for (const TTabLayoutRecPtr& node : set.Nodes)
                if (node->Module)
                    ++counts[node->Module->Id];
        }
    }
    m_available->SetCounts(std::move(counts));
}

// The result is appended to a cell's tooltip, hence the leading newline, and it is empty when no
// set shows the module. Sets A and B come out as "[A], [B]".
QString TfrmCustomizeBookTabs::SetsHint(const TModule& module) const
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return {};
    QStringList sets = TTabsLayout::LayoutsShowingModule(*ini, module);
    if (sets.isEmpty())
        return {};
    for (QString& s : sets)
        s = u'[' + s + u']';
    const QString text = Translate("rc_custtabs_modinsets") + GlobalUtils::JoinWideStrings(sets, QStringLiteral(", "));
    // The list's width sets the wrap, but not below 400: a list 250 wide wraps at 400, one 600
    // wide at 600.
    QString wrapped = GlobalUtils::WrapText(text, std::max(vtA->width(), 400));
    return u'\n' + wrapped.replace(u'\r', u'\n');
}

// Serves both radio buttons, since it reads the state of optChooseDirectly instead of assuming
// which one was clicked. The delete handler also calls it to refresh the page.
void TfrmCustomizeBookTabs::optChooseFromSavedClick()
{
    const bool direct = optChooseDirectly->isChecked();
    optChooseFromSaved->setEnabled(m_saved->rowCount() > 0);
    lstLayouts->setEnabled(!direct);
    grpMods->setEnabled(direct);
    grpOrder->setEnabled(direct);
    chkSaveComb->setEnabled(direct);
    // The tick follows the text, so a name typed earlier is offered again. It must be set before
    // the next line, which reads it to enable the name box.
    chkSaveComb->setChecked(!txtSaveComb->text().isEmpty());
    txtSaveComb->setEnabled(direct && chkSaveComb->isChecked());
}

void TfrmCustomizeBookTabs::chkSaveCombClick()
{
    txtSaveComb->setEnabled(chkSaveComb->isChecked());
    if (chkSaveComb->isChecked())
        txtSaveComb->setFocus();
}

// Unlike the box on the choose page, ticking this one empties the name, so a custom set's name is
// typed anew each time.
void TfrmCustomizeBookTabs::chkSaveCustomClick()
{
    txtSaveCustom->setEnabled(chkSaveCustom->isChecked());
    if (chkSaveCustom->isChecked()) {
        txtSaveCustom->clear();
        txtSaveCustom->setFocus();
    }
}

void TfrmCustomizeBookTabs::cmdMoveUpSavedLayoutClick()
{
    const int row = SelectedRow(lstLayouts);
    // Covers both no selection (-1) and the top row (0), which has nowhere to go.
    if (row <= 0)
        return;
    m_saved->Swap(row, row - 1);
    // Swap exchanges the contents of two rows and leaves the selection where it was, so the
    // selection has to follow the set; repeated clicks then keep moving the same set.
    lstLayouts->setCurrentIndex(m_saved->index(row - 1));
}

void TfrmCustomizeBookTabs::cmdMoveDownSavedLayoutClick()
{
    const int row = SelectedRow(lstLayouts);
    if (row < 0 || row + 1 >= m_saved->rowCount())
        return;
    m_saved->Swap(row, row + 1);
    lstLayouts->setCurrentIndex(m_saved->index(row + 1));
}

// Deletion is written to the settings at once and is not undone by Cancel, whereas a new order
// waits for OK.
void TfrmCustomizeBookTabs::cmdDeleteSavedLayoutClick()
{
    const int row = SelectedRow(lstLayouts);
    TTntMemIniFile* ini = GetConfig();
    if (row < 0 || !ini)
        return;
    if (AppMessageBox(Translate("rc_custtabs_delete"), MB_YESNO | MB_ICONWARNING, this) == IDYES) {
        // Resolved while the row and the section still exist. The test for a built-in set below
        // needs the section's resolved name, not the name shown in the list.
        const QString section = TTabsLayout::ResolveSectionName(*ini, kBtl + m_saved->Names()[size_t(row)].Name, kBtl);
        // A built-in set is made again at start unless it is marked as deleted.
        if (section.startsWith(kBtl + QStringLiteral("rc_"), Qt::CaseInsensitive))
            ini->WriteString(QStringLiteral("general"), section + QStringLiteral(".deleted"), QStringLiteral("1"));
        ini->EraseSection(section);
        WriteSettingsNow(*ini);
        m_saved->Remove(row);
        if (m_saved->rowCount() > 0) {
            // The row that moved up is selected, or the new last one: deleting row 2 of three
            // leaves two rows, and min(2, 1) selects row 1.
            lstLayouts->setCurrentIndex(m_saved->index(std::min(row, m_saved->rowCount() - 1)));
        } else {
            optChooseDirectly->setChecked(true);
            optChooseFromSavedClick();
        }
    }
    // Must come after the section is erased, because the counts are read back from the settings.
    RebuildSetCounts();
}

// True means only that OK may go on, not that a set was saved: it is also returned on No and
// without settings. A save shows in m_resultName, which cmdOKClick tests.
bool TfrmCustomizeBookTabs::SaveNamedSet(QLineEdit* nameBox, const QString& keyPrefix)
{
    const QString name = nameBox->text();
    if (name.trimmed().isEmpty()) {
        AppMessageBox(Translate("rc_custtabs_entername"), MB_OK | MB_ICONWARNING, this);
        nameBox->setFocus();
        return false;
    }
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return true;
    // The set being edited is saved again without asking; another set of the name is
    // overwritten only on Yes, and No goes on without saving.
    bool save = true;
    const bool exists = ini->SectionExists(TTabsLayout::ResolveSectionName(*ini, kBtl + name, kBtl));
    // With m_editedKey "custom.Study", saving "Study" from the custom page asks nothing, while the
    // choose page builds "virtual.Study" and asks before it overwrites.
    if (exists && m_editedKey != keyPrefix + name) {
        const int answer = AppMessageBox(Translate("rc_custtabs_layoutexists"), MB_YESNOCANCEL | MB_ICONQUESTION, this);
        if (answer == IDCANCEL)
            return false;
        save = answer == IDYES;
    }
    if (!save)
        return true;
    if (std::unique_ptr<TTabsLayout> layout = GetResultLayout())
        layout->SaveLayout(*ini, kBtl + name);
    m_resultName = name;
    // PutChecked gives the row of the new or existing entry, so the saved set ends up ticked and
    // selected.
    lstLayouts->setCurrentIndex(m_saved->index(m_saved->PutChecked(name)));
    return true;
}

void TfrmCustomizeBookTabs::WriteSetOrder(bool setSaved)
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    // Compares the order stored in the settings with the dialog's list, so an OK that neither
    // saved nor rearranged anything writes nothing.
    const bool reordered = TTabsLayout::GetLayoutNames(*ini, kBtl, true) != m_saved->Names();
    if (reordered)
        TTabsLayout::SaveLayoutOrder(m_saved->Names(), *ini, kBtl);
    // A refused write is said; the sets stay offered and go with the next save.
    if (reordered || setSaved)
        WriteSettingsNow(*ini);
}

void TfrmCustomizeBookTabs::cmdOKClick()
{
    // Must be emptied first: a name left from an earlier use would pass for a set saved now.
    m_resultName.clear();
    // Only a set just saved gives a result name on the two pages that save one.
    bool setSaved = false;
    if (pages->currentWidget() == sheetChoose) {
        if (optChooseDirectly->isChecked()) {
            if (chkSaveComb->isChecked() && !SaveNamedSet(txtSaveComb, QStringLiteral("virtual.")))
                return;
            setSaved = !m_resultName.isEmpty();
        } else {
            const int row = SelectedRow(lstLayouts);
            if (row < 0) {
                AppMessageBox(Translate("rc_custtabs_applysaved"), MB_OK | MB_ICONWARNING, this);
                lstLayouts->setFocus();
                return;
            }
            // Picking a saved set gives a result name but leaves setSaved false, so the settings
            // are written only if the order changed.
            m_resultName = m_saved->Names()[size_t(row)].Name;
        }
    } else {
        if (m_set->rowCount() == 0) {
            AppMessageBox(Translate("rc_custtabs_selmods"), MB_OK | MB_ICONWARNING, this);
            return;
        }
        if (chkSaveCustom->isChecked() && !SaveNamedSet(txtSaveCustom, QStringLiteral("custom.")))
            return;
        setSaved = !m_resultName.isEmpty();
    }
    // Comes after SaveNamedSet, which may have added a row to the list whose order is written
    // here.
    WriteSetOrder(setSaved);
    accept();
}
