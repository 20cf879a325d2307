/*
 * Keeps one flat vector of rows, recent names first and the full font list after them, and paints
 * each row from what the model's roles answer. The count of recent rows is the only border between
 * the two parts, so both setters rebuild their own part around it inside a model reset. The
 * look-ups scan from row 0, which lets a recent row win over the same name further down. The
 * delegate holds no row state: it asks the model for name, own name, face and recent marks on
 * every paint.
 */
#include "zvFontList.h"
#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include "zvFontUtils.h"

TFontListModel::TFontListModel(QObject* parent) : QAbstractListModel(parent) {}

int TFontListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TFontListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const TRow& row = m_rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return row.Name;
    case RecentRole:
        return index.row() < m_recentCount;
    case LastRecentRole:
        // With no recent rows the count is 0 and the comparison is with -1, which no valid row
        // equals, so no separator appears. With 3 recent rows, row 2 answers true.
        return index.row() == m_recentCount - 1;
    case LocalNameRole:
        // Needs both names and a difference between them; otherwise the empty string tells paint()
        // to draw one name only. Recent rows carry no font data and so end up there too.
        if (row.Data && !row.Data->LocalName.isEmpty() && !row.Data->EnglishName.isEmpty() &&
            row.Data->LocalName != row.Data->EnglishName)
            return row.Data->LocalName;
        return QString();
    case FaceRole:
        // A family listed under its English name is installed under its own name.
        if (row.Data && !row.Data->LocalName.isEmpty())
            return row.Data->LocalName;
        return row.Name;
    default:
        return {};
    }
}

void TFontListModel::SetFonts(const TTntStringListWin9x& fonts)
{
    beginResetModel();
    // Cuts everything after the recent rows and keeps those. With 3 recent rows and 50 old fonts,
    // 3 rows remain, and 40 new fonts make 43.
    m_rows.resize(size_t(m_recentCount));
    m_rows.reserve(size_t(m_recentCount + fonts.Count()));
    for (int i = 0; i < fonts.Count(); ++i)
        m_rows.push_back({fonts.Strings(i), fonts.ObjectAs<TFontData>(i)});
    endResetModel();
}

void TFontListModel::SetRecentRows(const QStringList& names)
{
    beginResetModel();
    // The erase needs the old count, so m_recentCount changes only after the new rows are in. It
    // must still change before endResetModel(), because views read the rows again at that point.
    m_rows.erase(m_rows.begin(), m_rows.begin() + m_recentCount);
    std::vector<TRow> recent;
    recent.reserve(size_t(names.size()));
    for (const QString& name : names)
        recent.push_back({name, nullptr});
    m_rows.insert(m_rows.begin(), recent.begin(), recent.end());
    m_recentCount = int(names.size());
    endResetModel();
}

int TFontListModel::RowOf(const QString& name) const
{
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int TFontListModel::CompletionRow(const QString& text) const
{
    if (text.isEmpty())
        return -1;
    int best = -1;
    qsizetype bestLength = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const QString& name = m_rows[i].Name;
        // The length test also keeps the earlier row among equals, through >=. For "ari" over
        // "Arial Black", "Arial", "Arial Narrow": row 0 is taken with length 11, row 1 replaces it
        // with 5, and row 2 with 12 is skipped, so the result is 1.
        if (name.size() < text.size() || (best >= 0 && name.size() >= bestLength))
            continue;
        if (!name.startsWith(text, Qt::CaseInsensitive))
            continue;
        best = int(i);
        bestLength = name.size();
        if (bestLength == text.size())
            break;  // nothing can be shorter
    }
    return best;
}

TFontRowDelegate::TFontRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QColor TFontRowDelegate::Lighten(const QColor& color, int amount)
{
    // Capped because QColor takes channels from 0 to 255: (0, 120, 215) raised by 100 gives (100,
    // 220, 255).
    return QColor(std::min(255, color.red() + amount), std::min(255, color.green() + amount),
                  std::min(255, color.blue() + amount));
}

QFont TFontRowDelegate::FaceFont(const QString& family)
{
    QFont font(family);
    font.setPointSize(FontPointSize);
    return font;
}

QSize TFontRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The height is fixed, so a family with tall glyphs doesn't make its row higher than the
    // others.
    return QSize(option.rect.width(), RowHeight);
}

void TFontRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const bool recent = index.data(TFontListModel::RecentRole).toBool();
    // The view paints its other rows with the same painter, so pen and font changes are undone by
    // restore() at the end.
    painter->save();
    if (selected) {
        const QColor highlight = option.palette.color(QPalette::Highlight);
        QLinearGradient gradient(r.topLeft(), r.topRight());
        gradient.setColorAt(0, Lighten(highlight, 30));
        gradient.setColorAt(1, Lighten(highlight, 100));
        painter->fillRect(r, gradient);
    } else {
        painter->fillRect(r, option.palette.color(QPalette::Base));
    }
    painter->setPen(recent && !selected ? QColor(Qt::blue) : option.palette.color(QPalette::Text));

    const QString name = index.data(Qt::DisplayRole).toString();
    const QString localName = index.data(TFontListModel::LocalNameRole).toString();
    const QString face = index.data(TFontListModel::FaceRole).toString();
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    QRect textRect = r.adjusted(2, 0, -2, 0);
    if (!localName.isEmpty()) {
        // Listed under another name: the listed name in the default face (the family's
        // face may not draw it), then its own name in its face.
        QFont plain = QApplication::font();
        plain.setPointSize(FontPointSize);
        painter->setFont(plain);
        const QFontMetrics fm(plain);
        const QString shown = fm.elidedText(name, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, flags, shown);
        // Only the left edge moves, so the bracketed part gets what is left of the width. In a row
        // 200 wide the text area is 196; a name 60 wide leaves 131 for the rest.
        textRect.setLeft(textRect.left() + fm.horizontalAdvance(shown) + 5);
        const QFont own = FaceFont(face);
        painter->setFont(own);
        const QString rest = QStringLiteral(" (") + localName + u')';
        painter->drawText(textRect, flags, QFontMetrics(own).elidedText(rest, Qt::ElideRight, textRect.width()));
    } else {
        const QFont own = FaceFont(face);
        painter->setFont(own);
        painter->drawText(textRect, flags, QFontMetrics(own).elidedText(name, Qt::ElideRight, textRect.width()));
    }
    if (index.data(TFontListModel::LastRecentRole).toBool()) {
        painter->setPen(QColor(Qt::gray));
        // QRect's bottom() is the last pixel line inside the row (20 for a row 21 high at 0), so
        // the next row's background doesn't cover the line.
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    }
    painter->restore();
}
