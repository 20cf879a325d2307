/*
 * Answers context menu requests on text boxes with a menu in the program's language. Install puts
 * one filter on the application object, where it sees events before the widgets do; for a menu
 * request it asks EditorFor which box is meant, lets Build make the menu and consumes the event.
 * Build reads the box's state once, so a menu fits only the moment it was made for.
 */
#include "zvEditMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include "RvReader.h"
#include "zvLanguage.h"

namespace {

class TEditMenuFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::ContextMenu)
            return false;
        QWidget* editor = EditMenu::EditorFor(watched);
        if (!editor)
            return false;
        auto* request = static_cast<QContextMenuEvent*>(e);
        QMenu* menu = EditMenu::Build(editor);
        // popup returns at once, so the menu cannot be freed here; it deletes itself on closing,
        // or goes with the editor, its parent.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(request->globalPos());
        e->accept();
        return true;
    }
};

// The three editor classes share these slot names but no base class that declares them, hence the
// template.
template <class Edit>
void AddTextActions(QMenu* menu, Edit* edit, bool readOnly, bool hasSelection, bool canUndo, bool canRedo)
{
    auto add = [&](const char* key, bool enabled, auto run) {
        QAction* a = menu->addAction(Translate(key));
        a->setEnabled(enabled);
        // With the editor as context object the connection ends when the editor does, so the
        // captured pointer is not used afterwards.
        QObject::connect(a, &QAction::triggered, edit, run);
    };
    const bool canPaste = !readOnly && !QApplication::clipboard()->text().isEmpty();
    add("rc_edit_undo", !readOnly && canUndo, [edit] { edit->undo(); });
    add("rc_edit_redo", !readOnly && canRedo, [edit] { edit->redo(); });
    menu->addSeparator();
    add("rc_edit_cut", !readOnly && hasSelection, [edit] { edit->cut(); });
    add("rc_edit_copy", hasSelection, [edit] { edit->copy(); });
    add("rc_edit_paste", canPaste, [edit] { edit->paste(); });
    menu->addSeparator();
    add("rc_edit_select_all", true, [edit] { edit->selectAll(); });
}

} // namespace

namespace EditMenu {

void Install()
{
    static TEditMenuFilter* filter = nullptr;
    // Before the application object exists nothing is installed and filter stays null, so a later
    // call can still do it.
    if (!filter && qApp) {
        filter = new TEditMenuFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

QWidget* EditorFor(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return nullptr;
    // A scrolling editor gets its menu events through its viewport, a child widget, so the parent
    // is tested too; comparing with viewport() leaves out the editor's other children.
    QWidget* editor = nullptr;
    if (qobject_cast<QLineEdit*>(widget))
        editor = widget;
    else if (QWidget* parent = widget->parentWidget();
             parent && (qobject_cast<QTextEdit*>(parent) || qobject_cast<QPlainTextEdit*>(parent)) &&
             static_cast<QAbstractScrollArea*>(parent)->viewport() == widget)
        editor = parent;
    else if (qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget))
        editor = widget;
    if (!editor || qobject_cast<RvReader*>(editor) || editor->contextMenuPolicy() != Qt::DefaultContextMenu)
        return nullptr;
    return editor;
}

QMenu* Build(QWidget* editor)
{
    auto* menu = new QMenu(editor);
    menu->setObjectName(QStringLiteral("EditMenu"));
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        AddTextActions(menu, line, line->isReadOnly(), line->hasSelectedText(), line->isUndoAvailable(),
                       line->isRedoAvailable());
    else if (auto* text = qobject_cast<QTextEdit*>(editor))
        AddTextActions(menu, text, text->isReadOnly(), text->textCursor().hasSelection(),
                       text->document()->isUndoAvailable(), text->document()->isRedoAvailable());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        AddTextActions(menu, plain, plain->isReadOnly(), plain->textCursor().hasSelection(),
                       plain->document()->isUndoAvailable(), plain->document()->isRedoAvailable());
    return menu;
}

} // namespace EditMenu
