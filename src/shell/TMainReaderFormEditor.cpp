// The main window's commands for the study panes' editors: "Hypertext link...".
#include "TMainReaderForm.h"
#include <QAction>
#include <QApplication>
#include <QMenu>
#include "RvEditor.h"
#include "TfmBookView.h"
#include "zvEditHyperlink.h"

namespace {

// The writable editor that has the focus, with the study pane it belongs to.
RvEditor* FocusedStudyEditor(TfmBookView** pane)
{
    QWidget* w = QApplication::focusWidget();
    auto* editor = qobject_cast<RvEditor*>(w);
    if (!editor && w)
        editor = qobject_cast<RvEditor*>(w->parentWidget());  // the editor's viewport
    if (!editor || editor->isReadOnly())
        return nullptr;
    for (QWidget* p = editor->parentWidget(); p; p = p->parentWidget()) {
        if (auto* found = qobject_cast<TfmBookView*>(p)) {
            if (pane)
                *pane = found;
            return editor;
        }
    }
    return nullptr;
}

} // namespace

void TMainReaderForm::CreateEditorCommands()
{
    actInsertHyperlink = new QAction(QStringLiteral("Hypertext link..."), this);
    actInsertHyperlink->setObjectName(QStringLiteral("actInsertHyperlink"));
    actInsertHyperlink->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    // The editor has the focus while the key is pressed: the window's shortcut reaches it.
    actInsertHyperlink->setShortcutContext(Qt::ApplicationShortcut);
    addAction(actInsertHyperlink);
    mnuTools->addSeparator();
    mnuTools->addAction(actInsertHyperlink);
    connect(actInsertHyperlink, &QAction::triggered, this, [this] { actInsertHyperlinkExecute(); });
    connect(actInsertHyperlink, &QAction::changed, this, [this] { UpdateMenuVisibility(); });
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateEditorCommands(); });
    UpdateEditorCommands();
}

void TMainReaderForm::UpdateEditorCommands()
{
    if (actInsertHyperlink)
        actInsertHyperlink->setEnabled(FocusedStudyEditor(nullptr) != nullptr);
}

void TMainReaderForm::actInsertHyperlinkExecute()
{
    TfmBookView* pane = nullptr;
    RvEditor* editor = FocusedStudyEditor(&pane);
    if (!editor || !pane)
        return;
    // The dialog reads the topic as stored, anchors included.
    pane->CommitEdits();
    const int32_t topic = pane->RenderedTopicId ? pane->RenderedTopicId : pane->TopicId;
    EditHyperlink(*editor, pane->RenderedModule ? pane->RenderedModule : pane->Module, topic, this);
}
