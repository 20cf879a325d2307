// Printing from the main window: the print preview of a Bible pane's, a verse list's and
// a study pane's text, and File > Print with one entry per Bible and study pane.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include "RvEditor.h"
#include "TMainReaderForm.h"
#include "TTbxDockablePanelEx.h"
#include "TfmBibleView.h"
#include "TfmBookView.h"
#include "TfmVerseList.h"
#include "uFrmPrintPreview.h"
#include "zvDockGuide.h"
#include "zvSettings.h"
#include "zvStudyPaneHooks.h"

namespace {

// What every reader's Print does: the preview told whether a Bible header and footer can
// exist, its header font from one of the reader's text styles, the copy made, the window
// shown.
void Preview(QWidget* owner, RvReader* reader, bool headerFooter, int fontStyle, bool whiteTables)
{
    if (!reader)
        return;
    TfrmPrintPreview* preview = TfrmPrintPreview::EnsureCreated(owner);
    preview->SetShowBibleHeaderFooter(headerFooter);
    preview->HeaderFont = TfrmPrintPreview::StyleFont(reader->Style().Text(fontStyle));
    if (preview->PrepareDocument(reader, false, whiteTables))
        preview->ShowModal();
}

} // namespace

void TMainReaderForm::InstallPrinting()
{
    QPointer<TMainReaderForm> self(this);
    StudyPane::PrintBookView = [self](QWidget* pane) {
        if (auto* book = qobject_cast<TfmBookView*>(pane); self && book)
            Preview(self, book->reader, false, 0, false);
    };
    cmdPrint->menuAction()->setVisible(true);
    connect(cmdPrint, &QMenu::aboutToShow, this, [this] { FillPrintMenu(); });
    connect(cmdPrint, &QMenu::aboutToHide, this, [] { TfrmDockGuide::HideGuide(); });
}

void TMainReaderForm::PrintBibleText(TfmBibleView* pane)
{
    if (!pane)
        return;
    const bool headerFooter = ReadConfigBool("dbv.show.header.footer", pane->IniSection(), true);
    Preview(this, pane->reader, headerFooter, 10, true);
}

void TMainReaderForm::PrintVerseList(TfmVerseList* list)
{
    if (list)
        Preview(this, list->reader, false, 3, true);
}

void TMainReaderForm::FillPrintMenu()
{
    cmdPrint->clear();
    auto add = [this](QWidget* pane, QAction* command) {
        TTbxDockablePanelEx* panel = PanelOf(pane);
        if (!panel || !command)
            return;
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
