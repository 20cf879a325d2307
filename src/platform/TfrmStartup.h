#pragma once
// The start-up window: shown by the program's start while the module library's managers
// load, with the program's picture and version, a status line and a progress gauge.
// Hidden, not freed, when start-up is done. The main window routes its status message
// here while it shows (HandleStatusMessage).
#include <QPixmap>
#include <QWidget>
#include <functional>
#include "StartupWindow.h"

class QEvent;
class QFrame;
class QLabel;
class QProgressBar;
class QStatusBar;

class TfrmStartup : public QWidget, public IStartupWindow {
    Q_OBJECT
public:
    explicit TfrmStartup(QWidget* parent = nullptr);
    ~TfrmStartup() override;

    // Makes the window visible and paints it at once.
    void ShowSplash();
    // The picture the window shows; the window is the picture's size plus a 1-pixel frame.
    static QPixmap StartupPicture();
    // The version line ("Version" and the program's version in the user's language),
    // read each time the window shows; installed by the program's start. Without it the
    // line shows the bare version number.
    static std::function<QString()> VersionCaption;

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
};

// The main window's handling of the status message: wParam 1 shows the UTF-8 text of
// lParam on the start-up window while that shows, else in the status bar; wParam 0
// clears it. False for any other event.
bool HandleStatusMessage(QEvent* event, QStatusBar* statusBar);
