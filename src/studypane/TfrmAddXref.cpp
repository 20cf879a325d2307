/*
 * Runs one reused modal dialog that turns a picked or typed reference into Target, a packed verse
 * range, and lets the user choose a writable set for it. Execute fills the dialog and blocks in
 * exec; typed text, suggestions and the verse picker each set Target and switch OK, and cmdOKClick
 * sets Accepted and closes. Target 0 means that nothing usable has been given yet. The caller
 * reads Accepted, Target and the chosen set after Execute returns.
 */
#include "TfrmAddXref.h"
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include "IXrefOrganizer.h"
#include "TBXrefs.h"
#include "TLangManager.h"
#include "TVolume.h"
#include "TfrmViewXRefs.h"
#include "zvAppContext.h"
#include "zvEncoding.h"
#include "zvFormUtils.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"
#include "zvStartup.h"
#include "zvXrefDialogSets.h"

namespace {

TfrmAddXref* g_instance = nullptr;

const QString kGeneral = QStringLiteral("general");
const QString kSelectedSet = QStringLiteral("xrefs.selected.set");

// The setting keeps the Id's UTF-8 bytes, one character per byte of the 8-bit code page,
// as older versions read it.
QString ReadSelectedSet()
{
    const TTntMemIniFileEx* ini = GetConfig();
    if (!ini)
        return {};
    // Undoes WriteSelectedSet: each character goes back to one byte, then the bytes are decoded as
    // UTF-8. With code page 1252, an é is stored as the two characters Ã and © (bytes C3 A9) and
    // comes back as é.
    return Utf8ToWide(GlobalUtils::WideToAnsi(ini->ReadString(kGeneral, kSelectedSet, {}), uint16_t(AnsiCodePage)));
}

void WriteSelectedSet(const QString& id)
{
    if (TTntMemIniFileEx* ini = GetConfig())
        ini->WriteString(kGeneral, kSelectedSet, GlobalUtils::AnsiToWide(WideToUtf8(id), uint16_t(AnsiCodePage)));
}

} // namespace

TfrmAddXref* TfrmAddXref::EnsureCreated()
{
    return FormUtils::CreateOnce(g_instance, [] { return new TfrmAddXref; });
}

void TfrmAddXref::FreeInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TfrmAddXref::TfrmAddXref()
{
    setObjectName(QStringLiteral("frmAddXref"));
    setWindowTitle(QStringLiteral("Add cross reference"));
    lblVerse = FormUtils::MakeLabel(this, "lblVerse", {}, false, true);
    lblSet = FormUtils::MakeLabel(this, "lblSet", QStringLiteral("Cross reference set:"));
    cmbSets = new QComboBox(this);
    cmbSets->setObjectName(QStringLiteral("cmbSets"));
    cmdExplore = FormUtils::MakeButton(this, "cmdExplore", QStringLiteral("..."));
    cmdOrganize = FormUtils::MakeButton(this, "cmdOrganize", QStringLiteral("Organize..."));
    lblRefVerse = FormUtils::MakeLabel(this, "lblRefVerse", QStringLiteral("Referenced verse (or range*):"));
    txtVRefFrom = new TVerseSelectEdit(this);
    txtVRefFrom->setObjectName(QStringLiteral("txtVRefFrom"));
    lblTip = FormUtils::MakeLabel(this, "lblTip",
        QStringLiteral("* A continuous range of at most 255 verses may be given, with a dash (e.g. Jn 3:16-18)."),
        true);
    cmdOK = FormUtils::MakeButton(this, "cmdOK", QStringLiteral("OK"));
    cmdCancel = FormUtils::MakeButton(this, "cmdCancel", QStringLiteral("Cancel"));

    auto* sets = new QHBoxLayout;
    sets->addWidget(cmbSets, 1);
    sets->addWidget(cmdExplore);
    sets->addWidget(cmdOrganize);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : {static_cast<QWidget*>(lblVerse), static_cast<QWidget*>(lblSet)})
        layout->addWidget(w);
    layout->addLayout(sets);
    layout->addWidget(lblRefVerse);
    layout->addWidget(txtVRefFrom);
    layout->addWidget(lblTip);
    layout->addLayout(buttons);

    // The callbacks read the Volume member when they run, not when they are set up, so they follow
    // the volume of the latest Prepare.
    txtVRefFrom->OnPopulate = [this](TVerseSelectEdit*, const QString& text, TSuggestionList& items) {
        FormUtils::FillVerseSuggestions(text, Volume, items);
    };
    txtVRefFrom->OnSelectedItem = [this](TVerseSelectEdit*, const TSuggestionList& items, int index) {
        const TBCVR range = FormUtils::SuggestionRange(items, index, Volume);
        if (range.First != 0)
            ChooseRange(range);
    };
    txtVRefFrom->OnVerseClick = [this](TVerseSelectEdit*, uint16_t b, uint16_t c, uint16_t v) {
        ChooseVerse(MakeBcv(b, c, v));
    };
    // Qt emits textEdited for the user's edits but not for setText; textChanged would also fire on
    // changes made by code, and TakeTypedReference would then recompute a target that had just
    // been chosen.
    connect(txtVRefFrom, &QLineEdit::textEdited, this, [this](const QString& text) { TakeTypedReference(text); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdOrganize, &QPushButton::clicked, this, [this] { cmdOrganizeClick(); });
    connect(cmdExplore, &QPushButton::clicked, this, [this] { cmdExploreClick(); });
    if (LangManager())
        LangManager()->AddForm(this);
}

// Resets what a previous use left in the shared instance. The set list has to be filled before
// SelectStoredSet can look through it. Modified is not reset here but in showEvent.
void TfrmAddXref::Prepare(TVolume* volume, TBCV verse, const QString& section)
{
    // The organiser may come and go with the program's features: asked on every use.
    const IXrefOrganizer* organizer = FindService<IXrefOrganizer>();
    cmdOrganize->setVisible(organizer && organizer->CanOrganize());
    Accepted = false;
    Volume = volume;
    IniSection = section;
    txtVRefFrom->SetTextEx({});
    lblVerse->setText(GlobalUtils::BcvrToDisplayText(BcvToBcvr(verse), 1));
    FillSets();
    SelectStoredSet();
    cmdOK->setEnabled(false);
    Target = 0;
}

void TfrmAddXref::Execute(TVolume* volume, TBCV verse, const QString& section)
{
    Prepare(volume, verse, section);
    exec();
}

// m_sets and the rows of the combo box are built in the same order, so a row number is also an
// index into m_sets; GetSelectedSet depends on that.
void TfrmAddXref::FillSets()
{
    m_sets = XrefDialogs::WritableXrefSets();
    cmbSets->clear();
    for (TBXrefs* set : m_sets)
        cmbSets->addItem(set->Description());
}

// Falls back to the first set when no Id is stored or the stored set is not open. With A and B
// offered, a stored B selects 1, a closed C selects 0, and a C that is open but not offered
// selects -1.
void TfrmAddXref::SelectStoredSet()
{
    const QString stored = ReadSelectedSet();
    int index = m_sets.empty() ? -1 : 0;
    if (!stored.isEmpty()) {
        for (size_t i = 0; i < m_sets.size(); ++i)
            if (m_sets[i]->Id() == stored)
                index = int(i);
        // A set that is open but not offered (its file became read-only): no choice is made.
        for (TBXrefs* set : XrefDialogs::OpenXrefSets())
            if (set->Id() == stored && std::find(m_sets.begin(), m_sets.end(), set) == m_sets.end())
                index = -1;
    }
    cmbSets->setCurrentIndex(index);
}

TBXrefs* TfrmAddXref::GetSelectedSet() const
{
    const int i = cmbSets->currentIndex();
    return i >= 0 && size_t(i) < m_sets.size() ? m_sets[size_t(i)] : nullptr;
}

// Packs a range into Target: the earlier verse, with the low byte replaced by the number of verses
// after it. For John 3:16-18 the indices lie 2 apart, so the byte holds 2; 18-16 gives the same. A
// span of 255 still fits the byte, 256 does not. On false, Target keeps its old value and clearing
// it is up to the caller.
bool TfrmAddXref::SetTargetRange(TBCVR range)
{
    if (range.Last == 0)
        range.Last = range.First;
    ExpandBcvrToVerses(range);
    const int first = BcvToVerseIndex(range.First), last = BcvToVerseIndex(range.Last);
    // A range typed backwards counts from its earlier end.
    const int span = std::abs(last - first);
    if (first < 1 || span >= 256)
        return false;
    Target = (VerseIndexToBcv(std::min(first, last)) & ~TBCV(0xFF)) | TBCV(span);
    return true;
}

// The text is shown before the range is tested, so a refused range stays visible for the user to
// correct.
void TfrmAddXref::ChooseRange(const TBCVR& chosen)
{
    TBCVR range = chosen;
    if (range.Last == 0)
        range.Last = range.First;
    ExpandBcvrToVerses(range);
    txtVRefFrom->SetTextEx(GlobalUtils::BcvrToDisplayText(range, 1));
    txtVRefFrom->setCursorPosition(int(txtVRefFrom->text().size()));
    if (!SetTargetRange(range)) {
        Target = 0;
        cmdOK->setEnabled(false);
        AppMessageBox(Translate("rc_addxref_range_too_big"), MB_OK | MB_ICONWARNING, this);
        return;
    }
    cmdOK->setEnabled(true);
}

// Runs on each edit, so the target is cleared first and set again only if the new text reads as a
// reference. A range too long to store merely leaves OK disabled, without the warning that
// ChooseRange gives.
void TfrmAddXref::TakeTypedReference(const QString& text)
{
    Target = 0;
    TSuggestionList items;
    if (!text.trimmed().isEmpty())
        FormUtils::FillVerseSuggestions(text, Volume, items);
    const TBCVR range = items.IsEmpty() ? TBCVR{} : FormUtils::SuggestionRange(items, 0, Volume);
    cmdOK->setEnabled(range.First != 0 && SetTargetRange(range));
}

void TfrmAddXref::ChooseVerse(TBCV verse)
{
    // Clearing the count byte makes the target a single verse.
    Target = verse & ~TBCV(0xFF);
    txtVRefFrom->SetTextEx(GlobalUtils::BcvrToDisplayText(BcvToBcvr(Target), 1));
    txtVRefFrom->setFocus();
    cmdOK->setEnabled(true);
}

void TfrmAddXref::cmdOKClick()
{
    if (txtVRefFrom->PopupVisible()) {
        // The highlighted suggestion is taken, as Enter in the edit would, and the same
        // click goes on to store it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so a suggestion taken this way has already
        // gone through ChooseRange when Target is tested below.
        QApplication::sendEvent(txtVRefFrom, &press);
        txtVRefFrom->ClosePopup();
    }
    if (Target == 0 || !cmdOK->isEnabled())
        return;
    // With no set chosen, as SelectStoredSet may leave it, the first one is taken.
    if (cmbSets->currentIndex() < 0 && cmbSets->count() > 0)
        cmbSets->setCurrentIndex(0);
    TBXrefs* set = GetSelectedSet();
    if (!set)
        return;
    WriteSelectedSet(set->Id());
    Accepted = true;
    Modified = true;
    accept();
}

void TfrmAddXref::cmdOrganizeClick()
{
    IXrefOrganizer* organizer = FindService<IXrefOrganizer>();
    if (!organizer || !organizer->CanOrganize())
        return;
    organizer->OrganizeXrefs();
    // Organising may change which sets exist or can be written to, so the pointers in m_sets are
    // fetched again before anything uses them.
    FillSets();
    cmbSets->setCurrentIndex(m_sets.empty() ? -1 : 0);
}

void TfrmAddXref::cmdExploreClick()
{
    TBXrefs* set = GetSelectedSet();
    if (!set)
        return;
    TfrmViewXRefs viewer(this);
    viewer.Volume = Volume;
    viewer.IniSection = IniSection;
    viewer.SetReadOnly(false);
    viewer.LoadSet(set);
    viewer.exec();
    Modified = viewer.Modified;
}

void TfrmAddXref::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtVRefFrom->setFocus();
    // Cleared at each showing, so changes from an earlier use of the shared dialog are not
    // reported again.
    Modified = false;
}

void TfrmAddXref::hideEvent(QHideEvent* e)
{
    txtVRefFrom->ClosePopup();
    QDialog::hideEvent(e);
}
