// Topics that reach a study pane from elsewhere (the main window routing a module link, a
// word look-up, a book search hit): whether the pane takes them, asking the user when the
// pane's link options would refuse; and stepping through the search hits marked in the
// shown topic.
#include <QAction>
#include <QGuiApplication>
#include "IDockGuide.h"
#include "ISearchWordMarker.h"
#include "MessageBoxTypes.h"
#include "RvDocHelpers.h"
#include "RvDocument.h"
#include "RvEditor.h"
#include "RvEditor.h"
#include "RvReaderAccess.h"
#include "TfmBookView.h"
#include "TfmBookViewSettingsKeys.h"
#include "zvMessageBox.h"
#include "zvAppContext.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

namespace {

const QByteArray kSearchMark = "_MARKSEARCH_";

struct TItemRef {
    RvPart* part;
    int item;
};

// Every item that is no table, in reading order: a table's cells row by row, column by
// column (nested tables the same way), before the items after the table.
void Flatten(RvPart& part, std::vector<TItemRef>& out)
{
    for (int i = 0; i < part.ItemCount(); ++i) {
        RvItem& item = part.Item(i);
        if (item.table) {
            for (int r = 0; r < item.table->RowCount(); ++r)
                for (int c = 0; c < item.table->ColCount(); ++c)
                    if (RvCell* cell = item.table->Cell(r, c))
                        Flatten(cell->Part, out);
            continue;
        }
        out.push_back({&part, i});
    }
}

bool IsMarked(const TItemRef& ref)
{
    return ref.part->Item(ref.item).tag.contains(kSearchMark);
}

class TNavigatingHistory {
public:
    explicit TNavigatingHistory(bool& flag) : m_flag(flag) { m_flag = true; }
    ~TNavigatingHistory() { m_flag = false; }

private:
    bool& m_flag;
};

} // namespace

bool TfmBookView::TryShowTopic(const TModulePtr& module, int32_t topicId, bool mayAsk, bool force,
                               const TTopicSearchWords* search, const QByteArray& anchor)
{
    if (!module)
        return false;
    const bool linked = BookFollow::IsLinkedKind(LinkOptions(), *module);
    if (!linked && !force)
        return false;
    {
        TNavigatingHistory navigating(NavigatingHistory);
        if (!linked && force && mayAsk && FindModule(module.get())) {
            const QString text =
                TranslateFormat("rc_bookview_changemodule", TFormatArgs{TFormatArg(module->GetDisplayName())});
            // The question speaks of "the shaded book view": shade this pane's panel while
            // it is open, so the user sees which pane would change what it follows.
            IDockGuide* guide = FindService<IDockGuide>();
            if (guide)
                guide->ShowOverPane(parentWidget() ? parentWidget() : this);
            const int answer = AppMessageBox(text, MB_YESNO | MB_ICONWARNING, this);
            if (guide)
                guide->HideGuide();
            if (answer != IDYES)
                return false;
            (module->GetKind() == mkCommentary ? cmdLinkCmt : cmdLinkDct)->setChecked(true);
            cmdLinkAction->setChecked(true);
            FollowMemo.Forget();
        }
        if (force)
            SelectTab(module.get());
    }
    if (Module != module)
        return false;

    DictionaryWord = module->GetTopicSubject(topicId);
    ShowTopic(topicId);
    if (!anchor.isEmpty()) {
        RvReaderAccess view(*reader);
        JumpToAnchor(view, QString::fromUtf8(anchor),
                     BookViewSettings::ReadGeneral(*GetConfig()).CenterLinkTarget);
    }
    ISearchWordMarker* marker = FindService<ISearchWordMarker>();
    if (search && !search->Words.isEmpty() && marker) {
        for (const QString& word : search->Words)
            marker->MarkWord(*reader, word, search->IgnoreCase, search->WholeWords);
        reader->Format();
        cmdNavSearchMatch->setEnabled(true);
        if (reader->Document().Main().ItemCount() > 0) {
            reader->SetCaret(RvHit{&reader->Document().Main(), 0, 0});
            NavSearchMatch(true);
        }
    }
    return true;
}

void TfmBookView::ClearSearchMarks()
{
    std::vector<TItemRef> items;
    Flatten(reader->Document().Main(), items);
    bool changed = false;
    for (const TItemRef& ref : items) {
        RvItem& item = ref.part->Item(ref.item);
        if (!item.tag.contains(kSearchMark))
            continue;
        item.tag = RvEditor::TagWithoutMark(item.tag, kSearchMark);
        changed = true;
    }
    if (changed)
        reader->Format();
}

bool TfmBookView::NavSearchMatch(bool forward)
{
    std::vector<TItemRef> items;
    Flatten(reader->Document().Main(), items);
    const int count = int(items.size());
    if (count == 0)
        return false;
    // Where the walk starts: the caret's item (in a table cell, the cell's item); with a
    // selection (the mark stepped to last) its first item, since the selection's end lies
    // on the item after the mark and a step back would find the same mark again.
    RvHit anchor, caret;
    reader->GetSelection(anchor, caret);
    auto indexOf = [&](const RvHit& hit) {
        for (int i = 0; i < count; ++i)
            if (hit.Valid() && items[size_t(i)].part == hit.part && items[size_t(i)].item == hit.item)
                return i;
        return -1;
    };
    int start = indexOf(caret);
    if (reader->HasSelection()) {
        const int first = indexOf(anchor);
        if (first >= 0 && (start < 0 || first < start))
            start = first;
    }
    if (start < 0)
        start = forward ? -1 : count;
    int found = -1;
    // After (or before) the caret's item first, then once round from the other end, so a
    // single mark is found again from itself.
    for (int step = 1; step <= count && found < 0; ++step) {
        const int i = forward ? (start + step) % count : ((start - step) % count + count) % count;
        if (IsMarked(items[size_t(i)]))
            found = i;
    }
    if (found < 0)
        return false;
    const TItemRef& ref = items[size_t(found)];
    const RvItem& item = ref.part->Item(ref.item);
    const int end = item.IsText() ? int(item.text.size()) : 1;
    reader->SetSelection(RvHit{ref.part, ref.item, 0}, RvHit{ref.part, ref.item, end});
    reader->viewport()->update();
    return true;
}

void TfmBookView::cmdNavSearchMatchClick()
{
    NavSearchMatch(!(QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier));
}
