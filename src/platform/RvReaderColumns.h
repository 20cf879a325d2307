#pragma once
// Dragging the border between two columns of a table in a reader: any reader that wants
// it (the verse list's columns, the parallel Bibles) attaches one sizer. While the mouse
// is over a border the cursor shows the split; a drag resizes the two columns beside the
// border live, and the release writes the widths into the model's cells (their best
// widths, so that reading the widths back and saving them works as for any table), lays
// the document out again and reports the table. Tables with RvTableOpt::NoColSizing keep
// their widths.
#include <QObject>
#include <QPoint>
#include <functional>
#include <vector>

class QTextTable;
class RvPart;
class RvReader;

class RvReaderColumns : public QObject {
    Q_OBJECT
public:
    // Owned by the reader.
    explicit RvReaderColumns(RvReader& reader);

    // After a drag: the table is item tableItem of the part.
    std::function<void(RvPart& part, int tableItem)> OnColumnsResized;

    // The border right of column `col` of a table at the viewport point.
    bool BorderAt(const QPoint& client, QTextTable*& table, int& col) const;
    bool Dragging() const { return m_table != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // Column widths of a laid-out table in layout pixels, from its first row.
    std::vector<double> Widths(QTextTable* table) const;
    // The model's table item of a laid-out table; false when none.
    bool ModelTable(QTextTable* table, RvPart*& part, int& item) const;
    void Drag(int x);
    void Finish();

    RvReader& m_reader;

    // Kept apart from the reader: the viewport still sends events while the reader is

    // being destroyed, when the reader may no longer be asked for it.

    const QObject* m_viewport = nullptr;
    QTextTable* m_table = nullptr;
    int m_col = -1;
    int m_startX = 0;
    std::vector<double> m_widths;
};
