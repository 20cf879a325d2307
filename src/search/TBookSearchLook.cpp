#include "TBookSearchLook.h"
#include <algorithm>
#include <QAction>
#include <QPainter>

namespace {
const char* const TextColorProperty = "zvTextColor";
}

void TTextColorMenu::SetItemTextColor(QAction* item, const QColor& color)
{
    item->setProperty(TextColorProperty, color.isValid() ? QVariant(color) : QVariant());
}

QColor TTextColorMenu::ItemTextColor(const QAction* item)
{
    const QVariant v = item->property(TextColorProperty);
    return v.isValid() ? v.value<QColor>() : QColor();
}

QStyleOptionMenuItem TTextColorMenu::ItemStyleOption(const QAction* item) const
{
    QStyleOptionMenuItem option;
    initStyleOption(&option, item);
    return option;
}

void TTextColorMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    const QColor color = action ? ItemTextColor(action) : QColor();
    // A disabled item keeps the style's grey; the highlighted one its highlight text.
    if (!color.isValid() || !action->isEnabled())
        return;
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        option->palette.setColor(QPalette::Active, role, color);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        option->palette.setColor(QPalette::Inactive, role, color);
}

QColor TSelectedRowDelegate::SelectedColor(const QColor& row)
{
    return QColor(std::max(0, row.red() - 20), std::max(0, row.green() - 20), std::max(0, row.blue() - 20));
}

QColor TSelectedRowDelegate::RowColor(const QStyleOptionViewItem& option, const QModelIndex& index)
{
    const QVariant back = index.data(Qt::BackgroundRole);
    return back.canConvert<QBrush>() && back.value<QBrush>().style() != Qt::NoBrush ? back.value<QBrush>().color()
                                                                                     : option.palette.color(QPalette::Base);
}

void TSelectedRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The shade goes under the cell first: a skin's own selection look (drawn for the
    // whole row before the cells) must not show through.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, SelectedColor(RowColor(option, index)));
    QStyledItemDelegate::paint(painter, option, index);
}

void TSelectedRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    const bool selected = option->state & QStyle::State_Selected;
    QStyledItemDelegate::initStyleOption(option, index);
    if (!selected)
        return;
    option->backgroundBrush = SelectedColor(RowColor(*option, index));
    // The row keeps its own text colour; only its shade says it is selected.
    option->state &= ~QStyle::State_Selected;
}
