#pragma once
// The main window: the docked panes in five dock areas (four sides and the middle), the
// verse-reference box, the status bar. Created hidden by the main routine; its first
// show marks the run as shown (so the settings are saved at the end), its close query
// saves the window, panes and panel positions, and closing it ends the program, also
// while a popup or picture window is open.
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include "zvConst.h"

class QLabel;
class QToolBar;
class TMultiDock;
class TToolbarAreaDock;
class TTntMemIniFile;
class TVerseSelectEdit;
class TVolume;
class TVolumeManager;

class TMainReaderForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainReaderForm(TVolumeManager* volumes, QWidget* parent = nullptr);
    ~TMainReaderForm() override;

    // The five dock areas: left, right, top, bottom and the middle.
    TMultiDock* mdckLeft = nullptr;
    TMultiDock* mdckRight = nullptr;
    TMultiDock* mdckTop = nullptr;
    TMultiDock* mdckBottom = nullptr;
    TMultiDock* mdckMain = nullptr;
    QWidget* pnlBibleMain = nullptr;
    TToolbarAreaDock* dckTop = nullptr;
    TToolbarAreaDock* dckBottom = nullptr;
    QToolBar* tlbxVerseRef = nullptr;
    TVerseSelectEdit* txtVRef = nullptr;
    QLabel* stBarCurVerse = nullptr;
    QLabel* stBarActiveBV = nullptr;
    QLabel* stBarCmt = nullptr;
    QLabel* stBarDct = nullptr;
    QAction* actShowHideDockCaptions = nullptr;

    TVolumeManager* Volumes() const { return m_volumes; }
    TVolume* DefaultBible = nullptr;
    TVolume* CurrentBible = nullptr;
    int CurrentRefIndex = 1;  // absolute verse index of the last reported position
    bool ApplyingLayout = false;
    QDateTime ShowTime;

    // The application's exception report: the message in debug mode, else silence.
    void OnException(const QString& message);
    // -minimized: the window starts minimised and is not shown by the main routine.
    void StartMinimized();
    bool FirstShowDone() const { return m_shown; }

    // Runs the close query; false when something vetoed it (nothing is saved then).
    bool FormCloseQuery();
    // The window caption's suffix: " (" + program file + ")" for a renamed program
    // file with at least four dots, then general/custom.caption.
    static QString CaptionSuffix(const QString& programFile, const QString& customCaption);

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CreateDocks();
    void CreateToolbars();
    void CreateStatusBar();
    void CreateActions();
    void FormShow();
    void SavePositions(TTntMemIniFile* ini);
    void LoadPositions(TTntMemIniFile* ini);

    TVolumeManager* m_volumes;
    bool m_shown = false;
    bool m_closing = false;
};
