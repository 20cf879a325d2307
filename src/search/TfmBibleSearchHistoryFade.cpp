// The history menu fades its older entries: each entry that is not under the pointer is
// drawn in the window-text colour lightened by its distance from the newest (the top).
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include "TfmBibleSearch.h"

namespace {

constexpr const char* FadeProperty = "zvFadeColour";

class TFadingMenuStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        auto* menu = qobject_cast<const QMenu*>(widget);
        auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && menu && item && !(item->state & State_Selected)) {
            QAction* action = menu->actionAt(item->rect.center());
            const QVariant colour = action ? action->property(FadeProperty) : QVariant();
            if (colour.isValid()) {
                QStyleOptionMenuItem faded(*item);
                for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                    faded.palette.setColor(role, colour.value<QColor>());
                QProxyStyle::drawControl(element, &faded, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

} // namespace

QColor TfmBibleSearch::HistoryItemColour(int position, int itemCount, const QColor& windowText)
{
    if (itemCount <= 0)
        return windowText;
    // Lightness on the 0..240 scale of hue-lightness-saturation pickers, as a step per row.
    const int lightness240 = std::min(240, position * (160 / itemCount));
    QColor c = windowText.toHsl();
    return QColor::fromHsl(c.hslHue() < 0 ? 0 : c.hslHue(), c.hslSaturation(), lightness240 * 255 / 240);
}

void TfmBibleSearch::FadeHistoryItems()
{
    if (!mnuHistory->property("zvFading").toBool()) {
        auto* style = new TFadingMenuStyle;
        style->setParent(mnuHistory);
        mnuHistory->setStyle(style);
        mnuHistory->setProperty("zvFading", true);
    }
    const QList<QAction*> actions = mnuHistory->actions();
    const int items = int(actions.size()) - 2;  // the separator and "Clear search history" stay plain
    const QColor text = mnuHistory->palette().color(QPalette::WindowText);
    for (int i = 0; i < items; ++i)
        actions[i]->setProperty(FadeProperty, HistoryItemColour(i, items, text));
}
