// The editor's clipboard and drops. Copying writes the selection as the native stream,
// RTF and plain text. Pasting takes the richest form offered: the native stream (all
// styles, tags and checkpoints), then RTF, then HTML, then plain text. Content from
// outside is only ever read from the data it carries: a dropped file address is
// refused, never opened, and HTML pictures come only from "data:" addresses.
#include <map>
#include <QDropEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QUrl>
#include "RvEditor.h"
#include "RvHtmlExport.h"
#include "RvPlainText.h"
#include "RvHtmlImport.h"
#include "RvQtFormats.h"
#include "RvRtfWriter.h"

const QString RvEditor::NativeMimeType = QStringLiteral("application/x-zelvora-rich-text");

namespace {
const char* const kRtfTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

QByteArray RtfOf(const QMimeData& data)
{
    for (const char* type : kRtfTypes)
        if (data.hasFormat(QLatin1String(type)))
            return data.data(QLatin1String(type));
    return {};
}

// Data that only names files (a file manager's drag): nothing in it may be read.
bool OnlyFiles(const QMimeData& data)
{
    if (!data.hasUrls())
        return false;
    bool anyFile = false;
    for (const QUrl& url : data.urls())
        anyFile = anyFile || url.isLocalFile() || url.scheme().isEmpty();
    if (!anyFile)
        return false;
    return !data.hasFormat(RvEditor::NativeMimeType) && RtfOf(data).isEmpty() && !data.hasHtml();
}
}

bool RvEditor::canInsertFromMimeData(const QMimeData* source) const
{
    if (!source || OnlyFiles(*source))
        return false;
    return source->hasFormat(NativeMimeType) || !RtfOf(*source).isEmpty() || source->hasHtml() || source->hasText();
}

void RvEditor::dropEvent(QDropEvent* e)
{
    if (!e->mimeData() || OnlyFiles(*e->mimeData())) {
        e->ignore();
        return;
    }
    // The toolkit wraps a drop in an edit block of its own, around the paste's group:
    // the step it makes is named here.
    const size_t before = m_undoIndex;
    m_dropping = true;
    RvReader::dropEvent(e);
    m_dropping = false;
    if (m_undoIndex == before + 1)
        m_undoNames[before] = QStringLiteral("Drop");
}

QMimeData* RvEditor::SelectionMimeData() const
{
    const QTextCursor sel = textCursor();
    if (!sel.hasSelection())
        return nullptr;
    // The selected part of the QTextDocument, read back into items of the live sheet:
    // formats carry every item's style, tag and checkpoint, tables' cells included.
    QTextDocument piece;
    QTextCursor(&piece).insertFragment(sel.selection());
    RvDocument content(m_doc->StylePtr());
    RvLayout::ReadDocument(piece, m_layout.Ppi(), content, content.Main());
    auto* mime = new QMimeData;
    mime->setData(NativeMimeType, RvRtfWriter::WriteNative(content));
    mime->setData(QStringLiteral("text/rtf"), RvRtfWriter::Write(content, RvRtfForOtherPrograms()));
    mime->setHtml(RvHtmlExport::FromDocument(content));
    mime->setText(RvPlainText::ForClipboard(SelectedText()));
    return mime;
}

QMimeData* RvEditor::createMimeDataFromSelection() const
{
    QMimeData* mime = SelectionMimeData();
    return mime ? mime : new QMimeData;
}

bool RvEditor::InsertRich(RvDocument& content)
{
    if (content.IsEmpty())
        return false;
    RvLayout layout;
    layout.Build(content, m_layout.Ppi());
    // The pasted items get keys of their own, so that none is taken for an item of the
    // document (which would merge them or move a checkpoint).
    std::map<int, int> keys;
    QTextDocument& doc = layout.Doc();
    struct Rekey {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Rekey> rekeys;  // applied after the walk, which they would disturb
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            QTextCharFormat format = f.charFormat();
            if (!format.hasProperty(RvProp::ItemKey))
                continue;
            auto [slot, added] = keys.try_emplace(format.intProperty(RvProp::ItemKey), 0);
            if (added)
                slot->second = NewItemKey();
            format.setProperty(RvProp::ItemKey, slot->second);
            rekeys.push_back({f.position(), f.position() + f.length(), format});
        }
    for (const Rekey& r : rekeys) {
        QTextCursor c(&doc);
        c.setPosition(r.from);
        c.setPosition(r.to, QTextCursor::KeepAnchor);
        c.setCharFormat(r.format);
    }
    QTextCursor c = textCursor();
    c.insertFragment(QTextDocumentFragment(&doc));
    setTextCursor(c);
    return true;
}

bool RvEditor::InsertPasted(const QMimeData& data)
{
    RvDocument content(m_doc->StylePtr());
    if (data.hasFormat(NativeMimeType)) {
        RvRtfReadOptions o;
        o.onReadHyperlink = OnReadHyperlink;
        if (RvRtfReader::Read(data.data(NativeMimeType), content, nullptr, o).ok && !content.IsEmpty())
            return InsertRich(content);
    }
    const QByteArray rtf = RtfOf(data);
    if (!rtf.isEmpty()) {
        RvRtfReadOptions o;
        o.onReadHyperlink = OnReadHyperlink;
        o.nativeStyles = RvNativeStyles::Merge;
        if (RvRtfReader::Read(rtf, content, nullptr, o).ok && !content.IsEmpty())
            return InsertRich(content);
    }
    if (data.hasHtml()) {
        RvHtmlOptions o;
        o.onReadHyperlink = OnReadHyperlink;
        RvHtmlImport::Append(data.html().toUtf8(), content, nullptr, o);
        if (!content.IsEmpty())
            return InsertRich(content);
    }
    if (!data.hasText() || data.text().isEmpty())
        return false;
    // Plain text takes the formatting at the caret.
    QTextCursor c = textCursor();
    c.insertText(data.text());
    setTextCursor(c);
    return true;
}

bool RvEditor::PasteMimeData(const QMimeData& data)
{
    if (OnlyFiles(data))
        return false;
    if (OnBeforePaste) {
        bool doDefault = true;
        OnBeforePaste(data, doDefault);
        if (!doDefault)
            return false;
    }
    QTextCursor c = textCursor();
    if (!PrepareInsert(c))
        return false;
    setTextCursor(c);
    const int start = c.selectionStart();
    BeginUndoGroup(m_dropping ? QStringLiteral("Drop") : QStringLiteral("Paste"));
    const bool inserted = InsertPasted(data);
    EndUndoGroup();
    if (!inserted)
        return false;
    if (OnAfterPaste) {
        const int end = textCursor().position();
        SyncModel();
        // The items that hold the pasted content: from the one at its start (which may be
        // an item the text went into) to the last one starting before its end.
        const RvLayoutEntry* first = m_layout.EntryAt(start);
        if (!first || first->pos < start)
            first = m_layout.FirstEntryIn(start, end);
        if (first) {
            RvPart& part = *first->part;
            int last = first->item;
            for (const RvLayoutEntry& e : m_layout.Entries())
                if (e.part == &part && e.pos < end && e.item > last)
                    last = e.item;
            OnAfterPaste(part, first->item, last, m_dropping);
        } else if (const RvLayoutEntry* into = m_layout.EntryAt(std::max(0, start - 1))) {
            OnAfterPaste(*into->part, into->item + 1, into->item, m_dropping);
        }
    }
    return true;
}

bool RvEditor::InsertPicture(std::shared_ptr<const RvPicture> picture)
{
    if (!picture || isReadOnly())
        return false;
    RvDocument content(m_doc->StylePtr());
    content.Main().AddPicture(std::move(picture), 0);
    QMimeData data;
    data.setData(NativeMimeType, RvRtfWriter::WriteNative(content));
    // The outer group names the step.
    BeginUndoGroup(QStringLiteral("Insert picture"));
    const bool inserted = PasteMimeData(data);
    EndUndoGroup();
    return inserted;
}

void RvEditor::insertFromMimeData(const QMimeData* source)
{
    if (source)
        PasteMimeData(*source);
}
