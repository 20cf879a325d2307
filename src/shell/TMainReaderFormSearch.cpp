// The Bible search panes of the main window: what the pane manager does with a search
// pane, the panes' questions about the active Bible pane, cloning, and a hit shown in a
// Bible pane.
#include <QApplication>
#include <QGuiApplication>
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TTntMemIniFile.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"
#include "TZvApplication.h"
#include "WindowUtils.h"
#include "zvLanguage.h"
#include "zvDockAreas.h"
#include "zvPaneFamilies.h"
#include "zvSettings.h"
#include "zvCrashReport.h"
#include "zvSystem.h"

namespace {
// Builds the settings section of a pane from its object name: "abc" gives "tlbx.abc".
QString Section(const QString& name)
{
    return QStringLiteral("tlbx.") + name;
}

// Gives null for any other kind of widget. The recipe's callbacks use the result unchecked, so
// they must be handed search panes only.
TfmBibleSearch* AsSearch(QWidget* pane)
{
    return qobject_cast<TfmBibleSearch*>(pane);
}
}

TPaneRecipe TMainReaderForm::BibleSearchRecipe()
{
    TPaneRecipe r;
    r.Create = [this](TTbxDockablePanelEx* panel, int n) -> QWidget* { return CreateBibleSearchPane(panel, n); };
    r.LoadSettings = [](QWidget* pane, TTntMemIniFile& ini, const QString& section) {
        AsSearch(pane)->LoadSettings(ini, section);
    };
    r.SaveSettings = [](QWidget* pane, TTntMemIniFile& ini, const QString& section) {
        AsSearch(pane)->SaveSettings(ini, section);
    };
    r.Notify = [](QWidget* pane, const TPaneNotice& notice) {
        // Only these two notices concern a search pane; others fall through without effect.
        if (notice.What == TPaneNotice::ActiveBibleChanged)
            AsSearch(pane)->ActiveVolumeChanged();
        else if (notice.What == TPaneNotice::BibleReplaced)
            AsSearch(pane)->ReplaceVolume(notice.Replaced, notice.Volume);
    };
    return r;
}

TfmBibleSearch* TMainReaderForm::CreateBibleSearchPane(TTbxDockablePanelEx* panel, int)
{
    auto* pane = new TfmBibleSearch(*m_volumes, panel);
    // The answers go out through the reference parameters. The active Bible pane's volume wins
    // over CurrentBible, which stands when there is no such pane or it has no active volume;
    // without a pane, helper and section keep what the caller put in them.
    pane->OnGetSearchVolume = [this](TVolume*& vol, int& book, QString& section, TParsingHelper*& helper) {
        vol = CurrentBible;
        // Only verse indexes 1 to 31102 are turned into a book; an index of 0 or 31103 gives book
        // 0.
        book = CurrentRefIndex >= 1 && CurrentRefIndex <= 31102 ? GlobalUtils::VerseIndexToBook(CurrentRefIndex) : 0;
        if (TfmBibleView* bible = GetActiveBiblePane()) {
            helper = &bible->ParsingHelper();
            if (TVolume* v = bible->ActiveVolume())
                vol = v;
            section = QString::fromLatin1(bible->IniSection());
        }
    };
    pane->OnGetSearchVolumeInfo = [this](TVolumes& volumes, TVolumes& parallel, TVolume*& active,
                                         TVolume*& defaultVolume, QString& section) {
        TfmBibleView* bible = GetActiveBiblePane();
        // Without a Bible pane only the active volume is written, as null. The two lists, the
        // default volume and the section stay as the caller set them, so the caller must
        // initialise them.
        if (!bible) {
            active = nullptr;
            return;
        }
        volumes = bible->Volumes();
        parallel = bible->ParallelVolumes();
        active = bible->ActiveVolume();
        defaultVolume = bible->DefaultVolume();
        section = QString::fromLatin1(bible->IniSection());
    };
    pane->OnSearchResultClick = [this](const TVsRefArray& vref, const TVolumes& vol, bool change, const QString& set) {
        ShowSearchHit(vref, vol, change, set);
    };
    pane->OnNewWindow = [this](QObject* sender) {
        if (auto* source = qobject_cast<TfmBibleSearch*>(sender))
            CloneBibleSearchPane(source);
    };
    pane->OnCloseView = [this](QObject* sender) {
        if (auto* source = qobject_cast<TfmBibleSearch*>(sender))
            ClosePane(source);
    };
    WireSearchPaneTools(pane);
    return pane;
}

TfmBibleSearch* TMainReaderForm::GetActiveBibleSearchPane() const
{
    return m_panes.ActiveOf<TfmBibleSearch>(BibleSearchPaneFamily());
}

void TMainReaderForm::RestoreSingleSearchPanel(TTntMemIniFile* ini)
{
    // Settings of a version with a single search panel: a visible one becomes a pane.
    const QString single = QStringLiteral("tlbx.dckPnlSearch");
    if (!ini->ReadBool(single, QStringLiteral("Visible"), false))
        return;
    // The old panel is turned into a pane only when no search pane exists yet, so it never adds a
    // second one.
    if (m_panes.IsEmpty(BibleSearchPaneFamily())) {
        // A pane that cannot be made is reported here and not passed on, so the caller carries on
        // without it.
        try {
            NewPane(BibleSearchPaneFamily(), QString(), false);
        } catch (const std::exception& e) {
            ReportCrash(ExceptionText(e));
        }
    }
    // Erased even when making the pane failed, so the conversion of a visible panel is not tried
    // again from the same settings.
    ini->EraseSection(single);
}

// Copies a pane by way of the settings: the source writes its state to its own section, that
// section is copied to the new pane's, and the new pane loads it. Without a configuration the new
// pane still opens, but takes over nothing from the source.
void TMainReaderForm::CloneBibleSearchPane(TfmBibleSearch* source)
{
    TTntMemIniFileEx* ini = GetConfig();
    QWidget* pane = NewPane(BibleSearchPaneFamily(), QString(), true);
    if (!ini)
        return;
    // Saving comes first because the stored section may be older than what the source shows now.
    source->SaveSettings(*ini, Section(source->objectName()));
    GlobalUtils::CopyIniSection(ini, Section(source->objectName()), Section(pane->objectName()));
    AsSearch(pane)->LoadSettings(*ini, Section(pane->objectName()));
}

void TMainReaderForm::ShowSearchHit(const TVsRefArray& vref, const TVolumes& vol, bool changeVolume,
                                    const QString& setName)
{
    // The Bible pane is asked for before the reference is tested, so an empty hit shows nothing
    // but may still have brought up a pane.
    TfmBibleView* bible = EnsureActiveBiblePane();
    if (!bible || vref.empty())
        return;
    // Any count but one goes to the parallel display, an empty list included, and changeVolume has
    // no say there. With exactly one volume, changeVolume decides between switching to it and
    // showing the passage without naming a volume.
    if (vol.size() != 1)
        bible->ShowParallel(vref, vol, setName, false);
    else if (changeVolume)
        bible->ShowVolume(vref, vol.front(), false);
    else
        bible->ShowPassage(vref);
}

void TMainReaderForm::BiblePaneSearch(const QString& text, TVolume* volume)
{
    // The given volume counts only for a pane made by this call. When search panes already exist,
    // the search goes to the active one with a null volume.
    if (!m_panes.IsEmpty(BibleSearchPaneFamily()))
        volume = nullptr;
    else if (m_volumes)
        NewPane(BibleSearchPaneFamily(), QString(), true);
    RestoreMaximizedPane();
    if (TfmBibleSearch* pane = GetActiveBibleSearchPane())
        pane->SearchFor(text, volume);
}

void TMainReaderForm::SearchCommand()
{
    // Asks for the keys held at this moment, not those of the last event handled. With Ctrl down,
    // or with no search pane to activate, the command opens a new pane.
    const bool ctrl = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    RestoreMaximizedPane();
    if (TfmBibleSearch* pane = GetActiveBibleSearchPane(); !ctrl && pane)
        pane->ActivateInput();
    else
        actNewSearchView->trigger();
}
