#pragma once
// The clipboard verse viewer: while the program runs it watches the clipboard, and when
// another program copies text that holds verse references it pops up a small window with
// those verses near the pointer (or in a chosen corner), without taking the keyboard
// focus from the program the user types in. Each reference gets a heading with links to
// copy its verses, to go to it in the main window and to append it to the verse list;
// the window closes by itself after a set time or when the pointer moves away.
//
// Only the clipboard proper is watched, never the X11 mouse selection. Qt reports the
// program's own writes at once, so writers call SuspendWatch before and ResumeWatch
// after; reacting comes back 350 ms after the last ResumeWatch.
//
// Split by responsibility: TfrmClipboardViewerWatch.cpp (watching and the one instance),
// TfrmClipboardViewerWindow.cpp (window, placement, timers, zoom),
// TfrmClipboardViewerRender.cpp (rendering, links, wheel, Bible choice, list menu).
#include <QLockFile>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include "zvClipRefs.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QTimer;
class QToolBar;
class QToolButton;
class RvPart;
class RvReader;
class TVolume;

class TfrmClipboardViewer : public QWidget {
    Q_OBJECT
public:
    // The one viewer of the program (the main window makes it after its first paint).
    static TfrmClipboardViewer* Create();
    static TfrmClipboardViewer* Instance();
    static void Destroy();
    // Around the program's own clipboard writes; no-ops without a viewer.
    static void SuspendWatch();
    static void ResumeWatch();
    // The global hot key: copies the verses of the first shown reference and hides.
    static void CopyShownVerses();

    // The keyboard (Shift inverts the suspension, Ctrl keeps the window open), the tick
    // count of the duplicate rule and the pointer come from the run's ISystemInput.

    // Shows the viewer for a clipboard text; false when nothing was shown.
    bool clpViewerText(const QString& text);
    // Fills the references from the text and renders them; true when any were found. At
    // most MaxShownReferences are kept, and only as many as make up MaxShownVerses (the one
    // that crosses it included); lblTop says when some were left out.
    bool DetectReferences(const QString& text);
    static constexpr size_t MaxShownReferences = 100;
    static constexpr int MaxShownVerses = 1000;
    // The largest cut of a copied text, in K characters, whatever the settings say.
    static constexpr int MaxCutKB = 256;
    void ShowReferences();
    void HideViewer();
    // The Bible the verses are shown in (verseIndex 0: no particular verse).
    TVolume* ChooseViewerBible(int verseIndex);

    bool Reacting() const { return m_reacting; }
    const TClipRefs& References() const { return m_refs; }
    int CurrentReference() const { return m_currentRef; }
    TVolume* CurrentBible() const { return m_currentBible; }
    QString LastText() const { return m_lastText; }
    int ZoomPpi() const { return m_ppi; }

    // Parts of the window, named as the language file names them.
    QWidget* tbxdckTop = nullptr;
    QWidget* tlbxTopLeft = nullptr;
    QToolBar* tlbxTop = nullptr;
    QLabel* lblTranslation = nullptr;
    QLabel* lblTop = nullptr;
    QProgressBar* prg = nullptr;
    RvReader* reader = nullptr;
    QTimer* tmr = nullptr;       // automatic closing, 100 ms
    QTimer* tmrMouse = nullptr;  // closing when the pointer leaves, 200 ms
    QAction* cmdOptions = nullptr;
    QAction* cmdNext = nullptr;
    QAction* cmdPrev = nullptr;
    QAction* cmdDropMenu = nullptr;
    QAction* cmdAppendToVerseList = nullptr;
    QAction* cmdZoomIn = nullptr;
    QAction* cmdZoomOut = nullptr;
    QAction* cmdClose = nullptr;
    // The list of references while it is open (null otherwise).
    QPointer<QMenu> ListMenu;

protected:
    explicit TfrmClipboardViewer();
    ~TfrmClipboardViewer() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Watching.
    void ClipboardChanged();
    void Suspend();
    void Resume();
    // Window.
    void BuildUi();
    void Retranslate();
    void PlaceWindow();
    void StartAutoClose();
    void StopAutoClose();
    void AutoCloseTick();
    void MouseTick();
    void StartMouseWatch();
    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    void ApplyZoom();
    void OpenPreferences();
    void ShowFirstNotice();
    bool TakeViewerLock();
    void ReleaseViewerLock();
    // Rendering and actions.
    void ReaderJump(const QByteArray& tag);
    void ReaderHover(RvPart* part, int itemNo);
    bool ReaderWheel(QWheelEvent* e);
    void NextReference();
    void PrevReference();
    void ScrollToReference(int index);
    void ShowListMenu();
    void CopyReference(int index);
    void AppendToList(const std::vector<int>& refIndexes, bool perItemBible);
    void AppendAllToList();
    void CopyFirstAndHide();

    bool m_reacting = true;
    QTimer* m_resumeTimer = nullptr;
    QString m_lastText;
    qint64 m_lastTime = 0;
    TClipRefs m_refs;
    int m_lastRef = -1;
    int m_currentRef = 0;
    TVolume* m_currentBible = nullptr;
    int m_autoClose = 0;  // the n of automatic closing: negative when mouse moves cancel it
    QPoint m_startPoint;
    int m_mouseTicks = 0;
    int m_ppi = 0;
    const RvPart* m_hoverPart = nullptr;
    int m_hoverItem = -1;
    bool m_placing = false;
    std::unique_ptr<QLockFile> m_viewerLock;
};
