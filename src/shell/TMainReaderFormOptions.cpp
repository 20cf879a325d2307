// The main window's side of the Bible view options: it opens the dialog for a pane (the
// pane's own Options command and Tools > Bible view options) and answers
// WM_OPTIONS_CHANGED by letting every pane follow the new settings, the active one last.
#include "TMainReaderForm.h"

#include "TfrmOptions.h"
#include "zvBibleViewHooks.h"
#include "zvMessages.h"

void TMainReaderForm::InstallViewOptions()
{
    QPointer<TMainReaderForm> self(this);
    BibleViewHooks::ShowViewOptions = [self](const QByteArray& section, BibleViewHooks::TViewOptionsPage page) {
        if (!self)
            return;
        switch (page) {
        case BibleViewHooks::TViewOptionsPage::Dictionaries:
            self->ShowBibleViewOptions(QString::fromLatin1(section), TfrmOptions::pgBibleDcts);
            break;
        case BibleViewHooks::TViewOptionsPage::Commentaries:
            self->ShowBibleViewOptions(QString::fromLatin1(section), TfrmOptions::pgBibleCmts);
            break;
        case BibleViewHooks::TViewOptionsPage::General:
            self->ShowBibleViewOptions(QString::fromLatin1(section), TfrmOptions::PageCount);
            break;
        }
    };
    // Tools > Bible view options: the active Bible pane's own command (nothing without one).
    cmdBibleViewOptions->setVisible(true);
    connect(cmdBibleViewOptions, &QAction::triggered, this, [this] {
        if (TfmBibleView* pane = GetActiveBiblePane())
            pane->actOptions->trigger();
    });
    for (TfmBibleView* pane : GetBiblePanes())
        pane->UpdateViewOptionChecks();
}

void TMainReaderForm::ShowBibleViewOptions(const QString& section, int page)
{
    TfrmOptions::Execute(section, page);
}

void TMainReaderForm::BroadcastOptionsChanged()
{
    m_panes.NotifyActiveLast(TPaneNotice{TPaneNotice::OptionsChanged});
}

bool TMainReaderForm::OptionsEvent(QEvent* e)
{
    if (e->type() != ZvMessages::WM_OPTIONS_CHANGED)
        return false;
    BroadcastOptionsChanged();
    return true;
}
