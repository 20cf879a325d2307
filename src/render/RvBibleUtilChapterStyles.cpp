// Style-sheet housekeeping of rendered chapters: the dynamic styles of the last rendering
// go before the next one starts, and no-link fields lose their link look at the end.
#include "RvBibleUtilChapterParts.h"

#include <functional>
#include <map>
#include "zvLinks.h"

namespace RvChapter {

namespace {

// Every item of the part and of its tables' cells, tables included.
void WalkAll(RvPart& part, const std::function<void(RvItem&)>& fn)
{
    // A table item is visited before the items inside its cells, and the walk recurses, so a table
    // nested in a cell is reached too. A null cell is skipped.
    for (RvItem& item : part.Items) {
        fn(item);
        if (!item.table)
            continue;
        for (int r = 0; r < item.table->RowCount(); ++r)
            for (int c = 0; c < item.table->ColCount(); ++c)
                if (RvCell* cell = item.table->Cell(r, c))
                    WalkAll(cell->Part, fn);
    }
}

// Moves the kept styles together and returns a map from old number to new, with -1 for a dropped
// one. Style 0 is kept even when unused, because items fall back to it. With four non-standard
// styles of which 1 and 3 are used, the map is 0, 1, -1, 2.
template <typename Style>
std::vector<int> KeepUsed(std::vector<Style>& styles, std::vector<char>& used)
{
    std::vector<int> map(styles.size(), -1);
    std::vector<Style> kept;
    kept.reserve(styles.size());
    for (size_t i = 0; i < styles.size(); ++i)
        if (used[i] || styles[i].standard || i == 0) {
            map[i] = int(kept.size());
            kept.push_back(std::move(styles[i]));
        }
    styles = std::move(kept);
    return map;
}

} // namespace

void DeleteUnusedDynamicStyles(RvDocument& doc)
{
    RvStyleSheet& sheet = doc.Style();
    std::vector<char> text(sheet.TextStyles.size(), 0), para(sheet.ParaStyles.size(), 0);
    WalkAll(doc.Main(), [&](RvItem& item) {
        if (item.IsText() && item.styleNo < int(text.size()))
            text[size_t(item.styleNo)] = 1;
        if (item.paraNo >= 0 && item.paraNo < int(para.size()))
            para[size_t(item.paraNo)] = 1;
    });
    // A style in use may name the style that follows it; that one is marked as well, or the
    // renumbering below would turn the reference into -1.
    for (size_t i = 0; i < text.size(); ++i) {
        const int next = sheet.TextStyles[i].nextStyleNo;
        if ((text[i] || sheet.TextStyles[i].standard) && next >= 0 && next < int(text.size()))
            text[size_t(next)] = 1;
    }
    const std::vector<int> textMap = KeepUsed(sheet.TextStyles, text);
    const std::vector<int> paraMap = KeepUsed(sheet.ParaStyles, para);
    // The kept styles still hold old numbers in nextStyleNo, so they are translated through the
    // map, whose size is the old style count.
    for (RvTextStyle& s : sheet.TextStyles)
        if (s.nextStyleNo >= 0)
            s.nextStyleNo = s.nextStyleNo < int(textMap.size()) ? textMap[size_t(s.nextStyleNo)] : -1;
    WalkAll(doc.Main(), [&](RvItem& item) {
        if (item.IsText() && item.styleNo < int(textMap.size()))
            item.styleNo = std::max(textMap[size_t(item.styleNo)], 0);
        if (item.paraNo >= 0 && item.paraNo < int(paraMap.size()))
            item.paraNo = std::max(paraMap[size_t(item.paraNo)], 0);
    });
}

// Works in two passes because an item sharing the link style may stand before the tagged one: the
// first makes the copies, the second moves the items over.
void UnlinkNoLinkItems(RvDocument& doc)
{
    RvStyleSheet& sheet = doc.Style();
    // One plain copy per link style that a no-link field uses.
    std::map<int, int> plainCopy;
    WalkAll(doc.Main(), [&](RvItem& item) {
        if (!item.IsText() || item.styleNo >= sheet.TextStyleCount() || !sheet.TextStyles[size_t(item.styleNo)].jump)
            return;
        if (item.tag.contains(ZvLinks::MarkNoLink) && !plainCopy.count(item.styleNo)) {
            RvTextStyle copy = sheet.TextStyles[size_t(item.styleNo)];
            copy.jump = false;
            // A copy marked standard would survive DeleteUnusedDynamicStyles, and each rendering
            // would leave more copies behind.
            copy.standard = false;
            plainCopy[item.styleNo] = sheet.AddTextStyle(copy);
        }
    });
    if (plainCopy.empty())
        return;
    WalkAll(doc.Main(), [&](RvItem& item) {
        if (!item.IsText())
            return;
        const auto it = plainCopy.find(item.styleNo);
        if (it != plainCopy.end())
            item.styleNo = it->second;
    });
}

} // namespace RvChapter
