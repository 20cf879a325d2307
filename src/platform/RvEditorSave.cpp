// What the editor hands over for saving. Everything works on a copy of the document
// with a copy of its style sheet: dropping unused styles renumbers items, and search
// marks are taken off tags, neither of which may touch what the user is editing.
#include "RvEditor.h"
#include "RvPlainText.h"
#include "RvRtfWriter.h"

namespace {

void DropMarks(RvPart& part, const QByteArray& mark)
{
    RvForEachItem(part, true, [&](RvPart& p, int i) {
        RvItem& it = p.Items[size_t(i)];
        if (it.tag.contains(mark))
            it.tag = RvEditor::TagWithoutMark(it.tag, mark);
        if (it.note)
            DropMarks(*it.note, mark);
        return true;
    });
}

RvDocument CleanCopy(const RvDocument& live, const QByteArray& dropTagMark)
{
    auto sheet = std::make_shared<RvStyleSheet>();
    sheet->AssignStyles(live.Style());
    RvDocument copy(live);
    copy.SetStyleSheet(std::move(sheet));
    if (!dropTagMark.isEmpty()) {
        DropMarks(copy.Main(), dropTagMark);
        // A marked word was an item of its own: it joins its neighbours again.
        RvMergeTextItems(copy.Main());
    }
    RvDeleteUnusedStyles(copy, true, true);
    return copy;
}
}

QByteArray RvEditor::ContentBytes(bool native, const QByteArray& dropTagMark)
{
    const RvDocument copy = CleanCopy(Document(), dropTagMark);
    return native ? RvRtfWriter::WriteNative(copy) : RvRtfWriter::Write(copy);
}

QString RvEditor::ContentText(const QByteArray& dropTagMark)
{
    return RvPlainText::FromDocument(CleanCopy(Document(), dropTagMark));
}

QByteArray RvEditor::TagWithoutMark(QByteArray tag, const QByteArray& mark)
{
    tag.replace(mark, QByteArray());
    while (tag.contains("||"))
        tag.replace("||", "|");
    if (tag.startsWith('|'))
        tag.remove(0, 1);
    if (tag.endsWith('|'))
        tag.chop(1);
    return tag;
}
