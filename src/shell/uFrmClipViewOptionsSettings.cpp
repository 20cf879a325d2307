// The Preferences dialog's showing, loading and saving: the controls are filled from the
// settings at every showing, and OK writes them back in the order their readers expect,
// then tells the main window (visible Bibles, default Bible, renamed and re-lettered
// Bibles, the editor and clipboard settings, the tray icon).
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include "TMainReaderForm.h"
#include "TSpellDctsModel.h"
#include "TVolumeManager.h"
#include "TZvApplication.h"
#include "TfmBibleTexts.h"
#include "uFrmClipViewOptions.h"
#include "zvAutostart.h"
#include "zvColorButton.h"
#include "zvCrashReport.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"
#include "zvSpTbxFontComboBox.h"
#include "TSpelling.h"
#include "zvSpell.h"
#include "zvFontSubstitutes.h"

namespace {

// The two sections of config.ini that hold the settings. LoadSettings and SaveSettings must agree
// on the section of each key, and the section does not always follow the page: the tray icon's box
// belongs to the General page, yet its key lives in clipview.
const QString ClipView = QStringLiteral("clipview");
const QString General = QStringLiteral("general");

// Shows the wait cursor for as long as the object lives. Qt keeps override cursors on a stack, so
// each set needs exactly one restore; tying the pair to a scope keeps it balanced on every way
// out.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore a second time and pop a cursor that somebody else had set.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Sets a check box from the settings; its `toggled` rule runs when the state changes.
void SetChecked(QCheckBox* box, const TTntMemIniFile& ini, const QString& section, const char* key, bool def)
{
    // A missing key gives `def`. As `toggled` stays silent when the state does not change,
    // LoadSettings sets the enabled state of dependent controls itself instead of relying on the
    // signal.
    box->setChecked(ini.ReadBool(section, QString::fromLatin1(key), def));
}

} // namespace

// Only remembers the page; ShowModal switches to it and then forgets it, so the request counts for
// one showing and later ones keep the page last used.
void TfrmClipViewOptions::SetActivePage(QWidget* page) { m_nextPage = page; }

bool TfrmClipViewOptions::ShowModal()
{
    // The switch must come before exec(): showing the dialog runs FormShow, which looks at the
    // current page to decide whether to select InitialBible.
    if (m_nextPage) {
        pages->setCurrentWidget(m_nextPage);
        m_nextPage = nullptr;
    }
    return exec() == QDialog::Accepted;
}

void TfrmClipViewOptions::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous show event comes from the window system, for instance when a minimized window
    // is restored. Loading then would throw away what the user has changed but not yet confirmed.
    if (!e->spontaneous())
        FormShow();
}

void TfrmClipViewOptions::FormShow()
{
    TBusyCursor busy;
    // Cleared at each showing, so that cmdOKClick rebuilds the Bible lists for changes of this
    // showing and not of an earlier one.
    BiblesChanged = false;
    // The e-mail box explains itself with its label's hint, in every language.
    txtEmail->setToolTip(lblEmail->toolTip());
    // LoadSettings does not fill the rows of the Bible list, so they are filled here. This also
    // drops row changes left over from a cancelled showing, since the dialog object is kept.
    if (m_volumes)
        fmBibles->Fill(m_volumes->Volumes, m_volumes->DefaultVolume);
    LoadSettings();
    // Comes after Fill, because the rows to select from must exist first. InitialBible is not
    // cleared and applies again at the next showing on this page.
    if (pages->currentWidget() == tabTexts && InitialBible)
        fmBibles->SelectBible(InitialBible);
}

TVolumes TfrmClipViewOptions::VisibleBibles() const { return m_volumes ? m_volumes->VisibleVolumes : TVolumes{}; }

void TfrmClipViewOptions::RefillBibleBox()
{
    // The choice is remembered by its text, as a Bible's position can shift when the visible list
    // changes.
    const QString chosen = cmbVol->currentText();
    // Keeps the box from announcing the passing selections while its items are removed and added
    // again.
    const QSignalBlocker block(cmbVol);
    // The first two items are fixed: 0 stands for the default Bible (`p:def`) and 1 for the
    // current one (`p:cur`). The Bibles follow from index 2 in the order of VisibleBibles, and
    // LoadSettings and SaveSettings both count on that offset.
    while (cmbVol->count() > 2)
        cmbVol->removeItem(2);
    for (TVolume* v : VisibleBibles())
        cmbVol->addItem(v->ShortTitle);
    // A Bible that is gone or has another short title is not found, and the box falls back to item
    // 0.
    const int again = cmbVol->findText(chosen);
    cmbVol->setCurrentIndex(again >= 0 ? again : 0);
}

void TfrmClipViewOptions::LoadSettings()
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    // Clipboard monitoring.
    RefillBibleBox();
    // The stored value is `p:def`, `p:cur`, or a two-character prefix and a Bible's name. With
    // `b:ABC` and ABC third in the visible list, i is 2 and the box gets index 4. A name that
    // matches no visible Bible leaves index 0, the default Bible.
    const QString text = ini->ReadString(ClipView, QStringLiteral("text"), QStringLiteral("p:def"));
    int chosen = 0;
    if (text.compare(QLatin1String("p:cur"), Qt::CaseInsensitive) == 0) {
        chosen = 1;
    } else if (text.size() > 2) {
        // "b:" or "p:" and a Bible's name (its file name, not its title).
        const QString name = text.mid(2);
        // The same list, in the same order, that RefillBibleBox has just put into the box;
        // otherwise i + 2 would point at another Bible.
        const TVolumes visible = VisibleBibles();
        for (size_t i = 0; i < visible.size(); ++i)
            if (visible[i]->Name.compare(name, Qt::CaseInsensitive) == 0) {
                chosen = int(i) + 2;
                break;
            }
    }
    cmbVol->setCurrentIndex(chosen);
    edtMaxSize->setValue(ini->ReadInteger(ClipView, QStringLiteral("maxsize"), 100));
    // Keeps a hand-edited value within the six placements: 9 becomes 5 and -1 becomes 0. An index
    // outside the items would leave the box with nothing selected.
    cmbPlacement->setCurrentIndex(std::clamp(ini->ReadInteger(ClipView, QStringLiteral("placement"), 4), 0, 5));
    SetChecked(chkAutoClose, *ini, ClipView, "autoclose", false);
    edtSeconds->setValue(ini->ReadInteger(ClipView, QStringLiteral("seconds"), 20));
    SetChecked(chkCancelOnMouse, *ini, ClipView, "cancelonmouse", true);
    SetChecked(chkCloseOnMouse, *ini, ClipView, "closeonmouse", true);
    // Set from the settings, the box asks nothing.
    m_disableRuleDetached = true;
    SetChecked(chkDisable, *ini, ClipView, "disable", false);
    m_disableRuleDetached = false;
    SetChecked(chkRegisterHotKey, *ini, ClipView, "hotkey", true);
    SetChecked(chkDisableCMTemporarily, *ini, ClipView, "disable.temporarily", true);
    SetChecked(chkTrayIcon, *ini, ClipView, "trayicon", false);

    // General.
    SetChecked(chkAutoUpdateApp, *ini, General, "check.for.updates", true);
    SetChecked(chkGrkKeyb, *ini, General, "grkeyb", false);
    SetChecked(chkUseAllModsInCompact, *ini, General, "use.all.mods.in.compact.mode", false);
    // Raised while the error report controls are filled, so that code reacting to them can tell
    // loading from a click by the user.
    Loading = true;
    SetChecked(chkAutoSendBugReport, *ini, General, "auto.send.bug.report", false);
    SetChecked(chkErrorInfo, *ini, General, "auto.send.bug.report.details", false);
    txtEmail->setText(ini->ReadString(General, QStringLiteral("contact.email"), QString()));
    // Called directly because the box sends no signal when the stored state equals the one it
    // already has; the rule has to run in either case, and after the e-mail text is in place.
    chkAutoSendBugReportToggled(chkAutoSendBugReport->isChecked());
    Loading = false;
    // The boxes name the faces on the screen: a face the system lacks shows as the
    // installed face drawn in its place.
    auto shown = [ini](const char* key, const char* face) {
        return FontSubstitutes::InstalledFamilyFor(
            ini->ReadString(General, QString::fromLatin1(key), QString::fromLatin1(face)));
    };
    cmbGreekFont->SetText(shown("font.greek.name", "Gentium"));
    cmbHebrewFont->SetText(shown("font.hebrew.name", "Cardo"));
    cmbStudyFont->SetText(shown("font.study.name", "Tahoma"));

    LoadAutoStart();
    // Follows the auto-close box explicitly, for the case where its state did not change during
    // loading and no `toggled` was sent.
    edtSeconds->setEnabled(chkAutoClose->isChecked());
    chkCancelOnMouse->setEnabled(chkAutoClose->isChecked());

    // Advanced.
    SetChecked(chkMouseWheelActivate, *ini, General, "wheel.scrolling.on.pointer", true);
    SetChecked(chkBkvWantTabs, *ini, General, "bookview.want.tabs", true);
    // One key drives both radio buttons, set to opposite states. SaveSettings reads back only the
    // reverse one.
    const bool reverse = ini->ReadBool(General, QStringLiteral("reverse.bible.selection.logic"), false);
    chkBVReverseVRefLogic->setChecked(reverse);
    chkBVNormalVRefLogic->setChecked(!reverse);
    SetChecked(chkShowBibleViewHints, *ini, General, "bibleview.show.tab.hints", true);
    SetChecked(chkShowBookViewHints, *ini, General, "bookview.show.tab.hints", true);
    SetChecked(chkKeepFocusOnInputbox, *ini, General, "keep.focus.on.inputbox", false);
    SetChecked(chkShowHints, *ini, General, "show.hints", true);

    // Proofing.
    SetChecked(chkLiveSpelling, *ini, General, "spell.live", true);
    SetChecked(chkSpellIgnoreUppercase, *ini, General, "spell.ignore.uppercase", true);
    SetChecked(chkSpellIgnoreLinks, *ini, General, "spell.ignore.links", true);
    SetChecked(chkSpellIgnoreWordsWithNumber, *ini, General, "spell.ignore.words.with.numbers", true);
    clrSpellUnderline->SetColor(RvColor(ini->ReadInteger(General, QStringLiteral("spell.underline.color"), 0x0000FF)));
    const TSpeller* speller = FindService<TSpeller>();
    // The notice shows both when no speller service is registered and when there is one that is
    // not ready.
    lblSpellDisabled->setVisible(!speller || !speller->IsReady());
    LoadDictionaries();
}

void TfrmClipViewOptions::LoadAutoStart()
{
    // What the file on disk says, at every opening: an entry removed with the desktop's
    // own tools shows unchecked and is not written back by the next OK.
    const Autostart::TEntryState entry = Autostart::ReadEntry();
    // An entry that is not the program's own counts as no autostart, and its minimized flag is
    // then ignored too.
    chkAutoStart->setChecked(entry.Ours);
    chkAutoStartMinimized->setChecked(entry.Ours && entry.Minimized);
    chkAutoStartMinimized->setEnabled(chkAutoStart->isChecked());
}

void TfrmClipViewOptions::LoadDictionaries()
{
    TTntMemIniFile* ini = GetConfig();
    // Uses the settings without a null check: LoadSettings, the caller, has already returned if
    // there are none.
    m_dctsModel->Fill(Spell::ReadKnownDictionaries(*ini), Spell::ReadDisabledDictionaries(*ini));
    // The stored path stands even while its file is missing: OK must not quietly move
    // the user's words to another file.
    txtCustomSpellDct->setText(Spell::CustomDictionaryPath(*ini));
}

bool TfrmClipViewOptions::ValidateEmail()
{
    const QString email = txtEmail->text().trimmed();
    // The trimmed text goes back into the box because SaveSettings later stores the box's text as
    // it stands.
    txtEmail->setText(email);
    if (email.isEmpty())
        return true;
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9_%+-]+\\.[a-zA-Z0-9_%+-.]+$"));
    if (pattern.match(email).hasMatch())
        return true;
    AppMessageBox(Translate("rc_invalid_email"), MB_OK | MB_ICONEXCLAMATION, this);
    // OK can be pressed from any page, so the page with the box has to come to the front before
    // the box can take the keyboard.
    pages->setCurrentWidget(tabGeneral);
    txtEmail->setFocus();
    return false;
}

void TfrmClipViewOptions::cmdOKClick()
{
    // Both refusals come before anything is written, so a refused OK leaves the settings untouched
    // and the dialog open.
    if (fmBibles->CheckedCount() == 0) {
        AppMessageBox(Translate("rc_sel_one_text"), MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    if (!ValidateEmail())
        return;
    // An edit still open in the Bible list has to be finished before SaveSettings, which writes
    // the rows from the list's model.
    fmBibles->Delegate()->EndEdit(true);
    SaveSettings();
    // SaveBibles, called within SaveSettings, may have set the flag. The rebuild must wait until
    // then: SaveSettings turns the index of the Bible box into a name through the visible list,
    // and a list rebuilt earlier could give a different Bible for the same index.
    if (BiblesChanged && m_volumes) {
        m_volumes->RebuildVisible();
        if (m_main)
            m_main->RefreshBibleLists();
    }
    ApplyToMainWindow(chkTrayIcon->isChecked());
    // The default Bible changes only when one is chosen and it differs from the present one. The
    // main window makes the change if it exists; without it the volume manager is told directly.
    if (TVolume* chosen = fmBibles->DefaultVolume(); chosen && m_volumes && chosen != m_volumes->DefaultVolume) {
        if (m_main)
            m_main->SetDefaultBible(nullptr, chosen);
        else
            m_volumes->SetDefaultVolume(chosen);
    }
    // Reads back the value SaveSettings has just written, so the application's switch matches the
    // file.
    if (auto* app = qobject_cast<TZvApplication*>(QCoreApplication::instance()))
        app->ShowHints = ReadConfigBool("show.hints", "general", true);
    accept();
}

void TfrmClipViewOptions::cmdCancelClick()
{
    fmBibles->Delegate()->EndEdit(false);
    // Undoes the changes in the controls, the help tips' at-once switch included.
    LoadSettings();
    // The qualified call goes straight to the base class and skips this class's own reject().
    QDialog::reject();
}

void TfrmClipViewOptions::ApplyToMainWindow(bool trayWanted)
{
    if (!m_main)
        return;
    // TrayIconActive is tested before it is called, as it may be unset; that counts as no active
    // icon.
    const bool active = m_main->TrayIconActive && m_main->TrayIconActive();
    // The window is brought back before its icon goes. Otherwise a window hidden in the tray would
    // be left without the icon that reopens it.
    if (active && !trayWanted)
        m_main->RestoreFromTray();
    m_main->SetTrayIconActive(trayWanted);
}

void TfrmClipViewOptions::SaveSettings()
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    // Clipboard monitoring: the capitals of the written keys are the ones other readers
    // of config.ini have always seen; key names match without regard to case.
    ini->WriteInteger(ClipView, QStringLiteral("maxsize"), edtMaxSize->value());
    // The reverse of the lookup in LoadSettings: index 4 writes `b:` and the name of the third
    // visible Bible. Index 0, no selection, or an index past the list's end keeps `p:def`. The
    // name is stored and not the position, so the choice survives a reordering.
    const int vol = cmbVol->currentIndex();
    const TVolumes visible = VisibleBibles();
    QString text = QStringLiteral("p:def");
    if (vol == 1)
        text = QStringLiteral("p:cur");
    else if (vol >= 2 && size_t(vol - 2) < visible.size())
        text = QStringLiteral("b:") + visible[size_t(vol - 2)]->Name;
    ini->WriteString(ClipView, QStringLiteral("text"), text);
    ini->WriteInteger(ClipView, QStringLiteral("Placement"), cmbPlacement->currentIndex());
    ini->WriteBool(ClipView, QStringLiteral("AutoClose"), chkAutoClose->isChecked());
    ini->WriteInteger(ClipView, QStringLiteral("Seconds"), edtSeconds->value());
    ini->WriteBool(ClipView, QStringLiteral("CancelOnMouse"), chkCancelOnMouse->isChecked());
    ini->WriteBool(ClipView, QStringLiteral("CloseOnMouse"), chkCloseOnMouse->isChecked());
    ini->WriteBool(ClipView, QStringLiteral("Disable"), chkDisable->isChecked());
    ini->WriteBool(ClipView, QStringLiteral("disable.temporarily"), chkDisableCMTemporarily->isChecked());
    ini->WriteBool(ClipView, QStringLiteral("hotkey"), chkRegisterHotKey->isChecked());
    ini->WriteBool(ClipView, QStringLiteral("TrayIcon"), chkTrayIcon->isChecked());

    // General, and what the error reports carry.
    ini->WriteBool(General, QStringLiteral("grkeyb"), chkGrkKeyb->isChecked());
    ini->WriteBool(General, QStringLiteral("use.all.mods.in.compact.mode"), chkUseAllModsInCompact->isChecked());
    ini->WriteBool(General, QStringLiteral("auto.send.bug.report"), chkAutoSendBugReport->isChecked());
    ini->WriteBool(General, QStringLiteral("auto.send.bug.report.details"), chkErrorInfo->isChecked());
    ini->WriteString(General, QStringLiteral("contact.email"), txtEmail->text());
    // The running crash reporter gets the new values too, so they hold without a restart.
    CrashReporter.AutoSend = chkAutoSendBugReport->isChecked();
    CrashReporter.MailFrom = txtEmail->text();

    ini->WriteBool(General, QStringLiteral("check.for.updates"), chkAutoUpdateApp->isChecked());
    ini->WriteBool(General, QStringLiteral("wheel.scrolling.on.pointer"), chkMouseWheelActivate->isChecked());
    ini->WriteString(General, QStringLiteral("font.greek.name"), cmbGreekFont->Text());
    ini->WriteString(General, QStringLiteral("font.hebrew.name"), cmbHebrewFont->Text());
    ini->WriteString(General, QStringLiteral("font.study.name"), cmbStudyFont->Text());

    SaveAutoStart();
    SaveBibles();

    ini->WriteBool(General, QStringLiteral("bookview.want.tabs"), chkBkvWantTabs->isChecked());
    ini->WriteBool(General, QStringLiteral("reverse.bible.selection.logic"), chkBVReverseVRefLogic->isChecked());
    ini->WriteBool(General, QStringLiteral("bibleview.show.tab.hints"), chkShowBibleViewHints->isChecked());
    ini->WriteBool(General, QStringLiteral("bookview.show.tab.hints"), chkShowBookViewHints->isChecked());
    ini->WriteBool(General, QStringLiteral("keep.focus.on.inputbox"), chkKeepFocusOnInputbox->isChecked());
    ini->WriteBool(General, QStringLiteral("show.hints"), chkShowHints->isChecked());
    ini->WriteBool(General, QStringLiteral("spell.live"), chkLiveSpelling->isChecked());
    ini->WriteBool(General, QStringLiteral("spell.ignore.uppercase"), chkSpellIgnoreUppercase->isChecked());
    ini->WriteBool(General, QStringLiteral("spell.ignore.links"), chkSpellIgnoreLinks->isChecked());
    ini->WriteBool(General, QStringLiteral("spell.ignore.words.with.numbers"),
                   chkSpellIgnoreWordsWithNumber->isChecked());
    ini->WriteInteger(General, QStringLiteral("spell.underline.color"), int(clrSpellUnderline->Color()));

    SaveDictionaries();
    // Comes last, when all the settings above are written, so the main window does not act on a
    // half-saved set.
    if (m_main)
        m_main->ApplyEditorAndClipboardSettings();
}

void TfrmClipViewOptions::SaveAutoStart()
{
    // Read afresh from disk, since the entry may have changed while the dialog was open.
    const Autostart::TEntryState onDisk = Autostart::ReadEntry();
    QString error;
    bool ok = true;
    if (chkAutoStart->isChecked()) {
        // Unchanged entries are left alone: nothing to write, nothing to fail.
        if (!onDisk.Ours || onDisk.Minimized != chkAutoStartMinimized->isChecked())
            ok = Autostart::WriteEntry(chkAutoStartMinimized->isChecked(), error);
    } else {
        ok = Autostart::RemoveEntry(error);
    }
    // A failure is reported with the entry's path and the error, but does not stop OK: the caller
    // goes on to save the remaining settings.
    if (!ok)
        AppMessageBox(TranslateFormat(chkAutoStart->isChecked() ? "rc_autostart_write_failed" : "rc_autostart_remove_failed",
                                      {Autostart::EntryPath(), error}),
                      MB_OK | MB_ICONERROR, this);
}

void TfrmClipViewOptions::SaveBibles()
{
    TTntMemIniFile* ini = GetConfig();
    QPointer<TMainReaderForm> main = m_main;
    // Panes render a Bible again once, whatever changed of it: its font, its size, or its
    // title, which the captions of the panes showing it name.
    TVolumes redraw;
    // Adds a Bible at most once. One with both a new title and a new font size is reported twice
    // by WriteRows but broadcast a single time.
    auto once = [&redraw](TVolume* v) {
        if (std::find(redraw.begin(), redraw.end(), v) == redraw.end())
            redraw.push_back(v);
    };
    const bool changed = fmBibles->Model()->WriteRows(
        *ini, chkSaveOrder->isChecked(),
        [main, &once](TVolume* v) {
            // A new title is passed to the main window during the writing; the repaint is only
            // queued here.
            if (main)
                main->RenameBible(nullptr, v);
            once(v);
        },
        once);
    // Runs after WriteRows has returned, so panes render with all of a Bible's new values in
    // place. The QPointer turns null if the window is destroyed, and the broadcast is then
    // skipped.
    if (main)
        for (TVolume* v : redraw)
            main->BroadcastBibleChanged(v);
    // Adds to the flag and never clears it, so a change already noted during this showing is kept.
    BiblesChanged = BiblesChanged || changed;
}

void TfrmClipViewOptions::SaveDictionaries()
{
    TTntMemIniFile* ini = GetConfig();
    const QString path = txtCustomSpellDct->text().trimmed();
    // An emptied box or an unchanged path leaves the stored one alone.
    if (!path.isEmpty() && path != Spell::CustomDictionaryPath(*ini)) {
        QString error;
        TSpelling* spelling = FindService<TSpelling>();
        // The new path is stored only if the spelling service accepts it; on failure the message
        // appears and the old path stays in the settings. With no service running there is nobody
        // to ask, and the path is simply written.
        if (spelling && !spelling->SetCustomDictionary(path, error))
            AppMessageBox(TranslateFormat("rc_spell_custom_save_failed", {Spell::CustomDictionaryPath(*ini), error}),
                          MB_OK | MB_ICONERROR, this);
        else
            Spell::WriteCustomDictionaryPath(*ini, path);
    }
    // Written before ApplyDictionarySelection, which is handed these same settings. Both steps run
    // even when the custom dictionary was refused.
    Spell::WriteDisabledDictionaries(*ini, m_dctsModel->DisabledPaths());
    if (TSpelling* spelling = FindService<TSpelling>())
        spelling->ApplyDictionarySelection(*ini);
}
