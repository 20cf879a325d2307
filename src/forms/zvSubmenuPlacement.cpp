#include "zvSubmenuPlacement.h"
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <vector>

namespace SubmenuPlacement {
namespace {

// The open menus a submenu came from, nearest first.
std::vector<QMenu*> OpenAncestors(QMenu* menu)
{
    std::vector<QMenu*> chain;
    for (QWidget* w = menu->parentWidget(); w; w = w->parentWidget())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            chain.push_back(m);
    return chain;
}

// The toolkit's own overlap (the frame of a menu, before its items) is no cover.
int FrameAllowance(const QMenu* menu)
{
    const QStyle* style = menu->style();
    return style->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu) +
           style->pixelMetric(QStyle::PM_MenuHMargin, nullptr, menu) + 1;
}

bool CoversAny(const QRect& box, const std::vector<QMenu*>& menus, int allowance)
{
    for (const QMenu* m : menus) {
        const QRect common = box.intersected(m->geometry());
        if (!common.isEmpty() && common.width() > allowance)
            return true;
    }
    return false;
}

void Place(QMenu* sub)
{
    const std::vector<QMenu*> above = OpenAncestors(sub);
    if (above.empty())
        return;
    const int allowance = FrameAllowance(sub);
    const QRect box = sub->geometry();
    if (!CoversAny(box, above, allowance))
        return;
    const QRect parent = above.front()->geometry();
    const QScreen* screen = sub->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // The other side of the parent first: a cascade that turned left goes on leftwards.
    const int leftOfParent = parent.left() - box.width() + allowance - 1;
    const int rightOfParent = parent.right() - allowance + 1;
    for (const int x : {leftOfParent, rightOfParent}) {
        const QRect tried(QPoint(x, box.top()), box.size());
        if (area.isValid() && (tried.left() < area.left() || tried.right() > area.right()))
            continue;
        if (!CoversAny(tried, above, allowance)) {
            sub->move(tried.topLeft());
            return;
        }
    }
}

class TWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                Place(menu);
                Watch(menu);  // submenus made while it was filled
            }
        return QObject::eventFilter(watched, event);
    }

public:
    void Watch(QMenu* menu)
    {
        for (QMenu* sub : menu->findChildren<QMenu*>()) {
            if (sub->property("zvSubmenuWatched").toBool())
                continue;
            sub->setProperty("zvSubmenuWatched", true);
            sub->installEventFilter(this);
        }
    }
};

} // namespace

void KeepClearOfParents(QMenu* menu)
{
    if (!menu)
        return;
    // The watcher has no meta-object of its own: it is found among the children by type.
    TWatcher* watcher = nullptr;
    for (QObject* child : menu->children())
        if ((watcher = dynamic_cast<TWatcher*>(child)))
            break;
    if (!watcher)
        watcher = new TWatcher(menu);
    watcher->Watch(menu);
}

} // namespace SubmenuPlacement
