// The main window's commands for the study panes' editors: "Hypertext link...".
#include "TMainReaderForm.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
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

// Text editors may take Ctrl+K for themselves (delete to the end of the line in some key
// schemes); in a study editor the key belongs to the window's hyperlink command.
class TEditorKeyGuard : public QObject {
public:
    TEditorKeyGuard(QAction* command, QObject* parent) : QObject(parent), m_command(command) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::ShortcutOverride || !m_command->isEnabled() || !qobject_cast<RvEditor*>(watched))
            return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        // Left unaccepted, the key goes to the shortcut instead of the editor.
        return QKeySequence(key->keyCombination()) == m_command->shortcut();
    }

private:
    QAction* m_command;
};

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
    auto* guard = new TEditorKeyGuard(actInsertHyperlink, this);
    guard->setObjectName(QStringLiteral("editorKeyGuard"));
    qApp->installEventFilter(guard);
    UpdateEditorCommands();
}

void TMainReaderForm::ReleaseEditorCommands()
{
    // While the window's widgets are destroyed the focus moves on; by then this object is no
    // longer a whole main window, so nothing of it may answer focus changes or keys.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    delete findChild<QObject*>(QStringLiteral("editorKeyGuard"), Qt::FindDirectChildrenOnly);
}

void TMainReaderForm::UpdateEditorCommands()
{
    // Shown only while it can act, so that the menu offers no dead command.
    if (!actInsertHyperlink)
        return;
    const bool usable = FocusedStudyEditor(nullptr) != nullptr;
    actInsertHyperlink->setEnabled(usable);
    actInsertHyperlink->setVisible(usable);
}

void TMainReaderForm::actInsertHyperlinkExecute()
{
    TfmBookView* pane = nullptr;
    RvEditor* editor = FocusedStudyEditor(&pane);
    if (!editor || !pane)
        return;
    // The dialog reads the topic as stored, anchors included; a save that fails is said,
    // and the text stays in the editor.
    pane->cmdSaveClick();
    const int32_t topic = pane->RenderedTopicId ? pane->RenderedTopicId : pane->TopicId;
    EditHyperlink(*editor, pane->RenderedModule ? pane->RenderedModule : pane->Module, topic, this);
}
