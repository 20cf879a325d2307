#pragma once
// The start-up window: shown by the program's start while the module library's managers
// load, with the program's picture and version, a status line and a progress gauge.
// Hidden, not freed, when start-up is done. The main window routes its status message
// here while it shows (HandleStatusMessage).
#include <QPixmap>
#include <QWidget>
#include "StartupWindow.h"
#include "zvAppContext.h"

class QEvent;
class QFrame;
class QLabel;
class QProgressBar;
class QStatusBar;

class TfrmStartup : public QWidget, public IStartupWindow {
    Q_OBJECT
public:
    // versionCaption: the version line ("Version" and the program's version in the
    // user's language); empty shows the bare version number. The window is the start-up
    // window of the context current at its construction (StartupWindow) while it lives.
    explicit TfrmStartup(const QString& versionCaption = QString(), QWidget* parent = nullptr);
    ~TfrmStartup() override;

    // Makes the window visible and paints it at once.
    void ShowSplash();
    // The picture the window shows; the window is the picture's size plus a 1-pixel frame.
    static QPixmap StartupPicture();

    // IStartupWindow
    void SetStatusText(const QString& text) override;
    void StepProgress(int percent) override;
    bool IsShowing() const override;
    QObject* Window() override { return this; }

    QFrame* pnl = nullptr;
    QLabel* img = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblStatus = nullptr;    // "Initializing. Please wait..."
    QProgressBar* prBar = nullptr;  // 0..100 per cent

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString m_versionCaption;
    TProvided<IStartupWindow> m_registration;
};

// The main window's handling of the status message: wParam 1 shows the UTF-8 text of
// lParam on the start-up window while that shows, else in the status bar; wParam 0
// clears it. False for any other event.
bool HandleStatusMessage(QEvent* event, QStatusBar* statusBar);
