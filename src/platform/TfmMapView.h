#pragma once
// The picture viewer: one picture (a map, chart or illustration of a module topic) with
// zoom presets and fit modes, a zoom box, panning, three drawing qualities, a checker
// background for transparent pictures and an overview thumbnail. It lives in the
// picture window, which binds the previous/next, always-on-top and close items. Its
// settings go to a section of the settings file ("graphics.viewer" by default).
#include <QEvent>
#include <QImage>
#include <QWidget>
#include "TfmMapViewCanvas.h"
#include "zvMapViewZoom.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QToolButton;
class TTntMemIniFile;
class TfmMapViewThumb;

class TfmMapView : public QWidget {
    Q_OBJECT
public:
    // Posted to itself: fit the picture again once the layout has settled.
    static constexpr QEvent::Type WM_REFIT_IMAGE = QEvent::Type(QEvent::User + 1);

    explicit TfmMapView(QWidget* owner = nullptr);

    // Replaces the picture; zoom mode, quality and thumbnail settings stay. A null image
    // (a picture that cannot be decoded) leaves the view empty.
    void LoadGraphic(const QImage& picture);
    void SetCaption(const QString& text);
    QString Caption() const { return FCaption; }
    void LoadState(TTntMemIniFile* ini, const QString& section);
    void SaveState(TTntMemIniFile* ini, const QString& section) const;

    QString SectionName = QStringLiteral("graphics.viewer");

    // Items the window binds, and parts the tests drive.
    QAction* cmdPrevImage = nullptr;
    QAction* cmdNextImage = nullptr;
    QAction* cmdZoomOut = nullptr;
    QAction* cmdZoomIn = nullptr;
    QAction* cmdZoom100 = nullptr;
    QAction* cmdZoomWidth = nullptr;
    QAction* cmdZoomHeight = nullptr;
    QAction* cmdZoomPage = nullptr;
    QAction* cmdThumb = nullptr;
    QAction* cmdQualityLow = nullptr;
    QAction* cmdQualityGood = nullptr;
    QAction* cmdQualityExcellent = nullptr;
    QAction* cmdPatternBackground = nullptr;
    QAction* cmdOnTop = nullptr;
    QAction* cmdClose = nullptr;
    QComboBox* cmbZoom = nullptr;
    QSpinBox* spinThumbSize = nullptr;
    QSpinBox* spinAlpha = nullptr;
    QToolBar* tlb = nullptr;
    QLabel* lblMain = nullptr;
    TfmMapViewCanvas* Viewer = nullptr;
    TfmMapViewThumb* Thumb() const { return FThumb; }

    ZvMapZoom::TZoomMode ZoomMode() const { return FZoomMode; }
    double Scale() const { return Viewer->Scale(); }
    // Whether the overview is shown (wanted and the picture larger than the view).
    bool ThumbShown() const;

    // Combo items of the fit modes.
    static constexpr int ItemFitWidth = 7, ItemFitHeight = 8, ItemFitPage = 9;

    // Re-applies the translated fit captions to the zoom box (after a language change).
    void polTrAfterTranslate();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildToolbar();
    void PostRefit();
    void cmbZoomSelect();
    void cmdZoomClick(QAction* item);
    void ViewerResize();
    void ViewerMouseWheel(QWheelEvent* event);
    void UpdateZoomUI();
    void ApplyQuality();
    void SetFreeMode();
    void ApplyPercent(int percent);
    void spinThumbSizeChange();
    void spinAlphaChange();

    TfmMapViewThumb* FThumb = nullptr;
    QStatusBar* stBar = nullptr;
    ZvMapZoom::TZoomMode FZoomMode = ZvMapZoom::zmFree;
    QString FCaption;
    bool FRefitPosted = false;
};
