#include "RvBiblePrint.h"
#include "RvBibleUtilOptions.h"

namespace RvBibleUtil {

namespace {

using namespace Style;

bool IsNavigation(const RvItem& item)
{
    return item.IsText()
           && (item.styleNo == tsCmtLink || item.styleNo == tsChapterLink || item.styleNo == tsCurrentChapter);
}

void DropFromPart(RvPart& part)
{
    for (int i = part.ItemCount() - 1; i >= 0; --i) {
        RvItem& item = part.Items[size_t(i)];
        if (item.table) {
            for (int r = 0; r < item.table->RowCount(); ++r)
                for (int c = 0; c < item.table->ColCount(); ++c)
                    if (RvCell* cell = item.table->Cell(r, c))
                        DropFromPart(cell->Part);
        } else if (IsNavigation(item)) {
            if (part.ItemCount() > 1)
                part.DeleteItems(i, i);
            else
                item.text.clear();  // a cell keeps one (empty) item
        }
    }
}

// The items from the checkpoint of that name up to the next named checkpoint.
void DropSection(RvPart& part, const QString& name)
{
    int from = -1;
    for (int i = 0; i < part.ItemCount() && from < 0; ++i)
        if (part.Items[size_t(i)].checkpoint && part.Items[size_t(i)].checkpoint->name == name)
            from = i;
    if (from < 0)
        return;
    int to = part.ItemCount() - 1;
    for (int i = from + 1; i < part.ItemCount(); ++i)
        if (const auto& cp = part.Items[size_t(i)].checkpoint; cp && !cp->name.isEmpty()) {
            to = i - 1;
            break;
        }
    part.DeleteItems(from, to);
}

} // namespace

void DropNavigation(RvDocument& doc)
{
    // The footer holds nothing but the links to the chapters around.
    DropSection(doc.Main(), QStringLiteral("_FOOTER_SECTION_"));
    DropFromPart(doc.Main());
}

} // namespace RvBibleUtil
