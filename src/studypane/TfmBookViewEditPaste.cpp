// What the pane does to pasted or dropped content: text from read-only sources becomes
// editable in the user's own modules, links that lead nowhere become plain text, the
// verse-list marks other panes put on items go, and with Shift held underlined references
// copied from elsewhere ("1Jn_3:16") become references the detection can link.
#include <QApplication>
#include <QRegularExpression>
#include "RvEditor.h"
#include "TfmBookView.h"
#include "zvDetectVerseRefs.h"

namespace {
// The checkpoints the verse-list pane puts on its items; they mean nothing here.
const QByteArray kVerseListMark = "_ZV_VLIDX";

bool IsUnderlinedRef(const RvStyleSheet& sheet, const RvItem& item)
{
    static const QRegularExpression ref(QStringLiteral("^\\d?\\w{1,3}_\\d{1,3}:\\d{1,3}$"));
    return item.IsText() && sheet.Text(item.styleNo).underline != RvUnderline::None && item.text.size() < 20
           && ref.match(item.text).hasMatch();
}

// Selects the whole text of a main-part item.
void SelectItem(RvEditor& editor, int item)
{
    RvPart& main = editor.Document().Main();
    editor.SetSelection({&main, item, 0}, {&main, item, int(main.Item(item).text.size())});
}
}

void TfmBookView::CleanPasted(RvPart& pastedPart, int first, int last)
{
    RvStyleSheet& sheet = reader->Style();
    if (Module && Module->IsUserModule()) {
        // Text copied from protected or read-only places must stay editable in the
        // user's own text.
        for (RvTextStyle& s : sheet.TextStyles)
            s.protection = 0;
        for (RvParaStyle& p : sheet.ParaStyles)
            p.readOnly = false;
    }
    // Item operations re-read the document: only items of the main text can be found
    // again by number afterwards.
    if (&pastedPart != &reader->Document().Main())
        return;
    const int count = reader->Document().Main().ItemCount();
    last = std::min(last, count - 1);
    // From the end, so that a changed item leaves the numbers before it as they were.
    for (int i = last; i >= std::max(0, first); --i) {
        try {
            RvPart& main = reader->Document().Main();
            const RvItem& item = main.Item(i);
            if (item.checkpoint && item.checkpoint->tag.startsWith(kVerseListMark))
                reader->RemoveCheckpoint(&main, i, QStringLiteral("Paste"));
            RvPart& now = reader->Document().Main();
            const RvItem& it = now.Item(i);
            if (!it.IsText() || !sheet.Text(it.styleNo).jump || !it.tag.isEmpty())
                continue;
            // A link without a target: the same look as plain text.
            RvTextStyle plain = sheet.Text(it.styleNo);
            plain.jump = false;
            plain.standard = false;
            const int from = it.styleNo;
            const int to = sheet.FindOrAddTextStyle(plain);
            SelectItem(*reader, i);
            reader->ConvertSelectionStyles([from, to](int old) { return old == from ? to : old; },
                                           QStringLiteral("Paste"));
        } catch (const std::exception&) {
            // One item that cannot be cleaned leaves the rest of the paste as it is.
        }
    }
    QTextCursor caret = reader->textCursor();
    caret.clearSelection();
    reader->setTextCursor(caret);

    if (!(QApplication::keyboardModifiers() & Qt::ShiftModifier) || last < first)
        return;
    for (int i = reader->Document().Main().ItemCount() - 1; i >= std::max(0, first); --i) {
        const RvItem& item = reader->Document().Main().Item(i);
        if (!IsUnderlinedRef(reader->Style(), item))
            continue;
        const QString text = QString(item.text).replace(u'_', u' ');
        SelectItem(*reader, i);
        reader->InsertText(text);
    }
    // The references brought in become links, as "Auto-detect all verse references" does.
    caret = reader->textCursor();
    caret.clearSelection();
    reader->setTextCursor(caret);
    DetectAllVerseRefs(*reader, 0, 0);
}
