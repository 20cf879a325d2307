#pragma once
// Menus of a study pane driven as the user drives them: opened where they would show and
// clicked with the mouse.
#include <functional>
#include <gtest/gtest.h>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include "TfmBookView.h"

namespace BookViewTest {

// Opens the menu and clicks the item, found once the menu is open (some menus build their
// items on opening).
inline void ClickMenuItem(QWidget* anchor, QMenu* menu, const std::function<QAction*()>& find)
{
    menu->popup(anchor->mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    QAction* item = find();
    ASSERT_NE(item, nullptr);
    const QRect r = menu->actionGeometry(item);
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    menu->close();
}

// The module sets the Options menu lists when opened, whose names start with the prefix
// (the program's own sets are there too): caption and checked state, in menu order.
inline std::vector<std::pair<QString, bool>> ListedSets(TfmBookView& pane, const QString& prefix)
{
    pane.mnuOptions->popup(pane.mapToGlobal(QPoint(10, 10)));
    QApplication::processEvents();
    std::vector<std::pair<QString, bool>> sets;
    const QList<QAction*> items = pane.mnuOptions->actions();
    for (qsizetype i = items.indexOf(pane.lblLayouts) + 1; i < items.indexOf(pane.sepLayouts); ++i)
        if (items[i]->text().startsWith(prefix))
            sets.emplace_back(items[i]->text(), items[i]->isChecked());
    pane.mnuOptions->close();
    return sets;
}

inline QAction* MenuItem(QMenu* menu, const QString& caption)
{
    for (QAction* a : menu->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

} // namespace BookViewTest
