// Printing from the main window: File > Print with one entry per Bible and study pane.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include "RvBiblePrint.h"
#include "RvEditor.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "TfmVerseList.h"
#include "uFrmPrintPreview.h"
#include "zvDockGuide.h"
#include "zvSettings.h"

// Offers what the panes hold for printing. The submenu is emptied and refilled each time it is
// about to open, so its entries follow the panes and captions of that moment. An entry does not
// print by itself: it triggers the print command of its own pane, and hovering over it lays the
// dock guide over that pane's panel until the menu hides. Bible text and verse lists are handed to
// the print preview by methods that do nothing when given a null pane or list.
void TMainReaderForm::InstallPrinting()
{
    cmdPrint->menuAction()->setVisible(true);
    connect(cmdPrint, &QMenu::aboutToShow, this, [this] { FillPrintMenu(); });
    connect(cmdPrint, &QMenu::aboutToHide, this, [] { TfrmDockGuide::HideGuide(); });
}

void TMainReaderForm::PrintBibleText(TfmBibleView* pane)
{
    if (!pane)
        return;
    const bool headerFooter = ReadConfigBool("dbv.show.header.footer", pane->IniSection(), true);
    TfrmPrintPreview::PreviewReader(this, pane->reader, headerFooter, 10, true,
                                    [](RvDocument& copy) { RvBibleUtil::DropNavigation(copy); });
}

void TMainReaderForm::PrintVerseList(TfmVerseList* list)
{
    if (list)
        TfrmPrintPreview::PreviewReader(this, list->reader, false, 3, true);
}

void TMainReaderForm::FillPrintMenu()
{
    cmdPrint->clear();
    auto add = [this](QWidget* pane, QAction* command) {
        // A pane that sits in no panel, or has no print command, gets no entry.
        TTbxDockablePanelEx* panel = PanelOf(pane);
        if (!panel || !command)
            return;
        // Entries stay in the menu until the next filling, so a pane may be gone by the time one
        // is used; these pointers turn null then, and both handlers test them.
        QPointer<QAction> print(command);
        QPointer<TTbxDockablePanelEx> guideOver(panel);
        QAction* item = NewMenuItem(
            cmdPrint, panel->Caption() + QStringLiteral("..."), QString(), pane,
            [print](QAction*) {
                TfrmDockGuide::HideGuide();
                if (print)
                    print->trigger();
            },
            true, false);
        connect(item, &QAction::hovered, item, [guideOver] {
            if (guideOver && guideOver->isVisible())
                TfrmDockGuide::EnsureCreated()->ShowAt(QRect(guideOver->mapToGlobal(QPoint(0, 0)), guideOver->size()));
        });
        cmdPrint->addAction(item);
    };
    for (TfmBibleView* pane : GetBiblePanes())
        add(pane, pane->actBiblePrintText);
    cmdPrint->addSeparator();
    for (TfmBookView* pane : GetStudyPanes())
        add(pane, pane->cmdPrint);
    cmdPrint->addSeparator();
    // The separators count as items: the submenu stays enabled without panes.
    cmdPrint->setEnabled(true);
}
