/*
 * Turns menu, toolbar and key commands into calls on a rich-text editor. A trigger picks the
 * editor through Editor(), ExecuteOn() runs the one command that belongs to the action's kind, and
 * the owning set is then told through OnExecuted. The kind number ties everything together: it
 * indexes the table of names and captions here and the set's vector of actions, so enum, table and
 * vector must keep the same order. Colour and font commands take their values from the action's
 * public fields, which must be filled in before the trigger.
 */
#include "zvRvActions.h"
#include <QApplication>
#include <QLineEdit>

namespace {

struct TActionInfo {
    const char* Name;
    const char* Caption;
    QKeyCombination Key;
};

// Indexed directly by TKind with no check: a new kind needs its entry at the same position, or
// every later action gets its neighbour's name, caption and key.
const TActionInfo Infos[] = {
    {"rvActionCut2", "Cu&t", Qt::CTRL | Qt::Key_X},
    {"rvActionCopy2", "&Copy", Qt::CTRL | Qt::Key_C},
    {"rvActionPaste2", "&Paste", Qt::CTRL | Qt::Key_V},
    {"rvActionUndo2", "&Undo", Qt::CTRL | Qt::Key_Z},
    {"rvActionRedo2", "&Redo", Qt::CTRL | Qt::Key_Y},
    {"rvActionSelectAll2", "Select &All", Qt::CTRL | Qt::Key_A},
    {"rvActionFontBold2", "&Bold", Qt::CTRL | Qt::Key_B},
    {"rvActionFontItalic2", "&Italic", Qt::CTRL | Qt::Key_I},
    {"rvActionFontUnderline2", "&Underline", Qt::CTRL | Qt::Key_U},
    {"rvActionFontGrowOnePoint2", "G&row Font By One Point", Qt::CTRL | Qt::Key_Period},
    {"rvActionFontShrinkOnePoint2", "Shri&nk Font By One Point", Qt::CTRL | Qt::Key_Comma},
    {"rvActionSuperscript2", "Supercript", Qt::CTRL | Qt::SHIFT | Qt::Key_Equal},
    {"rvActionSubscript2", "Subcript", Qt::CTRL | Qt::Key_Equal},
    {"rvActionAlignLeft2", "Align &Left", {}},
    {"rvActionAlignRight2", "Align &Right", {}},
    {"rvActionAlignCenter2", "Align &Center", {}},
    {"rvActionAlignJustify2", "&Justify", {}},
    {"rvActionParaNumbering2", "&Numbering", {}},
    {"rvActionParaBullets2", "&Bullets", {}},
    {"rvActionIndentDec2", "&Decrease Indent", {}},
    {"rvActionIndentInc2", "&Increase Indent", {}},
    {"rvActionFontColor2", "Text &Color...", {}},
    {"rvActionFontBackColor2", "Text Bac&kground Color...", {}},
    {"rvActionFontEx2", "&Font...", {}},
};

} // namespace

TRvAction::TRvAction(TKind kind, QObject* parent) : QAction(parent), m_kind(kind)
{
    const TActionInfo& info = Infos[kind];
    setObjectName(QString::fromLatin1(info.Name));
    setText(QString::fromLatin1(info.Caption));
    if (info.Key.toCombined() != 0)
        setShortcut(QKeySequence(info.Key));
    const bool checkable = kind == Bold || kind == Italic || kind == Underline || kind == AlignLeft
                           || kind == AlignRight || kind == AlignCenter || kind == AlignJustify;
    // Qt flips the check of such an action before triggered is sent, even if the command then
    // changes nothing. The owner can set the true state in OnExecuted.
    setCheckable(checkable);
    // The keys act in the editors the action is added to, never window-wide: another
    // pane's own Ctrl+C stays its own.
    setShortcutContext(Qt::WidgetShortcut);
    // The editor is looked up at each trigger, so a changed target or focus counts at once.
    connect(this, &QAction::triggered, this, [this] { ExecuteOn(Editor()); });
}

RvEditor* TRvAction::FocusedEditor()
{
    QWidget* w = QApplication::focusWidget();
    auto* editor = qobject_cast<RvEditor*>(w);
    // Looks one level up only: this finds the editor when its viewport has the focus, but not from
    // a widget nested deeper.
    if (!editor && w)
        editor = qobject_cast<RvEditor*>(w->parentWidget());
    return editor;
}

RvEditor* TRvAction::Editor() const
{
    // The guarded pointer turns null when its editor is destroyed, and the action then follows the
    // focus again.
    return Target ? Target.data() : FocusedEditor();
}

bool TRvAction::ExecuteOn(RvEditor* e)
{
    if (!e)
        return false;
    // A read-only editor only copies and selects.
    if (e->isReadOnly() && m_kind != Copy && m_kind != SelectAll)
        return false;
    // Starts as true because the clipboard, undo, redo and select-all cases set no result of their
    // own.
    bool done = true;
    switch (m_kind) {
    case Cut:
        e->cut();
        break;
    case Copy:
        e->copy();
        break;
    case Paste:
        e->paste();
        break;
    case Undo:
        e->Undo();
        break;
    case Redo:
        e->Redo();
        break;
    case SelectAll:
        e->selectAll();
        break;
    case Bold:
        done = e->ToggleFontFlag(RvEditor::FontFlag::Bold);
        break;
    case Italic:
        done = e->ToggleFontFlag(RvEditor::FontFlag::Italic);
        break;
    case Underline:
        done = e->ToggleFontFlag(RvEditor::FontFlag::Underline);
        break;
    case Grow:
        done = e->GrowSelectionFont(1);
        break;
    case Shrink:
        done = e->GrowSelectionFont(-1);
        break;
    case Superscript:
        done = e->ToggleSelectionVAlign(RvVAlign::Super);
        break;
    case Subscript:
        done = e->ToggleSelectionVAlign(RvVAlign::Sub);
        break;
    case AlignLeft:
        done = e->SetParagraphAlignment(RvAlign::Left);
        break;
    case AlignRight:
        done = e->SetParagraphAlignment(RvAlign::Right);
        break;
    case AlignCenter:
        done = e->SetParagraphAlignment(RvAlign::Center);
        break;
    case AlignJustify:
        done = e->SetParagraphAlignment(RvAlign::Justify);
        break;
    case Numbering:
        done = e->ToggleParagraphList(true);
        break;
    case Bullets:
        done = e->ToggleParagraphList(false);
        break;
    case IndentDec:
        // The sign of the step gives the direction, while the limit is passed as a positive number
        // both ways.
        done = e->ChangeParagraphIndent(-IndentStep, MaxIndent);
        break;
    case IndentInc:
        done = e->ChangeParagraphIndent(IndentStep, MaxIndent);
        break;
    case FontColor:
        done = e->SetSelectionColor(Color);
        break;
    case FontBackColor:
        done = e->SetSelectionBackColor(Color);
        break;
    case Font:
        // Name and size are applied separately, each only when set. With an empty name and a size
        // of 0 the editor isn't touched and the result is false.
        done = false;
        if (!FontName.isEmpty())
            done = e->SetSelectionFontName(FontName, FontCharset);
        // The call stands before "|| done" on purpose: the other way round, a successful name
        // change would skip the size.
        if (FontSizeHalfPt > 0)
            done = e->SetSelectionFontSize(FontSizeHalfPt) || done;
        break;
    }
    // Reached even when the command changed nothing, but not after the early returns for a missing
    // or read-only editor. An action whose parent isn't a set runs without a notice.
    if (auto* set = qobject_cast<TRvActionSet*>(parent()); set && set->OnExecuted)
        set->OnExecuted(this, e);
    return done;
}

TRvActionSet::TRvActionSet(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("actLstBVFormatting"));
    // Runs up to Font, so Font must stay the last kind. Pushing in kind order is what lets
    // Action() use the kind as an index. The set is the parent and deletes the actions.
    for (int k = 0; k <= int(TRvAction::Font); ++k)
        m_actions.push_back(new TRvAction(TRvAction::TKind(k), this));
}

void TRvActionSet::SetTarget(RvEditor* editor)
{
    for (TRvAction* a : m_actions)
        a->Target = editor;
}
