/*
 * A separate window that steps through the pictures of a module, from one to the adjacent one in
 * either direction. Its position is a module, a topic and a picture number; the module is held
 * weakly, so each use locks it first and copes with its being gone. ShowModuleImage sets the
 * position, StepImage moves it, and both then bring the caption and the step buttons into line.
 * One shared instance is made on the first call of MapViewWindow and lives until it is deleted,
 * and its layout is loaded on creation and saved on destruction.
 */
#include "TfrmMapView.h"
#include <QAction>
#include <QApplication>
#include <QShortcut>
#include <QVBoxLayout>
#include "RvBookUtil.h"
#include "TLangManager.h"
#include "TfmMapView.h"
#include "WindowPositions.h"
#include "zvLanguage.h"
#include "zvSafeFormat.h"
#include "zvSettings.h"

namespace {

// Set by MapViewWindow and reset by the destructor, so it does not dangle if the window is deleted
// by other means than FreeMapViewWindow.
TfrmMapView* Instance = nullptr;

// Restores the cursor on every way out of a scope, early returns and exceptions included. Qt
// stacks override cursors, so nested uses stay balanced.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmMapView::TfrmMapView(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmMapView"));
    setWindowTitle(QStringLiteral("Graphics viewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fmMapView = new TfmMapView(this);
    layout->addWidget(fmMapView);

    connect(fmMapView->cmdPrevImage, &QAction::triggered, this, [this] { StepImage(false); });
    connect(fmMapView->cmdNextImage, &QAction::triggered, this, [this] { StepImage(true); });
    connect(fmMapView->cmdOnTop, &QAction::triggered, this, [this] { ApplyOnTop(); });
    // Esc closes the window from whichever of its controls has the focus.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    if (LangManager()) {
        LangManager()->AddForm(this);
        LangManager()->AddForm(fmMapView);
    }
    polTrAfterTranslate();
    TTntMemIniFile* ini = GetConfig();
    // The saved state is loaded before the on-top action is read, because that action decides the
    // window flag. The flag is set while the window is still hidden, so nothing has to be shown
    // again as in ApplyOnTop.
    fmMapView->LoadState(ini, Section);
    if (fmMapView->cmdOnTop->isChecked())
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The default size is set before the stored position is loaded, so that the stored one has the
    // last word.
    resize(800, 600);
    LoadFormPos(this, ini, Section.toUtf8(), true);
}

// The viewer is a child widget, which Qt deletes only after this body has run, so its state can
// still be read here. The configuration must still exist when the window is deleted.
TfrmMapView::~TfrmMapView()
{
    if (LangManager()) {
        LangManager()->RemoveForm(fmMapView);
        LangManager()->RemoveForm(this);
    }
    TTntMemIniFile* ini = GetConfig();
    fmMapView->SaveState(ini, Section);
    SaveFormPos(this, ini, Section.toUtf8());
    if (Instance == this)
        Instance = nullptr;
}

void TfrmMapView::polTrAfterTranslate()
{
    fmMapView->polTrAfterTranslate();
}

void TfrmMapView::ShowModuleImage(const TModulePtr& module, int32_t topicId, int number)
{
    FModule = module;
    FTopicId = topicId;
    FNumber = number;
    UpdateCaption();
    TWaitCursor wait;
    UpdateStepButtons();
}

TfrmMapView::TImageSource TfrmMapView::GetImageSource() const
{
    const TModulePtr module = FModule.lock();
    if (!module)
        return {};
    // The lock ends with this method and the bare pointer does not keep the module alive; it is
    // valid only while someone else holds the module.
    return {module.get(), FTopicId, FNumber};
}

void TfrmMapView::UpdateCaption()
{
    const TModulePtr module = FModule.lock();
    if (!module) {
        fmMapView->SetCaption(QStringLiteral("-"));
        return;
    }
    fmMapView->SetCaption(TranslateFormat("rc_mapview_caption",
                                          {module->Abbrev, module->GetTopicSubject(FTopicId), FNumber}));
}

bool TfrmMapView::HasAdjacentImage(bool forward)
{
    const TModulePtr module = FModule.lock();
    if (!module || FTopicId == 0)
        return false;
    // The search changes its index and topic arguments, so it works on copies and the window's own
    // position stays put. Only whether something was found matters here; the picture is ignored.
    std::shared_ptr<const RvPicture> picture;
    int index = FNumber;
    int32_t topic = FTopicId;
    return RvBookUtil::GetAdjacentImage(*module, forward, picture, index, topic, false) != nullptr;
}

void TfrmMapView::UpdateStepButtons()
{
    fmMapView->cmdPrevImage->setEnabled(HasAdjacentImage(false));
    fmMapView->cmdNextImage->setEnabled(HasAdjacentImage(true));
}

void TfrmMapView::StepImage(bool forward)
{
    const TModulePtr module = FModule.lock();
    if (!module || FTopicId == 0)
        return;
    TWaitCursor wait;
    std::shared_ptr<const RvPicture> picture;
    int index = FNumber;
    int32_t topic = FTopicId;
    const auto holder = RvBookUtil::GetAdjacentImage(*module, forward, picture, index, topic, true);
    // Nothing was found, so the position, picture and caption stay as they were.
    if (!holder) {
        // The module changed under the window: show what is left in each direction.
        UpdateStepButtons();
        return;
    }
    // The step may have led into another topic, so both values are taken over together, and before
    // UpdateCaption, which reads them.
    FTopicId = topic;
    FNumber = index;
    // The picture is the module's embedded data; one that cannot be decoded (a metafile)
    // leaves the view empty.
    fmMapView->LoadGraphic(picture ? picture->Image() : QImage());
    UpdateCaption();
    QAction* ahead = forward ? fmMapView->cmdNextImage : fmMapView->cmdPrevImage;
    QAction* behind = forward ? fmMapView->cmdPrevImage : fmMapView->cmdNextImage;
    ahead->setEnabled(HasAdjacentImage(forward));
    // The picture just left lies in that direction, so no search is needed: after a step from
    // picture 3 to 4, there is a way back to 3.
    behind->setEnabled(true);
}

void TfrmMapView::Present()
{
    // Calling show on a minimized window would leave it minimized. Only that one bit is cleared,
    // so a maximized window comes back maximized.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void TfrmMapView::ApplyOnTop()
{
    // Visibility is read before the flag changes, since afterwards it would be false. A window
    // that was hidden stays hidden.
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, fmMapView->cmdOnTop->isChecked());
    // Changing the window's flags hides it.
    if (visible)
        show();
}

TfrmMapView& MapViewWindow()
{
    if (!Instance) {
        TWaitCursor wait;
        Instance = new TfrmMapView();
    }
    return *Instance;
}

// Lets callers ask about the window without creating it, which MapViewWindow would do.
bool MapViewWindowExists()
{
    return Instance != nullptr;
}

// Does nothing harmful when no window was made, as deleting a null pointer has no effect.
// Otherwise the destructor saves the layout, and a later MapViewWindow call makes a new window.
void FreeMapViewWindow()
{
    delete Instance;
    Instance = nullptr;
}
