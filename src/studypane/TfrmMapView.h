#pragma once
// The picture window: the stand-alone window in which the pictures of module topics are
// shown (one window for the program, made on first use and kept; closing hides it). It
// hosts the picture viewer, remembers which picture of which topic it shows, steps to
// the previous or next picture of the module and keeps its place and the viewer's
// settings in the section "graphics.viewer" of the settings file.
//
// Pictures come only from the module's own topic data (the topic is rendered and its
// embedded pictures are taken); nothing named by module text is opened from disk.
#include <cstdint>
#include <memory>
#include <QWidget>
#include "TModule.h"

class QAction;
class TfmMapView;

class TfrmMapView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMapView(QWidget* owner = nullptr);
    // Writes the viewer's settings and the window's place.
    ~TfrmMapView() override;

    // The caller has loaded the picture into the viewer (fmMapView->LoadGraphic); this
    // stores its source, names it in the status line ("abbreviation: subject (#n)") and
    // enables each step button when a picture lies in its direction. The caller shows
    // the window afterwards.
    void ShowModuleImage(const TModulePtr& module, int32_t topicId, int number);
    struct TImageSource {
        TModule* Module = nullptr;
        int32_t TopicId = 0;
        int Number = 0;
    };
    // The picture shown, for the main window to reopen it at the next start.
    TImageSource GetImageSource() const;

    // Shows the window in front, restored when it was minimised.
    void Present();

    // Steps to the next or previous picture of the module (the step buttons).
    void StepImage(bool forward);

    TfmMapView* fmMapView = nullptr;
    static inline const QString Section = QStringLiteral("graphics.viewer");

    // After a language change: the zoom box's fit captions follow the translated items.
    void polTrAfterTranslate();

private:
    bool HasAdjacentImage(bool forward);
    void UpdateStepButtons();
    void UpdateCaption();
    void ApplyOnTop();

    std::weak_ptr<TModule> FModule;
    int32_t FTopicId = 0;
    int FNumber = 0;
};

// The program's one picture window: made (with its settings read) on first use.
TfrmMapView& MapViewWindow();
// Whether it has been made; FreeMapViewWindow destroys it at shutdown (its settings are
// written then).
bool MapViewWindowExists();
void FreeMapViewWindow();
