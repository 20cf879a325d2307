// Unsaved text kept for after a crash: a timer copies the typed text of the shown topic to
// its recovery file at most every half minute while it is unsaved; a save or a discard
// removes the file; at the end of a session with nobody to ask, a text that cannot be
// saved stays in that file; the next start puts recovered text back into its topic.
#include <QTimer>
#include "RvEditor.h"
#include "RvRtfReader.h"
#include "TBookViewGuards.h"
#include "TfmBookView.h"
#include "zvTopicRecovery.h"

void TfmBookView::InitRecovery()
{
    RecoveryTimer = new QTimer(this);
    RecoveryTimer->setObjectName(QStringLiteral("RecoveryTimer"));
    RecoveryTimer->setSingleShot(true);
    RecoveryTimer->setInterval(RecoveryIntervalMs);
    connect(RecoveryTimer, &QTimer::timeout, this, [this] { WriteRecovery(); });
    // The first change after a copy starts the wait; further typing does not push it back,
    // so a steady typist is copied every interval too.
    connect(reader, &QTextEdit::textChanged, this, [this] {
        if (!RecoveryTimer->isActive() && reader->Modified() && !reader->isReadOnly())
            RecoveryTimer->start();
    });
}

bool TfmBookView::WriteRecovery()
{
    if (!Module || TopicId == 0 || !reader->Modified() || reader->isReadOnly() || Module->GetKind() == mkReadingPlan)
        return false;
    QString subject;
    try {
        subject = Module->GetTopicSubject(TopicId);
    } catch (const std::exception&) {
        // The text matters, not its caption.
    }
    return TopicRecovery::Write(*Module, TopicId, subject, GetContentAsRvf());
}

void TfmBookView::DropRecovery()
{
    if (RecoveryTimer)
        RecoveryTimer->stop();
    if (Module && TopicId != 0)
        TopicRecovery::Remove(*Module, TopicId);
}

bool TfmBookView::SaveOrKeepForRecovery()
{
    if (!Module || !reader->Modified() || reader->isReadOnly())
        return true;
    if (CommitEdits())
        return true;
    return WriteRecovery();
}

bool TfmBookView::ShowRecoveredText(const TModulePtr& module, int32_t topicId, const QByteArray& content)
{
    if (!module || topicId == 0 || !IsModuleWritable(*module))
        return false;
    // The pane's own unsaved text is not pushed out by someone else's.
    if (!CommitOrAsk())
        return false;
    if (!HasModuleTab(module.get()))
        EnsureModuleTab(module);
    ShowTopic(topicId, module, {.Force = true, .NoHistory = true});
    if (Module != module || TopicId != topicId)
        return false;
    {
        TSuspendUpdatesGuard suspended(reader);
        reader->Clear();
        ApplyStyleSet(true);
        if (!RvRtfReader::Read(content, reader->Document()).ok) {
            ShowTopic(topicId, module, {.Force = true, .NoHistory = true, .KeepEdits = true});
            return false;
        }
        ReformatReader();
        reader->moveCursor(QTextCursor::Start);
        reader->ScrollTo(0);
        RenderedTopicId = module->ResolveTopicId(topicId);
        RenderedModule = module;
        EnterEditState(true, true);
    }
    // Unsaved until the user saves it: leaving the editor or closing writes it as typed.
    reader->SetModified(true);
    return true;
}
