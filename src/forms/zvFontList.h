#pragma once
// The rows of a font picker's drop-down: every font family of the run's font list, with
// the recently used fonts above them, and the drawing that shows each family in its own
// face. The model answers the picker's name look-ups (completion, the row of a name) so
// the picker never walks widget rows.
#include <memory>
#include <vector>
#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include "zvClasses.h"

class TFontData;

class TFontListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles {
        RecentRole = Qt::UserRole + 1,  // bool: a recent-font row above the full list
        LastRecentRole,                 // bool: the last recent row (the separator under it)
        LocalNameRole,                  // the family's own name when listed under another
        FaceRole,                       // the family to draw the row in
    };

    explicit TFontListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces the full list (names with their TFontData); the recent rows stay on top.
    void SetFonts(const TTntStringListWin9x& fonts);
    // Replaces the recent rows at the top by these names, in order.
    void SetRecentRows(const QStringList& names);
    int RecentRowCount() const { return m_recentCount; }

    QString Name(int row) const { return m_rows.at(size_t(row)).Name; }
    // The first row whose name equals the text without regard to case; -1 for none.
    int RowOf(const QString& name) const;
    // Completion of a typed text: among the names at least as long as the text that begin
    // with it (no case), the shortest; the first in row order among equal lengths. -1 for
    // none or an empty text.
    int CompletionRow(const QString& text) const;

private:
    struct TRow {
        QString Name;
        std::shared_ptr<TFontData> Data;  // null for recent rows and "Default"
    };
    std::vector<TRow> m_rows;
    int m_recentCount = 0;
};

// Draws a font row: the name in its own face at 12 points, single line, elided at the end;
// a family listed under another name shows that name in the default face and its own name
// in brackets in its face. The selected row has a light gradient of the highlight colour,
// recent names are blue, and a gray line closes the recent rows.
class TFontRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int RowHeight = 21;
    static constexpr int FontPointSize = 12;

    explicit TFontRowDelegate(QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Each channel of the colour raised by amount, at most 255.
    static QColor Lighten(const QColor& color, int amount);
    // The face a family is drawn in, at the rows' size.
    static QFont FaceFont(const QString& family);
};
