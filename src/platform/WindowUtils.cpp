/*
 * Suspends and resumes a widget's painting and widens combo box lists. A table keyed by widget
 * address holds one entry per locked widget; locking adds it and switches updates off, unlocking
 * removes it and switches them on again. A widget destroyed while locked drops its own entry
 * through its destroyed signal.
 */
#include "WindowUtils.h"
#include <algorithm>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHash>
#include <QStyle>
#include <QWidget>

namespace {
struct TRedrawLock {
    int count = 0;
    QMetaObject::Connection destroyed;  // drops the entry when the widget goes away
};

// GUI thread only, like the widgets it locks.
QHash<const QWidget*, TRedrawLock>& RedrawLocks()
{
    static QHash<const QWidget*, TRedrawLock> locks;
    return locks;
}

void Unlock(QWidget* widget)
{
    auto& locks = RedrawLocks();
    auto it = locks.find(widget);
    if (it == locks.end())
        return;  // never below zero: a stray unlock must not swallow the next lock
    if (--it->count > 0)
        return;
    // Done before the erase, because the connection handle lives in the entry that the iterator
    // points to.
    QObject::disconnect(it->destroyed);
    locks.erase(it);
    widget->setUpdatesEnabled(true);
    widget->update();  // the whole widget, frame and children included
}
}

namespace Utils {

void LockRedraw(QWidget* widget, bool lock)
{
    if (!widget)
        return;
    if (!lock) {
        Unlock(widget);
        return;
    }
    auto& locks = RedrawLocks();
    if (locks.contains(widget))
        return;
    TRedrawLock entry;
    entry.count = 1;
    // The lambda uses the pointer only as a key and does not touch the dying widget. Without it, a
    // new widget at the same address would count as locked.
    entry.destroyed = QObject::connect(widget, &QObject::destroyed, [widget] { RedrawLocks().remove(widget); });
    locks.insert(widget, entry);
    widget->setUpdatesEnabled(false);
}

int RedrawLockCount(const QWidget* widget)
{
    const auto& locks = RedrawLocks();
    auto it = locks.constFind(widget);
    return it == locks.constEnd() ? 0 : it->count;
}

void FitDropDownWidth(QComboBox* box)
{
    if (!box)
        return;
    const QFontMetrics fm = box->fontMetrics();
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(box->itemText(i)));
    const QStyle* style = box->style();
    const int extra = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box) +
                      2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    // With a widest text of 180 and an extra of 18, a box 150 wide gets a list at least 198 wide;
    // a box 200 wide is left alone.
    if (box->width() < widest + extra)
        box->view()->setMinimumWidth(widest + extra);
}

}
