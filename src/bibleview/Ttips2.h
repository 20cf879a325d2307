#pragma once
// The one popup tips window of the process: it shows the target of a link or the entry
// behind a word while the pointer rests on it. Callers follow one protocol: ask whether
// it is free (IsAvailable), compare the content key, SetContentKey, PrepareContent,
// render into the hidden `reader`, then ShowAt with the control under the pointer; the
// window shows after a delay beside the pointer, keeps off the pointer, and hides when
// the pointer wanders off. Shift or the secondary button holds it open; moving into it
// with Shift (or ActivateTip) turns it into a small reader of its own.
#include <deque>
#include <functional>
#include <memory>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include "zvColor.h"
#include "zvConst.h"

class QAction;
class QLabel;
class QMenu;
class QPainter;
class QTimer;
class RvPart;
class RvReader;
class RvStyleSheet;
class TModule;
class TVolume;

class Ttips2 : public QWidget {
    Q_OBJECT
public:
    explicit Ttips2(QWidget* parent = nullptr);
    ~Ttips2() override;
    // The window of the run: the one its start routine provides in the run's context
    // (null before it is made and after it is gone).
    static Ttips2* Instance();

    RvReader* reader = nullptr;   // hidden: callers render into it
    RvReader* reader2 = nullptr;  // shown: a copy of reader's document
    QLabel* lblBottom = nullptr;
    QLabel* lblBottomDrag = nullptr;

    // What is being prepared or shown; callers compare before they render again.
    int32_t ContentKey() const { return m_contentKey; }
    TModule* ContentModule = nullptr;
    TVolume* ContentBible = nullptr;
    TBCVR ContentRange;
    QString PendingAnchor;

    bool IsAvailable() const;
    bool IsHeldOpen() const;
    bool IsActivated() const { return m_activated; }
    // Stores the key; a key that leads to no showing is forgotten after 500 ms.
    void SetContentKey(int32_t key);
    void ClearContentKey();
    // 0 Bible text, 1 module topic: both readers get that kind's style and are cleared.
    void PrepareContent(int kind);
    // Schedules the showing beside the pointer for the control under it.
    void ShowAt(QWidget* control);
    // Hides; a positive argument also blocks showing for that many milliseconds.
    void HideTip(int blockMs = 0);
    void ActivateTip();
    // A control that goes away must not stay the asking control.
    void ForgetControl(QWidget* control);
    // Link clicks in the content being prepared go to the handler (the asking pane's
    // own link answer) instead of the active pane. The next PrepareContent drops it, and so
    // does hiding: the pane that filled the window may go away.
    using TJumpHandler = std::function<void(RvPart& part, int itemNo, const QByteArray& tag)>;
    void SetJumpHandler(TJumpHandler handler) { m_jumpHandler = std::move(handler); }
    bool HasJumpHandler() const;

    // Where the window goes for a pointer at p: content of the given width and height
    // (height without the bottom label), the preferred width and the placement area.
    // The rectangle is kept off the pointer and, unless moved for that, snapped to 5 px.
    static QRect PlaceRect(const QPoint& p, int contentWidth, int contentHeight, int preferredWidth,
                           const QRect& area);
    // The placement area: the work area of the screen under the point, or the main
    // window's rectangle with restrict.popup.inapp on.
    static QRect PlacementArea(const QPoint& p);

    // The pointer and the clock (the run's ISystemInput), and the main window's frame
    // (IBiblePaneHost; without one the active window's).
    static QPoint CursorPos();
    static qint64 Tick();
    static QRect MainWindowRect();

    // ---- frame, look and reader actions ----
    QAction* actSelectAll = nullptr;      // Ctrl+A
    QAction* actCopySelection = nullptr;  // Ctrl+C
    QAction* actCopyContent = nullptr;    // Ctrl+Alt+C
    QAction* actZoomin = nullptr;
    QAction* actZoomout = nullptr;
    QMenu* popup = nullptr;  // the display reader's context menu
    // The gradient behind the display reader for a size and content colour (cached).
    QImage GetBackgroundBitmap(int width, int height, TColor colour);
    int BackgroundCacheSize() const { return int(m_backgrounds.size()); }
    void ClearBackgroundCache();
    // Bottom label colours that fit the shown content.
    void UpdateBottomLabels();
    void UpdateWheelStep();
    // One zoom step of the display reader (+1 in, -1 out); stored in tips.ppi.
    void Zoom(int direction);
    // Copies every line shown, leaving the user's selection and scroll position alone.
    void CopyContent();
    void CopySelection();
    void SelectAll();
    // The largest size the window may take: two thirds of the work area's width, its
    // height.
    static QSize MaximumSizeFor(const QRect& workArea);
    static constexpr int MinWidth = 100, MinHeight = 70;
    // How many backgrounds the cache keeps: one per size the window recently had.
    static constexpr int BackgroundCacheLimit = 4;

    // State the tests look at.
    QRect PendingRect() const { return m_pending; }
    bool ShowPending() const;
    bool Watching() const;
    bool KeyTimerRunning() const;
    int ShowDelay() const { return m_lastDelay; }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void ShowNow();
    void Watch();
    bool PointerNearShowPoint() const;
    void TransferContent();
    void GiveBackActivation();
    void CreateReaderActions();
    void ApplySizeLimits();
    bool FrameMouseEvent(QObject* watched, QEvent* e);
    void ShowPopupMenu(const QPoint& client);
    void ApplyBackground();
    void DrawModuleHeader(QPainter& p, const QRect& r, const RvPart& part, int itemNo, bool& doDefault);
    void Jump(RvPart& part, int itemNo, const QByteArray& tag);

    int32_t m_contentKey = 0;
    std::shared_ptr<RvStyleSheet> m_bibleStyle, m_topicStyle;
    qint64 m_blockUntil = 0;
    qint64 m_lastHide = -1000000;
    QPointer<QWidget> m_asking;
    QPoint m_showPoint;
    QPoint m_lastRequest{-100000, -100000};
    QRect m_pending;
    bool m_activated = false;
    bool m_entered = false;
    bool m_menuOpen = false;
    int m_lastDelay = 0;
    TJumpHandler m_jumpHandler;
    QTimer* m_showTimer = nullptr;   // the delayed show
    QTimer* m_keyTimer = nullptr;    // forgets the content key
    QTimer* m_watchTimer = nullptr;  // decides when to hide
    QTimer* m_storeWidthTimer = nullptr;  // the width the user gave, once the move or size ends
    // Most recently used first; a window that is resized often must not pile bitmaps up.
    std::deque<std::pair<QString, QImage>> m_backgrounds;
};
