// The lists of the Bible view options dialog that come from the modules and Bibles:
// alternate heading and paragraph sources, Strong's and morphology dictionaries,
// cross-reference sets, commentaries, the lookup dictionaries with their sets per Bible,
// and the order of the word-click sources.
#include "TfrmOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include "IXrefOrganizer.h"
#include "TBHeadings.h"
#include "TBParas.h"
#include "TBXrefs.h"
#include "TModuleManager.h"
#include "TTntMemIniFile.h"
#include "TUserDataManager.h"
#include "TVolume.h"
#include "TVolumeManager.h"
#include "WindowUtils.h"
#include "zvAppContext.h"
#include "zvBibleViewKeys.h"
#include "zvCheckListModel.h"
#include "zvFolders.h"
#include "zvMainRoutine.h"
#include "zvMessageBox.h"
#include "zvMessages.h"

namespace {

// Stands in the settings for the owner of the set that applies to no single Bible. In memory that
// same set has a null Bible pointer, and LoadLookupSets and SaveLookupSets translate between the
// two.
const QString AllVolumes = QStringLiteral("_all_volumes_");

TVolumes VisibleBibles()
{
    // Without a volume manager the result is an empty list, so callers can loop over it without a
    // check of their own.
    return VolumeManager() ? VolumeManager()->VisibleVolumes : TVolumes{};
}

// Tables are listed by Id, so that a stored Id selects its entry.
template <class Table>
void AddTable(QComboBox* box, const QString& text, const Table* table)
{
    // A null table adds nothing, so a Bible that reports headings or paragraphs but returns no
    // table for them leaves no dead entry in the box.
    if (table)
        box->addItem(text, table->Id());
}

} // namespace

void TfrmOptions::FillAlternateSources()
{
    // The blocker lives for one pass of this loop, so it covers the clearing but not the filling
    // that follows. No stored choice is restored in this method.
    for (QComboBox* box : {cmbBHeadingsFrom, cmbBParasFrom}) {
        const QSignalBlocker block(box);
        box->clear();
    }
    if (UserDataManager()) {
        for (int i = 0; i < UserDataManager()->HeadingsCount(); ++i)
            if (TBHeadings* t = UserDataManager()->GetHeadings(i))
                AddTable(cmbBHeadingsFrom, t->Description(), t);
        for (int i = 0; i < UserDataManager()->ParasCount(); ++i)
            if (TBParas* t = UserDataManager()->GetParas(i))
                AddTable(cmbBParasFrom, t->Description(), t);
    }
    // The Bibles' own tables follow the user's tables. The square brackets tell the two kinds
    // apart: a short title of KJV is listed as [KJV].
    for (TVolume* bible : VisibleBibles()) {
        const QString text = u'[' + bible->ShortTitle + u']';
        if (bible->HasHeadings())
            AddTable(cmbBHeadingsFrom, text, bible->GetHeadingsTable());
        if (bible->HasParas())
            AddTable(cmbBParasFrom, text, bible->GetParasTable());
    }
    Utils::FitDropDownWidth(cmbBHeadingsFrom);
    Utils::FitDropDownWidth(cmbBParasFrom);
}

void TfrmOptions::FillDictionaryChoice(QComboBox* box, bool strongs, const TTntMemIniFile& ini)
{
    // Held to the end of the method, so neither the refill nor the final selection is announced as
    // a change by the user.
    const QSignalBlocker block(box);
    box->clear();
    if (!ModuleManager())
        return;
    for (int i = 0; i < ModuleManager()->Count(); ++i) {
        const TModulePtr& m = ModuleManager()->GetModule(i);
        if (m->GetKind() != mkCommentary && (strongs ? m->IsStrongsDictionary() : m->IsMorphologyDictionary()))
            box->addItem(m->GetDisplayName(), m->Id);
    }
    // The stored choice, else the one the program would use, else the first.
    const QString stored = BibleViewKeys::ReadText(ini, Section(), strongs ? "dbv.strongs.dct" : "dbv.morph.dct");
    // findData gives -1 when no entry carries the id, for example after the stored dictionary was
    // removed. Each fallback below runs only while the index is still negative.
    int at = box->findData(stored);
    if (at < 0) {
        const TModulePtr picked = strongs ? ModuleManager()->GetStrongsDictionary(QStringLiteral("general"))
                                          : ModuleManager()->GetMorphologyDictionary(QStringLiteral("general"));
        at = picked ? box->findData(picked->Id) : -1;
    }
    // An empty box keeps -1, which setCurrentIndex takes as no selection.
    if (at < 0 && box->count() > 0)
        at = 0;
    box->setCurrentIndex(at);
}

void TfrmOptions::FillXrefSets(const QStringList& sets, const QStringList& bibles)
{
    // Sets and Bibles share one list, so each value carries a prefix naming its kind. A set and a
    // Bible with the same name therefore stay distinct, and OrganizeXrefs can sort the marks back
    // into two lists.
    std::vector<TCheckListModel::TItem> items;
    if (UserDataManager())
        for (int i = 0; i < UserDataManager()->XrefSetCount(); ++i)
            if (TBXrefs* set = UserDataManager()->GetXrefSet(i))
                items.push_back({set->Description(), QStringLiteral("set:") + set->Id(), sets.contains(set->Id())});
    for (TVolume* bible : VisibleBibles())
        if (bible->HasXrefs())
            items.push_back({bible->ShortTitle, QStringLiteral("bible:") + bible->Name, bibles.contains(bible->Name)});
    XrefsModel->Fill(std::move(items));
}

void TfrmOptions::OrganizeXrefs()
{
    if (IXrefOrganizer* organizer = FindService<IXrefOrganizer>())
        organizer->OrganizeXrefs();
    // The organiser may have added, renamed or deleted sets: the list shows them as they
    // are now, keeping the marks the user set in this showing.
    QStringList sets, bibles;
    for (const QVariant& v : XrefsModel->CheckedValues()) {
        // Cuts at the first colon only: "bible:KJV" gives KJV, and "set:a:b" gives a:b, so an id
        // may itself contain colons.
        const QString value = v.toString();
        (value.startsWith(QLatin1String("set:")) ? sets : bibles) << value.mid(value.indexOf(u':') + 1);
    }
    FillXrefSets(sets, bibles);
}

void TfrmOptions::FillCommentaries(TCheckListModel* model, const QStringList& checkedIds)
{
    std::vector<TCheckListModel::TItem> items;
    if (ModuleManager()) {
        // The stored ids as the modules spell them (ids are matched the way FindById does).
        QStringList wanted;
        // Ids that match no module drop out here. The translation to m->Id is needed because the
        // contains test below compares the text exactly.
        for (const QString& id : checkedIds)
            if (TModulePtr m = ModuleManager()->FindById(id))
                wanted << m->Id;
        // Rows follow the module manager's order; checkedIds decides the marks, not the positions.
        for (int i = 0; i < ModuleManager()->Count(); ++i) {
            const TModulePtr& m = ModuleManager()->GetModule(i);
            if (m->GetKind() == mkCommentary)
                items.push_back({m->Abbrev, m->Id, wanted.contains(m->Id)});
        }
    }
    model->Fill(std::move(items));
}

// ---- word lookup dictionaries ------------------------------------------------------------

void TfrmOptions::FillLookupDictionaries()
{
    // The marks survive the rebuild: the list only gains or loses the other modules.
    const QList<QVariant> checked = DctsModel->CheckedValues();
    const bool others = Ctl<QCheckBox>("chkBDctsBooksAlso")->isChecked();
    std::vector<TCheckListModel::TItem> items;
    if (ModuleManager())
        for (int i = 0; i < ModuleManager()->Count(); ++i) {
            const TModulePtr& m = ModuleManager()->GetModule(i);
            const TModuleKind kind = m->GetKind();
            // Dictionaries are listed in both states of the check box. With it ticked the other
            // kinds join them, except commentaries.
            if (kind == mkDictionary || (others && kind != mkCommentary))
                items.push_back({m->Abbrev, m->Id, checked.contains(m->Id)});
        }
    DctsModel->Fill(std::move(items));
}

void TfrmOptions::LoadLookupSets(const TTntMemIniFile& ini)
{
    const QString section = Section();
    LookupSets.clear();
    // Numbers start at 1 and reading stops at the first empty value. An entry that is merely
    // malformed is skipped and the count goes on.
    for (int n = 1;; ++n) {
        const QString value = BibleViewKeys::ReadText(ini, section, BibleViewKeys::Numbered("dbv.lookup.mods.", n));
        if (value.isEmpty())
            break;
        // The first bar ends the owner and later bars separate dictionary ids: "KJV|A|B" gives the
        // owner KJV and the ids "A|B".
        const qsizetype bar = value.indexOf(u'|');
        if (bar < 0)
            continue;
        const QString owner = value.left(bar);
        // Stays null for the set of all volumes, so the replacement below works for that set just
        // as for a Bible's own.
        TVolume* bible = nullptr;
        if (owner != AllVolumes) {
            bible = VolumeManager() ? VolumeManager()->FindByFileName(owner) : nullptr;
            if (!bible)
                continue;  // a Bible that is gone: its set goes with it at the next save
        }
        // A later set for the same Bible replaces the earlier one.
        std::erase_if(LookupSets, [bible](const TLookupSet& s) { return s.Bible == bible; });
        LookupSets.push_back({value.mid(bar + 1), bible});
    }
    {
        const QSignalBlocker block(cmbBDcts);
        cmbBDcts->clear();
        // This entry has no data, so reading its pointer gives null, which is how LookupSets marks
        // the set for all volumes.
        cmbBDcts->addItem(Ctl<QLabel>("lblBDctsAllModules")->text());
        for (TVolume* bible : VisibleBibles())
            cmbBDcts->addItem(bible->Name + QStringLiteral(" - ") + bible->ShortTitle,
                              QVariant::fromValue(static_cast<void*>(bible)));
        Utils::FitDropDownWidth(cmbBDcts);
        // The stored number is a position in this list. With five entries a stored 7 is out of
        // range and falls back to 0, the entry for all modules.
        const int stored = BibleViewKeys::ReadInt(ini, section, "dbv.lookup.modsidx");
        cmbBDcts->setCurrentIndex(stored >= 0 && stored < cmbBDcts->count() ? stored : 0);
    }
    // Called by hand because the signals of the box were blocked while it was filled and set.
    cmbBDctsChange();
}

void TfrmOptions::cmbBDctsChange()
{
    if (cmbBDcts->currentIndex() < 0)
        return;
    auto* bible = static_cast<TVolume*>(cmbBDcts->currentData().value<void*>());
    // Keeps LookupDictionaryChecked from taking these changes for the user's. Otherwise a
    // half-marked list could overwrite the stored set, and LookupSets would change while the loop
    // below walks through it.
    m_dctsLoading = true;
    for (int i = 0; i < DctsModel->Count(); ++i)
        DctsModel->SetChecked(i, false);
    for (const TLookupSet& set : LookupSets)
        if (set.Bible == bible)
            for (const QString& id : set.Ids.split(u'|', Qt::SkipEmptyParts))
                DctsModel->SetChecked(DctsModel->Find(id), true);
    m_dctsLoading = false;
}

void TfrmOptions::LookupDictionaryChecked()
{
    // Marks count as the user's choice only when no set is being loaded, an owner is selected and
    // the page has been loaded.
    if (m_dctsLoading || cmbBDcts->currentIndex() < 0 || !PageLoaded(pgBibleDcts))
        return;
    auto* bible = static_cast<TVolume*>(cmbBDcts->currentData().value<void*>());
    QStringList ids;
    for (const QVariant& v : DctsModel->CheckedValues())
        ids << v.toString();
    // The whole set is replaced at each change. Clearing the last mark leaves an entry with no
    // ids, which SaveLookupSets passes over.
    std::erase_if(LookupSets, [bible](const TLookupSet& s) { return s.Bible == bible; });
    LookupSets.push_back({ids.join(u'|'), bible});
}

void TfrmOptions::SaveLookupSets(TTntMemIniFile& ini)
{
    const QString section = Section();
    // The old numbering goes up to its first gap; entries after a gap were never read and
    // are left alone.
    for (int n = 1;; ++n) {
        const QString key = QString::fromLatin1(BibleViewKeys::Numbered("dbv.lookup.mods.", n));
        if (!ini.ValueExists(section, key))
            break;
        ini.DeleteKey(section, key);
    }
    // Raised only when a set is written, so skipped sets leave no gap that would end the next load
    // early. Old keys had to go first: with three before and two now, the third would be read
    // again.
    int n = 0;
    for (const TLookupSet& set : LookupSets) {
        if (set.Ids.isEmpty())
            continue;  // a set without dictionaries looks nothing up
        const QString owner = set.Bible ? set.Bible->Name : AllVolumes;
        BibleViewKeys::WriteText(ini, section, BibleViewKeys::Numbered("dbv.lookup.mods.", ++n), owner + u'|' + set.Ids);
    }
}

// ---- word-click sources ----------------------------------------------------------------

void TfrmOptions::LoadLookupOptions(const TTntMemIniFile& ini)
{
    const QString section = Section();
    // Indexed by source digit minus one, so digit 3 takes lblLULemma. The digits must stay within
    // 1 to 4, and the texts come from hidden labels of the page.
    const char* labels[] = {"lblLUStrong", "lblLUMorph", "lblLULemma", "lblLUWord"};
    std::vector<TCheckListModel::TItem> items;
    for (const QChar digit : BibleViewKeys::WordClickOrder(BibleViewKeys::ReadText(ini, section, "dbv.lookupoptions.order"))) {
        const int d = digit.digitValue();
        items.push_back({Ctl<QLabel>(labels[d - 1])->text(), d,
                         BibleViewKeys::ReadBool(ini, section, BibleViewKeys::Numbered("dbv.lookupoptions.checked.", d))});
    }
    LookupOrderModel->Fill(std::move(items));
    lstLU->setCurrentIndex(LookupOrderModel->index(0));
    UpdateLookupMoveButtons();
}

void TfrmOptions::SaveLookupOptions(TTntMemIniFile& ini)
{
    const QString section = Section();
    QString order;
    for (int i = 0; i < LookupOrderModel->Count(); ++i) {
        const int d = LookupOrderModel->Item(i).Value.toInt();
        // One character per source, top row first: rows 2, 1, 3, 4 are stored as 2134. The loader
        // reads single digits, so a source number above 9 would not fit.
        order += QString::number(d);
        BibleViewKeys::WriteBool(ini, section, BibleViewKeys::Numbered("dbv.lookupoptions.checked.", d),
                                 LookupOrderModel->Checked(i));
    }
    BibleViewKeys::WriteText(ini, section, "dbv.lookupoptions.order", order);
}

void TfrmOptions::MoveLookupSource(int delta)
{
    const int row = lstLU->currentIndex().row();
    const int to = row + delta;
    // The row needs its own test: with nothing selected it is -1, and moving down would give 0, a
    // valid target.
    if (row < 0 || to < 0 || to >= LookupOrderModel->Count())
        return;
    LookupOrderModel->Move(row, to);
    // The selection follows the moved source, so repeated clicks keep moving the same one.
    lstLU->setCurrentIndex(LookupOrderModel->index(to));
    UpdateLookupMoveButtons();
}

void TfrmOptions::UpdateLookupMoveButtons()
{
    const int row = lstLU->currentIndex().row();
    // With no selection both buttons are off. In a list of four, row 0 cannot go up and row 3
    // cannot go down.
    cmdLUUp->setEnabled(row > 0);
    cmdLUDown->setEnabled(row >= 0 && row < LookupOrderModel->Count() - 1);
}

// ---- background picture ------------------------------------------------------------------

void TfrmOptions::SelectBackgroundPicture()
{
    const QString folder = m_backgroundFolder.isEmpty() ? GetBackgroundsFolder() : m_backgroundFolder;
    // A ChoosePicture function, when set, takes the place of the file dialog and gets the same
    // starting folder.
    const QString file = ChoosePicture ? ChoosePicture(this, folder)
                                       : QFileDialog::getOpenFileName(
                                             this, QString(), folder,
                                             QStringLiteral("Pictures (*.png *.jpg *.jpeg *.gif *.bmp)"));
    // An empty name means nothing was chosen; the current picture, folder and placement stay as
    // they are.
    if (file.isEmpty())
        return;
    m_backgroundFolder = QFileInfo(file).absolutePath();
    lblBackgroundImagePathVisible->setText(file);
    // A new picture cannot go with the "no image" choice, so that one gives way to tiling. A
    // placement already chosen is kept.
    if (cmdBackgroundRemove->isChecked())
        cmdBackgroundTiled->setChecked(true);
    LayOutBackgroundRow();
}
