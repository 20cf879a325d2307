#include "uFrmPrintPreviewShadow.h"
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QPainter>

namespace PrintPreviewLook {

namespace {

// A page item's paper lies at (0, 0) with an equal border all round it (the widget's
// shadow and some room); this child covers that border in the background colour and draws
// the band along the paper's right and bottom edges.
class TPageShadowItem : public QGraphicsItem {
public:
    enum { Type = UserType + 0x2A5 };
    explicit TPageShadowItem(QGraphicsItem* page) : QGraphicsItem(page) {}
    int type() const override { return Type; }
    QRectF boundingRect() const override { return parentItem() ? parentItem()->boundingRect() : QRectF(); }
    void SetColors(const QColor& background, const QColor& shadow)
    {
        m_background = background;
        m_shadow = shadow;
        update();
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        const QRectF all = boundingRect();
        const qreal border = -all.left();
        const QRectF paper(0, 0, all.width() - 2 * border, all.height() - 2 * border);
        // The band keeps its width in screen pixels at every zoom.
        const qreal scale = painter->worldTransform().m11();
        const qreal band = scale > 0 ? PageShadowPixels / scale : 0;
        painter->save();
        painter->setPen(Qt::NoPen);
        QPainterPath around;
        around.addRect(all);
        around.addRect(paper);
        painter->fillPath(around, m_background);
        painter->fillRect(QRectF(paper.right(), paper.top() + band, band, paper.height()), m_shadow);
        painter->fillRect(QRectF(paper.left() + band, paper.bottom(), paper.width() - band, band), m_shadow);
        painter->restore();
    }

private:
    QColor m_background;
    QColor m_shadow;
};

}  // namespace

void ApplyPageShadows(QGraphicsScene* scene, const QColor& background, const QColor& shadow)
{
    if (!scene)
        return;
    for (QGraphicsItem* item : scene->items()) {
        if (item->parentItem() || item->type() == TPageShadowItem::Type)
            continue;
        TPageShadowItem* own = nullptr;
        for (QGraphicsItem* child : item->childItems())
            if (child->type() == TPageShadowItem::Type)
                own = static_cast<TPageShadowItem*>(child);
        if (!own)
            own = new TPageShadowItem(item);
        own->SetColors(background, shadow);
    }
}

}  // namespace PrintPreviewLook
