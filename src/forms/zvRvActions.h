#pragma once
// The editing commands of the rich-text editors as one action set (`actLstBVFormatting`):
// clipboard, undo, select all, character and paragraph formatting, lists and indents. Each
// action holds a guarded pointer to its target editor: a fixed target when the owner binds
// one, else the editor that has the focus (or none). A closed editor leaves no dangling
// target: the action then finds no editor and does nothing.
//
// The commands a window shows in a toolbar or menu are the same objects everywhere, so
// their keys (Ctrl+B, Ctrl+., ...) are those of the action; the owner decides the scope.
#include <functional>
#include <vector>
#include <QAction>
#include <QPointer>
#include "RvEditor.h"

class TRvAction : public QAction {
    Q_OBJECT
public:
    enum TKind {
        Cut, Copy, Paste, Undo, Redo, SelectAll, Bold, Italic, Underline, Grow, Shrink, Superscript, Subscript,
        AlignLeft, AlignRight, AlignCenter, AlignJustify, Numbering, Bullets, IndentDec, IndentInc, FontColor,
        FontBackColor, Font
    };
    TRvAction(TKind kind, QObject* parent);

    TKind Kind() const { return m_kind; }
    // The fixed target; null lets the action follow the focus.
    QPointer<RvEditor> Target;
    // The editor the action works on now: the fixed target, else the focused editor.
    RvEditor* Editor() const;
    // Runs the command on the editor; false when there is none or nothing changed.
    bool ExecuteOn(RvEditor* editor);
    // The editor that has the focus (the focus may rest on its viewport); null for none.
    static RvEditor* FocusedEditor();

    // The colour the colour commands apply (RvColorNone removes it) and the font the font
    // command applies (empty name or size 0 leaves that part as it is).
    RvColor Color = RvColorNone;
    QString FontName;
    int FontCharset = -1;
    int FontSizeHalfPt = 0;

    // The largest left indent the indent commands make (pixels at 96 dpi) and their step.
    static constexpr int MaxIndent = 200;
    static constexpr int IndentStep = 24;

private:
    TKind m_kind;
};

class TRvActionSet : public QObject {
    Q_OBJECT
public:
    explicit TRvActionSet(QObject* parent);

    // Actions by name (rvActionCut2 ...), in the order of the kinds.
    const std::vector<TRvAction*>& Actions() const { return m_actions; }
    TRvAction* Action(TRvAction::TKind kind) const { return m_actions[size_t(kind)]; }
    // Every action takes the editor as its fixed target (null: they follow the focus).
    void SetTarget(RvEditor* editor);
    // After a command ran on an editor (the owner refreshes what shows its state).
    std::function<void(TRvAction* action, RvEditor* editor)> OnExecuted;

private:
    std::vector<TRvAction*> m_actions;
};
