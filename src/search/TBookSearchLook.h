#pragma once
// How the book search pane colours what it shows: a menu whose items may carry a text
// colour of their own (the current-module scope item takes its module's kind colour), and
// the results tree's rows, whose selected row keeps its own background darkened by 20 in
// each channel instead of the system's highlight, so the odd-row and commentary shades
// stay readable under the selection.
#include <QColor>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QStyledItemDelegate>

class TTextColorMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;
    // An item's own text colour; an invalid colour gives it back the menu's.
    static void SetItemTextColor(QAction* item, const QColor& color);
    static QColor ItemTextColor(const QAction* item);
    // What the menu paints the item with.
    QStyleOptionMenuItem ItemStyleOption(const QAction* item) const;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

class TSelectedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A row's background under the selection.
    static QColor SelectedColor(const QColor& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    static QColor RowColor(const QStyleOptionViewItem& option, const QModelIndex& index);
};
