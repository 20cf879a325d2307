// The study pane's settings: what LoadSettings applies from the pane's section and what
// SaveSettings writes back, the module sets (tab layouts) given to the pane, and the
// small options of the pane's menus.
#include <QAction>
#include <QScrollBar>
#include "DockMultiDock.h"
#include "DockPanel.h"
#include "TfmBookView.h"
#include "TfmBookViewSetSwitch.h"
#include "RvEditor.h"
#include "TBookModuleTabs.h"
#include "TModuleManager.h"
#include "TTabsLayout.h"
#include "TfmBookTopics.h"
#include "TTopicSelectEdit.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSettings.h"

using namespace BookViewSettings;

namespace {

// Turns a stored panel position into one of the pane's four docks. Any other number gives null,
// which LoadSettings takes as "leave the panel where it is". CurrentOptions runs the same mapping
// backwards by comparing the panel's dock with each result.
TMultiDock* DockOf(TfmBookView& pane, int pos)
{
    switch (pos) {
    case tpLeft:
        return pane.mcdckBookLeft;
    case tpRight:
        return pane.mcdckBookRight;
    case tpTop:
        return pane.mcdckBookTop;
    case tpBottom:
        return pane.mcdckBookBottom;
    default:
        return nullptr;
    }
}

} // namespace

// Reads all options into one struct, sets the widgets from it, then installs the tabs and only
// then selects the saved module, because SelectTab is asked for a module of those tabs. The
// listeners are told last, when module and topic are settled.
void TfmBookView::LoadSettings(TTntMemIniFile& ini, const QString& section)
{
    const TBookViewOptions o = ReadOptions(ini, section);
    // CurrentOptions starts from this copy, so a value it has no widget for keeps what was loaded.
    StoredOptions = o;
    // A pane whose panel floats may be told to stay floating: no dock takes it then.
    if (TDockablePanel* panel = HostPanel(); panel && o.AlwaysFloating && panel->Floating())
        panel->SetSupportedDocks(dkNone);
    cmdShowTreePopup->setChecked(o.TreeShowPopup);
    cmdAutoExpand->setChecked(o.AutoExpand);
    cmdFuzzyMatching->setChecked(o.Fuzzy);
    cmdHighlightButtons->setChecked(o.HighlightButtons);
    Tabs->SetHighlightButtons(o.HighlightButtons);
    fmTopics->TipsMode = o.TreeShowPopup ? 1 : 2;
    TopicSelector()->TipsMode = fmTopics->TipsMode;
    cmdTabsInMultipleRows->setChecked(o.MultiRowTabs);
    cmdMoveChevronItems->setChecked(o.ChevronMove);
    Tabs->SetMultipleRows(o.MultiRowTabs);
    Tabs->SetMoveUsedItems(o.ChevronMove);

    cmdLinkAction->setChecked(o.Links.Link);
    cmdLinkCmt->setChecked(o.Links.LinkCmt);
    cmdLinkDct->setChecked(o.Links.LinkDct);
    cmdLinkEvenIfInactive->setChecked(o.Links.LinkEvenIfInactive);
    FollowMemo.Forget();
    cmdToggleEntries->setChecked(o.ShowToc);
    cmdExpandAll->setChecked(o.TreeExpanded);
    // Kept opposite to cmdExpandAll, the only one of the two that CurrentOptions reads back.
    cmdCollapseAll->setChecked(!o.TreeExpanded);
    ToggleEntries();

    reader->SetColor(RvColor(o.ReaderColor));
    ApplyTreeColor();
    SetZoom(o.Ppi);
    cmdGrabMode->setChecked(o.GrabMode);
    // Setting a check mark does not emit triggered in Qt, so the click handler is called by hand
    // once the mark holds the stored value.
    cmdGrabModeClick();

    // A position outside 0..3, say 7, gives no dock and skips the move; a panel already in the
    // right dock is not docked again.
    if (TMultiDock* dock = DockOf(*this, o.TopicsPos))
        if (dckPnlBookContents->CurrentDock() != dock)
            dckPnlBookContents->DockInto(dock, 0, dock->PositionFor(0));
    dckPnlBookContents->SetDockedWidth(o.TopicsWidth);
    dckPnlBookContents->SetDockedHeight(o.TopicsHeight);

    cmdAutoResizeImagesAction->setChecked(o.ImageAutoSize);
    (o.ImageAutoSizeMode == asFitWidth    ? cmdAutoResizeWidth
     : o.ImageAutoSizeMode == asFitHeight ? cmdAutoResizeHeight
                                          : cmdAutoResizeBoth)
        ->setChecked(true);
    cmdShowBCVButtons->setChecked(o.ShowBcvButtons);
    TopicSelector()->ShowBcvButtons(o.ShowBcvButtons);
    m_backgroundStyle = o.BackgroundStyle;
    SetBackgroundImage(o.BackgroundImage);

    // An empty LayoutName loads the pane's own tabs from this section. LoadTabLayout returns a
    // layout even when loading fails, so there is no null to handle.
    SetTabLayout(LoadTabLayout(ini, section, o.LayoutName));

    // Without a saved module id nothing is selected, and the first-tab fallback at the end of this
    // block is skipped too.
    if (!o.ActiveModule.isEmpty() && ModuleManager()) {
        if (TModulePtr module = ModuleManager()->FindById(o.ActiveModule, mkAny)) {
            // Both the tab's own topic and the saved one wait for the reader's width.
            struct TRestoring {
                bool& flag;
                explicit TRestoring(bool& f) : flag(f) { flag = true; }
                // SelectTab is called outside the try below, so the flag is cleared by a
                // destructor, which also runs if an exception passes through. The flag is down
                // again before ShowFirstTab runs.
                ~TRestoring() { flag = false; }
            } restoring(m_restoring);
            // The topic id defaults to -1; then only the module's tab is selected and no topic is
            // asked for.
            if (SelectTab(module.get()) && o.ActiveTopicId > 0) {
                try {
                    ShowTopic(o.ActiveTopicId, module);
                    // When the layout was put off, the position goes into the pending record and
                    // LayOutDeferredTopic applies it later. A scroll bar limits a value to its
                    // present range, so setting it before the text is laid out could lose the
                    // position.
                    if (m_deferredLayout)
                        m_deferredLayout->ScrollY = o.VScrollPos;
                    else
                        reader->verticalScrollBar()->setValue(o.VScrollPos);
                } catch (const std::exception&) {
                    // A topic that cannot be shown leaves the module's page.
                }
            }
        }
        // The module read last is gone or would not load: the first tab rather than an
        // empty page.
        if (!Module)
            ShowFirstTab(*this);
    }
    FireTopicShown(Module.get(), Module ? TopicId : 0);
}

// The counterpart of LoadSettings: collects the present state from widgets and fields over a copy
// of the loaded options.
TBookViewOptions TfmBookView::CurrentOptions() const
{
    TBookViewOptions o = StoredOptions;
    o.AlwaysFloating = AlwaysFloating();
    o.HighlightButtons = cmdHighlightButtons->isChecked();
    o.MultiRowTabs = cmdTabsInMultipleRows->isChecked();
    o.ChevronMove = cmdMoveChevronItems->isChecked();
    o.BackgroundStyle = m_backgroundStyle;
    o.TreeShowPopup = cmdShowTreePopup->isChecked();
    o.AutoExpand = cmdAutoExpand->isChecked();
    o.Fuzzy = cmdFuzzyMatching->isChecked();
    o.Links = LinkOptions();
    o.ShowToc = cmdToggleEntries->isChecked();
    o.TreeExpanded = cmdExpandAll->isChecked();
    o.ReaderColor = reader->Color();
    o.Ppi = ZoomLevel();
    o.GrabMode = cmdGrabMode->isChecked();
    o.ShowBcvButtons = cmdShowBCVButtons->isChecked();
    o.ImageAutoSize = cmdAutoResizeImagesAction->isChecked();
    o.ImageAutoSizeMode = cmdAutoResizeBoth->isChecked()    ? asFitView
                          : cmdAutoResizeWidth->isChecked() ? asFitWidth
                                                            : asFitHeight;
    o.BackgroundImage = BackgroundImage;
    // Left is the answer when the panel is in none of the four docks.
    o.TopicsPos = tpLeft;
    // DockOf takes a non-const pane, hence the cast; it only reads the dock pointers.
    for (int pos : {tpLeft, tpRight, tpTop, tpBottom})
        if (dckPnlBookContents->CurrentDock() == DockOf(const_cast<TfmBookView&>(*this), pos))
            o.TopicsPos = pos;
    o.TopicsWidth = dckPnlBookContents->DockedWidth();
    o.TopicsHeight = dckPnlBookContents->DockedHeight();
    // With no module shown these three fields keep their loaded values, and SaveSettings tells
    // WriteOptions not to write them.
    if (Module) {
        o.ActiveModule = Module->Id;
        o.ActiveTopicId = TopicId;
        // While a layout is pending, the scroll bar does not yet hold the position to restore, so
        // the pending record is asked instead.
        o.VScrollPos = m_deferredLayout ? m_deferredLayout->ScrollY : reader->verticalScrollBar()->value();
    }
    return o;
}

// Must be called only while m_deferredLayout is set: it is dereferenced without a check.
void TfmBookView::LayOutDeferredTopic()
{
    // Copied and cleared before ShowTopic runs, so a new deferral made by that call would not be
    // wiped out here.
    const TDeferredLayout deferred = *m_deferredLayout;
    m_deferredLayout.reset();
    // Something else laid the reader out meanwhile (another topic, a page): it is current.
    if (reader->document()->revision() != deferred.Revision || !Module || TopicId == 0)
        return;
    ShowTopic(TopicId, Module, {.Force = true, .NoHistory = true, .KeepEdits = true});
    reader->verticalScrollBar()->setValue(deferred.ScrollY);
}

// The options are captured before the panel is shrunk, so the file gets the full sizes. With a
// reader 300 high and a panel of 290, 290 is written and the panel is docked at 280.
void TfmBookView::SaveSettings(TTntMemIniFile& ini, const QString& section)
{
    const TBookViewOptions o = CurrentOptions();
    WriteOptions(ini, section, o, HostPanel() != nullptr, Module != nullptr);
    if (Layout)
        SaveTabLayout(ini, section, *Layout);
    // The panel never stays larger than the reader it sits beside (the sizes written are
    // the ones the user chose).
    if (o.TopicsHeight > reader->height() - 20)
        dckPnlBookContents->SetDockedHeight(std::max(1, reader->height() - 20));
    // A reader 120 wide with a panel of 152 gives a docked width of 110; the lower bound of 1
    // matters for a reader narrower than 11.
    if (reader->width() < o.TopicsWidth)
        dckPnlBookContents->SetDockedWidth(std::max(1, reader->width() - 10));
    // Nothing can be refused here: a text that cannot be saved stays in the reader.
    if (!CommitEdits())
        AppMessageBox(Translate("rc_bookview_errupdatecontent"), MB_OK | MB_ICONERROR, this);
}

// Replaces the tabs by a single one for the module; a null module leaves the old tabs. Unlike
// ApplyTabLayout, it does not go on to select a tab.
void TfmBookView::SetSingleModuleLayout(const TModulePtr& module)
{
    if (!module)
        return;
    auto layout = std::make_unique<TTabsLayout>();
    layout->Add(TTabsLayout::CreateNode(module->Id, QString(), module, module->Abbrev, true));
    SetTabLayout(std::move(layout));
}

// Switches the pane to a named set. The new layout is built aside and handed over only when it
// loaded and has at least one tab; in every other case the present tabs stay.
void TfmBookView::ApplyTabLayout(const QString& name)
{
    // Names are compared without case, so "Greek" and "greek" are the same set and nothing is
    // reloaded.
    if (Layout && Layout->Name.compare(name, Qt::CaseInsensitive) == 0)
        return;
    TTntMemIniFile* ini = GetConfig();
    if (!ini)
        return;
    auto layout = std::make_unique<TTabsLayout>();
    try {
        layout->LoadLayout(*ini, QString::fromLatin1(TTabsLayout::BtlPrefix) + name,
                           QString::fromLatin1(TTabsLayout::BtlPrefix));
    } catch (const std::exception&) {
        return;
    }
    if (layout->Count() > 0)
        SwitchModuleSet(*this, std::move(layout));
}

QString TfmBookView::GetTabLayoutName() const
{
    return Layout ? TTabsLayout::LayoutDisplayName(Layout->Name) : QString();
}
