#include "RvEditor.h"
#include <QKeyEvent>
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
}

RvDocument& RvEditor::Document()
{
    SyncModel();
    return *m_doc;
}

void RvEditor::SyncModel()
{
    if (document()->revision() == m_synced)
        return;
    m_layout.ReadBack(*m_doc);
    m_synced = document()->revision();
}

void RvEditor::Format()
{
    RvReader::Format();
    document()->setUndoRedoEnabled(true);
    m_synced = document()->revision();
}

bool RvEditor::Modified() const
{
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

namespace {
bool Protected(const RvStyleSheet& sheet, const QTextCharFormat& f, uint16_t mask)
{
    const QVariant no = f.property(RvProp::StyleNo);
    return no.isValid() && no.toInt() >= 0 && (sheet.Text(no.toInt()).protection & mask);
}

// The format of the character at a position.
QTextCharFormat FormatAt(QTextDocument* doc, int pos)
{
    QTextCursor c(doc);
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
        return !const_cast<RvEditor*>(this)->PrepareInsert(c);
    }
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        if (sheet.Para(b.blockFormat().intProperty(RvProp::ParaNo)).readOnly)
            return true;
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() < to && f.position() + f.length() > from
                && Protected(sheet, f.charFormat(), RvProtect::Modify | RvProtect::Delete))
                return true;
        }
    }
    return false;
}

bool RvEditor::PrepareInsert(QTextCursor& c)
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
    const bool hasAfter = pos < block.position() + block.length() - 1;
    const QTextCharFormat before = hasBefore ? FormatAt(document(), pos - 1) : QTextCharFormat();
    const QTextCharFormat after = hasAfter ? FormatAt(document(), pos) : QTextCharFormat();
    if (hasBefore && !Protected(sheet, before, RvProtect::Modify))
        return true;  // typed text extends the item before the caret
    if (hasAfter && !Protected(sheet, after, RvProtect::Modify)) {
        c.setCharFormat(after);  // ... or, after protected text, the one after it
        return true;
    }
    if (!hasBefore && !hasAfter)
        return !Protected(sheet, block.charFormat(), RvProtect::Modify);
    return false;
}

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

void RvEditor::keyPressEvent(QKeyEvent* e)
{
    int from = 0, to = 0;
    if (RangeForKey(e, from, to)) {
        QTextCursor c = textCursor();
        const bool inserts = from == to && !c.hasSelection();
        if (inserts ? !PrepareInsert(c) : IsProtected(from, to)) {
            e->accept();
            return;
        }
        if (inserts)
            setTextCursor(c);
    }
    RvReader::keyPressEvent(e);
}

void RvEditor::inputMethodEvent(QInputMethodEvent* e)
{
    QTextCursor c = textCursor();
    if (!e->commitString().isEmpty()) {
        if (!PrepareInsert(c)) {
            e->accept();
            return;
        }
        setTextCursor(c);
    }
    RvReader::inputMethodEvent(e);
}

void RvEditor::insertFromMimeData(const QMimeData* source)
{
    QTextCursor c = textCursor();
    if (!PrepareInsert(c))
        return;
    setTextCursor(c);
    // Pasted text takes the formatting at the caret: foreign formats carry no styles.
    if (source->hasText())
        textCursor().insertText(source->text());
}

bool RvEditor::InsertText(const QString& text)
{
    QTextCursor c = textCursor();
    if (!PrepareInsert(c))
        return false;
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
    if (!c.hasSelection())
        c.select(QTextCursor::WordUnderCursor);
    QTextCharFormat f = RvQtFormats::CharFormat(sheet.Text(styleNo), m_layout.Ppi(), sheet.HoverColor, false);
    f.setProperty(RvProp::StyleNo, styleNo);
    if (!f.hasProperty(RvProp::Underline))
        f.setProperty(RvProp::Underline, QVariant());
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
    c.setBlockFormat(b);
}
