/*
 * Helpers for documents shown in a view: they fill one from plain text, RTF or HTML, look up
 * checkpoints, carry table column widths in and out as text, give items private styles, fit
 * pictures to the window and trim the end. Checkpoint lookups share one recursive walk, FindIn,
 * whose results point into the document and hold only until its items change. ShowText and ShowRtf
 * format the view themselves. AddHtml, SetTableColumnWidths, CloneItemStyles and AutoSizeImages
 * change the document without a call to Format, so that is left to the caller.
 */
#include "RvBibleUtilView.h"

#include <cmath>
#include <functional>
#include <map>
#include "RvHtmlImport.h"
#include "TModule.h"
#include "TdataMod.h"
#include "zvBibleViewKeys.h"
#include "zvErrors.h"

namespace {

const RvCheckpoint* CheckpointAt(const RvPart& part, int itemNo)
{
    // The index one past the last item stands for the checkpoint at the end of the part.
    if (itemNo == part.ItemCount())
        return part.EndCheckpoint ? &*part.EndCheckpoint : nullptr;
    const RvItem& item = part.Item(itemNo);
    return item.checkpoint ? &*item.checkpoint : nullptr;
}

// Searches the part and, recursively, its tables' cells.
TCheckpointRef FindIn(RvPart& part, const std::function<bool(const RvCheckpoint&)>& matches)
{
    // Runs to ItemCount inclusive to reach the end checkpoint. An item's own checkpoint is tried
    // before those in its table's cells, and the part in the result may be such a cell.
    for (int i = 0; i <= part.ItemCount(); ++i) {
        if (const RvCheckpoint* cp = CheckpointAt(part, i); cp && matches(*cp))
            return {&part, i, cp};
        if (i == part.ItemCount() || !part.Item(i).table)
            continue;
        RvTable& t = *part.Item(i).table;
        for (int r = 0; r < t.RowCount(); ++r)
            for (int c = 0; c < t.ColCount(); ++c)
                if (RvCell* cell = t.Cell(r, c))
                    if (TCheckpointRef found = FindIn(cell->Part, matches))
                        return found;
    }
    return {};
}

bool IsBlankText(const RvItem& item)
{
    // An empty text counts as blank; tabs and U+200B do not.
    return item.IsText() && item.text.count(u' ') == item.text.size();
}

} // namespace

namespace RvBibleUtil {

bool IsEditorEmpty(const RvDocument& editor)
{
    const RvPart& main = editor.Main();
    if (main.IsEmpty())
        return true;
    return main.ItemCount() == 1 && main.Item(0).IsText() && main.Item(0).text.isEmpty();
}

TCheckpointRef FindCheckpointByTag(const QByteArray& tag, RvPart*& part)
{
    if (!part)
        return {};
    TCheckpointRef found = FindIn(*part, [&](const RvCheckpoint& cp) { return cp.tag == tag; });
    // The caller's part moves to the cell where the tag was found; without a find it stays as
    // passed.
    if (found)
        part = found.Part;
    return found;
}

bool LoadRtf(RvDocument& editor, const QByteArray& rtf, const RvReadHyperlinkHook& hyperlinks)
{
    RvRtfReadOptions options;
    options.onReadHyperlink = hyperlinks;
    return RvRtfReader::Read(rtf, editor, nullptr, options).ok;
}

void ShowText(TRvView& view, const QString& text)
{
    RvDocument& doc = view.Document();
    doc.Clear();
    doc.Main().AddText(text, 0, 0);
    view.Format();
}

bool ShowRtf(TRvView& view, const QByteArray& rtf)
{
    // LoadRtf does no clearing of its own, so old content has to go first.
    view.Document().Clear();
    const bool ok = LoadRtf(view.Document(), rtf, view.HyperlinkReader());
    // Formats after a failed read too, so the view matches whatever the document then holds.
    view.Format();
    return ok;
}

void AddHtml(TRvView& view, const QByteArray& html)
{
    // Kept in case the import drops the picture. It is put back only if the view has none
    // afterwards, so a picture set by the HTML wins.
    const QImage background = view.BackgroundPicture();
    // The default hook is stored in the view itself and so serves later loads as well.
    if (!view.HyperlinkReader())
        view.HyperlinkReader() = dataMod().ReadHyperlinkHook();
    RvHtmlOptions options;
    options.defaultFont = BibleViewKeys::UiFontName();
    options.defaultSizePt = 9;
    options.defaultColor = 0x000000;
    options.onReadHyperlink = view.HyperlinkReader();
    RvHtmlImport::Append(html, view.Document(), nullptr, options);
    if (!background.isNull() && view.BackgroundPicture().isNull())
        view.SetBackgroundPicture(background);
}

int FindFullRow(const RvTable& table)
{
    for (int r = 0; r < table.RowCount(); ++r) {
        bool full = true;
        for (int c = 0; c < table.ColCount() && full; ++c) {
            const RvCell* cell = table.Cell(r, c);
            // A cell spanning two columns has one width for both, so only a row of single cells
            // gives a width for each column.
            full = cell && cell->ColSpan == 1 && cell->RowSpan == 1;
        }
        if (full)
            return r;
    }
    return -1;
}

void GetTableColumnWidths(const RvDocument& editor, int itemNo, QString& out)
{
    const RvPart& main = editor.Main();
    // Out is left untouched when there is no table or no full row.
    if (!main.ValidIndex(itemNo) || !main.Item(itemNo).table)
        return;
    const RvTable& t = *main.Item(itemNo).table;
    const int row = FindFullRow(t);
    if (row < 0)
        return;
    QStringList widths;
    for (int c = 0; c < t.ColCount(); ++c)
        widths << QString::number(t.Cell(row, c)->BestWidth);
    // Widths 120, 0 and 80 give "120|0|80", the form SetTableColumnWidths reads.
    out = widths.join(u'|');
}

void SetTableColumnWidths(RvDocument& editor, int itemNo, const QString& widths)
{
    RvPart& main = editor.Main();
    if (!main.ValidIndex(itemNo) || !main.Item(itemNo).table)
        return;
    RvTable& t = *main.Item(itemNo).table;
    const int row = FindFullRow(t);
    const QStringList values = widths.split(u'|');
    // Surplus values are ignored, but with too few no column is changed.
    if (row < 0 || values.size() < t.ColCount())
        return;
    for (int c = 0; c < t.ColCount(); ++c) {
        bool ok = false;
        const int w = values[c].trimmed().toInt(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(values[c]));
        // Zero or less leaves the column as it is: "120|0|80" sets the first and third only.
        if (w > 0)
            t.Cell(row, c)->BestWidth = w;
    }
}

void CloneItemStyles(RvDocument& editor, RvPart& part, int first, int paraLimit, int textLimit, int last)
{
    RvStyleSheet& sheet = editor.Style();
    // A last below first means up to the end of the part.
    if (last < first)
        last = part.ItemCount() - 1;
    // Old number to new number, so items that shared a style share its copy. In a sheet of 20
    // styles with limit 16, items of styles 3, 3, 5 become 20, 20, 21.
    std::map<int, int> texts, paras;
    // One private copy per style replaced; numbers at or above the limit stay.
    const auto privateCopy = [](auto& styles, std::map<int, int>& copies, int& no, int limit) {
        if (no < 0 || no >= limit || no >= int(styles.size()))
            return;
        auto [it, added] = copies.try_emplace(no, 0);
        if (added) {
            // Copied by value before the push, since growing the vector can move its elements.
            auto copy = styles[size_t(no)];
            copy.standard = false;
            styles.push_back(std::move(copy));
            it->second = int(styles.size()) - 1;
        }
        no = it->second;
    };
    for (int i = std::max(first, 0); i <= last && i < part.ItemCount(); ++i) {
        RvItem& item = part.Item(i);
        // Text styles are swapped for text items only, paragraph styles for the other items too.
        if (item.IsText())
            privateCopy(sheet.TextStyles, texts, item.styleNo, textLimit);
        privateCopy(sheet.ParaStyles, paras, item.paraNo, paraLimit);
    }
}

bool ScrollToCheckpoint(TRvView& view, const RvCheckpoint* checkpoint)
{
    if (!checkpoint)
        return false;
    // Matched by address, not by tag: the pointer must be to a checkpoint in this view's document,
    // and an equal copy is not found.
    TCheckpointRef found = FindIn(view.Document().Main(), [&](const RvCheckpoint& cp) { return &cp == checkpoint; });
    return found && view.ScrollToItem(found.Part, found.ItemNo);
}

int PictureAutosizeMode(const RvPart& part, int itemNo)
{
    // Answers 2 when the tag says nothing about autosizing, 0 when it asks for it with
    // "autosize=1", and 1 for other autosize values.
    if (!part.ValidIndex(itemNo))
        return 2;
    const RvItem& item = part.Item(itemNo);
    if (!item.IsPicture() || !item.tag.contains("autosize"))
        return 2;
    return item.tag.contains("autosize=1") ? 0 : 1;
}

bool AutoSizeImages(TRvView& view, TModule* module, int mode)
{
    const bool allowed = module ? module->AllowImagesAutoresize() : true;
    // A client width of 800 with a bar of 17 leaves 778.
    const int w = view.ClientWidth() - view.VScrollBarWidth() - 5;
    const int h = view.ClientHeight() - view.VScrollBarWidth() - 5;
    RvPart& part = view.Document().Main();
    bool any = false;
    for (int i = 0; i < part.ItemCount(); ++i) {
        RvItem& item = part.Item(i);
        // Only a picture alone on its line is resized, not one standing within text.
        const bool alone = item.StartsNewLine() && (i + 1 == part.ItemCount() || part.Item(i + 1).StartsNewLine());
        if (!item.IsPicture() || !item.picture || !alone)
            continue;
        const int m = PictureAutosizeMode(part, i);
        // Where the module allows resizing, a picture can opt out (1); where it does not, only one
        // that asks for it (0) is taken.
        if ((allowed && m == 1) || (!allowed && m != 0))
            continue;
        const QSize natural = item.picture->NaturalSize();
        const int gw = natural.width(), gh = natural.height();
        // Pictures of 20 pixels or less in either direction are skipped unless their tag asks for
        // resizing.
        if ((gw <= 20 || gh <= 20) && m != 0)
            continue;
        bool changed = false;
        double scale = 1;
        switch (mode) {
        case 0:
            if (item.imageWidth == 0 && item.imageHeight == 0)
                return any;  // the first picture at its natural size ends the walk
            changed = true;
            scale = 0;
            break;
        case 1:
            // A picture below its natural size counts as changed too, so it can grow again when
            // the window does. Unset sizes of 0 pass for the same reason.
            changed = w < item.imageWidth || h < item.imageHeight || item.imageWidth < gw || item.imageHeight < gh;
            scale = gw > 0 ? double(w) / gw : 1;
            // The width is fitted first, then the height if it still overflows. In a room of 778
            // by 583, 1000 by 800 would be 622 high at 0.778, so 583 / 800 applies and gives 729
            // by 583.
            if (gh * scale > h && gh > 0)
                scale = double(h) / gh;
            break;
        case 2:
            changed = w < item.imageWidth || item.imageWidth < gw;
            scale = gw > 0 ? double(w) / gw : 1;
            break;
        case 3:
            changed = h < item.imageHeight || item.imageHeight < gh;
            scale = gh > 0 ? double(h) / gh : 1;
            break;
        default:
            continue;
        }
        // Pictures are shrunk to fit but not enlarged beyond their natural size.
        if (scale >= 1)
            scale = 1;
        if (!changed)
            continue;
        item.imageWidth = mode == 0 ? 0 : int(std::lround(gw * scale));
        item.imageHeight = mode == 0 ? 0 : int(std::lround(gh * scale));
        any = true;
    }
    return any;
}

void DeleteTrailingEmptyLines(RvPart& part)
{
    try {
        // Stops at one item, so the part is not emptied.
        while (part.ItemCount() > 1) {
            const int last = part.ItemCount() - 1;
            const RvItem& item = part.Item(last);
            // The last item must also begin its paragraph; blanks that end a line of text stay.
            if (!item.startsPara || !IsBlankText(item))
                break;
            part.DeleteItems(last, last);
        }
    } catch (const std::exception&) {
        // Trimming is cosmetic; a document that refuses keeps its lines.
    }
}

} // namespace RvBibleUtil
