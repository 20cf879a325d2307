// Editing the shown topic and saving it: when the reader is writable, the save on leaving
// the editor (and Ctrl+S, and before anything replaces the reader's text), the question
// when a save fails, the other panes showing a saved topic, and restoring the publisher's
// text. A save never loses typed text: a failed one keeps the text marked as changed, and
// whoever is about to replace it asks the user first.
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <sqlite3.h>
#include "RvEditor.h"
#include "TBookViewGuards.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "TTopicTreeView.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSqlite.h"
#include "zvTopicRevisions.h"

namespace {
// The tag part that marks search hits; saves leave it out.
const QByteArray kSearchMark = "_MARKSEARCH_";

// Holds a depth counter up while a save or its question runs.
struct TDepth {
    int& depth;
    explicit TDepth(int& d) : depth(d) { ++depth; }
    ~TDepth() { --depth; }
};
}

void TfmBookView::InitEditing()
{
    cmdSave = AddAction("cmdSave", QStringLiteral("Save changes now"), &TfmBookView::cmdSaveClick);
    cmdSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    cmdSave->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actRemoveUserFormatting = AddAction("actRemoveUserFormatting", QStringLiteral("Remove user formatting..."),
                                        &TfmBookView::actRemoveUserFormattingExecute);
    addActions({cmdSave, actRemoveUserFormatting});
    connect(cmdEditModule, &QMenu::aboutToShow, this, [this] { cmdEditModulePopup(); });
    connect(actNewTopic, &QAction::triggered, this, [this] { actNewTopicExecute(); });
    connect(actNewTopicCmt, &QAction::triggered, this, [this] { actNewTopicCmtExecute(); });
    connect(actDeleteSelTopics, &QAction::triggered, this, [this] { actDeleteSelTopicsExecute(); });
    connect(actUpdateTopicSubject, &QAction::triggered, this, [this] { actUpdateTopicSubjectExecute(); });
    connect(actUpdateTopicVREF, &QAction::triggered, this, [this] { actUpdateTopicVREFExecute(); });

    // A menu opening takes the focus for a moment only: no save for that.
    reader->OnFocusOut = [this](Qt::FocusReason reason) {
        if (reason != Qt::PopupFocusReason)
            readerExit();
    };
    reader->OnAfterPaste = [this](RvPart& part, int first, int last, bool) { CleanPasted(part, first, last); };
    InitRecovery();
}

bool TfmBookView::IsModuleWritable(const TModule& module)
{
    if (module.GetKind() == mkReadingPlan)
        return false;
    // A file opened read-only, or one the user may not write: edits could never be saved.
    if (module.Db && sqlite3_db_readonly(module.Db, "main") == 1)
        return false;
    if (!module.FileName.isEmpty()) {
        const QFileInfo file(module.FileName);
        if (file.exists() && !file.isWritable())
            return false;
    }
    return true;
}

void TfmBookView::EnterEditState(bool writable, bool fresh)
{
    writable = writable && Module && TopicId != 0 && IsModuleWritable(*Module);
    reader->setReadOnly(!writable);
    if (fresh)
        m_editRevision = Module && TopicId != 0
                             ? TopicRevisions::Current(Module.get(), Module->ResolveTopicId(TopicId))
                             : 0;
}

bool TfmBookView::IsReaderEmpty()
{
    const RvPart& main = reader->Document().Main();
    if (main.ItemCount() == 0)
        return true;
    if (main.ItemCount() > 1 || !main.Item(0).IsText())
        return false;
    const QString& text = main.Item(0).text;
    return text.isEmpty() || text == Translate("rc_bookview_entercomments");
}

QByteArray TfmBookView::GetContentAsRvf()
{
    return reader->ContentBytes(true, kSearchMark);
}

QString TfmBookView::GetContentAsText()
{
    return reader->ContentText(kSearchMark);
}

void TfmBookView::RepaintTopicNode()
{
    if (!fmTopics || !fmTopics->vt)
        return;
    fmTopics->vt->viewport()->update();
}

bool TfmBookView::SaveShownTopic()
{
    TModule* module = Module.get();
    const int32_t stored = module->ResolveTopicId(TopicId);
    // Another pane saved this topic since it was put into the reader: its text would be
    // overwritten without a word.
    if (TopicRevisions::Current(module, stored) != m_editRevision) {
        const int answer = AppMessageBox(Translate("rc_bookview_savedelsewhere"),
                                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON1, this);
        if (answer != IDYES) {
            // The user keeps the other pane's text: show it once the caller is done.
            QMetaObject::invokeMethod(this, [this] { RefreshIfSavedElsewhere(); }, Qt::QueuedConnection);
            return true;
        }
    }
    const bool empty = IsReaderEmpty();
    const QByteArray rvf = empty ? QByteArray() : GetContentAsRvf();
    const QString text = empty ? QString() : GetContentAsText();
    bool saved = false;
    if (auto* commentary = dynamic_cast<TCommentary*>(module)) {
        saved = commentary->SetCommentContent(TopicId, rvf, text);
        if (saved) {
            // Counted before anyone hears of it: the other panes compare counts.
            m_editRevision = TopicRevisions::Bump(module, stored);
            if (OnCommentaryChanged)
                OnCommentaryChanged(this, module, module->GetTopicVerseRange(TopicId));
        }
        RepaintTopicNode();
        return saved;
    } else if (auto* dictionary = dynamic_cast<TDictionary*>(module)) {
        // A grouping node holds no text of its own.
        if (module->IsGroupTopic(TopicId))
            return true;
        saved = dictionary->UpdateTopic(TopicId, QString(), false, true, text, rvf);
        if (saved) {
            RepaintTopicNode();
            m_editRevision = TopicRevisions::Bump(module, stored);
            FireTopicShown(module, TopicId);
        }
        return saved;
    }
    return true;
}

bool TfmBookView::CommitEdits()
{
    if (!Module || !reader->Modified() || reader->isReadOnly())
        return true;
    TDepth depth(m_committing);
    // Cleared before writing: a change typed while the save runs (a question box lets
    // events through) marks the reader again and is saved by the next leave.
    reader->SetModified(false);
    if (Module->GetKind() == mkReadingPlan || TopicId == 0)
        return true;
    bool saved = false;
    try {
        saved = SaveShownTopic();
    } catch (const std::exception&) {
        saved = false;
    }
    if (saved)
        DropRecovery();
    else
        reader->SetModified(true);
    return saved;
}

bool TfmBookView::CommitOrAsk()
{
    TDepth depth(m_committing);
    while (!CommitEdits()) {
        const int answer = AppMessageBox(Translate("rc_bookview_savefailed_ask"),
                                         MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON3, this);
        if (answer == IDYES)
            continue;
        if (answer == IDNO) {
            DropRecovery();
            reader->SetModified(false);
            return true;
        }
        return false;
    }
    return true;
}

bool TfmBookView::HoldsUnsavedTextOf(const TModule* module) const
{
    return module && (Module.get() == module || RenderedModule.get() == module) && reader->Modified()
           && !reader->isReadOnly();
}

void TfmBookView::readerExit()
{
    // A question of a save under way takes the focus: that is no second leave.
    if (m_committing)
        return;
    TDepth depth(m_committing);
    if (!CommitEdits())
        AppMessageBox(Translate("rc_bookview_errupdatecontent"), MB_OK | MB_ICONERROR, this);
}

void TfmBookView::cmdSaveClick()
{
    readerExit();
}

void TfmBookView::RefreshIfSavedElsewhere()
{
    if (!Module || TopicId == 0 || reader->Modified() || m_committing)
        return;
    if (TopicRevisions::Current(Module.get(), Module->ResolveTopicId(TopicId)) == m_editRevision)
        return;
    const int scroll = reader->verticalScrollBar()->value();
    ShowTopic(TopicId, Module, {.Force = true, .NoHistory = true, .KeepEdits = true});
    reader->verticalScrollBar()->setValue(scroll);
}

namespace {

// Whether the module keeps publisher originals of topics the user formatted.
bool HasKeptOriginals(TModule& module)
{
    try {
        return sql_table_exists(module.Db, "content_orig")
               && sql_scalar_int(module.Db, "select count(*) from (select topic_id from content_orig limit 1)", 0) > 0;
    } catch (const std::exception&) {
        return true;  // when in doubt, ask
    }
}

} // namespace

void TfmBookView::actRemoveUserFormattingExecute()
{
    if (!Module || TopicId == 0)
        return;
    if (AppMessageBox(Translate("rc_bookview_removeuserformatting"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
                      this) != IDYES)
        return;
    const int scroll = reader->verticalScrollBar()->value();
    TSuspendUpdatesGuard suspended(reader);
    const TModulePtr module = Module;
    const int32_t topicId = TopicId;
    bool restored = true;
    try {
        if (module->HasOriginalContent(topicId)) {
            restored = module->RestoreOriginalContent(topicId);
            if (restored)
                TopicRevisions::Bump(module.get(), module->ResolveTopicId(topicId));
        }
    } catch (const std::exception&) {
        restored = false;
    }
    if (!restored) {
        // Nothing changed in the module: the topic stays on screen as it is, edits and all.
        AppMessageBox(Translate("rc_bookview_errupdatecontent"), MB_OK | MB_ICONERROR, this);
        return;
    }
    // The user chose to drop the formatting: pending edits go with it.
    DropRecovery();
    reader->SetModified(false);
    ShowTopic(topicId, module, {.Force = true, .NoHistory = true, .KeepEdits = true});
    reader->verticalScrollBar()->setValue(scroll);
}

void TfmBookView::ToggleUserModule()
{
    if (!Module || Module->GetKind() == mkReadingPlan)
        return;
    const TModulePtr module = Module;
    const bool toUser = !module->IsUserModule();
    // Becoming a user module discards the kept publisher originals for good: the same
    // question as in the properties dialog, asked only when there is something to lose.
    if (toUser && HasKeptOriginals(*module)
        && AppMessageBox(Translate("rc_mp_user"), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, this) != IDYES)
        return;
    module->SetUserModule(toUser);
    UpdateWantTabs();
    if (OnModuleChanged)
        OnModuleChanged(this, module.get());
}
