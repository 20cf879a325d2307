// Named undo groups and the editor's item operations. Every operation changes only the
// formats of the QTextDocument (item identity, tags, checkpoints and whole object items
// live there), inside one edit block: the document's own undo stack then takes it back
// and brings it back exactly, in order with the typing around it.
#include <QTextBlock>
#include "RvEditor.h"
#include "RvQtFormats.h"

void RvEditor::BeginUndoGroup(const QString& name)
{
    if (m_groupDepth++ == 0) {
        m_groupName = name;
        QTextCursor(document()).beginEditBlock();
    }
}

void RvEditor::EndUndoGroup()
{
    if (m_groupDepth <= 0)
        return;
    if (--m_groupDepth > 0)
        return;
    const size_t before = m_undoIndex;
    QTextCursor(document()).endEditBlock();
    // The document's revision moves when a block begins, not with each change inside it:
    // a read-back made inside the group would otherwise pass for current.
    m_synced = -1;
    // A group that changed nothing adds no step and takes no name.
    if (m_undoIndex == before + 1)
        m_undoNames[before] = m_groupName;
}

void RvEditor::OnUndoCommandAdded()
{
    // A new step: whatever could have been redone is gone, and the step has no name
    // until the group that made it names it.
    m_undoNames.resize(m_undoIndex);
    m_undoNames.emplace_back();
    ++m_undoIndex;
}

void RvEditor::Undo()
{
    if (!document()->isUndoAvailable())
        return;
    undo();
    if (m_undoIndex > 0)
        --m_undoIndex;
}

void RvEditor::Redo()
{
    if (!document()->isRedoAvailable())
        return;
    redo();
    if (m_undoIndex < m_undoNames.size())
        ++m_undoIndex;
}

QString RvEditor::UndoName() const
{
    return m_undoIndex > 0 && m_undoIndex <= m_undoNames.size() ? m_undoNames[m_undoIndex - 1] : QString();
}

QString RvEditor::RedoName() const
{
    return document()->isRedoAvailable() && m_undoIndex < m_undoNames.size() ? m_undoNames[m_undoIndex] : QString();
}

int RvEditor::EditFormats(int from, int to, bool withObjects, const std::function<bool(QTextCharFormat&)>& fn)
{
    // Collect first: changing a format merges and splits fragments under the walk.
    struct Piece {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Piece> pieces;
    for (QTextBlock b = document()->findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int a = std::max(from, f.position());
            const int z = std::min(to, f.position() + f.length());
            if (a >= z)
                continue;
            QTextCharFormat format = f.charFormat();
            const bool object = format.objectType() != QTextFormat::NoObject;
            const QVariant no = format.property(RvProp::StyleNo);
            const bool text = !object && no.isValid() && no.toInt() >= 0;
            if (!(text || (object && withObjects)))
                continue;
            if (fn(format))
                pieces.push_back({a, z, format});
        }
    for (const Piece& p : pieces) {
        QTextCursor c(document());
        c.setPosition(p.from);
        c.setPosition(p.to, QTextCursor::KeepAnchor);
        c.setCharFormat(p.format);
    }
    return int(pieces.size());
}

bool RvEditor::ConvertSelectionStyles(const std::function<int(int)>& convert, const QString& undoName)
{
    // Protection keeps the words as they are, not their look: protected text takes another
    // style like any other (the style made from its own keeps the protection).
    const QTextCursor sel = textCursor();
    if (!convert || !sel.hasSelection())
        return false;
    BeginUndoGroup(undoName);
    const int changed = EditFormats(sel.selectionStart(), sel.selectionEnd(), false, [&](QTextCharFormat& f) {
        const int old = f.intProperty(RvProp::StyleNo);
        const int now = convert(old);
        if (now < 0 || now >= m_doc->Style().TextStyleCount() || now == old)
            return false;
        QTextCharFormat made = StyleFormat(now);
        // The item stays itself: identity, tag and checkpoint go with the new look.
        for (int prop : {int(RvProp::ItemKey), int(RvProp::Tag), int(RvProp::CpSet), int(RvProp::CpName),
                         int(RvProp::CpTag)})
            if (f.hasProperty(prop))
                made.setProperty(prop, f.property(prop));
        f = made;
        return true;
    });
    EndUndoGroup();
    return changed > 0;
}

bool RvEditor::TagSelection(const QByteArray& target, const std::function<int(int)>& convert, const QString& undoName)
{
    const QTextCursor sel = textCursor();
    if (!sel.hasSelection() || IsProtected(sel.selectionStart(), sel.selectionEnd()))
        return false;
    RvStyleSheet& sheet = m_doc->Style();
    auto linkStyle = [&](int old) {
        if (convert)
            return convert(old);
        if (sheet.Text(old).jump)
            return old;
        RvTextStyle s = sheet.Text(old);
        s.jump = true;
        if (s.nextStyleNo < 0)
            s.nextStyleNo = old;  // what the text goes back to when the link is undone
        return sheet.FindOrAddTextStyle(s);
    };
    BeginUndoGroup(undoName);
    const int changed = EditFormats(sel.selectionStart(), sel.selectionEnd(), false, [&](QTextCharFormat& f) {
        const int old = f.intProperty(RvProp::StyleNo);
        int now = linkStyle(old);
        if (now < 0 || now >= sheet.TextStyleCount())
            now = old;
        QTextCharFormat made = StyleFormat(now);
        for (int prop : {int(RvProp::ItemKey), int(RvProp::CpSet), int(RvProp::CpName), int(RvProp::CpTag)})
            if (f.hasProperty(prop))
                made.setProperty(prop, f.property(prop));
        made.setProperty(RvProp::Tag, target);
        f = made;
        return true;
    });
    EndUndoGroup();
    return changed > 0;
}

bool RvEditor::EditItem(const RvPart* part, int item, const QString& undoName,
                        const std::function<bool(QTextCharFormat&)>& fn)
{
    SyncModel();
    const RvLayoutEntry* e = m_layout.EntryOf(part, item);
    if (!e || e->len <= 0 || IsProtected(e->pos, e->pos + e->len))
        return false;
    BeginUndoGroup(undoName);
    const int changed = EditFormats(e->pos, e->pos + e->len, true, fn);
    EndUndoGroup();
    return changed > 0;
}

namespace {
// The whole item an object's format holds, changed through fn.
bool EditBoxedItem(QTextCharFormat& f, const std::function<void(RvItem&)>& fn)
{
    const RvItemBox box = f.property(RvProp::ItemBox).value<RvItemBox>();
    if (!box.item)
        return false;
    auto changed = std::make_shared<RvItem>(*box.item);
    fn(*changed);
    f.setProperty(RvProp::ItemBox, QVariant::fromValue(RvItemBox{std::move(changed)}));
    return true;
}
}

bool RvEditor::SetCheckpoint(const RvPart* part, int item, const RvCheckpoint& checkpoint, const QString& undoName)
{
    return EditItem(part, item, undoName, [&](QTextCharFormat& f) {
        if (f.boolProperty(RvProp::CpSet) && f.stringProperty(RvProp::CpName) == checkpoint.name
            && f.property(RvProp::CpTag).toByteArray() == checkpoint.tag)
            return false;
        f.setProperty(RvProp::CpSet, true);
        f.setProperty(RvProp::CpName, checkpoint.name);
        f.setProperty(RvProp::CpTag, checkpoint.tag);
        return true;
    });
}

bool RvEditor::RemoveCheckpoint(const RvPart* part, int item, const QString& undoName)
{
    return EditItem(part, item, undoName, [](QTextCharFormat& f) {
        if (!f.boolProperty(RvProp::CpSet))
            return false;
        f.clearProperty(RvProp::CpSet);
        f.clearProperty(RvProp::CpName);
        f.clearProperty(RvProp::CpTag);
        return true;
    });
}

bool RvEditor::SetPictureSize(const RvPart* part, int item, int width, int height, const QString& undoName)
{
    if (!part || !part->ValidIndex(item) || !part->Items[size_t(item)].IsPicture() || width < 0 || height < 0)
        return false;
    return EditItem(part, item, undoName, [&](QTextCharFormat& f) {
        return f.objectType() == RvObj::Picture && EditBoxedItem(f, [&](RvItem& it) {
                   it.imageWidth = width;
                   it.imageHeight = height;
               });
    });
}

bool RvEditor::SetItemTag(const RvPart* part, int item, const QByteArray& tag, const QString& undoName)
{
    return EditItem(part, item, undoName, [&](QTextCharFormat& f) {
        if (f.objectType() != QTextFormat::NoObject && !EditBoxedItem(f, [&](RvItem& it) { it.tag = tag; }))
            return false;
        if (tag.isEmpty())
            f.clearProperty(RvProp::Tag);
        else
            f.setProperty(RvProp::Tag, tag);
        return true;
    });
}
