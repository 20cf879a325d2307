/*
 * Connects one find dialog and one replace dialog, shared by all editors, to searches in the
 * editor they were last opened for. Showing a dialog stores that editor in g_target, and the
 * dialog's callbacks read it again at each press. The current match is kept nowhere but in the
 * editor's selection: FindNext sets it, and ReplaceSelection checks it before it changes text.
 * ReplaceAll works apart from the selection and walks the document by position.
 */
#include "zvRvFindReplace.h"
#include <QLineEdit>
#include <QTextDocument>
#include "frmFindDialogEx.h"
#include "zvMessageBox.h"
#include "zvSafeFormat.h"

namespace {

QTextDocument::FindFlags Flags(unsigned options, bool forward)
{
    QTextDocument::FindFlags f;
    if (options & FindOptions::MatchCase)
        f |= QTextDocument::FindCaseSensitively;
    if (options & FindOptions::WholeWord)
        f |= QTextDocument::FindWholeWords;
    if (!forward)
        f |= QTextDocument::FindBackward;
    return f;
}

// The selection is exactly a match of the text under the options.
bool SelectionMatches(RvEditor& editor, const QString& text, unsigned options)
{
    const QTextCursor sel = editor.textCursor();
    if (!sel.hasSelection())
        return false;
    // Searches forward from the selection's start whatever the user's direction, then compares
    // both ends. In "cat dog cat" with "dog" selected, a search for "cat" from 4 finds 8 to 11,
    // which isn't the selection, so the answer is false.
    const QTextCursor found = editor.document()->find(text, sel.selectionStart(), Flags(options, true));
    return !found.isNull() && found.selectionStart() == sel.selectionStart()
           && found.selectionEnd() == sel.selectionEnd();
}

// Replaces the cursor's selection, keeping the look of its first character.
void ReplaceAt(QTextCursor& c, const QString& replacement)
{
    // A cursor's charFormat() describes the character before it. The probe therefore steps over
    // the first selected character; at the start itself it would give the look of the text in
    // front.
    QTextCursor probe(c.document());
    probe.setPosition(c.selectionStart());
    probe.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = probe.charFormat();
    c.insertText(replacement, format);
}

// Guarded pointers: each turns null when its object is destroyed. Both dialogs share the one
// target, so opening either for another editor redirects the other too.
QPointer<RvEditor> g_target;
QPointer<TFindDialogEx> g_find;
QPointer<TReplaceDialogEx> g_replace;

void NotFound(const QString& text, QWidget* owner)
{
    AppMessageBox(TranslateFormat("rc_find_not_found", {text}), MB_OK | MB_ICONINFORMATION, owner);
}

void WireDialog(TFindDialogEx* d)
{
    d->OnFind = [](TFindDialogEx* s) {
        // The dialog can outlive the editor, and a press then does nothing.
        if (!g_target || s->FindText().isEmpty())
            return;
        if (!RvFind::FindNext(*g_target, s->FindText(), s->Options()))
            NotFound(s->FindText(), s);
    };
    // Unless all matches are asked for, one press replaces the selected match and selects the
    // next. The message appears only if nothing was replaced and no match is selected afterwards,
    // so replacing the last match ends quietly.
    d->OnReplace = [](TFindDialogEx* s) {
        if (!g_target || s->FindText().isEmpty())
            return;
        if (s->Options() & FindOptions::ReplaceAll) {
            const int n = RvFind::ReplaceAll(*g_target, s->FindText(), s->ReplaceText(), s->Options());
            if (n == 0)
                NotFound(s->FindText(), s);
            else
                AppMessageBox(TranslateFormat("rc_replace_all_done", {n}), MB_OK | MB_ICONINFORMATION, s);
            return;
        }
        // The first press finds the first match; each press after it replaces and moves on.
        if (!RvFind::ReplaceSelection(*g_target, s->FindText(), s->ReplaceText(), s->Options())
            && !SelectionMatches(*g_target, s->FindText(), s->Options()))
            NotFound(s->FindText(), s);
    };
}

// The dialog opens with the selected word (a selection within one line) as its text.
void Prepare(TFindDialogEx* d, RvEditor* editor)
{
    g_target = editor;
    // selectedText() marks line breaks with Unicode separators instead of a newline, which is why
    // those two are tested below.
    const QString selected = editor ? editor->textCursor().selectedText() : QString();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) && !selected.contains(QChar::LineSeparator))
        d->SetFindText(selected);
    d->Execute();
}

} // namespace

bool RvFind::FindNext(RvEditor& editor, const QString& text, unsigned options)
{
    if (text.isEmpty())
        return false;
    const bool down = options & FindOptions::Down;
    // With a selection Qt searches on from its far side, so repeated calls move from match to
    // match. There is no wrap-around: past the last match the result is false and the selection
    // stays.
    const QTextCursor found = editor.document()->find(text, editor.textCursor(), Flags(options, down));
    if (found.isNull())
        return false;
    editor.setTextCursor(found);
    editor.ensureCursorVisible();
    return true;
}

bool RvFind::ReplaceSelection(RvEditor& editor, const QString& text, const QString& replacement, unsigned options)
{
    bool replaced = false;
    if (SelectionMatches(editor, text, options)) {
        QTextCursor c = editor.textCursor();
        if (!editor.IsProtected(c.selectionStart(), c.selectionEnd())) {
            editor.BeginUndoGroup(QStringLiteral("Replace"));
            ReplaceAt(c, replacement);
            editor.EndUndoGroup();
            // The cursor now stands after the new text, so a downward FindNext below goes on from
            // there.
            editor.setTextCursor(c);
            replaced = true;
        }
    }
    // Also runs when nothing was replaced, which makes a first press select a match. The return
    // value tells only about the replacement.
    FindNext(editor, text, options);
    return replaced;
}

int RvFind::ReplaceAll(RvEditor& editor, const QString& text, const QString& replacement, unsigned options)
{
    if (text.isEmpty())
        return 0;
    QTextDocument* doc = editor.document();
    // Goes forward from position 0, whatever direction the options name and wherever the cursor
    // stands.
    const QTextDocument::FindFlags flags = Flags(options, true);
    int count = 0;
    int pos = 0;
    editor.BeginUndoGroup(QStringLiteral("Replace all"));
    for (;;) {
        QTextCursor c = doc->find(text, pos, flags);
        if (c.isNull())
            break;
        if (editor.IsProtected(c.selectionStart(), c.selectionEnd())) {
            // A protected match is passed over and not counted. Without moving pos the same match
            // would be found forever.
            pos = c.selectionEnd();
            continue;
        }
        ReplaceAt(c, replacement);
        ++count;
        // Searching goes on after the new text, so a replacement holding the text is
        // never replaced again.
        pos = c.position();
    }
    // Pairs with the group opened before the loop, so the loop may be left only by break.
    editor.EndUndoGroup();
    return count;
}

TFindDialogEx* TRvFindReplace::ShowFind(RvEditor* editor)
{
    // The dialog belongs to the window of the editor it was first opened for. If that window is
    // destroyed the dialog goes too, the pointer turns null and the next call makes a new one.
    if (!g_find) {
        g_find = new TFindDialogEx(editor ? editor->window() : nullptr);
        g_find->setAttribute(Qt::WA_DeleteOnClose, false);
        WireDialog(g_find);
        // Set only when the dialog is made, so showing it again doesn't reset the options.
        g_find->SetOptions(FindOptions::Down);
    }
    Prepare(g_find, editor);
    return g_find;
}

TReplaceDialogEx* TRvFindReplace::ShowReplace(RvEditor* editor)
{
    if (!g_replace) {
        g_replace = new TReplaceDialogEx(editor ? editor->window() : nullptr);
        WireDialog(g_replace);
        g_replace->SetOptions(FindOptions::Down | FindOptions::Replace | FindOptions::ReplaceAll);
    }
    Prepare(g_replace, editor);
    return g_replace;
}

TFindDialogEx* TRvFindReplace::FindDialog()
{
    // Null before the first ShowFind and after the dialog is destroyed.
    return g_find;
}

TReplaceDialogEx* TRvFindReplace::ReplaceDialog()
{
    return g_replace;
}

RvEditor* TRvFindReplace::Target()
{
    return g_target;
}
