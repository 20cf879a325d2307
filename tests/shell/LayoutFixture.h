#pragma once
// The portable program with its main window shown, and the Layout menu driven as the
// user drives it: a menu opens (its items are built then), an item is clicked, a name
// is typed key by key into a menu's edit and Enter pressed.
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include "ShellFixture.h"
#include "TTbxDockablePanelEx.h"
#include "TUserDataManager.h"
#include "TVolumeManager.h"
#include "TfmBibleSearch.h"

class LayoutTest : public PortableProgram {
protected:
    void TearDown() override
    {
        CloseMenus();
        PortableProgram::TearDown();
    }
    // Opens the menu (and with it what it builds on opening).
    static void Open(QMenu* menu)
    {
        menu->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
    }
    static void CloseMenus()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    // The visible item of the menu with that object name (null when hidden or absent).
    static QAction* Item(QMenu* menu, const QString& name)
    {
        for (QAction* a : menu->actions())
            if (a->objectName() == name)
                return a->isVisible() ? a : nullptr;
        return nullptr;
    }
    static QAction* ItemByText(QMenu* menu, const QString& text)
    {
        for (QAction* a : menu->actions())
            if (a->text() == text && a->isVisible())
                return a;
        return nullptr;
    }
    // Types into a menu's edit item and presses Enter.
    static void TypeAndEnter(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Saves the current arrangement under a new name through "Save current layout".
    void SaveAs(const QString& name)
    {
        Open(main->cmdLayout);
        Open(main->cmdSaveCurrentLayout);
        TypeAndEnter(main->cmdSaveCurrentLayout->findChild<QLineEdit*>("txtLtSaveEdit"), name);
        CloseMenus();
    }
    // Clicks the user layout of that name in the Layout menu.
    void Choose(const QString& name)
    {
        Open(main->cmdLayout);
        QAction* item = ItemByText(main->cmdLayout, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        item->trigger();
        CloseMenus();
        QCoreApplication::processEvents();
    }
    QStringList UserNames() const
    {
        QStringList names;
        for (QAction* a : main->cmdLayout->actions())
            if (a->data().toInt() > 0)
                names << a->text();
        return names;
    }
    QList<TfmBibleSearch*> SearchPanes() const
    {
        return main->Panes().PanesOf<TfmBibleSearch>(BibleSearchPaneFamily());
    }
    void CloseEveryPane()
    {
        for (QWidget* pane : main->Panes().AllPanes())
            main->ClosePane(pane);
        QCoreApplication::processEvents();
    }
    TLayouts* UserStore() const { return UserDataManager()->GetLayouts(); }
    TVolume* Bible(const char* name) const { return main->Volumes()->FindByFileName(name); }

    TMainReaderForm* main = nullptr;
};
