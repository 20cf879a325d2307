/*
 * Joins a toolbar, a zoom box, a picture canvas, an overview thumbnail and a status line into one
 * viewer. Zoom items write their choice into the zoom box and then take the same path as a choice
 * made there: cmbZoomSelect sets FZoomMode and, in free mode, the scale, then posts a refit. The
 * posted event and the canvas's own resizes both reach ViewerResize, which computes the scale for
 * the fit modes. Ctrl with the wheel sets the scale directly. UpdateZoomUI ends these paths by
 * bringing the checks and the thumbnail in line with FZoomMode and the scale.
 */
#include "TfmMapView.h"
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include "TTntMemIniFile.h"
#include "TfmMapViewThumb.h"
#include "WindowUtils.h"

using namespace ZvMapZoom;

namespace {

QAction* NewItem(QObject* owner, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

TfmMapView::TfmMapView(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("fmMapView"));
    setFocusPolicy(Qt::ClickFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Viewer = new TfmMapViewCanvas(this);
    FThumb = new TfmMapViewThumb(Viewer);
    BuildToolbar();
    layout->addWidget(tlb);
    layout->addWidget(Viewer, 1);
    stBar = new QStatusBar(this);
    stBar->setObjectName(QStringLiteral("stBar"));
    stBar->setSizeGripEnabled(false);
    lblMain = new QLabel(QStringLiteral("-"), stBar);
    lblMain->setObjectName(QStringLiteral("lblMain"));
    stBar->addWidget(lblMain, 1);
    layout->addWidget(stBar);

    Viewer->OnResize = [this] { ViewerResize(); };
    Viewer->OnWheel = [this](QWheelEvent* e) { ViewerMouseWheel(e); };
    Viewer->OnScrolled = [this] {
        if (FThumb->isVisible())
            FThumb->UpdateMarker();
    };
}

void TfmMapView::BuildToolbar()
{
    tlb = new QToolBar(this);
    tlb->setObjectName(QStringLiteral("tlb"));
    tlb->setToolButtonStyle(Qt::ToolButtonTextOnly);

    cmdPrevImage = NewItem(this, "cmdPrevImage", QStringLiteral("Previous Image"));
    cmdNextImage = NewItem(this, "cmdNextImage", QStringLiteral("Next Image"));
    cmdPrevImage->setEnabled(false);
    cmdNextImage->setEnabled(false);
    tlb->addAction(cmdPrevImage);
    tlb->addAction(cmdNextImage);
    tlb->addSeparator();

    cmdZoomOut = NewItem(this, "cmdZoomOut", QStringLiteral("Zoom out"));
    cmdZoomIn = NewItem(this, "cmdZoomIn", QStringLiteral("Zoom in"));
    const QString wheelHint = QStringLiteral("Hold Ctrl and turn the mouse wheel to zoom quickly");
    cmdZoomOut->setToolTip(wheelHint);
    cmdZoomIn->setToolTip(wheelHint);
    cmdZoom100 = NewItem(this, "cmdZoom100", QStringLiteral("Actual view"));
    cmdZoomWidth = NewItem(this, "cmdZoomWidth", QStringLiteral("Fit width"));
    cmdZoomHeight = NewItem(this, "cmdZoomHeight", QStringLiteral("Fit height"));
    cmdZoomPage = NewItem(this, "cmdZoomPage", QStringLiteral("Fit to page"));
    for (QAction* a : {cmdZoomOut, cmdZoomIn, cmdZoom100, cmdZoomWidth, cmdZoomHeight, cmdZoomPage}) {
        tlb->addAction(a);
        connect(a, &QAction::triggered, this, [this, a] { cmdZoomClick(a); });
    }
    // A click flips the check by itself, even off on the mode already in use; UpdateZoomUI then
    // sets it again from FZoomMode.
    for (QAction* a : {cmdZoomWidth, cmdZoomHeight, cmdZoomPage})
        a->setCheckable(true);

    cmbZoom = new QComboBox(this);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    cmbZoom->setEditable(true);
    cmbZoom->setInsertPolicy(QComboBox::NoInsert);
    // The order is fixed: seven percentages take items 0 to 6, so the fit captions land on 7, 8
    // and 9, the values of ItemFitWidth, ItemFitHeight and ItemFitPage.
    cmbZoom->addItems({QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("100%"), QStringLiteral("150%"),
                       QStringLiteral("200%"), QStringLiteral("300%"), QStringLiteral("500%"),
                       QStringLiteral("Page width"), QStringLiteral("Page height"), QStringLiteral("Whole page")});
    cmbZoom->setCurrentIndex(-1);
    cmbZoom->setMinimumContentsLength(9);
    // NoInsert keeps typed text from becoming an item, so eventFilter catches Enter and hands the
    // text to cmbZoomSelect.
    cmbZoom->lineEdit()->installEventFilter(this);
    connect(cmbZoom, &QComboBox::activated, this, [this](int) { cmbZoomSelect(); });
    tlb->addWidget(cmbZoom);
    tlb->addSeparator();

    // The thumbnail item: a check that shows the overview, with its options below it.
    cmdThumb = NewItem(this, "cmdThumb", QStringLiteral("Show/hide thumbnail"));
    cmdThumb->setCheckable(true);
    cmdThumb->setChecked(true);
    auto* thumbMenu = new QMenu(this);
    thumbMenu->setObjectName(QStringLiteral("mnuThumb"));
    auto* options = new QWidget(thumbMenu);
    auto* grid = new QGridLayout(options);
    auto* lblOptions = new QLabel(QStringLiteral("Thumbnail options"), options);
    lblOptions->setObjectName(QStringLiteral("lblOptions"));
    spinThumbSize = new QSpinBox(options);
    spinThumbSize->setObjectName(QStringLiteral("spinThumbSize"));
    spinThumbSize->setRange(MinThumbSize, MaxThumbSize);
    spinThumbSize->setValue(DefaultThumbSize);
    spinAlpha = new QSpinBox(options);
    spinAlpha->setObjectName(QStringLiteral("spinAlpha"));
    spinAlpha->setRange(0, 255);
    spinAlpha->setValue(150);
    auto* lblSize = new QLabel(QStringLiteral("Thumbnail size"), options);
    lblSize->setObjectName(QStringLiteral("lblThumbSize"));
    auto* lblAlpha = new QLabel(QStringLiteral("Thumbnail transparency"), options);
    lblAlpha->setObjectName(QStringLiteral("lblAlpha"));
    grid->addWidget(lblOptions, 0, 0, 1, 2);
    grid->addWidget(lblSize, 1, 0);
    grid->addWidget(spinThumbSize, 1, 1);
    grid->addWidget(lblAlpha, 2, 0);
    grid->addWidget(spinAlpha, 2, 1);
    auto* optionsItem = new QWidgetAction(thumbMenu);
    optionsItem->setDefaultWidget(options);
    thumbMenu->addAction(optionsItem);
    cmdThumb->setMenu(thumbMenu);
    tlb->addAction(cmdThumb);
    // MenuButtonPopup splits the button: its face toggles the thumbnail, its arrow opens the
    // options. The button exists only once the action has been added to the toolbar.
    if (auto* b = qobject_cast<QToolButton*>(tlb->widgetForAction(cmdThumb)))
        b->setPopupMode(QToolButton::MenuButtonPopup);
    // triggered comes from a user's click but not from setChecked, so code that sets the check
    // itself has to call UpdateZoomUI.
    connect(cmdThumb, &QAction::triggered, this, [this] { UpdateZoomUI(); });
    connect(spinThumbSize, &QSpinBox::valueChanged, this, [this] { spinThumbSizeChange(); });
    connect(spinAlpha, &QSpinBox::valueChanged, this, [this] { spinAlphaChange(); });

    auto* cmdOptions = new QMenu(QStringLiteral("Options"), this);
    cmdOptions->setObjectName(QStringLiteral("cmdOptions"));
    QMenu* qualityMenu = cmdOptions->addMenu(QStringLiteral("Image resize quality/speed"));
    qualityMenu->setObjectName(QStringLiteral("cmdImageResizeQualitySpeed"));
    cmdQualityLow = NewItem(this, "cmdQualityLow", QStringLiteral("Low quality (fast redraw)"));
    cmdQualityGood = NewItem(this, "cmdQualityGood", QStringLiteral("Good quality (normal redraw)"));
    cmdQualityExcellent = NewItem(this, "cmdQualityExcellent", QStringLiteral("Excellent quality (slow redraw)"));
    // The group is exclusive by default, so one quality is checked at a time, as ApplyQuality and
    // SaveState assume.
    auto* qualities = new QActionGroup(this);
    for (QAction* a : {cmdQualityLow, cmdQualityGood, cmdQualityExcellent}) {
        a->setCheckable(true);
        qualities->addAction(a);
        qualityMenu->addAction(a);
        connect(a, &QAction::triggered, this, [this] { ApplyQuality(); });
    }
    cmdQualityGood->setChecked(true);
    cmdPatternBackground = NewItem(this, "cmdPatternBackground", QStringLiteral("Pattern background"));
    cmdPatternBackground->setCheckable(true);
    cmdPatternBackground->setChecked(true);
    // toggled also fires for setChecked, so LoadState reaches the canvas through this connection,
    // whereas the quality items need ApplyQuality called by hand.
    connect(cmdPatternBackground, &QAction::toggled, this,
            [this](bool on) { Viewer->SetPatternBackground(on); });
    cmdOptions->addAction(cmdPatternBackground);
    cmdOnTop = NewItem(this, "cmdOnTop", QStringLiteral("Always on top"));
    cmdOnTop->setCheckable(true);
    cmdOptions->addAction(cmdOnTop);
    QAction* optionsAction = cmdOptions->menuAction();
    optionsAction->setObjectName(QStringLiteral("cmdOptionsItem"));
    tlb->addAction(optionsAction);
    if (auto* b = qobject_cast<QToolButton*>(tlb->widgetForAction(optionsAction)))
        b->setPopupMode(QToolButton::InstantPopup);

    cmdClose = NewItem(this, "cmdClose", QStringLiteral("Close"));
    connect(cmdClose, &QAction::triggered, this, [this] { window()->close(); });
    tlb->addAction(cmdClose);
}

void TfmMapView::polTrAfterTranslate()
{
    Utils::FitDropDownWidth(cmbZoom);
    // Must keep the order of the items 7, 8 and 9. cmbZoomSelect knows a fit mode by the item's
    // place, so the captions may be in any language.
    const QAction* fits[] = {cmdZoomWidth, cmdZoomHeight, cmdZoomPage};
    for (int i = 0; i < 3; ++i)
        cmbZoom->setItemText(ItemFitWidth + i, fits[i]->text());
}

// FZoomMode is left alone, and a fit mode gets its scale for the new picture from the posted
// refit. Quality and alpha are passed on here because the starting values set in BuildToolbar
// raise no handler.
void TfmMapView::LoadGraphic(const QImage& picture)
{
    Viewer->SetPicture(picture);
    ApplyQuality();
    FThumb->SetView();
    FThumb->SetAlpha(spinAlpha->value());
    UpdateZoomUI();
    PostRefit();
}

void TfmMapView::SetCaption(const QString& text)
{
    FCaption = text;
    lblMain->setText(text);
}

// Merges requests: three calls before the event loop runs post one event and cause one refit.
void TfmMapView::PostRefit()
{
    if (FRefitPosted)
        return;
    FRefitPosted = true;
    QCoreApplication::postEvent(this, new QEvent(WM_REFIT_IMAGE));
}

bool TfmMapView::event(QEvent* event)
{
    if (event->type() == WM_REFIT_IMAGE) {
        // Cleared before the refit, so a request raised during it posts a new event instead of
        // being lost.
        FRefitPosted = false;
        ViewerResize();
        return true;
    }
    return QWidget::event(event);
}

bool TfmMapView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbZoom->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmbZoomSelect();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Leaves the scale as it is and undoes the scroll bar setting of the whole-page mode, which turns
// them off.
void TfmMapView::SetFreeMode()
{
    FZoomMode = zmFree;
    Viewer->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Viewer->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void TfmMapView::ApplyPercent(int percent)
{
    Viewer->SetScale(percent / 100.0);
    cmbZoom->setEditText(QString::number(percent) + u'%');
}

// Looks at the text, not the current index, so typed and chosen entries are treated alike. "Page
// height" is found as item 8 and gives zmFitWidth + 1; "150%" is item 3, outside 7 to 9, so it is
// parsed and sets a scale of 1.5. Text that gives no percentage still switches to free mode but
// leaves the scale alone.
void TfmMapView::cmbZoomSelect()
{
    const int item = cmbZoom->findText(cmbZoom->currentText(), Qt::MatchExactly);
    if (item >= ItemFitWidth && item <= ItemFitPage) {
        FZoomMode = TZoomMode(zmFitWidth + item - ItemFitWidth);
    } else {
        SetFreeMode();
        if (const auto percent = ParseZoomText(cmbZoom->currentText()))
            ApplyPercent(*percent);
    }
    PostRefit();
}

void TfmMapView::cmdZoomClick(QAction* item)
{
    if (item == cmdZoomWidth || item == cmdZoomHeight || item == cmdZoomPage) {
        // setCurrentIndex does not emit activated, which is why cmbZoomSelect is called at the
        // end.
        cmbZoom->setCurrentIndex(item == cmdZoomWidth ? ItemFitWidth : item == cmdZoomHeight ? ItemFitHeight : ItemFitPage);
    } else {
        const double scale = Viewer->Scale();
        std::optional<int> percent;
        if (item == cmdZoom100)
            percent = 100;
        else if (item == cmdZoomIn)
            percent = ZoomInPercent(scale);
        else
            percent = ZoomOutPercent(scale);
        // At a limit the box keeps the present scale.
        cmbZoom->setCurrentIndex(-1);
        // Must follow the index reset, which empties the edit.
        cmbZoom->setEditText(percent ? QString::number(*percent) + u'%' : ZoomText(scale));
    }
    cmbZoomSelect();
}

void TfmMapView::ViewerResize()
{
    if (!Viewer->HasPicture()) {
        UpdateZoomUI();
        return;
    }
    if (FZoomMode != zmFree) {
        // Set before the viewport is measured, since a visible bar makes it smaller. The whole
        // page needs no bars, and keeping them off stops them from taking room and changing the
        // fit.
        const Qt::ScrollBarPolicy bars = FZoomMode == zmFitPage ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
        Viewer->setHorizontalScrollBarPolicy(bars);
        Viewer->setVerticalScrollBarPolicy(bars);
        Viewer->SetScale(FitScale(FZoomMode, Viewer->viewport()->size(), Viewer->Picture().size(), Viewer->Scale()));
        // The box now shows the scale reached instead of the mode's caption, so pressing Enter
        // there goes to free mode.
        cmbZoom->setEditText(ZoomText(Viewer->Scale()));
    }
    UpdateZoomUI();
}

void TfmMapView::ViewerMouseWheel(QWheelEvent* event)
{
    const int delta = event->angleDelta().y() != 0 ? event->angleDelta().y() : event->angleDelta().x();
    const int s = delta > 0 ? 1 : delta < 0 ? -1 : 0;
    if (event->modifiers() & Qt::ControlModifier) {
        // Leaves the fit mode first; otherwise the next resize would compute the fit again and
        // undo this zoom.
        SetFreeMode();
        cmbZoom->setCurrentIndex(-1);
        ApplyPercent(WheelPercent(Viewer->Scale(), delta));
    } else {
        // The sign alone counts for scrolling: at scale 2 a turn of 120 gives -20 * 1 * 2 = -40,
        // and a delta of 0 gives no movement.
        const int step = int(std::lround(-20.0 * s * Viewer->Scale()));
        // With the height fitted there is nothing to scroll vertically, so the plain wheel moves
        // sideways.
        if ((event->modifiers() & Qt::ShiftModifier) || FZoomMode == zmFitHeight)
            Viewer->ScrollBy(step, 0);
        else
            Viewer->ScrollBy(0, step);
    }
    UpdateZoomUI();
}

bool TfmMapView::ThumbShown() const
{
    if (!cmdThumb->isChecked() || !Viewer->HasPicture())
        return false;
    const QSize s = Viewer->ScaledSize();
    const QSize v = Viewer->viewport()->size();
    // One side is enough: a scaled picture of 800 by 300 in a view of 600 by 400 shows the
    // overview.
    return s.width() > v.width() || s.height() > v.height();
}

void TfmMapView::UpdateZoomUI()
{
    // setChecked does not emit triggered, so these lines cannot start cmdZoomClick again.
    cmdZoomWidth->setChecked(FZoomMode == zmFitWidth);
    cmdZoomHeight->setChecked(FZoomMode == zmFitHeight);
    cmdZoomPage->setChecked(FZoomMode == zmFitPage);
    const bool shown = ThumbShown();
    // Placed and marked before it is shown, so that it does not flash up at an old spot.
    if (shown) {
        FThumb->Place();
        FThumb->UpdateMarker();
        FThumb->raise();
    }
    FThumb->setVisible(shown);
}

void TfmMapView::ApplyQuality()
{
    Viewer->SetQuality(cmdQualityLow->isChecked()         ? TMapQuality::Low
                       : cmdQualityExcellent->isChecked() ? TMapQuality::Excellent
                                                          : TMapQuality::Good);
}

void TfmMapView::spinThumbSizeChange()
{
    cmdThumb->setChecked(true);
    FThumb->SetSize(spinThumbSize->value());
    UpdateZoomUI();
}

void TfmMapView::spinAlphaChange()
{
    cmdThumb->setChecked(true);
    FThumb->SetAlpha(spinAlpha->value());
    UpdateZoomUI();
}

void TfmMapView::LoadState(TTntMemIniFile* ini, const QString& section)
{
    if (!ini)
        return;
    // Values come from a file the user may have edited: each is clamped to what the
    // viewer can show, and loading them is no user change (no spin handler runs).
    const QSignalBlocker sizeBlock(spinThumbSize);
    const QSignalBlocker alphaBlock(spinAlpha);
    try {
        spinThumbSize->setValue(ini->ReadInteger(section, QStringLiteral("thumb.size"), DefaultThumbSize));
        // The blocked handler would have passed the size on, so it is done here, reading the box
        // back to get the clamped value; an alpha of 300 likewise arrives as 255.
        FThumb->SetSize(spinThumbSize->value());
        cmdThumb->setChecked(ini->ReadBool(section, QStringLiteral("thumb"), true));
        spinAlpha->setValue(ini->ReadInteger(section, QStringLiteral("thumb.alpha"), 150));
        FThumb->SetAlpha(spinAlpha->value());
        const int quality = ini->ReadInteger(section, QStringLiteral("quality"), 1);
        (quality == 0 ? cmdQualityLow : quality == 2 ? cmdQualityExcellent : cmdQualityGood)->setChecked(true);
        ApplyQuality();
        cmdPatternBackground->setChecked(ini->ReadBool(section, QStringLiteral("pattern"), true));
        cmdOnTop->setChecked(ini->ReadBool(section, QStringLiteral("ontop"), false));
        FZoomMode = ModeFromInt(ini->ReadInteger(section, QStringLiteral("zoom.mode"), 0));
        if (FZoomMode != zmFree) {
            // Shows the mode's caption until a refit with a picture replaces it with the scale
            // reached.
            cmbZoom->setCurrentIndex(ItemFitWidth + FZoomMode - zmFitWidth);
            PostRefit();
        } else {
            // SaveState writes the number without its percent sign, so a bare "150" comes back
            // here.
            cmbZoom->setEditText(ini->ReadString(section, QStringLiteral("zoom.perc"), QString()));
            cmbZoomSelect();
        }
    } catch (const std::exception&) {
        // A damaged section leaves the remaining settings at their defaults.
    }
    UpdateZoomUI();
}

void TfmMapView::SaveState(TTntMemIniFile* ini, const QString& section) const
{
    if (!ini)
        return;
    ini->WriteBool(section, QStringLiteral("thumb"), cmdThumb->isChecked());
    ini->WriteInteger(section, QStringLiteral("thumb.size"), spinThumbSize->value());
    ini->WriteInteger(section, QStringLiteral("thumb.alpha"), spinAlpha->value());
    // 0, 1 and 2 are the numbers LoadState reads back; changing one side alone would swap the
    // qualities in stored settings.
    ini->WriteInteger(section, QStringLiteral("quality"),
                      cmdQualityLow->isChecked() ? 0 : cmdQualityGood->isChecked() ? 1 : 2);
    ini->WriteBool(section, QStringLiteral("pattern"), cmdPatternBackground->isChecked());
    ini->WriteBool(section, QStringLiteral("ontop"), cmdOnTop->isChecked());
    ini->WriteInteger(section, QStringLiteral("zoom.mode"), int(FZoomMode));
    // "150%" is stored as 150. A caption or half-typed text does not convert, and the value
    // already in the file stays.
    QString text = cmbZoom->currentText().trimmed();
    if (text.endsWith(u'%'))
        text.chop(1);
    bool ok = false;
    const int percent = text.toInt(&ok);
    if (ok)
        ini->WriteInteger(section, QStringLiteral("zoom.perc"), percent);
}
