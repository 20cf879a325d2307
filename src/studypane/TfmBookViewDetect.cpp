// Verse references in the study pane's reader: typed references become links at their
// trigger key, Backspace right after such a link makes it text again, and the pane's
// commands detect a whole topic or undo one detected link.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include "TfmBookView.h"
#include "RvEditor.h"
#include "zvDetectVerseRefs.h"

namespace {

// Shows the hourglass while a command runs.
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TfmBookView::InitDetection()
{
    actUndoVREF = new QAction(QStringLiteral("Undo automatic verse recognition"), this);
    actUndoVREF->setObjectName(QStringLiteral("actUndoVREF"));
    actUndoVREF->setVisible(false);
    connect(actUndoVREF, &QAction::triggered, this, [this] { actUndoVREFExecute(); });
    cmdAutoDetectVREFs = new QAction(QStringLiteral("Auto-detect all verse references"), this);
    cmdAutoDetectVREFs->setObjectName(QStringLiteral("cmdAutoDetectVREFs"));
    connect(cmdAutoDetectVREFs, &QAction::triggered, this,
            [this] { cmdAutoDetectVREFsClick(QGuiApplication::queryKeyboardModifiers()); });
}

bool TfmBookView::CanDetectVerseRefs() const
{
    return Module && Module->IsUserModule() && reader && !reader->isReadOnly();
}

void TfmBookView::actUndoVREFExecute()
{
    if (!reader || reader->isReadOnly())
        return;
    const int scroll = reader->verticalScrollBar()->value();
    reader->viewport()->setUpdatesEnabled(false);
    try {
        UndoDetectedRef(*reader, UndoVrefPart, actUndoVREF->data().toInt());
    } catch (...) {
    }
    reader->verticalScrollBar()->setValue(scroll);
    reader->viewport()->setUpdatesEnabled(true);
}

void TfmBookView::cmdAutoDetectVREFsClick(Qt::KeyboardModifiers held)
{
    if (!CanDetectVerseRefs())
        return;
    QApplication::processEvents();
    TBusyCursor busy;
    int book = 0, chapter = 0;
    const bool ctrlShift = (held & (Qt::ControlModifier | Qt::ShiftModifier)) == (Qt::ControlModifier | Qt::ShiftModifier);
    if (ctrlShift && Module->GetKind() == mkCommentary && TopicRange.First != 0) {
        book = BcvBook(TopicRange.First);
        chapter = BcvChapter(TopicRange.First);
    }
    try {
        DetectVerseRefs(*reader, false, book, chapter);
    } catch (...) {
    }
}

bool TfmBookView::DetectKeyDown(QKeyEvent& e)
{
    if (!CanDetectVerseRefs())
        return false;
    if (e.key() == Qt::Key_Backspace) {
        int key = e.key();
        HandleDetectedRefBackspace(*reader, key);
        return key == 0;
    }
    // Only typed characters trigger; the editor inserts the key first, the queued call
    // then finds it before the caret.
    if (!(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && VerseRefs::EndsTypedReference(e.key(), e.text()))
        QMetaObject::invokeMethod(this, [this] { DetectVrefAtCaret(); }, Qt::QueuedConnection);
    return false;
}

void TfmBookView::DetectVrefAtCaret()
{
    if (!CanDetectVerseRefs())
        return;
    try {
        VerseRefs::DetectVerseRefBeforeTyped(*reader, 0, 0,
                                             QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
    } catch (...) {
    }
}
