// Managing the topics of the user's own modules from the pane: new topics and commentary
// entries, deleting (in one module transaction, all or nothing), renaming, changing an
// entry's verse range, and the Edit submenu that offers them.
#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QRadioButton>
#include "DockPanel.h"
#include "RvEditor.h"
#include "TBookViewGuards.h"
#include "TCommentary.h"
#include "TDictionary.h"
#include "TfmBookTopics.h"
#include "TfmBookView.h"
#include "TfrmNewComment.h"
#include "TfrmNewDctEntry.h"
#include "TfrmUpdateSubject.h"
#include "TTopicSelectEdit.h"
#include "TTopicTreeModel.h"
#include "TTopicTreeView.h"
#include "zvLanguage.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"

namespace {
void Say(const char* key, QWidget* owner, uint32_t icon = MB_ICONINFORMATION)
{
    AppMessageBox(Translate(key), MB_OK | icon, owner);
}
}

// Gives the topics a command should act on. An empty list means that the contents panel is hidden,
// the tree has no selection model or no selected row stands for a topic; actDeleteSelTopicsExecute
// then falls back to the topic shown in the reader.
std::vector<int32_t> TfmBookView::SelectedTopicIds() const
{
    std::vector<int32_t> ids;
    if (!dckPnlBookContents->isVisible() || !fmTopics->vt->selectionModel())
        return ids;
    QModelIndexList rows = fmTopics->vt->selectionModel()->selectedRows();
    // In the order the tree shows them, not the order they were picked in.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex& a, const QModelIndex& b) {
        // The row's vertical position on screen is the sort key, so the first and last ids are the
        // top and bottom of the selection. actDeleteSelTopicsExecute relies on this when it looks
        // for a neighbour before the first id and after the last.
        return fmTopics->vt->visualRect(a).top() < fmTopics->vt->visualRect(b).top();
    });
    for (const QModelIndex& row : rows)
        if (const int32_t id = fmTopics->Model()->TopicId(row); id != 0)
            ids.push_back(id);
    return ids;
}

// Adds an entry by one of two routes: a commentary asks for a verse range, while a dictionary or
// book asks for a subject and a place relative to the current topic. Pending edits are committed
// first, because showing the new topic replaces the text in the reader.
void TfmBookView::actNewTopicExecute()
{
    if (!Module) {
        Say("rc_bookview_newtopicchoose", this);
        return;
    }
    if (!Module->IsUserModule() || !CommitOrAsk())
        return;
    // The local pointer keeps every later step on the module the command started with, even if the
    // pane's Module changes while a dialog is open.
    const TModulePtr module = Module;
    if (auto* commentary = dynamic_cast<TCommentary*>(module.get())) {
        TfrmNewComment* dialog = TfrmNewComment::EnsureCreated();
        // actUpdateTopicVREFExecute fills the same field of this dialog with an entry's present
        // range, so it is emptied here to start a new entry without an old reference.
        dialog->InitialText.clear();
        if (dialog->ShowModal() == QDialog::Accepted && dialog->ChosenRange.First != 0) {
            TBusyCursorGuard busy;
            const TBCVR range = dialog->ChosenRange;
            // A range has at most one entry made from here: if one already exists for exactly this
            // range it is shown, and nothing is added, rebuilt or marked as modified.
            if (const int32_t found = commentary->FindExactComment(range); found != 0) {
                ShowTopic(found, module);
            } else {
                const int32_t id = commentary->GetOrAddCommentTopic(range);
                RebuildTopicsTree(module->TreeMode, true);
                if (OnCommentaryChanged)
                    OnCommentaryChanged(this, module.get(), range);
                ShowTopic(id, module);
                // Leaving the editor saves the entry even when nothing is typed.
                reader->SetModified(true);
            }
            reader->setFocus();
        }
    } else if (auto* dictionary = dynamic_cast<TDictionary*>(module.get())) {
        TfrmNewDctEntry* dialog = TfrmNewDctEntry::EnsureCreated();
        // Before, after and child only make sense relative to a shown topic, so with TopicId 0 all
        // of them are disabled and the label shows a placeholder. Child also needs a book; a plain
        // dictionary never gets it.
        const bool current = TopicId != 0;
        const bool book = dynamic_cast<TBook*>(module.get()) != nullptr;
        dialog->BeforeOption()->setEnabled(current);
        dialog->AfterOption()->setEnabled(current);
        dialog->CurrentTopicCaption()->setEnabled(current);
        dialog->CurrentTopicLabel()->setEnabled(current);
        dialog->ChildOption()->setEnabled(current && book);
        // Disabling a radio button does not uncheck it. A child choice kept from an earlier use
        // would otherwise still be checked while greyed out, so the choice moves to After.
        if (!dialog->ChildOption()->isEnabled() && dialog->ChildOption()->isChecked())
            dialog->AfterOption()->setChecked(true);
        dialog->CurrentTopicLabel()->setText(current ? module->GetTopicSubject(TopicId) : QStringLiteral("[ - ]"));
        if (dialog->ShowModal() == QDialog::Accepted) {
            TBusyCursorGuard busy;
            const int32_t id = dictionary->AddTopic(dialog->Subject(), QByteArray(), book && dialog->AsChild(),
                                                    current && dialog->Before(), TopicId, QString());
            if (id != 0) {
                // The module's topic list is loaded before the tree is rebuilt from it, and only
                // then is the new topic shown, so that the tree already knows the id.
                module->LoadTopics(module->TreeMode);
                ReloadTopicsTree();
                ShowTopic(id, module);
                reader->setFocus();
            } else {
                Say("rc_bookview_addtopicerr", this, MB_ICONERROR);
            }
        }
    }
    if (OnTopicsChanged)
        OnTopicsChanged(this, nullptr, module.get(), nullptr);
}

// Offers an entry for the followed verse only if the commentary has none for exactly that verse.
// An entry for the whole chapter does not count, so the offer stays. FollowedVerse is set by
// SyncToVerse, and 0 means no verse has been followed.
void TfmBookView::actNewTopicCmtUpdate()
{
    auto* commentary = dynamic_cast<TCommentary*>(Module.get());
    const TBCVR range = BcvToBcvr(FollowedVerse);
    const bool offered = commentary && FollowedVerse != 0 && commentary->FindExactComment(range) == 0;
    actNewTopicCmt->setVisible(offered && commentary->IsUserModule());
    actNewTopicCmt->setEnabled(offered && commentary->IsUserModule());
    if (offered)
        actNewTopicCmt->setText(TranslateFormat("rc_bookview_newtopic",
                                                TFormatArgs{TFormatArg(GlobalUtils::BcvrToDisplayText(range, 1))}));
}

// Repeats the checks for commentary, user module and followed verse itself, since the action's
// enabled state dates from the last update. It does not repeat the exact-entry test:
// GetOrAddCommentTopic copes with an entry that exists by now.
void TfmBookView::actNewTopicCmtExecute()
{
    auto* commentary = dynamic_cast<TCommentary*>(Module.get());
    if (!commentary || !commentary->IsUserModule() || FollowedVerse == 0 || !CommitOrAsk())
        return;
    const TModulePtr module = Module;
    const TBCVR range = BcvToBcvr(FollowedVerse);
    TBusyCursorGuard busy;
    const int32_t id = commentary->GetOrAddCommentTopic(range);
    if (id == 0) {
        Say("rc_bookview_addtopicerr", this, MB_ICONERROR);
        return;
    }
    RebuildTopicsTree(module->TreeMode, true);
    if (OnCommentaryChanged)
        OnCommentaryChanged(this, module.get(), range);
    ShowTopic(id, module);
    reader->SetModified(true);
    reader->setFocus();
}

// Runs in a fixed order: collect the ids, ask the questions, save pending edits, pick the topic to
// show next, delete inside one transaction, then rebuild the tree and reader. Everything up to the
// transaction can still return without having deleted a topic.
void TfmBookView::actDeleteSelTopicsExecute()
{
    if (!Module) {
        Say("rc_bookview_deltopicselmod", this);
        return;
    }
    if (!Module->IsUserModule())
        return;
    if (TopicId == 0) {
        Say("rc_bookview_deltopicchoose", this);
        return;
    }
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    // All three modifiers must be down together; Ctrl+Shift alone still asks. This skips only the
    // final confirmation, not the question about subtopics below.
    const bool quiet = (QApplication::keyboardModifiers() & all) == all;
    std::vector<int32_t> ids = SelectedTopicIds();
    if (ids.empty())
        ids.push_back(TopicId);
    if (ids.size() == 1 && ids.front() == 0)
        return;
    const TModulePtr module = Module;

    bool withSubtree = true;
    if (dynamic_cast<TBook*>(module.get())) {
        // The question is asked once, at the first selected topic that has children, and the
        // answer holds for the whole selection. With topics A, B and C where only B and C have
        // children, B triggers it and C is deleted by the same answer. No is the default button.
        for (int32_t id : ids) {
            if (module->GetChildTopicCount(id) < 1)
                continue;
            const int answer = AppMessageBox(Translate("rc_bookview_deltopic_subtopic"),
                                             MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, this);
            if (answer == IDCANCEL)
                return;
            withSubtree = answer == IDYES;
            break;
        }
    }
    if (!quiet) {
        QString text = TranslateFormat("rc_bookview_deltopic_ask", TFormatArgs{TFormatArg(int(ids.size()))});
        if (ids.size() == 1)
            text = QStringLiteral("[") + module->GetTopicSubject(ids.front()).trimmed() + QStringLiteral("]\n\n") + text;
        if (AppMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) != IDYES)
            return;
    }
    // Saved first: a delete that fails must not take the shown text with it.
    if (!CommitOrAsk())
        return;
    TBusyCursorGuard busy;
    // The neighbour has to be found while the topics still exist. The topic before the selection
    // is preferred, then the one after it; if that one is itself being deleted, next becomes 0 and
    // the pane ends up empty.
    int32_t next = module->GetPreviousTopicId(ids.front(), true);
    if (next == 0)
        next = module->GetNextTopicId(ids.back(), true);
    if (std::find(ids.begin(), ids.end(), next) != ids.end())
        next = 0;

    auto* commentary = dynamic_cast<TCommentary*>(module.get());
    std::vector<TBCVR> ranges;
    bool done = false;
    try {
        module->BeginTransaction();
        done = true;
        for (int32_t id : ids) {
            if (commentary) {
                // The range is read before the delete, because it can no longer be looked up by id
                // afterwards. The listeners need it to refresh the verses concerned.
                ranges.push_back(module->GetTopicVerseRange(id));
                done = module->DeleteTopic(id);
            } else {
                done = module->DeleteTopicTree(id, withSubtree);
            }
            // The first refusal ends the loop with done false, which leads to the rollback. If the
            // third of five topics fails, the first two come back as well.
            if (!done)
                break;
        }
        if (done)
            module->CommitTransaction();
        else
            module->RollbackTransaction();
    } catch (const std::exception&) {
        done = false;
    }
    // Whatever went wrong above, no transaction of this command stays open.
    module->RollbackIgnoringErrors();

    if (!done) {
        // The file is as it was; so must the loaded topics be.
        module->LoadTopics(module->TreeMode);
        ReloadTopicsTree();
        // TopicId was not changed on this path and the reader still shows that topic, so only the
        // rebuilt tree needs its selection restored.
        SelectTreeNode(TopicId);
        Say(commentary ? "rc_bookview_deltopicerr" : "rc_bookview_deltopicerr2", this, MB_ICONERROR);
    } else if (commentary) {
        if (OnCommentaryChanged)
            for (const TBCVR& r : ranges)
                OnCommentaryChanged(this, module.get(), r);
        module->LoadTopics(module->TreeMode);
        RebuildTopicsTree(module->TreeMode, true);
        reader->Clear();
        reader->Format();
        // The shown topic may be among those deleted, so the reader, both ids and the title field
        // are reset before anything else is shown. No later step can then take the deleted id for
        // the current topic.
        TopicId = 0;
        RenderedTopicId = 0;
        edtTopics->SetTextEx(QString());
        if (next != 0 && module->GetTopicVerseRange(next).First != 0)
            ShowTopic(next, module, {.Force = true, .KeepEdits = true});
        else
            ShowEmptyTopicPage(0, {});
    } else {
        module->LoadTopics(module->TreeMode);
        ReloadTopicsTree();
        reader->setFocus();
        if (next != 0) {
            TopicId = 0;
            ShowTopic(next, module, {.Force = true, .KeepEdits = true});
        } else {
            TopicId = 0;
            RenderedTopicId = 0;
            reader->Clear();
            reader->Format();
            EnterEditState(false, true);
        }
    }
    if (OnTopicsChanged)
        OnTopicsChanged(this, nullptr, module.get(), nullptr);
}

// Renames the shown topic in place. The topic list is not reloaded: the title field, the tree node
// and the listeners are updated one by one, and only after the module has accepted the new
// subject.
void TfmBookView::actUpdateTopicSubjectExecute()
{
    if (!Module) {
        Say("rc_bookview_updtopicchoose", this);
        return;
    }
    auto* dictionary = dynamic_cast<TDictionary*>(Module.get());
    if (!dictionary || TopicId == 0)
        return;
    const TModulePtr module = Module;
    TfrmUpdateSubject* dialog = TfrmUpdateSubject::EnsureCreated();
    dialog->SubjectEdit()->setText(module->GetTopicSubject(TopicId));
    if (dialog->ShowModal() != QDialog::Accepted)
        return;
    const QString subject = dialog->Subject();
    if (dictionary->UpdateTopic(TopicId, subject, true, false, QString(), QByteArray())) {
        edtTopics->setText(subject);
        RepaintTopicNode();
        FireTopicShown(module.get(), TopicId);
    } else {
        Say("rc_bookview_updtopicerr", this, MB_ICONERROR);
    }
}

// Moves the shown commentary entry to another verse range. The id is kept in a local and used to
// show the entry again once the topic list and tree have been reloaded.
void TfmBookView::actUpdateTopicVREFExecute()
{
    auto* commentary = dynamic_cast<TCommentary*>(Module.get());
    if (!commentary || TopicId == 0 || !CommitOrAsk())
        return;
    const TModulePtr module = Module;
    const int32_t id = TopicId;
    TfrmNewComment* dialog = TfrmNewComment::EnsureCreated();
    dialog->InitialText = GlobalUtils::BcvrToDisplayText(module->GetTopicVerseRange(id), 1);
    if (dialog->ShowModal() != QDialog::Accepted || dialog->ChosenRange.First == 0)
        return;
    const TBCVR range = dialog->ChosenRange;
    // Any entry with exactly this range blocks the change, including the edited one itself, so
    // accepting the dialog with the range unaltered also ends in this warning.
    if (commentary->FindExactComment(range) != 0) {
        AppMessageBox(TranslateFormat("rc_bookview_updvref",
                                      TFormatArgs{TFormatArg(GlobalUtils::BcvrToDisplayText(range, 1))}),
                      MB_OK | MB_ICONWARNING, this);
        return;
    }
    if (!commentary->SetCommentRange(id, range)) {
        Say("rc_bookview_updvreferr", this, MB_ICONERROR);
        return;
    }
    module->LoadTopics(module->TreeMode);
    ReloadTopicsTree();
    ShowTopic(id, module, {.Force = true, .NoHistory = true, .KeepEdits = true});
    SelectTreeNode(id);
    reader->setFocus();
    if (OnCommentaryChanged)
        OnCommentaryChanged(this, module.get(), range);
    FireTopicShown(module.get(), id);
}

// Sets the Edit submenu for the current module and topic. Visibility follows the kind of module
// and whether it is the user's own; enabling follows whether a real topic, not a group node, is
// shown.
void TfmBookView::cmdEditModulePopup()
{
    const bool user = Module && Module->IsUserModule();
    const bool editable = Module && TopicId != 0 && !Module->IsGroupTopic(TopicId);
    const bool commentary = Module && Module->GetKind() == mkCommentary;
    actNewTopic->setEnabled(Module != nullptr);
    actNewTopic->setVisible(user);
    actNewTopicCmt->setVisible(user);
    // Runs after the plain setVisible above because it narrows it: the entry is hidden again for
    // other kinds of module, without a followed verse, or if the verse already has its own entry.
    if (user)
        actNewTopicCmtUpdate();
    actDeleteSelTopics->setEnabled(editable);
    actDeleteSelTopics->setVisible(user);
    actUpdateTopicSubject->setVisible(user && dynamic_cast<TDictionary*>(Module.get()) != nullptr);
    actUpdateTopicSubject->setEnabled(editable);
    actUpdateTopicVREF->setVisible(user && commentary);
    actUpdateTopicVREF->setEnabled(editable);
}

void TfmBookView::EditTopicTitle()
{
    if (!Module || TopicId == 0)
        return;
    if (dynamic_cast<TDictionary*>(Module.get())) {
        // Triggering a disabled QAction does nothing, and the state may be left from a popup
        // opened for another topic, so it is set afresh before the trigger.
        actUpdateTopicSubject->setEnabled(true);
        actUpdateTopicSubject->trigger();
    } else if (Module->GetKind() == mkCommentary) {
        actUpdateTopicVREF->setEnabled(!Module->IsGroupTopic(TopicId));
        if (actUpdateTopicVREF->isEnabled())
            actUpdateTopicVREF->trigger();
    }
}
