#include "TMainWindowServices.h"
#include <QAction>
#include <QKeyEvent>
#include "KeyDigits.h"
#include "RvEditor.h"
#include "TMainReaderForm.h"
#include "TfmBookView.h"
#include "uFrmPrintPreview.h"
#include "zvAppContext.h"
#include "zvMessages.h"

namespace {
TMainReaderForm* MainWindow()
{
    return FindService<TMainReaderForm>();
}
}

void TMainWindowServices::PrintBookView(TfmBookView& pane)
{
    if (TMainReaderForm* main = MainWindow())
        TfrmPrintPreview::PreviewReader(main, pane.reader, false, 0, false);
}

bool TMainWindowServices::CanOrganize() const
{
    const TMainReaderForm* main = MainWindow();
    return main && main->actOrganizeXRefs->isVisible();
}

void TMainWindowServices::OrganizeXrefs()
{
    // The organiser opens the way the program's other callers ask for it, by message.
    if (TMainReaderForm* main = MainWindow())
        ZvSendMessage(main, ZvMessages::WM_ORGANIZE_XREFS);
}

QString TMainWindowServices::ProgramWebSite() const
{
    const TMainReaderForm* main = MainWindow();
    return main ? main->WebSite() : QString();
}

bool TMainWindowServices::FloatingWindowKeyDown(QWidget*, QKeyEvent* e)
{
    TMainReaderForm* main = MainWindow();
    if (!main)
        return false;
    // Digit keys count by their place on the keyboard, as in the main window itself.
    const int digit = PhysicalDigitOfKey(*e);
    return main->FormKeyDown(digit >= 0 ? Qt::Key_0 + digit : e->key(), e->modifiers(), true);
}
