/*
 * Filters the viewport's mouse events and turns a left press on a column border into a drag. The
 * press stores the table, the column, the start point and the start widths; each move works from
 * these and changes the Qt table only. The release measures the laid-out columns, writes them to
 * the model's cells, formats again and reports the table. A non-null m_table marks a running drag.
 */
#include "RvReaderColumns.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextTable>
#include <cmath>
#include "RvReader.h"

namespace {
constexpr double MinColumn = 20;  // layout pixels a column keeps at least
}

RvReaderColumns::RvReaderColumns(RvReader& reader) : QObject(&reader), m_reader(reader)
{
    m_viewport = reader.viewport();
    reader.viewport()->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over a border.
    reader.viewport()->setMouseTracking(true);
}

std::vector<double> RvReaderColumns::Widths(QTextTable* table) const
{
    std::vector<double> widths;
    QAbstractTextDocumentLayout* layout = m_reader.document()->documentLayout();
    const double padding = table->format().cellPadding();
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(0, c);
        // A merged or absent cell in the first row hides a column's width; the empty result tells
        // callers that the table cannot be measured.
        if (!cell.isValid() || cell.columnSpan() != 1)
            return {};
        // The block lies inside the cell's padding, so both sides are added: 90 wide with padding
        // 4 gives 98.
        widths.push_back(layout->blockBoundingRect(cell.firstCursorPosition().block()).width() + 2 * padding);
    }
    return widths;
}

bool RvReaderColumns::ModelTable(QTextTable* table, RvPart*& part, int& item) const
{
    // The table's item is laid out just before the table's first position.
    const RvLayoutEntry* found = nullptr;
    // Later matches replace earlier ones, so the last table entry before the Qt table wins.
    for (const RvLayoutEntry& e : m_reader.Layout().Entries())
        if (e.part && e.part->ValidIndex(e.item) && e.part->Items[size_t(e.item)].table && e.pos < table->firstPosition())
            found = &e;
    if (!found)
        return false;
    part = found->part;
    item = found->item;
    return true;
}

bool RvReaderColumns::BorderAt(const QPoint& client, QTextTable*& table, int& col) const
{
    const QPoint doc = m_reader.ClientToDoc(client);
    QAbstractTextDocumentLayout* layout = m_reader.document()->documentLayout();
    // A fuzzy hit gives the nearest position, which also serves a point in the gap between cells;
    // the frame test below then drops points outside the table.
    const int pos = layout->hitTest(doc, Qt::FuzzyHit);
    if (pos < 0)
        return false;
    QTextCursor c(m_reader.document());
    c.setPosition(pos);
    table = c.currentTable();
    if (!table || table->columns() < 2 || !layout->frameBoundingRect(table).contains(doc))
        return false;
    RvPart* part = nullptr;
    int item = -1;
    if (!ModelTable(table, part, item) || (part->Items[size_t(item)].table->Options & RvTableOpt::NoColSizing))
        return false;
    // The outer edge of the last column is no border here, so a found column has a right
    // neighbour, which Drag relies on.
    for (int n = 0; n + 1 < table->columns(); ++n) {
        const QTextTableCell left = table->cellAt(0, n), right = table->cellAt(0, n + 1);
        if (!left.isValid() || !right.isValid())
            continue;
        const double a = layout->blockBoundingRect(left.firstCursorPosition().block()).right();
        const double b = layout->blockBoundingRect(right.firstCursorPosition().block()).left();
        // The catch zone is the gap between the two texts, but at least 3 pixels each way: edges
        // 100 and 110 catch 100 to 110, edges 100 and 102 catch 98 to 104.
        if (std::abs(doc.x() - (a + b) / 2) <= std::max(3.0, (b - a) / 2)) {
            col = n;
            return true;
        }
    }
    return false;
}

void RvReaderColumns::Drag(int x)
{
    // Starts from the widths at the press, not from the last move, so steps do not add up and
    // moving back restores the start.
    std::vector<double> widths = m_widths;
    const size_t n = size_t(m_col);
    // What one column gains the other loses, so the sum stays: widths 100 and 60 allow a shift
    // from -80 to 40.
    const double dx = std::clamp(double(x - m_startX), MinColumn - widths[n], widths[n + 1] - MinColumn);
    widths[n] += dx;
    widths[n + 1] -= dx;
    // A column's width constraint covers its cell padding, as Widths() measures it.
    QTextTableFormat tf = m_table->format();
    QList<QTextLength> constraints;
    for (const double w : widths)
        constraints.append(QTextLength(QTextLength::FixedLength, w));
    tf.setColumnWidthConstraints(constraints);
    m_table->setFormat(tf);
}

void RvReaderColumns::Finish()
{
    QTextTable* table = m_table;
    // Ends the drag before the format and the callback below, so neither runs with Dragging()
    // still true.
    m_table = nullptr;
    const std::vector<double> widths = Widths(table);
    RvPart* part = nullptr;
    int item = -1;
    if (widths.empty() || !ModelTable(table, part, item))
        return;
    RvTable& t = *part->Items[size_t(item)].table;
    // Measured widths are layout pixels and the model's are unscaled: 150 pixels at scale 1.5 are
    // stored as 100.
    const double k = m_reader.Layout().Scale();
    // A cell's best width becomes its column's width constraint, padding included, so the
    // measured width goes in whole: the border stays where the mouse left it.
    for (int c = 0; c < t.ColCount() && size_t(c) < widths.size(); ++c)
        for (int r = 0; r < t.RowCount(); ++r)
            if (RvCell* cell = t.Cell(r, c); cell && cell->ColSpan == 1)
                cell->BestWidth = std::max(1, int(std::lround(widths[size_t(c)] / k)));
    m_reader.Format();
    if (OnColumnsResized)
        OnColumnsResized(*part, item);
}

bool RvReaderColumns::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != m_viewport)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        QTextTable* table = nullptr;
        int col = -1;
        if (m->button() != Qt::LeftButton || !BorderAt(m->position().toPoint(), table, col))
            return false;
        m_widths = Widths(table);
        // Checked before any drag state is set, so a table that cannot be measured never starts a
        // drag.
        if (m_widths.size() != size_t(table->columns()))
            return false;
        m_table = table;
        m_col = col;
        m_startX = m->position().toPoint().x();
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m_table) {
            Drag(m->position().toPoint().x());
            return true;
        }
        QTextTable* table = nullptr;
        int col = -1;
        if (m->buttons() == Qt::NoButton && BorderAt(m->position().toPoint(), table, col)) {
            m_reader.viewport()->setCursor(Qt::SplitHCursor);
            // The move is swallowed, otherwise the reader's own handler would set its cursor over
            // the split cursor.
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        if (!m_table)
            return false;
        Finish();
        return true;
    default:
        return false;
    }
}
