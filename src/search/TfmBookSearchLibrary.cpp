// The manual choice of modules to search: the library dialog in a drop-down under the
// scope button. The selection is kept as the tab layout named after the pane's settings
// section, so it outlives the dialog and the program.
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include "TPopupForm.h"
#include "TTabsLayout.h"
#include "TTntMemIniFile.h"
#include "TfmBookSearch.h"
#include "TfrmLibrary.h"
#include "zvSettings.h"

namespace {

const QString kGeneral = QStringLiteral("general");
const QString kWidthKey = QStringLiteral("search.library.popup.width");
const QString kHeightKey = QStringLiteral("search.library.popup.height");

} // namespace

void TfmBookSearch::OpenLibraryPopup()
{
    ScopeKind = skManualSelection;
    TTntMemIniFile* ini = GetConfig();
    if (!fpLibrary) {
        fpLibrary = std::make_unique<TPopupForm>(this);
        auto* layout = new QVBoxLayout(fpLibrary.get());
        layout->setContentsMargins(1, 1, 1, 1);
        frmLibrary = new TfrmLibrary(fpLibrary.get());
        layout->addWidget(frmLibrary);
        if (ini) {
            TTabsLayout saved;
            saved.LoadLayout(*ini, SectionName, QString::fromLatin1(TTabsLayout::BtlPrefix));
            frmLibrary->ApplySelection(saved);
        }
        frmLibrary->OnClose = [this](TfrmLibrary*) { fpLibrary->ClosePopup(); };
        fpLibrary->OnClose = [this](TPopupForm*) { LibraryClosed(); };
    }
    // Modules may have come or gone since the last showing.
    frmLibrary->RebuildTree();
    const QSize own = fpLibrary->sizeHint().expandedTo(QSize(360, 420));
    int width = own.width();
    int height = own.height();
    if (ini) {
        width = std::max(200, ini->ReadInteger(kGeneral, kWidthKey, width));
        height = std::max(150, ini->ReadInteger(kGeneral, kHeightKey, height));
    }
    QPoint at = cmdSearchWhat->mapToGlobal(QPoint(0, cmdSearchWhat->height()));
    if (QScreen* screen = QGuiApplication::screenAt(at)) {
        // Kept above the bottom of the work area, so the OK button stays reachable.
        const QRect work = screen->availableGeometry();
        if (at.y() + height > work.bottom() - 15)
            at.setY(std::max(work.top(), work.bottom() - 15 - height));
    }
    fpLibrary->Popup(this, at.x(), at.y(), width, height);
}

void TfmBookSearch::LibraryClosed()
{
    TTntMemIniFile* ini = GetConfig();
    if (!ini || !frmLibrary)
        return;
    ini->WriteInteger(kGeneral, kWidthKey, fpLibrary->width());
    ini->WriteInteger(kGeneral, kHeightKey, fpLibrary->height());
    if (frmLibrary->Layout() && !SectionName.isEmpty())
        frmLibrary->Layout()->SaveLayout(*ini, SectionName);
}
