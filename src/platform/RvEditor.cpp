/*
 * Checks typing, deleting and pasting keys against protected styles before the reader acts on
 * them, and keeps the model in step with the edited text. An insertion at a bare caret goes
 * through PrepareInsert, which may also change the format the new text takes; a change to a range
 * goes through IsProtected. Both find styles by the StyleNo and ParaNo properties on the text's
 * formats, so a format made here has to carry them. Edits stay in the QTextDocument until
 * Document() calls SyncModel, which compares the revision with m_synced.
 */
#include "RvEditor.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMimeData>
#include <QTextBlock>
#include "RvQtFormats.h"

RvEditor::RvEditor(QWidget* parent) : RvReader(parent)
{
    // Edited text is read back into the model, which needs each text's item identity.
    m_layout.KeepItemProperties = true;
    setReadOnly(false);
    setTextInteractionFlags(Qt::TextEditorInteraction);
    viewport()->setCursor(Qt::IBeamCursor);
    CtrlToJump = true;
    // Until the user edits, the model is what the view shows.
    m_synced = document()->revision();
    connect(document(), &QTextDocument::undoCommandAdded, this, &RvEditor::OnUndoCommandAdded);
    // A style chosen for the next typing belongs to the caret where it was chosen.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { m_typingPos = -1; });
}

RvDocument& RvEditor::Document()
{
    SyncModel();
    return *m_doc;
}

void RvEditor::SyncModel()
{
    // The revision changes with every edit, undo and redo included, so an equal number means the
    // model still matches the view.
    if (document()->revision() == m_synced)
        return;
    m_layout.ReadBack(*m_doc);
    m_synced = document()->revision();
}

void RvEditor::Format()
{
    RvReader::Format();
    document()->setUndoRedoEnabled(true);
    // Names and index describe steps on the content just replaced, so they start again together.
    m_undoNames.clear();
    m_undoIndex = 0;
    // Taken after the layout is rebuilt, since building it changes the revision too; an earlier
    // number would make the next SyncModel read back a document nobody edited.
    m_synced = document()->revision();
    m_typingPos = -1;  // a new document: nothing chosen for its typing yet
}

bool RvEditor::Modified() const
{
    // The document's own flag, in which m_synced plays no part: a synced model may still hold
    // unsaved edits.
    return document()->isModified();
}

void RvEditor::SetModified(bool modified)
{
    document()->setModified(modified);
}

bool RvEditor::CanUndo() const
{
    return document()->isUndoAvailable();
}

bool RvEditor::CanRedo() const
{
    return document()->isRedoAvailable();
}

namespace {
// Objects have negative style numbers and so do not count as protected, nor does text without a
// StyleNo. When the mask holds two flags, either one is enough.
bool Protected(const RvStyleSheet& sheet, const QTextCharFormat& f, uint16_t mask)
{
    const QVariant no = f.property(RvProp::StyleNo);
    return no.isValid() && no.toInt() >= 0 && (sheet.Text(no.toInt()).protection & mask);
}

// A link, or a run whose tag gives its text a meaning: what follows it is not part of it.
bool IsTaggedRun(const RvStyleSheet& sheet, const QTextCharFormat& f)
{
    const QVariant no = f.property(RvProp::StyleNo);
    if (!no.isValid() || no.toInt() < 0)
        return false;
    return !f.property(RvProp::Tag).toByteArray().isEmpty() || sheet.Text(no.toInt()).jump;
}

// The format of the character at a position.
QTextCharFormat FormatAt(QTextDocument* doc, int pos)
{
    QTextCursor c(doc);
    // A cursor reports the format of the character before it, so the one at pos is asked for from
    // pos + 1. Callers make sure first that a character stands there.
    c.setPosition(pos + 1);
    return c.charFormat();
}
}

bool RvEditor::IsProtected(int from, int to) const
{
    const RvStyleSheet& sheet = m_doc->Style();
    QTextDocument* doc = const_cast<QTextDocument*>(document());
    if (from == to) {
        QTextCursor c(doc);
        c.setPosition(from);
        // Asked with setFormat false on a cursor of its own, so the query leaves the user's caret
        // format alone and adds no style to the sheet. That is what makes the const_cast
        // acceptable.
        return !const_cast<RvEditor*>(this)->PrepareInsert(c, false);
    }
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        if (sheet.Para(b.blockFormat().intProperty(RvProp::ParaNo)).readOnly)
            return true;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Half-open overlap: for the range 5 to 8, a fragment covering 3 to 5 or one starting
            // at 8 is not touched, while one covering 7 to 9 is.
            if (f.position() < to && f.position() + f.length() > from
                && Protected(sheet, f.charFormat(), RvProtect::Modify | RvProtect::Delete))
                return true;
        }
    }
    return false;
}

bool RvEditor::HasTypingFormat(const QTextCursor& c) const
{
    // The position alone is not enough: an edit elsewhere can leave the caret at the same number
    // with different text around it, so the revision must match too.
    return m_typingPos >= 0 && !c.hasSelection() && c.position() == m_typingPos
           && document()->revision() == m_typingRevision;
}

void RvEditor::SetTypingFormat(const QTextCharFormat& format)
{
    // The caret's own format too, so that what shows the caret's style shows this one.
    // Setting the caret may report a move, which forgets an earlier choice: this one is
    // noted after it.
    QTextCursor c = textCursor();
    c.setCharFormat(format);
    setTextCursor(c);
    m_typingFormat = format;
    m_typingPos = c.position();
    m_typingRevision = document()->revision();
}

bool RvEditor::PrepareInsert(QTextCursor& c, bool setFormat)
{
    // With a chosen format InsertAllowed only gives permission; letting it pick a format as well
    // could add a plain style to the sheet that is overwritten at once.
    const bool chosen = setFormat && HasTypingFormat(c);
    if (!InsertAllowed(c, setFormat && !chosen))
        return false;
    if (chosen)
        c.setCharFormat(m_typingFormat);
    return true;
}

bool RvEditor::InsertAllowed(QTextCursor& c, bool setFormat)
{
    if (c.hasSelection())
        return !IsProtected(c.selectionStart(), c.selectionEnd());
    const RvStyleSheet& sheet = m_doc->Style();
    const int pos = c.position();
    const QTextBlock block = document()->findBlock(pos);
    if (!block.isValid())
        return true;
    if (sheet.Para(block.blockFormat().intProperty(RvProp::ParaNo)).readOnly)
        return false;
    const bool hasBefore = pos > block.position();
    // A block's length counts its separator, hence the - 1. For "abc" in a block at 10 the length
    // is 4: at 13 nothing follows the caret, at 10 nothing precedes it.
    const bool hasAfter = pos < block.position() + block.length() - 1;
    const QTextCharFormat before = hasBefore ? FormatAt(document(), pos - 1) : QTextCharFormat();
    const QTextCharFormat after = hasAfter ? FormatAt(document(), pos) : QTextCharFormat();
    if (hasBefore && !Protected(sheet, before, RvProtect::Modify)) {
        // Typed text extends the item before the caret, unless the caret stands at the
        // end of a link or tagged run: then it goes on as plain text.
        const bool runEnds = !hasAfter || after.property(RvProp::ItemKey) != before.property(RvProp::ItemKey);
        // Inside a link both neighbours share an ItemKey, so runEnds is false and typed text
        // becomes part of the link.
        if (setFormat && runEnds && IsTaggedRun(sheet, before))
            c.setCharFormat(PlainFormatAfter(before));
        return true;
    }
    // Reached when the text before the caret is protected or missing. Taking the next format
    // whole, ItemKey included, makes the typed text part of that item.
    if (hasAfter && !Protected(sheet, after, RvProtect::Modify)) {
        // ... or, after protected text, the one after it (not a link's start).
        if (setFormat)
            c.setCharFormat(IsTaggedRun(sheet, after) ? PlainFormatAfter(after) : after);
        return true;
    }
    if (!hasBefore && !hasAfter) {
        if (Protected(sheet, block.charFormat(), RvProtect::Modify))
            return false;
        // An empty paragraph has no item to extend: typed text takes the paragraph's text
        // style, else the first one, so it is a text item like any other (styled, taggable).
        if (setFormat && !c.charFormat().property(RvProp::StyleNo).isValid()) {
            const QVariant no = block.charFormat().property(RvProp::StyleNo);
            // A number that is negative or past the end of the sheet falls back to style 0, so
            // StyleFormat gets a usable index.
            const int styleNo = no.isValid() && no.toInt() >= 0 && no.toInt() < sheet.TextStyleCount() ? no.toInt() : 0;
            c.setCharFormat(StyleFormat(styleNo));
        }
        return true;
    }
    // What remains is a caret whose neighbours are all protected, for example one between two
    // protected runs.
    return false;
}

// Gives the range a key would change, or false for keys that go on unchecked, such as arrows and
// Ctrl shortcuts. With the caret at 5 and no selection, Backspace gives 4 to 5, Delete 5 to 6, and
// a letter 5 to 5, which the caller treats as an insertion.
bool RvEditor::RangeForKey(const QKeyEvent* e, int& from, int& to) const
{
    const QTextCursor c = textCursor();
    from = c.selectionStart();
    to = c.selectionEnd();
    if (e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut))
        return true;
    const int key = e->key();
    if (key == Qt::Key_Backspace && !c.hasSelection()) {
        from = std::max(0, from - 1);
        return true;
    }
    if (key == Qt::Key_Delete && !c.hasSelection()) {
        to = from + 1;
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Backspace || key == Qt::Key_Delete)
        return true;
    const QString text = e->text();
    return !text.isEmpty() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text[0].isPrint();
}

// The number is not checked here, so callers must pass one the sheet has. StyleNo is stored
// because the protection and link tests look the style up through it.
QTextCharFormat RvEditor::StyleFormat(int styleNo) const
{
    const RvStyleSheet& sheet = m_doc->Style();
    QTextCharFormat f = RvQtFormats::CharFormat(sheet.Text(styleNo), m_layout.Ppi(), sheet.HoverColor, false);
    f.setProperty(RvProp::StyleNo, styleNo);
    return f;
}

QTextCharFormat RvEditor::PlainFormatAfter(const QTextCharFormat& f)
{
    RvStyleSheet& sheet = m_doc->Style();
    // A missing StyleNo reads as 0, and objects' negative numbers are raised to 0 as well.
    int styleNo = std::clamp(f.intProperty(RvProp::StyleNo), 0, std::max(0, sheet.TextStyleCount() - 1));
    const RvTextStyle& s = sheet.Text(styleNo);
    if (s.jump) {
        const int next = s.nextStyleNo;
        // A link in style 4 whose nextStyleNo is 1 goes on in style 1, provided that is no link
        // itself. With nextStyleNo -1 a plain style is put together below.
        if (next >= 0 && next < sheet.TextStyleCount() && !sheet.Text(next).jump) {
            styleNo = next;  // the style the text had before it became a link
        } else {
            // The link's font with the look of the sheet's plain text.
            RvTextStyle plain = s;
            const RvTextStyle& normal = sheet.Text(0);
            plain.jump = false;
            plain.nextStyleNo = -1;
            plain.color = normal.color;
            plain.backColor = normal.backColor;
            plain.underline = normal.underline;
            plain.underlineColor = normal.underlineColor;
            plain.hoverColor = plain.hoverBackColor = RvColorNone;
            plain.hoverUnderline = false;
            plain.name = normal.name;
            // Looking for an equal style first keeps repeated typing after links from filling the
            // sheet with copies.
            styleNo = sheet.FindOrAddTextStyle(plain);
        }
    }
    QTextCharFormat out = StyleFormat(styleNo);
    // A fresh key keeps the new text apart from the run it follows. The next character then finds
    // an untagged, non-link item before it and simply extends it.
    out.setProperty(RvProp::ItemKey, NewItemKey());
    return out;
}

void RvEditor::keyPressEvent(QKeyEvent* e)
{
    if (OnKeyFilter && OnKeyFilter(*e)) {
        e->accept();
        return;
    }
    // Undo and Redo go through the editor, which keeps the names of the steps.
    if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        e->matches(QKeySequence::Undo) ? Undo() : Redo();
        e->accept();
        return;
    }
    if (!isReadOnly() && (e->matches(QKeySequence::Bold) || e->matches(QKeySequence::Italic) ||
                          e->matches(QKeySequence::Underline))) {
        ToggleFontFlag(e->matches(QKeySequence::Bold)     ? FontFlag::Bold
                       : e->matches(QKeySequence::Italic) ? FontFlag::Italic
                                                          : FontFlag::Underline);
        e->accept();
        return;
    }
    int from = 0, to = 0;
    if (RangeForKey(e, from, to)) {
        QTextCursor c = textCursor();
        // Backspace at position 0 also ends up here, as its range is cut to 0 to 0.
        const bool inserts = from == to && !c.hasSelection();
        if (inserts ? !PrepareInsert(c) : IsProtected(from, to)) {
            // Accepted although nothing happens, so that the refused key does not travel on to a
            // parent widget.
            e->accept();
            return;
        }
        // textCursor() returns a copy, so the format PrepareInsert chose reaches the typed text
        // only once the cursor is handed back.
        if (inserts)
            setTextCursor(c);
    }
    RvReader::keyPressEvent(e);
}

void RvEditor::inputMethodEvent(QInputMethodEvent* e)
{
    QTextCursor c = textCursor();
    // Only committed text is checked; a composition still in progress goes straight to the reader.
    if (!e->commitString().isEmpty()) {
        if (!PrepareInsert(c)) {
            e->accept();
            return;
        }
        setTextCursor(c);
    }
    RvReader::inputMethodEvent(e);
}

bool RvEditor::InsertText(const QString& text)
{
    QTextCursor c = textCursor();
    if (!PrepareInsert(c))
        return false;
    // Replaces the selection if there is one, which PrepareInsert has then checked as a range.
    c.insertText(text);
    setTextCursor(c);
    return true;
}

bool RvEditor::DeleteSelection()
{
    QTextCursor c = textCursor();
    if (!c.hasSelection() || IsProtected(c.selectionStart(), c.selectionEnd()))
        return false;
    c.removeSelectedText();
    setTextCursor(c);
    return true;
}

void RvEditor::ApplyTextStyle(int styleNo)
{
    const RvStyleSheet& sheet = m_doc->Style();
    if (styleNo < 0 || styleNo >= sheet.TextStyleCount())
        return;
    QTextCursor c = textCursor();
    // Selects the word in a copy of the cursor that is not handed back, so the selection on screen
    // stays as it was.
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    QTextCharFormat f = StyleFormat(styleNo);
    if (!f.hasProperty(RvProp::Underline))
        f.setProperty(RvProp::Underline, QVariant());
    // Merged rather than set, so properties the style's format does not mention stay on the text.
    c.mergeCharFormat(f);
}

void RvEditor::ApplyParaStyle(int paraNo)
{
    const RvStyleSheet& sheet = m_doc->Style();
    if (paraNo < 0 || paraNo >= sheet.ParaStyleCount())
        return;
    QTextBlockFormat b = RvQtFormats::BlockFormat(sheet.Para(paraNo), m_layout.Ppi());
    b.setProperty(RvProp::ParaNo, paraNo);
    QTextCursor c = textCursor();
    // Replaces the whole block format of every paragraph the selection touches, or the caret's
    // own; ParaNo has to be in it for the read-only checks to find the new style.
    c.setBlockFormat(b);
}

// ---------------------------------------------------------------- hooks

void RvEditor::mousePressEvent(QMouseEvent* e)
{
    RvReader::mousePressEvent(e);
    // The hooks from here on run after the reader's own handling, so they see the caret and
    // selection it left.
    if (e->button() == Qt::RightButton && OnRightClick)
        OnRightClick(e->position().toPoint());
}

void RvEditor::mouseReleaseEvent(QMouseEvent* e)
{
    RvReader::mouseReleaseEvent(e);
    if (OnMouseRelease)
        OnMouseRelease(e->position().toPoint(), e->button(), e->modifiers());
}

void RvEditor::mouseDoubleClickEvent(QMouseEvent* e)
{
    RvReader::mouseDoubleClickEvent(e);
    if (OnDoubleClick)
        OnDoubleClick(e->position().toPoint());
}

void RvEditor::focusOutEvent(QFocusEvent* e)
{
    RvReader::focusOutEvent(e);
    if (OnFocusOut)
        OnFocusOut(e->reason());
}
