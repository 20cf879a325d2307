#pragma once
// The start-up window: shown by the program's start while the module library's managers
// load, with the program's picture and version, a status line and a progress gauge.
// Hidden, not freed, when start-up is done. The main window routes its status message
// here while it shows (HandleStatusMessage).
#include <QWidget>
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
};

// The main window's handling of the status message: wParam 1 shows the UTF-8 text of
// lParam on the start-up window while that shows, else in the status bar; wParam 0
// clears it. False for any other event.
bool HandleStatusMessage(QEvent* event, QStatusBar* statusBar);
