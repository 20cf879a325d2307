/*
 * Keeps rows of text, each with a kind, in a flat model and paints them through a delegate. The
 * model answers the delegate with the row's text and, under a private role, its kind, by which the
 * delegate picks colours, alignment and height. Changes to the rows are announced through the
 * model's begin and end calls or dataChanged, so attached views stay in step. Apart from these, a
 * free function builds path rows from the user data manager.
 */
#include "zvXrefLists.h"
#include <QApplication>
#include <QPainter>
#include "TBXrefs.h"
#include "TUserDataManager.h"
#include "zvPathCompare.h"

namespace {
constexpr int KindRole = Qt::UserRole + 1;
}

int TXrefRowsModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and rows have no children; answering the count there would
    // make the list look like a tree.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TXrefRowsModel::data(const QModelIndex& index, int role) const
{
    const TXrefRow* row = Row(index.row());
    if (!row)
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return row->Text;
    if (role == KindRole)
        return int(row->Kind);
    return {};
}

Qt::ItemFlags TXrefRowsModel::flags(const QModelIndex& index) const
{
    const TXrefRow* row = Row(index.row());
    if (!row)
        return Qt::NoItemFlags;
    // A header can be clicked on, but nothing is done with it.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TXrefRowsModel::SetRows(std::vector<TXrefRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TXrefRowsModel::Append(const TXrefRow& row)
{
    // First and last are both the old count: with 3 rows, the new one becomes row 3.
    beginInsertRows({}, Count(), Count());
    m_rows.push_back(row);
    endInsertRows();
}

void TXrefRowsModel::Remove(int row)
{
    if (row < 0 || row >= Count())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void TXrefRowsModel::SetText(int row, const QString& text)
{
    if (row < 0 || row >= Count())
        return;
    m_rows[size_t(row)].Text = text;
    Q_EMIT dataChanged(index(row), index(row));
}

// Null out of range, which covers the -1 of an invalid index. The pointer leads into the vector,
// so SetRows, Append or Remove can leave it dangling; use it at once.
const TXrefRow* TXrefRowsModel::Row(int row) const
{
    return row >= 0 && row < Count() ? &m_rows[size_t(row)] : nullptr;
}

int TXrefRowsModel::FindPath(const QString& path) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_rows[size_t(i)].Kind == TXrefRow::Path && PathCompare::Same(m_rows[size_t(i)].Text, path))
            return i;
    return -1;
}

void TXrefRowsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // An index without data gives 0 here, which is Header.
    const auto kind = TXrefRow::TKind(index.data(KindRole).toInt());
    const QString text = index.data(Qt::DisplayRole).toString();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    // With its text cleared, the style draws only the item's background and selection; the text
    // follows below with its own elision, and would otherwise appear twice.
    opt.text.clear();
    if (kind == TXrefRow::Header) {
        // A header is never shown selected: it stands for nothing.
        opt.state &= ~QStyle::State_Selected;
        painter->fillRect(opt.rect, opt.palette.color(QPalette::Base));
        if (text.isEmpty())
            return;
        QFont f = opt.font;
        f.setBold(true);
        painter->save();
        painter->setFont(f);
        painter->setPen(opt.palette.color(QPalette::Highlight));
        painter->drawText(opt.rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        painter->restore();
        return;
    }
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
    if (text.isEmpty())
        return;
    const QRect r = opt.rect.adjusted(2, 0, -2, 0);
    // The middle is cut so that both the start of a path and its file name stay readable.
    const Qt::TextElideMode elide = kind == TXrefRow::Path ? Qt::ElideMiddle : Qt::ElideRight;
    painter->save();
    painter->setPen(opt.palette.color((opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, opt.fontMetrics.elidedText(text, elide, r.width()));
    painter->restore();
}

QSize TXrefRowsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int line = QFontMetrics(option.font).boundingRect(QStringLiteral("qW")).height() + 2;
    const bool header = TXrefRow::TKind(index.data(KindRole).toInt()) == TXrefRow::Header;
    return {option.rect.width(), header ? line + 5 : line};
}

std::vector<TXrefRow> XrefFileRows()
{
    std::vector<TXrefRow> rows;
    if (!UserDataManager())
        return rows;
    for (int i = 0; i < UserDataManager()->XrefSetCount(); ++i) {
        const QString path = UserDataManager()->GetXrefSet(i)->FileName();
        // Compared with the rows kept so far: files A, B, A give A, B, with the path as the first
        // set spells it.
        const bool listed = std::any_of(rows.begin(), rows.end(),
                                        [&path](const TXrefRow& r) { return PathCompare::Same(r.Text, path); });
        if (!listed)
            rows.push_back({TXrefRow::Path, path, nullptr, nullptr});
    }
    return rows;
}
