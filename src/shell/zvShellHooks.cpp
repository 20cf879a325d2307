/*
 * Fills the callbacks of the lower libraries with functions that reach the application, the popup
 * tips window, the startup window and the module and volume managers. The tips window and the
 * module manager are looked up anew at each call, so those callbacks can be installed before
 * either exists. The volume manager is captured as a plain pointer instead, which ties
 * InstallLinkHooks and ResetLinkHooks to its lifetime. A request to terminate made while modules
 * load is kept in a flag that the start-up code can ask for and clear.
 */
#include "zvShellHooks.h"
#include <QApplication>
#include <QFileDialog>
#include <QThread>
#include "RvVerseListUtil.h"
#include "SearchHooks.h"
#include "SearchTipHook.h"
#include "StartupWindow.h"
#include "TBibleMenu.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TModuleManager.h"
#include "TURLDataHooks.h"
#include "TVerseSelectEdit.h"
#include "TVolumeManager.h"
#include "TfrmCustomizeBookTabs.h"
#include "RvReader.h"
#include "Ttips2.h"
#include "zvStudyPaneHooks.h"
#include "zvXrefDialogHooks.h"
#include "zvMessageBox.h"
#include "zvModuleHooks.h"
#include "zvSettings.h"

namespace {
// Set by the TerminateApplication hook and kept until ClearTerminationRequest.
bool g_terminate = false;

// The result owns nothing: it is good only while something else keeps the module alive.
TModule* Raw(const TModulePtr& m)
{
    return m.get();
}

// The study pane and the cross-reference dialogs reach the popup tips window of the run
// through this; it follows the window's life, so a pane asking before or after it finds
// none free.
class TTipsWindowAdapter final : public ITipsWindow {
public:
    bool IsAvailable() const override { return Ttips2::Instance() && Ttips2::Instance()->IsAvailable(); }
    RvDocument& HiddenDocument() override
    {
        // The reference may point to a different document at the next call, once the window has
        // come or gone, so a caller should fetch it again for each rendering.
        Ttips2* tips = Ttips2::Instance();
        return tips ? tips->reader->Document() : m_spare;
    }
    void PrepareContent(int kind) override
    {
        if (Ttips2* tips = Ttips2::Instance())
            tips->PrepareContent(kind);
    }
    void ShowAt(QWidget* control) override
    {
        if (Ttips2* tips = Ttips2::Instance())
            tips->ShowAt(control);
    }
    bool IsVisible() const override { return Ttips2::Instance() && Ttips2::Instance()->isVisible(); }
    void HideTip() override
    {
        if (Ttips2* tips = Ttips2::Instance())
            tips->HideTip();
    }
    bool HoldsTopic(const TModule* module, int32_t topicId) const override
    {
        // Module and topic number must both match, since topic 5 of one module is not topic 5 of
        // another. Without a window the answer is false.
        const Ttips2* tips = Ttips2::Instance();
        return tips && tips->ContentModule == module && tips->ContentKey() == topicId;
    }
    void SetTopicContent(TModule* module, int32_t topicId) override
    {
        if (Ttips2* tips = Ttips2::Instance()) {
            tips->SetContentKey(topicId);
            tips->ContentModule = module;
        }
    }
    void SetPendingAnchor(const QString& anchor) override
    {
        if (Ttips2* tips = Ttips2::Instance())
            tips->PendingAnchor = anchor;
    }
    void SetJumpHandler(TJumpHandler handler) override
    {
        // Without a window the handler is dropped, not kept for a later one, and has to be set
        // again then.
        if (Ttips2* tips = Ttips2::Instance())
            tips->SetJumpHandler(std::move(handler));
    }

private:
    RvDocument m_spare;  // rendered into and dropped while there is no window
};
}

// The caller owns the adapter. Several adapters share the one tips window, but each has its own
// spare document.
std::unique_ptr<ITipsWindow> MakeTipsWindowAdapter()
{
    return std::make_unique<TTipsWindowAdapter>();
}

bool TerminationRequested()
{
    return g_terminate;
}

void ClearTerminationRequest()
{
    g_terminate = false;
}

void InstallShellHooks()
{
    InstallSearchHooks();
    // The reset has to come before the assignments: run after them, it would put the defaults back
    // in their place.
    ModuleHooks::ResetDefaults();
    // Cancelling the dialog gives an empty string.
    ModuleHooks::BrowseForFolder = [](const QString& caption) {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption);
    };
    ModuleHooks::SetStartupStatus = [](const QString& text) {
        // A startup window that exists but is not showing gets no text; the message goes to
        // Utils::ShowStatus instead. The progress hook below makes no such distinction.
        if (IStartupWindow* w = StartupWindow(); w && w->IsShowing())
            w->SetStatusText(text);
        else
            Utils::ShowStatus(text);
    };
    ModuleHooks::StepStartupProgress = [](int percent) {
        if (IStartupWindow* w = StartupWindow())
            w->StepProgress(percent);
    };
    // No event loop runs yet while the managers load: the request is remembered and the
    // main routine ends instead of creating windows.
    ModuleHooks::TerminateApplication = [] {
        // Set in either case, so TerminationRequested tells of the request whether or not a loop
        // was there to end.
        g_terminate = true;
        // Only a running event loop is told to end: without one, exit() would end every
        // loop started later in the process at once, the modal boxes of the shutdown too.
        if (QThread::currentThread()->loopLevel() > 0)
            QCoreApplication::exit(1);
    };
    OnConfigSaveError = [](const QString& message) { AppMessageBox(message, MB_OK | MB_ICONERROR); };
    InstallBibleMenuFactory();
    StudyPane::InstallRenderHooks();
    StudyPane::OrganizeModuleSetsHook = &TfrmCustomizeBookTabs::OrganizeModuleSets;
    InstallSearchTipHooks();
}

// ShowVerseTip returns true only when it rendered and showed something. It returns false without
// an available window, and also when the window already holds the same Bible and range, which
// saves rendering the passage again; different marks alone do not count as new content.
void InstallSearchTipHooks()
{
    SearchTips::ShowVerseTip = [](const TSearchTipRequest& r) {
        Ttips2* tips = Ttips2::Instance();
        if (!tips || !tips->IsAvailable() || (tips->ContentBible == r.Volume && SameBcvr(tips->ContentRange, r.Range)))
            return false;
        tips->ContentBible = r.Volume;
        tips->ContentRange = r.Range;
        tips->reader->Clear();
        tips->PrepareContent(0);
        RvBibleUtil::RenderPassages(tips->reader->Document(), r.Volume, r.Section, true, r.Marks, {r.Range});
        // Shown last, when the passage is already in the reader's document.
        tips->ShowAt(r.Control);
        return true;
    };
    SearchTips::HideTip = [] {
        if (Ttips2* tips = Ttips2::Instance())
            tips->HideTip();
    };
}

void InstallBibleMenuFactory()
{
    TVerseSelectEdit::BibleMenuFactory = [](TVerseSelectEdit* edit) -> QWidget* {
        auto* menu = new TBibleMenu(edit);
        // The handler keeps a plain pointer to the edit, so the menu must not report a click after
        // the edit is gone. The casts keep the bits: 3 stays 3, while -1 would arrive as 65535.
        menu->OnVerseClick = [edit](TBibleMenu*, int16_t bi, int16_t ci, int16_t vi) {
            edit->VerseClicked(uint16_t(bi), uint16_t(ci), uint16_t(vi));
        };
        return menu;
    };
}

// The volumes pointer must not be null, and it must stay valid until ResetLinkHooks has replaced
// the callbacks that captured it.
void InstallLinkHooks(TVolumeManager* volumes)
{
    URLHooks::FindVolumeByFileName = [volumes](const QString& name) { return volumes->FindByFileName(name); };
    URLHooks::FindVolumeById = [volumes](const QString& id) { return volumes->FindById(id); };
    // The kind is cast unchecked, so it has to be the number of a TModuleKind value.
    URLHooks::FindModuleById = [](const QString& id, int kind) -> TModule* {
        return ModuleManager() ? Raw(ModuleManager()->FindById(id, TModuleKind(kind), true)) : nullptr;
    };
    URLHooks::GetStrongsDictionary = [](const QString& section) -> TModule* {
        return ModuleManager() ? Raw(ModuleManager()->GetStrongsDictionary(section)) : nullptr;
    };
    URLHooks::GetMorphologyDictionary = [](const QString& section) -> TModule* {
        return ModuleManager() ? Raw(ModuleManager()->GetMorphologyDictionary(section)) : nullptr;
    };
    URLHooks::IsDictionaryLike = [](TModule* m) { return dynamic_cast<TDictionary*>(m) != nullptr; };
    URLHooks::IsCommentary = [](TModule* m) { return dynamic_cast<TCommentary*>(m) != nullptr; };
    URLHooks::FindTopicByWord = [](TModule* m, const QString& word) {
        // Needed only for the call: the hook hands back the topic number and nothing about how it
        // was matched.
        bool fuzzy = false;
        return int(m->FindTopicByWord(word, fuzzy));
    };
    URLHooks::FindExactComment = [](TModule* m, const TBCVR& range) {
        auto* c = dynamic_cast<TCommentary*>(m);
        // A module that is not a commentary, or a null one, gives 0.
        return c ? int(c->FindExactComment(range)) : 0;
    };
    URLHooks::GetTopicSubject = [](TModule* m, int topicId) { return m->GetTopicSubject(topicId); };
    // DefaultVolume is read at each call, so a later change of the default Bible is seen.
    XrefDialogs::DefaultVolume = [volumes] { return volumes->DefaultVolume; };
    // Asks for the keyboard's state at this moment; keyboardModifiers() would give the state as of
    // the last event received.
    URLHooks::IsCtrlHeld = [] { return QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); };
}

// Has to run before the volume manager given to InstallLinkHooks is destroyed, as the callbacks
// would keep pointing to it.
void ResetLinkHooks()
{
    URLHooks::ResetDefaults();
    XrefDialogs::DefaultVolume = [] { return static_cast<TVolume*>(nullptr); };
}
