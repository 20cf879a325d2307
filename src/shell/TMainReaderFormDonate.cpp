// The Help menu's donation command and the notice the start-up decision asks for: the
// window is made once and shown modally.
#include "TMainReaderForm.h"
#include "uFrmDonate.h"

void TMainReaderForm::cmdDonateClick()
{
    TfrmDonate* notice = TfrmDonate::EnsureCreated(this);
    // Asked for again while it shows (the menu and the start-up decision at once): the
    // window that shows is the answer; a second modal run inside the first is not.
    if (notice->isVisible()) {
        notice->raise();
        notice->activateWindow();
        return;
    }
    notice->exec();
}
